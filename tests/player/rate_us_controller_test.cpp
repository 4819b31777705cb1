/*
 * Drives the rating controller against a simulated review service and checks what a rating leaves
 * behind: the panel's visibility, the time scale, the stored "RateNow" value and the counts the
 * service keeps. The fixture builds the controller with its panel, and Rate plays one offer and
 * one tap. A review runs in steps spread over frames, so frames have to pass between a high rating
 * and its checks. "RateNow" carries over from one offer to the next and decides whether the panel
 * can show again.
 */
#include "player/rate_us_controller.h"

#include "platform/browser.h"
#include "platform/prefs.h"
#include "services/desktop/desktop_review.h"
#include "services/desktop/simulated_review.h"
#include "support/fresh_prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

/// Writes down the addresses it is asked to open.
struct RecordingOpener final : UrlOpener {
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

/// The controller with its panel as first child, on a phone whose review
/// steps the test decides.
class RateUsTest : public ::testing::Test {
protected:
    Engine engine;
    test::FreshPrefs prefs;
    std::shared_ptr<SimulatedReview> store = std::make_shared<SimulatedReview>();
    RateUsController* rate = nullptr;
    GameObject* panel = nullptr;

    // The service is registered before the controller exists and the threshold is set before the
    // first frame, so no frame runs on a half-built setup.
    void SetUp() override {
        Services().Set<ReviewService>(store);
        GameObject& go = GameObject::Create("RateUsController");
        panel = &GameObject::Create("RatePanel", go.GetTransform());
        panel->SetActive(false);
        GameObject::Create("Stars", go.GetTransform());
        rate = &go.AddComponent<RateUsController>();
        rate->MinStarForStore = 4;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    /// Offered, then tapped on `stars`; a few frames for the review steps.
    void Rate(int stars) {
        // A failed ASSERT_ returns from this helper alone; the calling test carries on.
        rate->RateUs();
        ASSERT_TRUE(panel->ActiveSelf());
        ASSERT_EQ(Time::TimeScale(), 0);
        rate->RateUsStarNumberWise(stars);
        Frames(5);
    }
    static int RateNow() { return PlayerPrefs::GetInt("RateNow", -1); }
};

TEST_F(RateUsTest, TheFirstControllerIsTheSharedOne) {
    GameObject::Create("Second").AddComponent<RateUsController>();
    EXPECT_EQ(RateUsController::Instance.Get(), rate);
}

TEST_F(RateUsTest, StarsDecideBetweenClosingForGoodAndTheStoreReview) {
    struct Case {
        int stars;
        int rateNow; ///< -1: never written
        int requests;
    };
    // With the threshold at 4, 3 stars store 1 without a request, while 4 stars make one request
    // and store 1 once the flow has run.
    constexpr Case kCases[] = {{1, 1, 0}, {3, 1, 0}, {4, 1, 1}, {5, 1, 1}};
    for (const Case& c : kCases) {
        // A value left by the previous case would keep the panel hidden and fail the assertion in
        // Rate.
        PlayerPrefs::DeleteKey("RateNow");
        // The service counts over the whole test, so each case compares against its own starting
        // count.
        const int before = store->Requests();
        Rate(c.stars);
        EXPECT_FALSE(panel->ActiveSelf()) << c.stars;
        EXPECT_EQ(Time::TimeScale(), 1) << c.stars;
        EXPECT_EQ(store->Requests() - before, c.requests) << c.stars;
        EXPECT_EQ(RateNow(), c.rateNow) << c.stars;
    }
    // A high rating went through the whole flow, ticket and all.
    EXPECT_EQ(store->FlowsShown(), 2);
    EXPECT_EQ(store->Clients(), 2) << "a new client for every request";
}

TEST_F(RateUsTest, OnceRateNowIsSetThePanelIsNeverOfferedAgain) {
    Rate(2);
    rate->RateUs();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(RateUsTest, AFailedReviewStepOffersThePanelAgainAtTheNextQualifyingLevel) {
    struct Case {
        const char* step;
        ReviewErrorCode request, launch;
        int flows;
    };
    const Case kCases[] = {
        {"request", ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, 0},
        {"launch", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, 0},
    };
    for (const Case& c : kCases) {
        // Both errors are set in each round, which clears the one left by the round before.
        store->requestError = c.request;
        store->launchError = c.launch;
        Rate(5); // after the 3rd level, say
        EXPECT_EQ(RateNow(), -1) << c.step;
        EXPECT_EQ(store->FlowsShown(), c.flows) << c.step;
        rate->RateUs(); // after the 6th
        EXPECT_TRUE(panel->ActiveSelf()) << c.step;
        rate->CloseRateUs();
    }
}

TEST_F(RateUsTest, TheReviewWaitsForEachStepAndStoresRateNowOnlyWhenTheFlowRan) {
    store->manual = true;
    Rate(4);
    EXPECT_EQ(store->Requests(), 1);
    EXPECT_EQ(store->Launches(), 0) << "the launch waits for the ticket";
    // With completions held back, the five frames in Rate leave the request pending. Each call
    // finishes one step, and the frames after it let the controller notice.
    EXPECT_EQ(store->CompletePending(), 1);
    Frames(2);
    EXPECT_EQ(store->Launches(), 1);
    EXPECT_EQ(RateNow(), -1) << "the flow has not run yet";
    EXPECT_EQ(store->CompletePending(), 1);
    Frames(2);
    EXPECT_EQ(RateNow(), 1);
}

TEST_F(RateUsTest, OffAndroidAHighRatingOnlyClosesThePanel) {
    Services().Set<ReviewService>(std::make_shared<DesktopReview>());
    Rate(5);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(RateNow(), -1);
    // The simulated service was replaced above, so its count shows that nothing still reaches it.
    EXPECT_EQ(store->Clients(), 0);
    Services().Set<ReviewService>(nullptr); // no service at all reads as off Android too
    // A second offer is possible because the first high rating left "RateNow" unset.
    Rate(5);
    EXPECT_EQ(RateNow(), -1);
}

TEST_F(RateUsTest, TheStoreButtonOpensTheAppsListingAndLeavesRateNowAlone) {
    auto opener = std::make_shared<RecordingOpener>();
    Services().Set<UrlOpener>(opener);
    rate->RateUsToStore();
    EXPECT_EQ(opener->opened, std::vector<std::string>{"market://details?id=com.knockabout.game"});
    EXPECT_EQ(RateNow(), -1);
}

TEST_F(RateUsTest, TheStarButtonsReachTheControllerByName) {
    rate->RateUs();
    ASSERT_TRUE(rate->CallMethod("RateUsStarNumberWise", int32_t{2}));
    // No frame is stepped here: a rating below the threshold stores its value within the call.
    EXPECT_EQ(RateNow(), 1);
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace ka
