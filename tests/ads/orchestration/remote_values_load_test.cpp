// Reading the remote ad configuration document into its record tree: the
// built-in document names every field, and the overwrite rules hold on the
// real tree.

#include "ads/orchestration/remote_values.h"
#include "ads/orchestration/remote_values_load.h"
#include "platform/json.h"
#include "runtime/assets_directory.h"
#include "scenes/ad_layer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ka {
namespace {

using nlohmann::json;

/// The tree filled from the built-in document.
RemoteValuesLoad BuiltIn() {
    RemoteValuesLoad tree;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns the tree.
    EXPECT_TRUE(FromJsonOverwrite(BuiltInRemoteDocument(), tree).Ok());
    return tree;
}

// Binds the document and the record types together: a field added, renamed or removed on one side
// alone fails here.
TEST(RemoteValuesLoadTest, TheBuiltInDocumentNamesEveryFieldAndNothingElse) {
    const json file = json::parse(BuiltInRemoteDocument());
    // Written out and parsed again, so the comparison is between values and does not depend on key
    // order or spacing.
    const json tree = json::parse(ToJson(BuiltIn()));
    // Equal both ways: no key of the file is ignored, no field is left out.
    EXPECT_EQ(tree, file) << json::diff(file, tree).dump(1);
    // The equality above would still hold if a placement vanished from both sides; these counts
    // would not.
    EXPECT_EQ(tree["Banner"].size(), 11u);
    EXPECT_EQ(tree["SquareBanner"].size(), 8u);
    EXPECT_EQ(tree["Interstitial"].size(), 17u);
    EXPECT_EQ(tree["Rewarded"].size(), 19u);
    EXPECT_EQ(tree["AppOpen"].size(), 5u);
    // These spellings are the keys the document really uses, so correcting one in the record type
    // would stop its value from being read.
    EXPECT_TRUE(tree["AdIds"]["AdmobIds"].contains("AdmobIntersitialId"));
    EXPECT_TRUE(tree["SquareBanner"]["Gameplay_SquareBanner"].contains("SqaureBannerPosition"));
    EXPECT_TRUE(tree["AdBreak_Interstitial"].contains("AdBreakSqaureBannerType"));
    EXPECT_TRUE(tree.contains("Other_Varibles"));
}

TEST(RemoteValuesLoadTest, TheBuiltInDocumentShowsEveryFormatSomewhere) {
    const RemoteValuesLoad t = BuiltIn();
    EXPECT_TRUE(t.Banner.GamePlay_Banner.AdStatus);
    EXPECT_TRUE(t.Interstitial.GameOverScreen_Interstitial.AdStatus);
    EXPECT_TRUE(t.Interstitial.GameOverScreen_Interstitial.AdByLevel);
    EXPECT_EQ(t.Interstitial.GameOverScreen_Interstitial.AdByLevelNumber, 3);
    EXPECT_TRUE(t.AppOpen.PrivacyPolicy_AppOpen.AdStatus);
    EXPECT_FALSE(t.Rewarded.DirectControlled_Rewarded.AdType.empty());
    EXPECT_TRUE(t.Main_Control_Switch.All_Rewarded_Status);
    EXPECT_TRUE(t.DelayAds_Work.DelayTimer);
    // A lower bound, so the timer can be tuned without touching the test as long as it stays at 10
    // or more.
    EXPECT_GE(t.DelayAds_Work.AdsDelay_Timer, 10);
    EXPECT_TRUE(t.Initial_GearUpTimerWork.InitialTimer);
    EXPECT_GE(t.Initial_GearUpTimerWork.InitialDelay_Timer, 10);
    EXPECT_TRUE(t.RateUs_Panel.ShowPanel);
    EXPECT_EQ(t.RateUs_Panel.ShowAfterLevel, 5);
    EXPECT_FALSE(t.Other_Varibles.Check_Device_Internet);
}

TEST(RemoteValuesLoadTest, ARecordMadeInCodeHoldsFalseZeroAndEmpty) {
    const json tree = json::parse(ToJson(RemoteValuesLoad{}));
    EXPECT_EQ(tree["Banner"]["GamePlay_Banner"],
              json::parse(R"({"AdStatus":false,"AdType":"","AdSize":"","BannerPosition":""})"));
    EXPECT_EQ(tree["Interstitial"]["DirectControlled_Interstitial"]["AdByLevelNumber"], 0);
    EXPECT_EQ(tree["DelayAds_Work"]["AdsDelay_Timer"], 0);
}

/// One document read over the built-in tree, and what it must change.
struct Case {
    const char* what;
    // Read over a fresh built-in tree, so it need only hold the fields under test.
    const char* document;
    // It differs from the document where keys are to be ignored: a misspelt or lower-case key is
    // read without error yet changes nothing.
    const char* changed; ///< JSON merge patch of what differs afterwards; "{}" for nothing
    // Whether the read must report success. Where it is false the patch is empty, since a failed
    // read must leave the whole tree alone.
    bool read;
};
// Two failures are worth knowing. 1e39 is valid JSON but beyond the largest float, about 3.4e38,
// and is refused. In the last row a good switch comes before a string where a number belongs, and
// even the good switch must not be kept.
const Case kCases[] = {
    {"an empty document", "{}", "{}", true},
    {"only Main_Control_Switch", R"({"Main_Control_Switch":{"All_Banner_Status":false}})",
     R"({"Main_Control_Switch":{"All_Banner_Status":false}})", true},
    {"one field of one placement", R"({"Banner":{"GamePlay_Banner":{"AdType":"MAX"}}})",
     R"({"Banner":{"GamePlay_Banner":{"AdType":"MAX"}}})", true},
    {"SquareBannerPosition in a square-banner record",
     R"({"SquareBanner":{"Gameplay_SquareBanner":{"SquareBannerPosition":"TopLeft"}}})", "{}",
     true},
    {"SqaureBannerPosition in a square-banner record",
     R"({"SquareBanner":{"Gameplay_SquareBanner":{"SqaureBannerPosition":"TopLeft"}}})",
     R"({"SquareBanner":{"Gameplay_SquareBanner":{"SqaureBannerPosition":"TopLeft"}}})", true},
    {"a lower-case key", R"({"Banner":{"GamePlay_Banner":{"adStatus":false}}})", "{}", true},
    {"unknown keys at every depth", R"({"Nope":1,"Banner":{"Nope":{"AdStatus":false}}})", "{}",
     true},
    {"invalid JSON", R"({"Main_Control_Switch":{"All_Banner_Status":false})", "{}", false},
    {"not an object", R"([1,2,3])", "{}", false},
    {"a timer too large for a float", R"({"DelayAds_Work":{"AdsDelay_Timer":1e39}})", "{}", false},
    {"a wrong type after a good field",
     R"({"Main_Control_Switch":{"All_Banner_Status":false},"RateUs_Panel":{"ShowAfterLevel":"5"}})",
     "{}", false},
};

TEST(RemoteValuesLoadTest, OverwriteReadingChangesOnlyWhatTheDocumentNames) {
    for (const Case& c : kCases) {
        // Built anew for each row, so no document sees the changes of an earlier one.
        RemoteValuesLoad tree = BuiltIn();
        const json before = json::parse(ToJson(tree));
        const JsonResult read = FromJsonOverwrite(c.document, tree);
        EXPECT_EQ(read.Ok(), c.read) << c.what << ": " << read.error;
        json expected = before;
        // A merge patch replaces only the members it names, at any depth:
        // {"Banner":{"GamePlay_Banner":{"AdType":"MAX"}}} changes that one text and keeps the
        // record's other fields. An empty patch leaves the expectation equal to the tree before
        // the read.
        expected.merge_patch(json::parse(c.changed));
        EXPECT_EQ(json::parse(ToJson(tree)), expected) << c.what;
    }
}

// The second document names DelayTimer but not AdsDelay_Timer in the same record, so the 45 must
// survive beside the new false. The rewarded id lies in a branch the second document does not
// mention at all.
TEST(RemoteValuesLoadTest, ALaterDocumentKeepsWhatAnEarlierOneSetUnlessItNamesIt) {
    RemoteValuesLoad tree = BuiltIn();
    ASSERT_TRUE(FromJsonOverwrite(R"({"DelayAds_Work":{"AdsDelay_Timer":45},
        "AdIds":{"MaxIds":{"MaxRewardedId":"0123456789abcdef"}}})",
                                  tree));
    ASSERT_TRUE(FromJsonOverwrite(R"({"DelayAds_Work":{"DelayTimer":false}})", tree));
    EXPECT_FALSE(tree.DelayAds_Work.DelayTimer);
    EXPECT_EQ(tree.DelayAds_Work.AdsDelay_Timer, 45);
    EXPECT_EQ(tree.AdIds.MaxIds.MaxRewardedId, "0123456789abcdef");
}

} // namespace
} // namespace ka
