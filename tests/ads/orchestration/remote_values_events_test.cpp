// The event catalogue against the exact calls each service receives: one
// row per operation, texts as the dashboards expect them.

#include "ads/orchestration/remote_values.h"
#include "analytics/firebase_handler.h"
#include "platform/engine.h"
#include "support/analytics_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ka {
namespace {

using test::AnalyticsJournal;

// Gives every catalogue test a RemoteValues with all three services listening and an empty
// journal. A test makes one call through RowsOf and compares the rows it left with the texts it
// expects.
class CatalogueTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the engine and the journal exist
    // before the first game object is created. The clients are started after the components are in
    // place.
    CatalogueTest() {
        GameObject& go = GameObject::Create("RemoteValues");
        remote = &go.AddComponent<RemoteValues>();
        // Firebase rows depend on this component: the last test of the file leaves it out and gets
        // no Firebase row.
        go.AddComponent<FirebaseHandler>();
        services.StartClients();
        services.Settle();
        // The result is thrown away on purpose: anything recorded during start-up would otherwise
        // appear in front of the first call's rows.
        services.Take();
    }

    /// The rows one call produced, as "service:operation|name|parameters".
    std::vector<std::string> RowsOf(const std::function<void(RemoteValues&)>& call) {
        // The call's rows are read straight afterwards, with no frame stepped between, so an
        // operation has to report before it returns. Taking the rows also empties the journal,
        // which lets one test use RowsOf many times without rows of one call leaking into the
        // next.
        call(*remote);
        return test::Rows(services.Take());
    }

    // Declared first because members are built in this order and destroyed in reverse: the engine
    // is there before the journal and outlives it.
    Engine engine;
    AnalyticsJournal services;
    // Points at the component made in the constructor; the fixture does not delete it.
    RemoteValues* remote = nullptr;
};

// One catalogue row: a call and the text each service must get from it. The loop in the test adds
// the fixed front part of each row, so the fields hold only what varies. The unnamed namespace
// keeps this type apart from the Case in the configuration tests, which has other fields; the two
// could not share one translation unit.
struct Case {
    // Used only in the failure message. Overloads of one method carry their argument list here,
    // since the method name alone would not tell which row failed.
    const char* label;
    // Takes the RemoteValues as an argument and captures nothing, so the table does not depend on
    // the fixture's members.
    std::function<void(RemoteValues&)> call;
    // Never null, because the loop adds this row unconditionally. A design event has no parameters
    // and so ends in a bare bar, as in "design|Boss_Seen|"; progression, resource and business
    // events carry a JSON object after it.
    const char* gameAnalytics; // "operation|name|parameters"
    const char* appMetrica;    // the JSON of "GameEvents", or nullptr for none
    // Null for the average-time events and for the FTUX open, custom and start events. The two
    // FTUX completion events do have a name, so FTUX as a whole is not excluded from Firebase.
    const char* firebase;      // the event name, or nullptr for none
};

// The three services do not share one spelling, so a text cannot be derived from its neighbour.
// LogModeNSelectedLevel("Arena", 4) gives Mode_Arena_Selected_Level_4 to GameAnalytics and
// Firebase, but Selected_Level4 under the key Mode_Arena to AppMetrica. LogLevelStart("Missions",
// 3) ends in Level_3 for GameAnalytics and in Level3 for Firebase. Texts are compared character by
// character, spaces and colons included, so tidying one up in the catalogue fails here.
TEST_F(CatalogueTest, EveryOperationSendsItsExactTexts) {
    // The arguments are picked to fix the number rules. Level scores lose their fraction toward
    // zero: 7.9 gives 7, 99.99 gives 99, and -2.5 gives -2 where rounding down would give -3. Task
    // values and coin amounts keep theirs: 2.5 stays "2.5", 40 has no decimal point, and 0.1f is
    // written 0.1 without float noise. The successful overload with no score leaves the score key
    // out, while a score of 0 is still sent. For coins, true means Source and false means Sink.
    // The JSON is compared as text, so key order counts too.
    const Case kCases[] = {
        {"LogOpenFirst", [](RemoteValues& r) { r.LogOpenFirst(); }, "design|Open_First|",
         R"({"Design":"Open_First"})", "Open_First"},
        {"LogGameStart", [](RemoteValues& r) { r.LogGameStart(); }, "design|Game_Start|",
         R"({"Design":"Game_Start"})", "Game_Start"},
        {"LogPlayerProfile", [](RemoteValues& r) { r.LogPlayerProfile(); },
         "design|Player_Profile|", R"({"Design":"Player_Profile"})", "Player_Profile"},
        {"LogPlayButton", [](RemoteValues& r) { r.LogPlayButton(); }, "design|Play_Button|",
         R"({"Design":"Play_Button"})", "Play_Button"},
        {"LogCharacterSelected", [](RemoteValues& r) { r.LogCharacterSelected(); },
         "design|Character_Selected|", R"({"Design":"Character_Selected"})", "Character_Selected"},
        {"LogVehicle_Selected", [](RemoteValues& r) { r.LogVehicle_Selected(); },
         "design|Vehicle_Selected|", R"({"Design":"Vehicle_Selected"})", "Vehicle_Selected"},
        {"LogWeapon_Selected", [](RemoteValues& r) { r.LogWeapon_Selected(); },
         "design|Weapon_Selected|", R"({"Design":"Weapon_Selected"})", "Weapon_Selected"},
        {"LogGameCompleteHome", [](RemoteValues& r) { r.LogGameCompleteHome(); },
         "design|Game_Complete_Home|", R"({"Design":"Game_Complete_Home"})", "Game_Complete_Home"},
        {"LogGameCompleteRestart", [](RemoteValues& r) { r.LogGameCompleteRestart(); },
         "design|Game_Complete_Restart|", R"({"Design":"Game_Complete_Restart"})",
         "Game_Complete_Restart"},
        {"LogGameCompleteNext", [](RemoteValues& r) { r.LogGameCompleteNext(); },
         "design|Game_Complete_Next|", R"({"Design":"Game_Complete_Next"})", "Game_Complete_Next"},
        {"LogGameFailedHome", [](RemoteValues& r) { r.LogGameFailedHome(); },
         "design|Game_Failed_Home|", R"({"Design":"Game_Failed_Home"})", "Game_Failed_Home"},
        {"LogGameFailedRestart", [](RemoteValues& r) { r.LogGameFailedRestart(); },
         "design|Game_Failed_Restart|", R"({"Design":"Game_Failed_Restart"})",
         "Game_Failed_Restart"},
        {"LogGamePauseHome", [](RemoteValues& r) { r.LogGamePauseHome(); },
         "design|Game_Pause_Home|", R"({"Design":"Game_Pause_Home"})", "Game_Pause_Home"},
        {"LogGamePauseRestart", [](RemoteValues& r) { r.LogGamePauseRestart(); },
         "design|Game_Pause_Restart|", R"({"Design":"Game_Pause_Restart"})", "Game_Pause_Restart"},
        {"LogGamePauseResume", [](RemoteValues& r) { r.LogGamePauseResume(); },
         "design|Game_Pause_Resume|", R"({"Design":"Game_Pause_Resume"})", "Game_Pause_Resume"},
        {"LogCustomEvent", [](RemoteValues& r) { r.LogCustomEvent("Boss_Seen"); },
         "design|Boss_Seen|", R"({"Design":"Boss_Seen"})", "Boss_Seen"},

        {"LogOpenFirst_FTUX", [](RemoteValues& r) { r.LogOpenFirst_FTUX(); },
         "design|Open_First_FTUX|", R"({"Design":"Open_First_FTUX"})", nullptr},
        {"LogCustomFTUXEvent", [](RemoteValues& r) { r.LogCustomFTUXEvent("Tap_Hint"); },
         "design|Tap_Hint|", R"({"Design":"Tap_Hint"})", nullptr},
        {"LogLevelStart_FTUX", [](RemoteValues& r) { r.LogLevelStart_FTUX("Intro", 2); },
         R"(progression|FTUX_Intro2|{"status":"Start"})",
         R"({"Progression":{"Start_FTUX":{"Intro":"2"}}})", nullptr},
        {"LogLevelCompleteFailed_FTUX",
         [](RemoteValues& r) { r.LogLevelCompleteFailed_FTUX("Intro", 2, 7.9f); },
         R"(progression|FTUX_Intro2|{"status":"Fail","score":7})",
         R"({"Progression":{"Fail_FTUX":{"Intro":"2"}}})", "Fail_FTUX_Intro2"},
        {"LogLevelCompleteSuccessful_FTUX",
         [](RemoteValues& r) { r.LogLevelCompleteSuccessful_FTUX("Intro", 2, -2.5f); },
         R"(progression|FTUX_Intro2|{"status":"Complete","score":-2})",
         R"({"Progression":{"Complete_FTUX":{"Intro":"2"}}})", "Complete_FTUX_Intro2"},

        {"LogTaskStart", [](RemoteValues& r) { r.LogTaskStart("Crates"); },
         R"(progression|Crates|{"status":"Start"})", R"({"Progression":{"Task_Start":"Crates"}})",
         "Task_Start_Crates"},
        {"LogTaskFailed", [](RemoteValues& r) { r.LogTaskFailed("Crates", 2.5f); },
         R"(progression|Crates|{"status":"Fail","progression02":"2.5"})",
         R"({"Progression":{"Task_Fail":"Crates"}})", "Task_Fail_Crates"},
        {"LogTaskSuccessful", [](RemoteValues& r) { r.LogTaskSuccessful("Crates", 40); },
         R"(progression|Crates|{"status":"Complete","progression02":"40"})",
         R"({"Progression":{"Task_Complete":"Crates"}})", "Task_Complete_Crates"},
        {"LogResourceEvent add", [](RemoteValues& r) { r.LogResourceEvent(true, 25, "T"); },
         R"(resource|Coins|{"flow":"Source","amount":25,"itemType":"T","itemId":""})",
         R"({"Design":{"Source_Coins":"25"}})", "Source_Coins_25"},
        {"LogResourceEvent spend", [](RemoteValues& r) { r.LogResourceEvent(false, 0.1f, "T"); },
         R"(resource|Coins|{"flow":"Sink","amount":0.1,"itemType":"T","itemId":""})",
         R"({"Design":{"Sink_Coins":"0.1"}})", "Sink_Coins_0.1"},
        {"LogRewardEvent", [](RemoteValues& r) { r.LogRewardEvent(50, "Punch"); },
         R"(resource|VirtualCurrency|{"flow":"Sink","amount":50,"itemType":"Punch","itemId":""})",
         R"({"ShopPurchase":"VirtualCurrency_50_Reward Type_Punch_"})",
         "VirtualCurrency_50_Reward Type_Punch_"},
        {"LogShopPurchaseEvent",
         [](RemoteValues& r) { r.LogShopPurchaseEvent(120, "glove2", "Gold Glove"); },
         R"(business|Virtual Currency|{"amount":120,"itemType":"Shop Purchase","itemId":"glove2","cartType":"Gold Glove"})",
         R"({"ShopPurchase":"Virtual Currency_120_Shop Purchase_glove2_Item Name_Gold Glove"})",
         "Virtual Currency_120_Shop Purchase_glove2_Item Name_Gold Glove"},
        {"LogIAPPurchaseEvent",
         [](RemoteValues& r) { r.LogIAPPurchaseEvent(199, "noads", "No Ads"); },
         R"(business|USD|{"amount":199,"itemType":"IAP Purchase","itemId":"noads","cartType":"No Ads"})",
         R"({"ShopPurchase":"USD_199_IAP Purchase__Item Id_noads_Item Name_No Ads"})",
         "USD_199_IAP Purchase__Item Id_noads_Item Name_No Ads"},

        {"LogSelectedLevel", [](RemoteValues& r) { r.LogSelectedLevel(4); },
         "design|Selected_Level_4|", R"({"Design":{"Selected_Level":"4"}})", "Selected_Level_4"},
        {"LogSelectedMode", [](RemoteValues& r) { r.LogSelectedMode("Arena"); },
         "design|Selected_Mode_Arena|", R"({"Design":{"Selected_Mode":"Arena"}})",
         "Selected_Mode_Arena"},
        {"LogModeNSelectedLevel", [](RemoteValues& r) { r.LogModeNSelectedLevel("Arena", 4); },
         "design|Mode_Arena_Selected_Level_4|", R"({"Design":{"Mode_Arena":"Selected_Level4"}})",
         "Mode_Arena_Selected_Level_4"},
        {"LogSelectedEnviornment", [](RemoteValues& r) { r.LogSelectedEnviornment("Dock"); },
         "design|Selected_Env_Dock|", R"({"Design":"Selected_EnvDock"})", "Selected_Env_Dock"},
        {"LogSelectedEnviornmentMode",
         [](RemoteValues& r) { r.LogSelectedEnviornmentMode("Dock", "Arena"); },
         "design|Selected_EnvDock_Mode_Arena|", R"({"Design":{"Selected_EnvDock":"Mode_Arena"}})",
         "Selected_EnvDock_Mode_Arena"},
        {"LogSelectedEnviornmentModeLevel",
         [](RemoteValues& r) { r.LogSelectedEnviornmentModeLevel("Arena", "Dock", 4); },
         "design|Mode_Arena_Env_Dock_Selected_Level_4|",
         R"({"Design":{"Mode_Arena":{"EnvDock":"Selected_Level4"}}})",
         "Mode_Arena_Env_Dock_Selected_Level_4"},

        {"LogLevelStart(level)", [](RemoteValues& r) { r.LogLevelStart(3); },
         R"(progression|Start_Level_3|{"status":"Start"})",
         R"({"Progression":{"Start_Level_3":"Start"}})", "Start_Level_3"},
        {"LogLevelStart(mode, level)", [](RemoteValues& r) { r.LogLevelStart("Missions", 3); },
         R"(progression|Mode_Missions_Start_Level_3|{"status":"Start"})",
         R"({"Progression":{"Mode_Missions":{"Missions_Level_3":"Start Level3"}}})",
         "Mode_Missions_Start_Level3"},
        {"LogLevelStart(mode, env, level)",
         [](RemoteValues& r) { r.LogLevelStart("Missions", "Dock", 3); },
         R"(progression|Mode_Missions_Env_Dock_Start_Level_3|{"status":"Start"})",
         R"({"Progression":{"Mode_Missions":{"Env_Dock":{"Dock_Missions_Level_3":"Start Level3"}}}})",
         "Mode_Missions_Env_Dock_Start_Level_3"},
        {"LogLevelCompleteFailed(level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteFailed(3, 7.9f); },
         R"(progression|Failed_Level_3|{"status":"Fail","score":7})",
         R"({"Progression":{"Failed_Level_3":"Fail"}})", "Failed_Level_3"},
        {"LogLevelCompleteFailed(mode, level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteFailed("Missions", 3, -2.5f); },
         R"(progression|Mode_Missions_Failed_Level_3|{"status":"Fail","score":-2})",
         R"({"Progression":{"Mode_Missions":{"Missions_Level_3":"Fail Level3"}}})",
         "Mode_Missions_Failed_Level_3"},
        {"LogLevelCompleteFailed(mode, env, level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteFailed("Missions", "Dock", 3, 12); },
         R"(progression|Mode_Missions_Env_Dock_Failed_Level_3|{"status":"Fail","score":12})",
         R"({"Progression":{"Mode_Missions":{"Env_Dock":{"Dock_Missions_Level_3":"Fail Level3"}}}})",
         "Mode_Missions_Env_Dock_Failed_Level_3"},
        {"LogLevelCompleteSuccessful(level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteSuccessful(3, 7.9f); },
         R"(progression|Complete_Level_3|{"status":"Complete","score":7})",
         R"({"Progression":{"Complete_Level_3":"Complete"}})", "Complete_Level_3"},
        {"LogLevelCompleteSuccessful(mode, level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteSuccessful("TestMode", 1, 0); },
         R"(progression|Mode_TestMode_Complete_Level_1|{"status":"Complete","score":0})",
         R"({"Progression":{"Mode_TestMode":{"TestMode_Level_1":"Complete Level1"}}})",
         "Mode_TestMode_Complete_Level_1"},
        {"LogLevelCompleteSuccessful(mode, env, level, score)",
         [](RemoteValues& r) { r.LogLevelCompleteSuccessful("Missions", "Dock", 3, 99.99f); },
         R"(progression|Mode_Missions_Env_Dock_Complete_Level_3|{"status":"Complete","score":99})",
         R"({"Progression":{"Mode_Missions":{"Env_Dock":{"Dock_Missions_Level_3":"Complete Level3"}}}})",
         "Mode_Missions_Env_Dock_Complete_Level_3"},
        {"LogLevelCompleteSuccessful(mode, level)",
         [](RemoteValues& r) { r.LogLevelCompleteSuccessful("Missions", 3); },
         R"(progression|Mode_Missions_Complete_Level_3|{"status":"Complete"})",
         R"({"Progression":{"Mode_Missions":{"Missions_Level_3":"Complete Level3"}}})",
         "Mode_Missions_Complete_Level_3"},

        {"LogUserAgeEvent", [](RemoteValues& r) { r.LogUserAgeEvent("13-16"); },
         "design|Age_Group: 13-16|", R"({"Age_Group: ":"13-16"})", "Age_Group: 13-16"},
        {"LogAverageTimeEvent(level, time)", [](RemoteValues& r) { r.LogAverageTimeEvent(4, 61); },
         "design|AverageTime:_Level_4:_Time_61_Sec|",
         R"({"AverageTime":{"AverageTime_Level_4":"AverageTime_61_Sec"}})", nullptr},
        {"LogAverageTimeEvent(mode, level, time)",
         [](RemoteValues& r) { r.LogAverageTimeEvent("Missions", 4, 61); },
         "design|AverageTime:_Mode_Missions:_Level_4:_Time_61_Sec|",
         R"({"AverageTime":{"Missions":{"AverageTime_Missions_Level_4":"AverageTime_61_Sec"}}})",
         nullptr},
        {"LogAverageTimeEvent(mode, env, level, time)",
         [](RemoteValues& r) { r.LogAverageTimeEvent("Missions", "Dock", 4, 61); },
         "design|AverageTime:_Env_Dock:Mode_Missions:_Level_4:_Time_61_Sec|",
         R"({"AverageTime":{"Dock":{"Missions":{"AverageTime_Dock_Missions_Level_4":"AverageTime_61_Sec"}}}})",
         nullptr},
    };
    // All rows run on the same RemoteValues, one after another, so an operation that left state
    // behind would disturb those below it. The check does not stop the loop, and one run reports
    // every row that differs.
    for (const Case& c : kCases) {
        // The list is built in the order the services must be called: GameAnalytics, then
        // AppMetrica, then Firebase. Comparing whole vectors checks that order and the count, so a
        // duplicate or an unwanted extra report fails as well as a missing one.
        std::vector<std::string> expected = {std::string("gameanalytics:") + c.gameAnalytics};
        // The catalogue sends AppMetrica a single event name, GameEvents, and puts the real event
        // in the JSON, which therefore stands in the parameter column.
        if (c.appMetrica)
            expected.push_back(std::string("appmetrica:report_event|GameEvents|") + c.appMetrica);
        // Firebase gets the whole event in its name and no parameters, hence the closing bar with
        // nothing after it: "firebase:log_event|Boss_Seen|".
        if (c.firebase) expected.push_back(std::string("firebase:log_event|") + c.firebase + "|");
        EXPECT_EQ(RowsOf(c.call), expected) << c.label;
    }
}

// Unlike the catalogue operations, these two send the caller's text as the event name itself. For
// AppMetrica that means no GameEvents wrapper and no JSON. The expected list has one row, which
// also proves that the other two services stay silent.
TEST_F(CatalogueTest, PlainForwardersReachOnlyTheirService) {
    EXPECT_EQ(RowsOf([](RemoteValues& r) { r.Log_CustomAppMatrica_Event("Shop_Open"); }),
              std::vector<std::string>{"appmetrica:report_event|Shop_Open|"});
    EXPECT_EQ(RowsOf([](RemoteValues& r) { r.Log_CustomFireBase_Event("Shop_Open"); }),
              std::vector<std::string>{"firebase:log_event|Shop_Open|"});
}

// The name say "hi" \o/ holds both characters JSON must escape. In the AppMetrica text each quote
// gains a backslash and the backslash is doubled, while the forward slash stays as it is. The
// other two services get the name raw. The expected vector is wrapped in parentheses because the
// preprocessor would otherwise split the macro's arguments at the commas between its braces.
TEST_F(CatalogueTest, QuotesAndBackslashesInNamesKeepTheJsonValid) {
    // Names pass into event names unchanged; only the JSON text escapes them.
    EXPECT_EQ(RowsOf([](RemoteValues& r) { r.LogCustomEvent(R"(say "hi" \o/)"); }),
              (std::vector<std::string>{
                  R"(gameanalytics:design|say "hi" \o/|)",
                  R"(appmetrica:report_event|GameEvents|{"Design":"say \"hi\" \\o/"})",
                  R"(firebase:log_event|say "hi" \o/|)"}));
}

// Does not use the fixture, because that one always adds the Firebase handler. The engine and the
// journal are therefore built here, again with the engine first.
TEST(CatalogueWithoutServices, AMissingServiceLosesOnlyItsOwnReport) {
    Engine engine;
    AnalyticsJournal services;
    services.StartClients();
    // Drops the start-up rows, so that what is taken at the end comes from the one call below.
    services.Take();
    GameObject& go = GameObject::Create("RemoteValues");
    RemoteValues& remote = go.AddComponent<RemoteValues>();
    {
        // No GameAnalytics, and no Firebase handler at all.
        ScopedService<GameAnalyticsSdk> none(nullptr);
        // GameAnalytics is replaced by a null service for this block only. The call has to get
        // past it without failing and still reach AppMetrica, which comes later in the order.
        remote.LogLevelStart("Missions", 3);
    }
    // With all services present the same call gives three rows, as the catalogue table shows; here
    // only the AppMetrica one is left, with its text unchanged.
    EXPECT_EQ(
        test::Rows(services.Take()),
        std::vector<std::string>{
            R"(appmetrica:report_event|GameEvents|{"Progression":{"Mode_Missions":{"Missions_Level_3":"Start Level3"}}})"});
}

} // namespace
} // namespace ka
