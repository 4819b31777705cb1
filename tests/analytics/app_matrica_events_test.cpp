/*
 * Checks what AppMatricaEvents writes and when it sends: lists of strings turned into nested JSON,
 * numbers turned into text, and reports that either go out at once or wait in a buffer. The text
 * functions are pure and are compared with tables of exact outputs. The reporting tests share a
 * fixture whose journal records what is sent. Take hands over the rows recorded so far and removes
 * them, so each check sees only what happened since the one before.
 */
#include "analytics/app_matrica_events.h"

#include "analytics/event_text.h"
#include "support/analytics_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ka {
namespace {

// Each element but the last becomes a key that holds the rest, and the last is the innermost
// string value, so three elements A, B, C give {"A":{"B":"C"}}. A single element is a bare JSON
// string, and an empty list gives empty text rather than "{}".
TEST(AppMatricaEventsTest, NestedJsonOfAList) {
    struct Case {
        std::vector<std::string> data;
        const char* json;
    };
    const Case kCases[] = {
        {{"Design", "Open_First"}, R"({"Design":"Open_First"})"},
        {{"Design", "Game_Start"}, R"({"Design":"Game_Start"})"},
        {{"AverageTime", "AverageTime_Level_2", "AverageTime_35_Sec"},
         R"({"AverageTime":{"AverageTime_Level_2":"AverageTime_35_Sec"}})"},
        {{"Progression", "Mode_Missions", "Missions_Level_3", "Start Level3"},
         R"({"Progression":{"Mode_Missions":{"Missions_Level_3":"Start Level3"}}})"},
        {{"X"}, R"("X")"},
        {{}, ""},
        // Escaped only where JSON needs it; other text, UTF-8 included, as it is.
        {{R"(a"b)", R"(c\d)"}, R"({"a\"b":"c\\d"})"},
        {{"line\nbreak", "tab\there"}, R"({"line\nbreak":"tab\there"})"},
        {{"关卡", "Age_Group: "}, R"({"关卡":"Age_Group: "})"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AppMatricaEvents::GetJsonFromParams(c.data), c.json) << c.json;
}

// The text has just enough digits to read back as the same float: 0.1f needs one, while 1.0f / 3
// needs eight. Negative zero keeps its sign.
TEST(AppMatricaEventsTest, NumbersInNamesAreShortestRoundTripTexts) {
    struct Case {
        float value;
        const char* text;
    };
    const Case kCases[] = {
        {25.0f, "25"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {123456.79f, "123456.79"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(EventNumber(c.value), c.text) << c.text;
    EXPECT_EQ(EventNumber(7), "7");
    EXPECT_EQ(EventNumber(-12), "-12");
}

// The engine is declared before the journal, so it exists when the journal is built and is
// destroyed after it.
class AppMatricaReportTest : public ::testing::Test {
protected:
    AppMatricaReportTest() {
        services.StartClients();
        // Discards what starting the clients may have recorded, so a test sees only rows its own
        // calls cause.
        services.Take();
    }
    Engine engine;
    test::AnalyticsJournal services;
};

TEST_F(AppMatricaReportTest, DesignAndProgressionReportGameEventsAndSendTheBuffer) {
    services.appMetrica->ReportEvent("Held");
    EXPECT_TRUE(services.Take().empty()) << "reports wait in the buffer";
    AppMatricaEvents::Log_Progression_Event({"Progression", "Start_Level_1", "Start"});
    EXPECT_EQ(
        test::Rows(services.Take()),
        (std::vector<std::string>{
            "appmetrica:report_event|Held|",
            R"(appmetrica:report_event|GameEvents|{"Progression":{"Start_Level_1":"Start"}})"}));
}

// An empty list makes no GameEvents row, yet the call still sends the buffer, which the waiting
// "Held" row shows.
TEST_F(AppMatricaReportTest, AnEmptyListSendsNothingButStillSendsTheBuffer) {
    services.appMetrica->ReportEvent("Held");
    AppMatricaEvents::Log_Design_Event({});
    EXPECT_EQ(test::Rows(services.Take()),
              std::vector<std::string>{"appmetrica:report_event|Held|"});
}

// A placement event goes out at once, with the format's name as the JSON key. A custom event takes
// its event name from the analytics type and only joins the buffer.
TEST_F(AppMatricaReportTest, AdPlacementEventsAndCustomEvents) {
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::AppOpen,
                                              "AppOpen_FromBackGround");
    EXPECT_EQ(
        test::Rows(services.Take()),
        std::vector<std::string>{
            R"(appmetrica:report_event|Ads_Placements|{"AppOpen":"AppOpen_FromBackGround"})"});
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::Max_Interstitial,
                                              "GameOverStart_Interstitial_Ad");
    EXPECT_EQ(
        test::Rows(services.Take()),
        std::vector<std::string>{
            R"(appmetrica:report_event|Ads_Placements|{"Max_Interstitial":"GameOverStart_Interstitial_Ad"})"});

    // A custom event keeps the buffer: it goes with the next send.
    AppMatricaEvents::ReportCustomEvent(AppMatricaEvents::AnalyticsType::Extra, {"a", "b"});
    // An empty list adds nothing to the buffer: the send below brings out the Extra row alone.
    AppMatricaEvents::ReportCustomEvent(AppMatricaEvents::AnalyticsType::GameEvents, {});
    EXPECT_TRUE(services.Take().empty());
    services.appMetrica->SendEventsBuffer();
    EXPECT_EQ(test::Rows(services.Take()),
              std::vector<std::string>{R"(appmetrica:report_event|Extra|{"a":"b"})"});
    // A placement name is the studio's text: it cannot break the JSON.
    AppMatricaEvents::Log_AppMatrica_Ad_Event(AppMatricaEvents::AdFormat::Admob_Rewarded,
                                              R"(Shop "Gold" \ Pack)");
    EXPECT_EQ(
        test::Rows(services.Take()),
        std::vector<std::string>{
            R"(appmetrica:report_event|Ads_Placements|{"Admob_Rewarded":"Shop \"Gold\" \\ Pack"})"});
}

// These names become the JSON keys of the Ads_Placements rows, so a changed spelling changes what
// is reported.
TEST(AppMatricaEventsNames, EveryAdFormatIsNamedAsItsValue) {
    using F = AppMatricaEvents::AdFormat;
    const std::pair<F, const char*> kNames[] = {
        {F::Admob_Banner, "Admob_Banner"},
        {F::Max_Banner, "Max_Banner"},
        {F::Admob_SquareBanner, "Admob_SquareBanner"},
        {F::Max_MREC, "Max_MREC"},
        {F::Admob_Interstitial, "Admob_Interstitial"},
        {F::Max_Interstitial, "Max_Interstitial"},
        {F::Admob_Rewarded, "Admob_Rewarded"},
        {F::Max_Rewarded, "Max_Rewarded"},
        {F::AppOpen, "AppOpen"},
    };
    for (const auto& [format, name] : kNames)
        EXPECT_STREQ(AppMatricaEvents::Name(format), name);
}

} // namespace
} // namespace ka
