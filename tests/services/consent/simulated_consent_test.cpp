/*
 * Follows the simulated consent platform from the update through the form to the stored answer,
 * and checks the settings and the store on their own. In manual mode each completion waits for
 * RunPending, so a test calls Update, LoadConsentForm and Show in that order and runs the pending
 * completions after each. The player's answer comes from taps on the dialog or from
 * AnswerOpenDialog, and ends up in a ConsentStore whose JSON file a later platform can read.
 */
#include "services/consent/simulated_consent.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "services/consent/consent_dialog.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>

namespace ka {
namespace {

ConsentSimSettings Manual(std::string geography = "eea") {
    ConsentSimSettings s;
    s.geography = std::move(geography);
    s.manual = true;
    return s;
}

class SimulatedConsentTest : public ::testing::Test {
protected:
    test::TempDir dir;
    Engine engine;

    // A fixed screen size keeps the button positions independent of whatever size an earlier test
    // left behind.
    void SetUp() override { Screen::SetSize(540, 960); }
    // Each call makes a new store over the same file, so anything a second store knows must have
    // come from disk.
    std::shared_ptr<ConsentStore> Store() {
        return std::make_shared<ConsentStore>(dir / "consent.json");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    /// Updates, loads and shows the form; returns the form's close result
    /// slot, filled once the test runs the pending completions.
    std::shared_ptr<std::optional<std::optional<FormError>>>
    OpenForm(SimulatedConsentPlatform& ump, ConsentRequestParameters request = {}) {
        // The outer optional stays empty until the form has closed; the inner one is empty when it
        // closed without an error. The slot is shared because the callback that fills it runs
        // after this function has returned.
        auto closed = std::make_shared<std::optional<std::optional<FormError>>>();
        std::shared_ptr<ConsentForm> form;
        ump.Update(request, [](std::optional<FormError> e) { EXPECT_FALSE(e); });
        ump.RunPending();
        ump.LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
            EXPECT_FALSE(e);
            form = std::move(f);
        });
        ump.RunPending();
        if (!form) {
            // The ASSERT macros return without a value and cannot be used in a function that
            // returns one, so the failure is recorded and the empty slot handed back.
            ADD_FAILURE() << "no form loaded";
            return closed;
        }
        // The local pointer to the form is dropped on return, so the dialog must stay open without
        // the test holding the form.
        form->Show([closed](std::optional<FormError> e) { *closed = e; });
        return closed;
    }
};

TEST_F(SimulatedConsentTest, TheDialogAnswerIsStoredAndALaterRunFindsIt) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        // The record of the accepting run would otherwise answer for the declining one, and the
        // status would not start as Unknown.
        std::filesystem::remove(dir / "consent.json");
        {
            // The inner scope drops this platform and its store before the later run starts, so
            // only the file links the two.
            auto ump = std::make_shared<SimulatedConsentPlatform>(Manual(), Store());
            EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Unknown);
            auto closed = OpenForm(*ump);
            EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
            ConsentDialog* dialog = ump->OpenDialog();
            ASSERT_NE(dialog, nullptr);
            Frames(1);
            // The player's finger on the button, through the same input path
            // as the game's.
            Button& button = accept ? *dialog->AcceptButton : *dialog->DeclineButton;
            ScriptedTouches::Tap(
                button.GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center());
            Frames(3);
            EXPECT_FALSE(closed->has_value()) << "closed before its completion ran";
            ump->RunPending();
            ASSERT_TRUE(closed->has_value());
            EXPECT_FALSE(closed->value());
            // Answered either way: obtained, so the form does not come back.
            EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Obtained);
            Frames(1);
            EXPECT_EQ(ump->OpenDialog(), nullptr);
        }
        auto later = std::make_shared<SimulatedConsentPlatform>(Manual(), Store());
        EXPECT_EQ(later->GetConsentStatus(), ConsentStatus::Obtained);
        // The update of a later run must keep the stored answer rather than go back to Required.
        later->Update({}, nullptr);
        later->RunPending();
        EXPECT_EQ(later->GetConsentStatus(), ConsentStatus::Obtained);
        // A refusal is stored as false, not left unknown, so all eleven purposes have a value
        // whichever button was tapped.
        for (int p = 1; p <= 11; ++p)
            EXPECT_EQ(later->Store()->Purpose(p), std::optional<bool>(accept)) << "purpose " << p;
    }
}

TEST_F(SimulatedConsentTest, ManagingTheOptionsGrantsOnlyThePurposesSwitchedOn) {
    auto ump = std::make_shared<SimulatedConsentPlatform>(Manual(), Store());
    auto closed = OpenForm(*ump);
    ConsentDialog* dialog = ump->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    Frames(1);
    auto tap = [&](Button& button) {
        ScriptedTouches::Tap(
            button.GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center());
        Frames(3);
    };
    tap(*dialog->ManageButton);
    ASSERT_EQ(dialog->PurposeSwitches.size(), 11u);
    EXPECT_FALSE(dialog->PurposeOn(0)) << "nothing is granted before the player says so";
    // Purposes 1 and 7 on; 3 on and off again.
    for (std::size_t i : {0u, 6u, 2u, 2u})
        tap(*dialog->PurposeSwitches[i]);
    EXPECT_TRUE(dialog->PurposeOn(0));
    EXPECT_FALSE(dialog->PurposeOn(2));
    tap(*dialog->BackButton);
    EXPECT_TRUE(dialog->AcceptButton->GetGameObject().ActiveInHierarchy())
        << "back on the first page, the choices kept";
    // Opening the options a second time shows that going back did not reset the switches.
    tap(*dialog->ManageButton);
    EXPECT_TRUE(dialog->PurposeOn(6));
    tap(*dialog->SaveButton);
    ump->RunPending();
    ASSERT_TRUE(closed->has_value());
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Obtained);
    // Purposes left off are saved as refused, so they read false here and not unknown.
    for (int p = 1; p <= 11; ++p)
        EXPECT_EQ(ump->Store()->Purpose(p), std::optional<bool>(p == 1 || p == 7))
            << "purpose " << p;
}

TEST(ConsentDialogTest, EveryPurposeIsNamedInWords) {
    for (int p = 1; p <= 11; ++p) {
        const std::string_view name = ConsentDialog::PurposeName(p);
        // A name that merely numbered the purpose, such as "Purpose 5", would fail here.
        EXPECT_EQ(name.find_first_of("0123456789"), std::string_view::npos) << p << ": " << name;
        // 0 lies outside the purposes 1 to 11, so a purpose that shared its text would have no
        // name of its own.
        EXPECT_NE(name, ConsentDialog::PurposeName(0)) << p;
    }
}

TEST_F(SimulatedConsentTest, RegionPurposesAndAgeShapeTheAnswer) {
    // Outside the region nothing is asked.
    auto other = std::make_shared<SimulatedConsentPlatform>(Manual("other"), Store());
    other->Update({}, nullptr);
    other->RunPending();
    EXPECT_EQ(other->GetConsentStatus(), ConsentStatus::NotRequired);

    // A debug geography overrides the setting.
    ConsentRequestParameters debug;
    debug.debugSettings.debugGeography = DebugGeography::EEA;
    // The same platform is asked again, so the status must move from NotRequired to Required with
    // the new request.
    other->Update(debug, nullptr);
    other->RunPending();
    EXPECT_EQ(other->GetConsentStatus(), ConsentStatus::Required);

    // A form asking six purposes leaves the others unknown; a player under
    // the age of consent who accepts still gets no personalised adverts.
    ConsentSimSettings s = Manual();
    s.purposes = {1, 2, 3, 4, 7, 9};
    auto ump = std::make_shared<SimulatedConsentPlatform>(s, Store());
    ConsentRequestParameters child;
    child.tagForUnderAgeOfConsent = true;
    auto closed = OpenForm(*ump, child);
    EXPECT_TRUE(ump->LastRequest().tagForUnderAgeOfConsent);
    // This answers the dialog without touches, as accepting does.
    ASSERT_TRUE(ump->AnswerOpenDialog(true));
    ump->RunPending();
    EXPECT_TRUE(closed->has_value());
    const ConsentStore& store = *ump->Store();
    EXPECT_EQ(store.Purpose(1), true);
    // Purposes 3 and 4 are refused although the player accepted, because of the age tag, while 1
    // and 7 are still granted. Purpose 10 was not among the six asked, so it has no value at all.
    EXPECT_EQ(store.Purpose(3), false);
    EXPECT_EQ(store.Purpose(4), false);
    EXPECT_EQ(store.Purpose(7), true);
    EXPECT_EQ(store.Purpose(10), std::nullopt);
}

TEST_F(SimulatedConsentTest, EachStepFailsAsSet) {
    struct Case {
        const char* key;
        // 0 stands for no error, so each row expects its code 7 at one step only.
        int expectUpdate, expectLoad, expectShow;
    };
    const Case cases[] = {
        {"update_error", 7, 0, 0}, {"load_error", 0, 7, 0}, {"show_error", 0, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ConsentSimSettings s = Manual();
        ASSERT_TRUE(s.Apply(c.key, "7"));
        auto ump = std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>());
        int update = 0, load = 0, show = 0;
        std::shared_ptr<ConsentForm> form;
        ump->Update({}, [&](std::optional<FormError> e) { update = e ? e->errorCode : 0; });
        ump->RunPending();
        EXPECT_EQ(update, c.expectUpdate);
        // A failed step ends the case, so the zeros that a row lists for later steps are not
        // checked.
        if (update) continue;
        ump->LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
            load = e ? e->errorCode : 0;
            form = std::move(f);
        });
        ump->RunPending();
        EXPECT_EQ(load, c.expectLoad);
        if (load) continue;
        ASSERT_TRUE(form);
        form->Show([&](std::optional<FormError> e) { show = e ? e->errorCode : 0; });
        ump->RunPending();
        EXPECT_EQ(show, c.expectShow);
        // Reached only by the show_error case: a form that fails to show must not leave a dialog
        // open.
        EXPECT_EQ(ump->OpenDialog(), nullptr);
    }
}

TEST_F(SimulatedConsentTest, NoFormWhenNoneIsAvailable) {
    ConsentSimSettings s = Manual();
    ASSERT_TRUE(s.Apply("form_available", "false"));
    auto ump = std::make_shared<SimulatedConsentPlatform>(s, std::make_shared<ConsentStore>());
    ump->Update({}, nullptr);
    ump->RunPending();
    EXPECT_FALSE(ump->IsConsentFormAvailable());
    // Needing consent and having a form to ask with are separate answers: the status is still
    // Required when no form can be loaded.
    EXPECT_EQ(ump->GetConsentStatus(), ConsentStatus::Required);
}

TEST(ConsentSimSettingsTest, ReadsItsKeysAndRefusesNonsense) {
    ConsentSimSettings s;
    EXPECT_TRUE(s.Apply("geography", "other"));
    EXPECT_EQ(s.geography, "other");
    EXPECT_TRUE(s.Apply("purposes", "1,2,10"));
    EXPECT_EQ(s.purposes, (std::vector<int>{1, 2, 10}));
    // The key takes milliseconds and the field holds seconds, so 250 becomes 0.25.
    EXPECT_TRUE(s.Apply("latency", "250"));
    EXPECT_FLOAT_EQ(s.latencySeconds, 0.25f);
    std::string error;
    // 12 is past the last purpose, 11, and "1,,2" has an empty item. Each refusal must name its
    // key in the error.
    for (auto [key, value] : {std::pair{"geography", "mars"},
                              {"purposes", "1,12"},
                              {"purposes", "1,,2"},
                              {"manual", "perhaps"},
                              {"colour", "red"}}) {
        EXPECT_FALSE(s.Apply(key, value, &error)) << key << "=" << value;
        EXPECT_NE(error.find(key), std::string::npos);
    }
    // The refused "mars" has not replaced the value set at the start.
    EXPECT_EQ(s.geography, "other");
}

TEST(ConsentStoreTest, AnUnreadableRecordAsksAgain) {
    struct Case {
        const char* what;
        // A plain function pointer suffices, since the lambdas capture nothing and receive the
        // path as an argument.
        void (*plant)(const std::filesystem::path& record);
    };
    const Case cases[] = {
        {"not JSON", [](const std::filesystem::path& r) { std::ofstream(r) << "{ not json"; }},
        {"nested without end",
         [](const std::filesystem::path& r) {
             // The brackets balance, so depth is the only trouble: a parser that recursed through
             // 100000 levels without a limit could run out of stack.
             std::ofstream(r) << std::string(100000, '[') << std::string(100000, ']');
         }},
        // Opening a FIFO waits for a writer that never comes.
        {"a FIFO", [](const std::filesystem::path& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        c.plant(dir / "consent.json");
        ConsentStore store(dir / "consent.json");
        EXPECT_EQ(store.StoredStatus(), ConsentStatus::Unknown) << c.what;
        // The new answer has to take the place of whatever was planted. For the FIFO that means a
        // regular file in its stead, as data written into a pipe could not be reread later.
        store.RecordAnswer({1}, {2});
        ConsentStore reread(dir / "consent.json");
        EXPECT_EQ(reread.StoredStatus(), ConsentStatus::Obtained) << c.what;
        EXPECT_EQ(reread.Purpose(1), true) << c.what;
        EXPECT_EQ(reread.Purpose(2), false) << c.what;
        reread.Clear();
        // A third store reads the file afresh, which shows that Clear reached the disk and not
        // just the memory of the store it was called on.
        EXPECT_EQ(ConsentStore(dir / "consent.json").StoredStatus(), ConsentStatus::Unknown);
    }
}

} // namespace
} // namespace ka
