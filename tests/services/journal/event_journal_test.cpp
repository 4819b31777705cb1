/*
 * Writes rows through EventJournal, directly or by way of the analytics services that share it,
 * then reads them back from a temporary directory with the static Read and compares them. Rows are
 * sure to be in the file only once the journal is closed or flushed, so the tests do one of the
 * two before reading; a service that holds events back must send them first. ReadAll and Names
 * keep the order of the rows, which makes order part of what is compared. The last test leaves the
 * journal out and parses settings text alone.
 */
#include "services/journal/event_journal.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "services/journal/analytics_settings.h"
#include "services/journal/journal_adjust.h"
#include "services/journal/journal_appmetrica.h"
#include "services/journal/journal_firebase.h"
#include "services/journal/journal_gameanalytics.h"
#include "support/fake_max_sdk.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace ka {
namespace {

// Gives a shared pointer because the services built on the journal keep it alongside the test. A
// failed open is recorded with its message and the null pointer is still returned.
std::shared_ptr<EventJournal> OpenJournal(const test::TempDir& dir) {
    std::string error;
    std::shared_ptr<EventJournal> journal = EventJournal::Open(dir.Path(), error);
    EXPECT_TRUE(journal) << error;
    return journal;
}

std::vector<JournalEntry> ReadAll(const test::TempDir& dir, JournalQuery query = {}) {
    std::vector<JournalEntry> rows;
    std::string error;
    EXPECT_TRUE(EventJournal::Read(dir.Path(), query, rows, error)) << error;
    return rows;
}

// Keeps the order of the rows and any repeats, so comparing with a list of names checks order and
// count at once.
std::vector<std::string> Names(const std::vector<JournalEntry>& rows) {
    std::vector<std::string> out;
    for (const JournalEntry& e : rows)
        out.push_back(e.name);
    return out;
}

// The inner scope closes the journal, which puts the four rows in the file before the first read.
TEST(EventJournalTest, FiltersByServiceAndNameAndKeepsTheLastRows) {
    test::TempDir dir;
    {
        auto journal = OpenJournal(dir);
        journal->Append("gameanalytics", "design", "a");
        journal->Append("firebase", "log_event", "b");
        journal->Append("gameanalytics", "design", "c");
        journal->Append("gameanalytics", "design", "d");
    }
    EXPECT_EQ(Names(ReadAll(dir)), (std::vector<std::string>{"a", "b", "c", "d"}));
    JournalQuery q;
    q.service = "gameanalytics";
    // Three rows match the service: a, c and d. The tail keeps the last two of them, and they
    // still come back oldest first.
    q.tail = 2;
    EXPECT_EQ(Names(ReadAll(dir, q)), (std::vector<std::string>{"c", "d"}));
    // Clears the service and the tail as well, so that the name is the only filter left.
    q = {};
    q.name = "b";
    EXPECT_EQ(Names(ReadAll(dir, q)), std::vector<std::string>{"b"});
    // An operation is looked for as a name is (events of set_consent carry
    // no name of their own).
    q.name = "log_event";
    EXPECT_EQ(Names(ReadAll(dir, q)), std::vector<std::string>{"b"});
    // A filter is a value, never part of the statement.
    q.name = "x' OR '1'='1";
    // Spliced into the SQL text, the quote would end the literal and the OR would match all four
    // rows; compared as a value, it equals no name and no operation.
    EXPECT_TRUE(ReadAll(dir, q).empty());
}

TEST(EventJournalTest, EachRunIsNumberedAndAppendsAfterTheLast) {
    test::TempDir dir;
    // A missing file counts as a successful read: ReadAll expects Read to return true here,
    // whereas a damaged file makes it return false.
    EXPECT_TRUE(ReadAll(dir).empty()) << "no journal yet: no rows";
    int64_t firstRun = 0;
    {
        auto journal = OpenJournal(dir);
        // The number is taken from the journal instead of being assumed, so the test depends only
        // on the next run being one higher.
        firstRun = journal->Run();
        journal->SetGameTime(1.5);
        journal->Append("adjust", "track_ad_revenue", "first");
    }
    {
        auto journal = OpenJournal(dir);
        EXPECT_EQ(journal->Run(), firstRun + 1);
        journal->Append("adjust", "track_ad_revenue", "second");
    }
    const auto rows = ReadAll(dir);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].run, firstRun);
    // The game time set before Append is stored with the row.
    EXPECT_DOUBLE_EQ(rows[0].gameTime, 1.5);
    EXPECT_EQ(rows[1].run, firstRun + 1);
    // Sequence numbers go on across runs and do not restart, so they order the whole file.
    EXPECT_GT(rows[1].sequence, rows[0].sequence);
}

// Until a run moves it aside, reading a damaged journal is an error, not an
// empty answer; the run then says so once, keeps the old file beside, and
// journals in a fresh one.
TEST(EventJournalTest, ADamagedJournalIsMovedAsideAndAFreshOneStarted) {
    // One way of spoiling the journal: plant puts something unusable at the database path before
    // any journal is opened. The lambdas capture nothing, which lets them convert to a plain
    // function pointer.
    struct Case {
        const char* what;
        void (*plant)(const std::filesystem::path& db);
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::filesystem::path& db) {
             // The stream is a temporary, closed at the end of the statement, so the bytes are in
             // the file before the journal looks at it.
             std::ofstream(db, std::ios::binary) << std::string(5000, '\x5a');
         }},
        {"text", [](const std::filesystem::path& db) { std::ofstream(db) << "not a database"; }},
        {"a directory",
         [](const std::filesystem::path& db) { std::filesystem::create_directory(db); }},
        // Opening a FIFO waits for ever.
        {"a FIFO",
         [](const std::filesystem::path& db) { ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0); }},
        {"a link to another file",
         [](const std::filesystem::path& db) {
             // The target is a real file with known text, so the test can tell afterwards whether
             // the journal touched the link or what it points to.
             std::ofstream(db.string() + ".target") << "keep";
             std::filesystem::create_symlink(db.string() + ".target", db);
         }},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto db = dir / EventJournal::kFileName;
        c.plant(db);
        std::vector<JournalEntry> rows;
        std::string error;
        // Read must refuse the planted file and name it in the error, and it must not move it:
        // that is left to the run opened below.
        EXPECT_FALSE(EventJournal::Read(dir.Path(), {}, rows, error)) << c.what;
        EXPECT_NE(error.find(EventJournal::kFileName), std::string::npos) << error;

        std::vector<std::string> warnings;
        // Takes lines of every level from the journal's domain, so the count of one below also
        // rules out an extra error or notice.
        const int id = Log::AddListener([&](LogLevel, std::string_view domain, std::string_view m) {
            if (domain == "journal") warnings.emplace_back(m);
        });
        {
            auto journal = OpenJournal(dir);
            ASSERT_TRUE(journal) << c.what;
            journal->Append("studio", "decision", "after");
            EXPECT_TRUE(journal->Flush()) << c.what;
        }
        Log::RemoveListener(id);
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("moved it to"), std::string::npos) << warnings[0];
        // The fresh file holds just the row of this run; nothing of the planted content shows up
        // as rows.
        EXPECT_EQ(Names(ReadAll(dir)), std::vector<std::string>{"after"}) << c.what;
        int movedAside = 0;
        // Adds 1 for each name with the prefix, so a second copy moved aside fails the test just
        // as a missing one does.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            movedAside += entry.path().filename().string().starts_with("events.db.corrupt-");
        EXPECT_EQ(movedAside, 1) << c.what;
        // Only the link case makes this file. Its text must survive, since it is the link that is
        // moved aside and not the file behind it.
        if (std::filesystem::exists(db.string() + ".target")) {
            EXPECT_EQ(test::ReadText(db.string() + ".target"), "keep");
        }
    }
}

TEST(JournalAppMetricaTest, ReportsWaitInTheBufferUntilItIsSent) {
    test::TempDir dir;
    auto journal = OpenJournal(dir);
    AppMetricaSettings settings;
    // With a limit of 3, the third waiting report triggers a send without a call to
    // SendEventsBuffer.
    settings.maxBufferedEvents = 3;
    auto metrica = std::make_unique<JournalAppMetrica>(journal, settings);
    metrica->ReportEvent("before_activation");
    metrica->SendEventsBuffer();
    // Without this flush an empty file could just mean that the writer had not got to the rows
    // yet.
    journal->Flush();
    EXPECT_TRUE(ReadAll(dir).empty()) << "nothing is sent before activation";
    metrica->Activate({"key"});
    metrica->SendEventsBuffer();
    metrica->ReportEvent("one");
    journal->Flush();
    // The empty name is the activation's own row. It comes before the event reported earlier,
    // because that event waited in the buffer; "one" was reported after the send and is still
    // waiting.
    EXPECT_EQ(Names(ReadAll(dir)), (std::vector<std::string>{"", "before_activation"}));
    metrica->ReportEvent("two");
    metrica->ReportEvent("three"); // the buffer is full: sent on its own
    journal->Flush();
    // The activation, before_activation and the three reports just sent: "one", "two" and "three"
    // filled the buffer.
    EXPECT_EQ(ReadAll(dir).size(), 5u);
    metrica->ReportEvent("four");
    metrica.reset(); // closing sends the rest
    journal->Flush();
    EXPECT_EQ(Names(ReadAll(dir)),
              (std::vector<std::string>{"", "before_activation", "one", "two", "three", "four"}));
}

TEST(JournalServicesTest, KeysNeverEnterTheJournal) {
    test::TempDir dir;
    // Each key has its own text, so a search for one cannot be satisfied by another.
    const std::string kSecrets[] = {"AM-SECRET-1",  "GA-GAME-SECRET-2", "GA-SECRET-3",
                                    "FB-PROJECT-4", "FB-APP-5",         "FB-KEY-6"};
    {
        auto journal = OpenJournal(dir);
        JournalAppMetrica metrica(journal);
        metrica.Activate({kSecrets[0]});
        metrica.ReportEvent("e");
        JournalGameAnalytics ga(journal, {kSecrets[1], kSecrets[2]});
        ga.Initialize();
        FirebaseSettings fs;
        fs.projectId = kSecrets[3];
        fs.appId = kSecrets[4];
        fs.apiKey = kSecrets[5];
        fs.manual = true;
        JournalFirebase firebase(journal, fs);
        firebase.CheckAndFixDependenciesAsync({});
        firebase.RunPending();
        firebase.DefaultInstance();
    }
    const auto rows = ReadAll(dir);
    // Makes sure the services did write something; over an empty journal the loops below would
    // pass without checking anything.
    ASSERT_GE(rows.size(), 4u);
    for (const JournalEntry& e : rows)
        for (const std::string& secret : kSecrets) {
            EXPECT_EQ(e.name.find(secret), std::string::npos) << e.operation;
            EXPECT_EQ(e.parameters.find(secret), std::string::npos) << e.operation;
        }
}

TEST(JournalServicesTest, RevenueAndSharingAreJournalledAsSent) {
    test::TempDir dir;
    {
        auto journal = OpenJournal(dir);
        JournalAdjust adjust(journal);
        AdjustAdRevenue revenue;
        revenue.source = "admob_sdk";
        // The division is done in float and the cast only widens the rounded result. Dividing in
        // double would give 0.001234 and a different text in the journal.
        revenue.revenue = static_cast<double>(1234.0f / 1000000.0f);
        revenue.currency = "USD";
        adjust.TrackAdRevenue(revenue);
        AdjustThirdPartySharing sharing;
        sharing.AddGranularOption("google_dma", "eea", "1");
        adjust.TrackThirdPartySharing(sharing);
    }
    const auto rows = ReadAll(dir);
    ASSERT_EQ(rows.size(), 2u);
    // The double as sent: the 32-bit amount widened, written to round-trip.
    EXPECT_EQ(rows[0].parameters, R"({"revenue":0.0012339999666437507,"currency":"USD"})");
    // Each granular option becomes one object in the array, with its three arguments under their
    // own keys.
    EXPECT_EQ(rows[1].parameters,
              R"({"granularOptions":[{"partnerName":"google_dma","key":"eea","value":"1"}]})");
}

// GameAnalytics listens to MAX's impression-level revenue once, however
// often the subscription is asked for, and journals each impression.
TEST(JournalServicesTest, MaxImpressionsReachGameAnalyticsOnceSubscribed) {
    test::TempDir dir;
    {
        Engine engine;
        auto max = std::make_shared<test::FakeMaxSdk>();
        // GameAnalytics is handed only the journal, so it has to find the MAX SDK as a registered
        // service. The registration is declared before ga and so outlives it.
        ScopedService<MaxSdk> maxService(max);
        auto journal = OpenJournal(dir);
        JournalGameAnalytics ga(journal, {});
        ga.Initialize();
        ga.SubscribeMaxImpressions();
        ga.SubscribeMaxImpressions();
        ASSERT_EQ(max->impressionListeners.size(), 1u);
        MaxAdInfo info;
        info.adUnitIdentifier = "0a0a0a0a0a0a0a03";
        info.adFormat = "INTER";
        info.networkName = "AppLovin";
        info.revenue = 0.0125;
        info.placement = "GameOverScreen_Interstitial";
        // Calls the subscribed listener directly, in place of an impression coming from the SDK.
        max->impressionListeners[0](info);
    }
    JournalQuery query;
    query.service = "gameanalytics";
    std::vector<JournalEntry> impressions;
    // Initialize may journal rows of its own under this service, so only the impressions are
    // picked out.
    for (const JournalEntry& e : ReadAll(dir, query))
        if (e.operation == "impression_max") impressions.push_back(e);
    ASSERT_EQ(impressions.size(), 1u);
    // The ad unit becomes the name of the row and is not repeated in the parameters, where
    // networkName appears as adNetwork.
    EXPECT_EQ(impressions[0].name, "0a0a0a0a0a0a0a03");
    EXPECT_EQ(
        impressions[0].parameters,
        R"({"adFormat":"INTER","adNetwork":"AppLovin","placement":"GameOverScreen_Interstitial","revenue":0.0125})");
}

TEST(AnalyticsSettingsTest, ReadsKeysAndTheDesktopBehaviourAndNamesBadFields) {
    AnalyticsSettings s;
    std::string error;
    ASSERT_TRUE(ParseAnalyticsSettings(
        R"({"appMetrica":{"apiKey":"a","maxBufferedEvents":4},
            "gameAnalytics":{"gameKey":"g","secretKey":"s"},
            "firebase":{"dependencyStatus":"UnavailableOther","fetch":"Pending"}})",
        "settings.json", s, error))
        << error;
    EXPECT_EQ(s.appMetrica.apiKey, "a");
    EXPECT_EQ(s.appMetricaBuffer.maxBufferedEvents, 4u);
    EXPECT_EQ(s.gameAnalytics.secretKey, "s");
    EXPECT_EQ(s.firebase.dependencyStatus, FirebaseDependencyStatus::UnavailableOther);
    EXPECT_EQ(s.firebase.fetchOutcome, FirebaseFetchOutcome::Pending);

    // A settings text that must be refused, and the dotted path of the field that the error has to
    // name.
    struct Bad {
        const char* text;
        const char* field;
    };
    // Covers a value of the wrong type, a number out of range (a buffer of 0 events), two unknown
    // enum names, and a root that is not an object, for which the path is just "analytics".
    const Bad kBad[] = {
        {R"({"appMetrica":{"apiKey":5}})", "analytics.appMetrica.apiKey"},
        {R"({"appMetrica":{"maxBufferedEvents":0}})", "analytics.appMetrica.maxBufferedEvents"},
        {R"({"firebase":{"fetch":"Sometimes"}})", "analytics.firebase.fetch"},
        {R"({"firebase":{"dependencyStatus":"Fine"}})", "analytics.firebase.dependencyStatus"},
        {R"([])", "analytics"},
    };
    for (const Bad& b : kBad) {
        AnalyticsSettings out;
        EXPECT_FALSE(ParseAnalyticsSettings(b.text, "settings.json", out, error)) << b.text;
        EXPECT_NE(error.find(b.field), std::string::npos) << error;
    }
}

} // namespace
} // namespace ka
