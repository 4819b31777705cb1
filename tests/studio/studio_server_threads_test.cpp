// The studio console's server over real loopback connections: its page and
// policy headers, the requests it refuses, the files it may write, and many
// requests at once from the browser's parallel connections.

#include "services/journal/event_journal.h"
#include "studio/studio_server.h"
#include "studio/web_assets.h"
#include "support/read_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

namespace ka {
namespace {

// Each test gets a fresh server on its own port with its own directory, so files written by one
// test cannot reach another.
class StudioServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "data");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the server starts.
        std::ofstream(m_dir / "mine.json") << R"({"RateUs_Panel":{"ShowAfterLevel":3}})";
        StudioOptions options;
        // Port 0 lets the system pick a free one, so parallel test runs do not collide.
        options.port = 0;
        options.dataDir = m_dir / "data";
        // These become file:0 and file:1 in list order. The second does not exist yet.
        options.files = {m_dir / "mine.json", m_dir / "new.json"};
        m_server = std::make_unique<StudioServer>(options);
        // An empty string means success. A fatal failure here keeps the test body from running
        // without a server.
        ASSERT_EQ(m_server->Start(), "");
        // The real port is known only once the server has started, so the client is made last.
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->Port());
    }

    httplib::Result Put(const std::string& source, const std::string& text) {
        // The document travels as a string inside a JSON object, so even text that is not valid
        // JSON can be sent. The JSON content type is needed, as a form type is refused.
        return m_client->Put(("/api/document?source=" + source).c_str(),
                             nlohmann::json{{"text", text}}.dump(), "application/json");
    }

    // Declared first and so destroyed last, after the client and the server that use its files.
    test::TempDir m_dir;
    std::unique_ptr<StudioServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(StudioServerTest, ServesItsPageWithAPolicyThatKeepsOtherPagesOut) {
    auto page = m_client->Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("/app.js"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
              std::string::npos);
    auto script = m_client->Get("/app.js");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->status, 200);
    auto charts = m_client->Get("/vendor/chart.umd.js");
    ASSERT_TRUE(charts);
    // A build without the bundled chart library must answer 404, so both kinds of build pass.
    EXPECT_EQ(charts->status, ChartLibraryBundled() ? 200 : 404);
    // A path that names a real file on many systems is still unknown to the server.
    auto missing = m_client->Get("/etc/passwd");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(StudioServerTest, RefusesRequestsFromOtherPagesAndOtherNames) {
    // Built from the port in use, since it differs on each run.
    const std::string own = "127.0.0.1:" + std::to_string(m_server->Port());
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    // The path stays the same and only one header changes, so the status depends on that header. A
    // Host given here replaces the client's own while the connection still goes to loopback.
    const Case cases[] = {
        {"its own page", {{"Origin", "http://" + own}}, 200},
        {"a foreign origin", {{"Origin", "http://evil.example"}}, 403},
        {"a rebound name", {{"Host", "evil.example:" + std::to_string(m_server->Port())}}, 403},
        {"another site", {{"Sec-Fetch-Site", "cross-site"}}, 403},
    };
    for (const Case& c : cases) {
        auto res = m_client->Get("/api/sources", c.headers);
        // A false result means no answer arrived at all, which differs from a refusal with a
        // status.
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
    }
    // A form post, which a page on any site may send without asking.
    auto form = m_client->Post("/api/check", "text=%7B%7D", "application/x-www-form-urlencoded");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 403);
}

TEST_F(StudioServerTest, WritesOnlyTheFilesItWasGiven) {
    auto saved = Put("file:0", R"({"RateUs_Panel":{"ShowAfterLevel":4}})");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200);
    // The text is stored byte for byte, not parsed and written out again.
    EXPECT_EQ(test::ReadText(m_dir / "mine.json"), R"({"RateUs_Panel":{"ShowAfterLevel":4}})");
    // A file given but not yet there is made.
    ASSERT_EQ(Put("file:1", "{}")->status, 200);
    EXPECT_EQ(test::ReadText(m_dir / "new.json"), "{}");
    // The cached and built-in documents can be read but not written. Only indices 0 and 1 exist,
    // so 2 is one past the end; 1x would pass as 1 if trailing characters were ignored, and
    // 99999999999 does not fit in 32 bits.
    for (const char* source : {"cached", "built-in", "file:2", "file:-1", "file:1x",
                               "../../mine.json", "file:99999999999"}) {
        auto res = Put(source, "{}");
        ASSERT_TRUE(res) << source;
        EXPECT_EQ(res->status, 403) << source;
    }
    // The refused write to the cached source must not have created its file.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "data" / "remote_config_cache.json"));
    // Larger than the game reads: refused, the file kept.
    auto large = Put("file:0", std::string(StudioServer::MaxDocumentBytes() + 1, ' '));
    // The text is one byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    // Still the text of the first save, so none of the refused writes touched the file.
    EXPECT_EQ(test::ReadText(m_dir / "mine.json"), R"({"RateUs_Panel":{"ShowAfterLevel":4}})");
    auto read = m_client->Get("/api/document?source=file:0");
    ASSERT_TRUE(read);
    EXPECT_EQ(nlohmann::json::parse(read->body)["text"],
              R"({"RateUs_Panel":{"ShowAfterLevel":4}})");
}

TEST_F(StudioServerTest, OffersTheCachedDocumentOnceTheGameHasKeptOne) {
    // Asks the server afresh on each call and keeps the order of its answer, which the comparisons
    // below include.
    auto sources = [this] {
        std::vector<std::string> ids;
        const nlohmann::json answer = nlohmann::json::parse(m_client->Get("/api/sources")->body);
        for (const auto& s : answer["sources"])
            ids.push_back(s["id"]);
        return ids;
    };
    EXPECT_EQ(sources(), (std::vector<std::string>{"built-in", "file:0", "file:1"}));
    // Written while the server runs: the source has to appear without a restart, and between the
    // built-in document and the files.
    std::ofstream(m_dir / "data" / "remote_config_cache.json") << R"({"RemoteJsonValues":"{}"})";
    EXPECT_EQ(sources(), (std::vector<std::string>{"built-in", "cached", "file:0", "file:1"}));
    auto cached = m_client->Get("/api/document?source=cached");
    ASSERT_TRUE(cached);
    EXPECT_EQ(nlohmann::json::parse(cached->body)["text"], R"({"RemoteJsonValues":"{}"})");
    auto builtIn = m_client->Get("/api/document?source=built-in");
    ASSERT_TRUE(builtIn);
    // Looks for one known placement rather than the whole text, so the built-in document can
    // change without breaking this.
    EXPECT_NE(
        nlohmann::json::parse(builtIn->body)["text"].get<std::string>().find("GamePlay_Banner"),
        std::string::npos);
}

TEST_F(StudioServerTest, AnswersTheBrowsersParallelRequestsAlike) {
    // The placement name lacks an n, so the check has exactly one thing to report and a near match
    // to suggest.
    const std::string body =
        nlohmann::json{{"text", R"({"Banner":{"GamePlay_Baner":{"AdStatus":true}}})"}}.dump();
    // Sized before the threads start and never resized, and each thread writes only its own slot,
    // so no lock is needed.
    std::vector<std::string> answers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i)
        threads.emplace_back([&, i] {
            // A client for each thread gives separate connections, so requests can overlap on the
            // server.
            httplib::Client client("127.0.0.1", m_server->Port());
            // Forty requests in all, though a slot keeps only its thread's last answer. If all
            // five fail it stays empty, and the comparison below fails.
            for (int round = 0; round < 5; ++round)
                if (auto res = client.Post("/api/check", body, "application/json"))
                    answers[i] = res->body;
        });
    // Joining comes before any reading of the answers, which the threads write without a lock.
    for (std::thread& t : threads)
        t.join();
    const nlohmann::json first = nlohmann::json::parse(answers[0]);
    ASSERT_EQ(first["findings"].size(), 1u);
    EXPECT_EQ(first["findings"][0]["path"], "Banner.GamePlay_Baner");
    EXPECT_EQ(first["findings"][0]["suggestion"], "GamePlay_Banner");
    // Compared as raw text, so even a different order of findings or keys would show.
    for (const std::string& a : answers)
        EXPECT_EQ(a, answers[0]);
}

TEST_F(StudioServerTest, ShowsTheJournalOfItsDataDirectory) {
    {
        std::string error;
        // The server is already running on this directory, so the rows must be found when asked
        // for, not only at start.
        auto journal = EventJournal::Open(m_dir / "data", error);
        ASSERT_TRUE(journal) << error;
        journal->Append("studio", "reward", "Unlock", R"({"grant":"granted"})");
        journal->Append("firebase", "log_event", "level_start", "{}");
        // Puts both records on disk before the server is asked for them.
        ASSERT_TRUE(journal->Flush());
    }
    auto all = m_client->Get("/api/journal");
    ASSERT_TRUE(all);
    // Without a service in the query, the rows of all services come back.
    EXPECT_EQ(nlohmann::json::parse(all->body)["rows"].size(), 2u);
    auto studio = m_client->Get("/api/journal?service=studio");
    ASSERT_TRUE(studio);
    const nlohmann::json rows = nlohmann::json::parse(studio->body)["rows"];
    // Asserted before the indexing below, which needs a first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["operation"], "reward");
}

} // namespace
} // namespace ka
