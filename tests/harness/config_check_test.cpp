/*
 * Checks the remote configuration tools: CheckConfigDocument, which reports mistakes in a
 * document, and DiffConfigDocuments, which lists the fields in which two documents differ. Both
 * take the built-in document as their baseline, so expected values such as the rating level of 5
 * follow the shipped defaults and change with them. A document may hold the settings directly or
 * wrapped under RemoteJsonValues, as a string or as an object, and the cases cover these forms.
 * Findings are also turned into JSON, which has to work whatever bytes the input contained.
 */
#include "harness/config_check.h"

#include "scenes/ad_layer.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

// Used only in failure messages, to show which findings turned up when the number is wrong.
std::string Describe(const std::vector<ConfigFinding>& findings) {
    std::string out;
    for (const ConfigFinding& f : findings)
        out += FormatFinding(f) + "\n";
    return out;
}

TEST(ConfigCheck, TheBuiltInDocumentAndAnEmptyOneAreClean) {
    const std::string builtIn = BuiltInRemoteDocument();
    // The last text wraps an empty document. Its sibling key "other" must pass unreported,
    // although an unknown top-level key in an unwrapped document is a warning.
    for (const std::string& text :
         {builtIn, std::string("{}"), std::string(R"({"RemoteJsonValues":"{}","other":1})")}) {
        const auto findings = CheckConfigDocument(text, builtIn);
        EXPECT_TRUE(findings.empty()) << Describe(findings);
    }
}

// One document per kind of finding, over the shipped defaults: the finding
// it must give, and that it gives nothing else.
TEST(ConfigCheck, EachKindOfFinding) {
    using S = ConfigFinding::Severity;
    struct Case {
        const char* document;
        S severity;
        const char* kind;
        const char* path;
        const char* says;
        // Zero means that the finding carries no position; here only the invalid JSON cases have
        // one.
        int line = 0, column = 0;
    };
    const Case cases[] = {
        {"{\n  \"Banner\": {\n    \"GamePlay_Banner\": { \"AdStatus\": tru }\n  }\n}", S::Error,
         "json", "", "invalid JSON", 3, 41},
        {R"({"RemoteJsonValues":"{\"Banner\":}"})", S::Error, "json", "RemoteJsonValues",
         "inside the RemoteJsonValues string", 1, 11},
        {R"({"SquareBanner":{"ExitPanel_SquareBanner":{"SquareBannerPosition":"Center"}}})",
         S::Warning, "unknown-key", "SquareBanner.ExitPanel_SquareBanner.SquareBannerPosition",
         "did you mean \"SqaureBannerPosition\"?"},
        {R"({"banner":{}})", S::Warning, "unknown-key", "banner", "did you mean \"Banner\"?"},
        {R"({"RemoteJsonValues":{"Rewarded":{"Revive_Rewarded":{"adstatus":true}}}})", S::Warning,
         "unknown-key", "RemoteJsonValues.Rewarded.Revive_Rewarded.adstatus",
         "did you mean \"AdStatus\"?"},
        {R"({"Completely_Different":1})", S::Warning, "unknown-key", "Completely_Different",
         "the game ignores this key"},
        {R"({"RateUs_Panel":{"ShowAfterLevel":"5"}})", S::Error, "type",
         "RateUs_Panel.ShowAfterLevel", "expected a whole number, not the string \"5\""},
        {R"({"Banner":{"GamePlay_Banner":{"AdStatus":1}}})", S::Error, "type",
         "Banner.GamePlay_Banner.AdStatus", "reads none of the document"},
        {R"({"Banner":[]})", S::Error, "type", "Banner", "expected an object"},
        {R"({"Interstitial":{"PauseHome_Interstitial":{"AdType":"Max"}}})", S::Warning, "fallback",
         "Interstitial.PauseHome_Interstitial.AdType", "the MAX interstitial"},
        {R"({"AppOpen":{"RateUs_AppOpen":{"AdType":"Unity"}}})", S::Warning, "fallback",
         "AppOpen.RateUs_AppOpen.AdType", "the AdMob app-open advert"},
        {R"({"Banner":{"GamePlay_Banner":{"AdSize":"Large"}}})", S::Warning, "fallback",
         "Banner.GamePlay_Banner.AdSize", "the standard banner size"},
        {R"({"Banner":{"GamePlay_Banner":{"AdType":"Admob","BannerPosition":"CenterLeft"}}})",
         S::Warning, "fallback", "Banner.GamePlay_Banner.BannerPosition", "falls back to TopLeft"},
        {R"({"Banner":{"GamePlay_Banner":{"AdType":"MAX","BannerPosition":"Bottom"}}})", S::Warning,
         "fallback", "Banner.GamePlay_Banner.BannerPosition", "TopCenter"},
        {R"({"SquareBanner":{"GameOver_SquareBanner":{"AdType":"","AdStatus":true}}})", S::Warning,
         "fallback", "SquareBanner.GameOver_SquareBanner.AdType", "TopLeft, whatever the position"},
        {R"({"AdBreak_Interstitial":{"AdBreakBanner":true,"BannerPosition":"Middle"}})", S::Warning,
         "fallback", "AdBreak_Interstitial.BannerPosition", "TopLeft"},
        {R"({"Main_Control_Switch":{"All_Banner_Status":false},
             "Banner":{"GamePlay_Banner":{"AdStatus":true}}})",
         S::Warning, "contradiction", "Banner.GamePlay_Banner.AdStatus",
         "Main_Control_Switch.All_Banner_Status is off"},
        {R"({"Interstitial":{"GameOverScreen_Interstitial":{"AdByLevel":true,"AdByLevelNumber":1}}})",
         S::Warning, "contradiction", "Interstitial.GameOverScreen_Interstitial.AdByLevelNumber",
         "threshold of 1"},
        {R"({"Interstitial_LoadingPanel":{"Interstitial_AdTimer":0.2}})", S::Warning,
         "contradiction", "Interstitial_LoadingPanel.Interstitial_AdTimer", "under 0.3 s"},
        {R"({"RateUs_Panel":{"ShowAfterLevel":0}})", S::Warning, "contradiction",
         "RateUs_Panel.ShowAfterLevel", "only at level 0"},
        {R"({"AdIds":{"MaxIds":{"MaxRewardedId":"ca-app-pub-3940256099942544/5224354917"}}})",
         S::Error, "max-id", "AdIds.MaxIds.MaxRewardedId", "16 hexadecimal digits"},
        // Legal JSON whose last value silently wins.
        {R"({"RateUs_Panel":{"ShowAfterLevel":5,"ShowAfterLevel":7}})", S::Warning, "duplicate-key",
         "RateUs_Panel.ShowAfterLevel", "only the last is read"},
        {R"({"RemoteJsonValues":"{\"Banner\":{},\"Banner\":{}}"})", S::Warning, "duplicate-key",
         "RemoteJsonValues.Banner", "given more than once"},
    };
    const std::string builtIn = BuiltInRemoteDocument();
    for (const Case& c : cases) {
        // Puts the document into each failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.document);
        const auto findings = CheckConfigDocument(c.document, builtIn);
        // Must be an ASSERT: the code below indexes the first finding. A failure here also ends
        // the test, so the remaining cases do not run.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        const ConfigFinding& f = findings[0];
        EXPECT_EQ(f.severity, c.severity);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.path, c.path);
        EXPECT_NE(f.message.find(c.says), std::string::npos) << f.message;
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.column, c.column);
        // With exactly one finding, this pins that a warning alone does not count as an error.
        EXPECT_EQ(HasErrors(findings), c.severity == S::Error);
    }
}

TEST(ConfigCheck, ValidIdsAndNamesPassAndFindingsAccumulate) {
    const std::string builtIn = BuiltInRemoteDocument();
    // These values sit close to ones reported above: sixteen hexadecimal digits in mixed case, a
    // centre position with MAX, and AdmobInter as an app-open type.
    EXPECT_TRUE(CheckConfigDocument(
                    R"({"AdIds":{"MaxIds":{"MaxBannerId":"0123456789abcDEF"}},
                        "Banner":{"GamePlay_Banner":{"AdType":"MAX","BannerPosition":"CenterRight"}},
                        "AppOpen":{"OnPause_AppOpen":{"AdType":"AdmobInter"}}})",
                    builtIn)
                    .empty());
    // Unknown keys and type errors are all reported, not just the first.
    const auto findings = CheckConfigDocument(
        R"({"banner":{},"RateUs_Panel":{"ShowPanel":"yes","ShowAfterLevel":2.5}})", builtIn);
    // One warning for the misspelled section and two type errors: a string for ShowPanel, and 2.5
    // where a whole number is needed.
    EXPECT_EQ(findings.size(), 3u) << Describe(findings);
    EXPECT_TRUE(HasErrors(findings));
    const std::string json = FindingsJson(findings);
    // Matches the text exactly, including the space after the colon, so a change in the JSON
    // layout breaks this check.
    EXPECT_NE(json.find("\"path\": \"RateUs_Panel.ShowPanel\""), std::string::npos) << json;
}

TEST(ConfigCheck, FindingsOfAnyBytesAreStillJson) {
    // A message quotes the input; bytes that are not UTF-8 must not stop the
    // report (found by fuzzing).
    const std::string text = "{\"RemoteJsonValues\": \"{\\\"AdIds\\\": \xde'x\"}";
    // The byte 0xDE opens a two-byte UTF-8 sequence, but an apostrophe follows, so the text is not
    // valid UTF-8. Copied unchanged into a message, it would make the report invalid too.
    const std::string json = FindingsJson(CheckConfigDocument(text, BuiltInRemoteDocument()));
    EXPECT_EQ(json.front(), '[');
    // Looks for the finding's kind with its quotes, so the bad input must still be reported as
    // invalid JSON and not dropped.
    EXPECT_NE(json.find("\"json\""), std::string::npos) << json;
}

TEST(ConfigDiff, FieldsThatDifferOnceReadOverTheBuiltInDocument) {
    const std::string builtIn = BuiltInRemoteDocument();
    std::vector<ConfigDifference> out;
    std::string error;
    // B restates a default (no difference) in app-configuration form, and
    // changes two fields; A is empty.
    ASSERT_TRUE(DiffConfigDocuments(
        "{}",
        R"({"RemoteJsonValues":"{\"RateUs_Panel\":{\"ShowPanel\":true,\"ShowAfterLevel\":7},\"Banner\":{\"GamePlay_Banner\":{\"AdSize\":\"Smart\"}}}"})",
        builtIn, out, error))
        << error;
    // Only the changed fields are listed: ShowPanel is given as true, which is already the
    // default. The Banner entry comes first although the document writes RateUs_Panel before it.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].path, "Banner.GamePlay_Banner.AdSize");
    // Values are given as JSON text, so a string keeps its quotes while a number has none.
    EXPECT_EQ(out[0].after, "\"Smart\"");
    EXPECT_EQ(out[1].path, "RateUs_Panel.ShowAfterLevel");
    // The empty document sets nothing, so the old value comes from the built-in one.
    EXPECT_EQ(out[1].before, "5");
    EXPECT_EQ(out[1].after, "7");
    // An empty document equals the built-in one once read over it. The list still holds the two
    // earlier entries, so this also shows that each call starts it afresh.
    EXPECT_TRUE(DiffConfigDocuments(builtIn, "{}", builtIn, out, error));
    EXPECT_TRUE(out.empty());
    // The failing side is named as the studio named it, by its file.
    EXPECT_FALSE(
        DiffConfigDocuments("{}", R"({"Banner":3})", builtIn, out, error, "old.json", "new.json"));
    // The second document is the one that fails, as Banner must be an object, so the error has to
    // start with the second name.
    EXPECT_TRUE(error.starts_with("new.json: ")) << error;
}

} // namespace
} // namespace ka
