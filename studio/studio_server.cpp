/*
 * Serves the studio's page and a small JSON interface on loopback, through which documents are
 * read, checked, compared, saved and played by simulated players. Each request first passes the
 * guard, then its route; a route validates its input, calls the library code that does the work
 * and answers with JSON or an error object. The handlers run on the server's threads and share one
 * state object, in which a mutex admits a single simulation at a time. Start sets up the routes
 * before it binds and listens, and Stop ends the listening thread before the state goes away.
 */
#include "studio/studio_server.h"

#include "harness/config_check.h"
#include "runtime/file_text.h"
#include "scenes/ad_layer.h"
#include "services/desktop/desktop_remote_config.h"
#include "services/journal/event_journal.h"
#include "studio/fleet_simulation.h"
#include "studio/request_guard.h"
#include "studio/web_assets.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <thread>

namespace ka {

using nlohmann::json;

// The handlers and the listening thread hold references to this object, so it has to stay at one
// address and outlive the thread. The owner keeps it behind a pointer and calls Stop before
// destroying it.
struct StudioServer::State {
    StudioOptions options;
    httplib::Server server;
    std::thread thread;
    // Written by Start and read by the guard on the server's threads, hence atomic; 0 until a port
    // is bound.
    std::atomic<int> port{0};
    /// One dry run or comparison at a time: each already uses every core.
    std::mutex running;
};

namespace {

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Answers change with the files, the journal and the runs, so the browser must not show a
    // stored one.
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) {
    Reply(res, status, json{{"error", why}});
}

/// The request's JSON object, or nothing with the reply made.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res) {
    // Malformed text gives a discarded value instead of an exception, so this one test turns away
    // both broken JSON and valid JSON of another kind, such as a list.
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        Fail(res, 400, "the request is not a JSON object");
        return std::nullopt;
    }
    return body;
}

/// A document's text from `body[key]` (a string), within the size limit.
std::optional<std::string> DocumentText(const json& body, const char* key, httplib::Response& res) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        Fail(res, 400, std::string("\"") + key + "\" must be the document's text");
        return std::nullopt;
    }
    std::string text = it->get<std::string>();
    // Counted in bytes after the JSON escapes are undone; a document of exactly the limit passes.
    if (text.size() > StudioServer::MaxDocumentBytes()) {
        Fail(res, 413,
             "the document is larger than " + std::to_string(StudioServer::MaxDocumentBytes()) +
                 " bytes");
        return std::nullopt;
    }
    return text;
}

// A missing value, or one that is not a whole number such as 2.5 or "3", gives the fallback. A
// whole number is pulled into the range: with low 1 and high 10, 0 becomes 1 and 99 becomes 10.
int IntIn(const json& body, const char* key, int fallback, int low, int high) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return fallback;
    // Clamped while still 64 bits wide, so a number too large for int ends at the limit and does
    // not wrap.
    return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), low, high));
}

/// The suggested key of an unknown-key finding ("did you mean \"X\"?").
std::string Suggestion(const std::string& message) {
    const std::string marker = "did you mean \"";
    const std::size_t at = message.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + marker.size();
    const std::size_t end = message.find('"', begin);
    // Without a closing quote the name may be cut short, so none is suggested.
    return end == std::string::npos ? std::string() : message.substr(begin, end - begin);
}

// The text is judged against the built-in document. An empty list means that nothing was found.
json FindingsOf(const std::string& text) {
    json out = json::array();
    for (const ConfigFinding& f : CheckConfigDocument(text, BuiltInRemoteDocument())) {
        json item = {
            {"severity", f.severity == ConfigFinding::Severity::Error ? "error" : "warning"},
            {"kind", f.kind},
            {"path", f.path},
            {"message", f.message},
            {"suggestion", Suggestion(f.message)}};
        // Findings without a known place carry no line or column at all, so a reader must treat
        // both as optional.
        if (f.line > 0) {
            item["line"] = f.line;
            item["column"] = f.column;
        }
        out.push_back(item);
    }
    return out;
}

// The parameters go out as the text the journal holds, not as a nested object. The verdict key is
// there only for rows that have one.
json JournalRow(const JournalEntry& e) {
    json row = {{"sequence", e.sequence},    {"run", e.run},
                {"gameTime", e.gameTime},    {"service", e.service},
                {"operation", e.operation},  {"name", e.name},
                {"parameters", e.parameters}};
    if (e.verdict)
        row["verdict"] = {{"outcome", ToString(e.verdict->outcome)},
                          {"rule", e.verdict->rule},
                          {"detail", e.verdict->detail}};
    return row;
}

} // namespace

std::size_t StudioServer::MaxDocumentBytes() {
    // The limit is the default of the game's own remote configuration, so the two stay in step
    // when that default changes.
    return DesktopRemoteConfigOptions().maxBytes;
}

StudioServer::StudioServer(StudioOptions options) : m_state(std::make_unique<State>()) {
    m_state->options = std::move(options);
}

StudioServer::~StudioServer() {
    // Destroying a thread that is still joinable would end the program.
    Stop();
}

int StudioServer::Port() const {
    return m_state->port.load();
}

void StudioServer::Stop() {
    // False before a successful Start and after an earlier Stop, so stopping twice, or without
    // having started, does nothing.
    if (m_state->thread.joinable()) {
        m_state->server.stop();
        m_state->thread.join();
    }
}

// Returns an empty string once the server is accepting requests, otherwise the reason. Routes,
// headers and the guard are all in place before the port is bound, so no request can meet a
// half-configured server.
std::string StudioServer::Start() {
    State& s = *m_state;
    httplib::Server& server = s.server;
    server.set_tcp_nodelay(true);
    // A document and its JSON wrapping; two of them for a comparison.
    server.set_payload_max_length(2 * MaxDocumentBytes() + (64 << 10));
    server.set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy",
         "default-src 'self'; img-src 'self' data:; style-src 'self'; frame-ancestors 'none'"},
    });
    // Runs ahead of the routing for page files and interface alike. Unhandled lets the request go
    // on to its route; Handled ends it with the reply made here.
    server.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        // The guard's request holds only views, so these header values need names that last until
        // it has answered. An absent header reads as empty.
        const std::string host = req.get_header_value("Host");
        const std::string origin = req.get_header_value("Origin");
        const std::string site = req.get_header_value("Sec-Fetch-Site");
        const std::string type = req.get_header_value("Content-Type");
        // The fields are filled by position and are all text, so two swapped ones would still
        // compile and the guard would judge the wrong header.
        const std::string why = RefuseReason({req.method, host, origin, site, type}, s.port);
        if (why.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Fail(res, 403, "refused: " + why);
        return httplib::Server::HandlerResponse::Handled;
    });

    server.Get(R"(/|/app\.js|/app\.css|/vendor/chart\.umd\.js)",
               [](const httplib::Request& req, httplib::Response& res) {
                   // The route's pattern limits which paths get here, but the lookup can still
                   // find nothing, and that is a 404.
                   const WebAsset* asset = FindWebAsset(req.path);
                   if (!asset) {
                       res.status = 404;
                       return;
                   }
                   // Every page file is UTF-8 text.
                   const std::string type = std::string(asset->mimeType) + "; charset=utf-8";
                   res.set_content(asset->bytes.data(), asset->bytes.size(), type.c_str());
               });

    server.Get("/api/sources", [&s](const httplib::Request&, httplib::Response& res) {
        json sources = json::array();
        sources.push_back(
            {{"id", "built-in"}, {"label", "built-in document"}, {"writable", false}});
        // Looked up anew for each request, so the cached document appears in the list as soon as
        // the game has written one.
        const bool cached = std::filesystem::is_regular_file(s.options.dataDir /
                                                             DesktopRemoteConfig::kCacheFileName);
        if (cached)
            sources.push_back(
                {{"id", "cached"}, {"label", "cached in the data directory"}, {"writable", false}});
        for (std::size_t i = 0; i < s.options.files.size(); ++i)
            sources.push_back({{"id", "file:" + std::to_string(i)},
                               {"label", s.options.files[i].string()},
                               {"writable", true}});
        Reply(res, 200,
              json{{"sources", sources},
                   {"dataDir", s.options.dataDir.string()},
                   {"charts", ChartLibraryBundled()},
                   {"maxDocumentBytes", MaxDocumentBytes()}});
    });

    // Sources are named by id; a file only by its place in the list the
    // console was started with, so no request can name another path.
    auto fileOf = [&s](const std::string& id) -> std::optional<std::filesystem::path> {
        if (id == "cached") return s.options.dataDir / DesktopRemoteConfig::kCacheFileName;
        if (!id.starts_with("file:")) return std::nullopt;
        const std::string n = id.substr(5);
        // Digits only, because stoul would also take a sign or leading spaces, and six at most, so
        // that it cannot overflow and throw. "file:12" gives 12; "file:-1" and "file:" name
        // nothing.
        if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const std::size_t i = std::stoul(n);
        // The list is counted from 0: with two files, "file:1" is the last that exists.
        if (i >= s.options.files.size()) return std::nullopt;
        return s.options.files[i];
    };

    // The lookup is captured by value because it is a local of Start, which has returned by the
    // time most requests arrive. The state it refers to lives on.
    server.Get("/api/document", [fileOf](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("source");
        // The built-in document has no file, so it is answered before the lookup, which does not
        // know its id.
        if (id == "built-in") {
            Reply(res, 200, json{{"text", BuiltInRemoteDocument()}});
            return;
        }
        const auto file = fileOf(id);
        if (!file) {
            Fail(res, 404, "no source \"" + id + "\"");
            return;
        }
        std::string text;
        if (std::string why = ReadRegularFile(*file, text, MaxDocumentBytes()); !why.empty()) {
            Fail(res, 422, why);
            return;
        }
        Reply(res, 200, json{{"text", text}});
    });

    server.Put("/api/document", [fileOf](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("source");
        const auto file = fileOf(id);
        // The data directory's cache belongs to the game: only given files.
        if (!file || id == "cached") {
            // An unknown id gets the same answer as the cache or the built-in document, and the
            // body is not looked at.
            Fail(res, 403, "only the files the console was started with can be written");
            return;
        }
        const auto body = Body(req, res);
        // An empty result means that the helper has already written the error reply, so the
        // handler just returns. The other handlers rely on the same rule.
        if (!body) return;
        const auto text = DocumentText(*body, "text", res);
        if (!text) return;
        // The text is stored as sent; looking for mistakes in it is left to the check route.
        if (std::string why = ReplaceFileText(*file, *text); !why.empty()) {
            Fail(res, 500, why);
            return;
        }
        Reply(res, 200, json{{"saved", file->string()}});
    });

    server.Post("/api/check", [](const httplib::Request& req, httplib::Response& res) {
        const auto body = Body(req, res);
        if (!body) return;
        const auto text = DocumentText(*body, "text", res);
        if (!text) return;
        // Status 200 says that the check ran, not that the document is in order: its errors are in
        // the findings.
        Reply(res, 200, json{{"findings", FindingsOf(*text)}});
    });

    server.Post("/api/diff", [](const httplib::Request& req, httplib::Response& res) {
        const auto body = Body(req, res);
        if (!body) return;
        const auto a = DocumentText(*body, "a", res);
        if (!a) return;
        const auto b = DocumentText(*body, "b", res);
        if (!b) return;
        std::vector<ConfigDifference> differences;
        std::string error;
        // Fails when the two cannot be compared, and the reason goes back as a 422, apart from the
        // 400 of a malformed request.
        if (!DiffConfigDocuments(*a, *b, BuiltInRemoteDocument(), differences, error)) {
            Fail(res, 422, error);
            return;
        }
        json out = json::array();
        for (const ConfigDifference& d : differences)
            out.push_back({{"path", d.path}, {"before", d.before}, {"after", d.after}});
        Reply(res, 200, json{{"differences", out}});
    });

    server.Post("/api/simulate", [&s](const httplib::Request& req, httplib::Response& res) {
        const auto body = Body(req, res);
        if (!body) return;
        const auto text = DocumentText(*body, "text", res);
        if (!text) return;
        // Refuses at once where a plain lock would leave the request waiting behind a long run.
        // The lock is taken after the input has been checked and is held until the handler
        // returns; the comparison route uses the same mutex, so the two also exclude each other.
        std::unique_lock lock(s.running, std::try_to_lock);
        if (!lock) {
            Fail(res, 409, "a dry run is in progress");
            return;
        }
        const int levels = IntIn(*body, "levels", 3, 1, kMaxLevels);
        // The upper bound, 1073741824, still fits a 32-bit int.
        const int seed = IntIn(*body, "seed", 1, 1, 1 << 30);
        const PlayerOutcome run =
            DryRunOne({"document", *text}, levels, seed, {}, s.options.binary);
        res.set_header("Cache-Control", "no-store");
        // This is JSON text already; Reply would encode it again as one quoted string.
        res.set_content(DryRunJson(run), "application/json");
    });

    server.Post("/api/compare", [&s](const httplib::Request& req, httplib::Response& res) {
        const auto body = Body(req, res);
        if (!body) return;
        const auto a = DocumentText(*body, "a", res);
        if (!a) return;
        const auto b = DocumentText(*body, "b", res);
        if (!b) return;
        std::unique_lock lock(s.running, std::try_to_lock);
        if (!lock) {
            Fail(res, 409, "a dry run is in progress");
            return;
        }
        FleetRequest fleet;
        fleet.documents = {{body->value("nameA", std::string("A")), *a},
                           {body->value("nameB", std::string("B")), *b}};
        fleet.players = IntIn(*body, "players", 20, 1, kMaxPlayers);
        fleet.levels = IntIn(*body, "levels", 12, 1, kMaxLevels);
        fleet.seed = IntIn(*body, "seed", 1, 1, 1 << 30);
        // The number of jobs and the program to run come from the console's own options, never
        // from the request, so a page cannot choose what is executed.
        fleet.jobs = s.options.jobs;
        fleet.binary = s.options.binary;
        const FleetResult result = SimulateFleet(fleet);
        if (!result.error.empty()) {
            Fail(res, 500, result.error);
            return;
        }
        res.set_header("Cache-Control", "no-store");
        // The clamped figures are reported, not the ones asked for, so the reply shows what was
        // really played.
        res.set_content(
            FleetJson(result.documents, result.paired, fleet.players, fleet.levels, fleet.seed),
            "application/json");
    });

    server.Get("/api/journal", [&s](const httplib::Request& req, httplib::Response& res) {
        JournalQuery query;
        // An empty parameter, as a blank form field sends, counts as no filter; otherwise it would
        // ask for rows with an empty service.
        if (req.has_param("service") && !req.get_param_value("service").empty())
            query.service = req.get_param_value("service");
        if (req.has_param("name") && !req.get_param_value("name").empty())
            query.name = req.get_param_value("name");
        query.rejected = req.get_param_value("rejected") == "1";
        // The newest rows, never the whole of a long-played journal at once.
        int64_t tail = 500;
        if (req.has_param("tail")) tail = std::atoll(req.get_param_value("tail").c_str());
        // Text that is not a number reads as 0 and so gives one row; 9000 gives 5000.
        query.tail = std::clamp<int64_t>(tail, 1, 5000);
        std::vector<JournalEntry> rows;
        std::string error;
        // A data directory that does not exist yet is a normal state, so it answers with no rows
        // and a note before the reader can report an error.
        if (!std::filesystem::is_directory(s.options.dataDir)) {
            Reply(res, 200, json{{"rows", json::array()}, {"note", "no data directory"}});
            return;
        }
        if (!EventJournal::Read(s.options.dataDir, query, rows, error)) {
            Fail(res, 422, error);
            return;
        }
        json out = json::array();
        for (const JournalEntry& e : rows)
            out.push_back(JournalRow(e));
        Reply(res, 200, json{{"rows", out}});
    });

    // Port 0 lets the system choose a free one, and the call returns its number. A fixed port that
    // cannot be bound is turned into -1, so one test below covers both ways of failing.
    const int port =
        s.options.port == 0
            ? s.server.bind_to_any_port("127.0.0.1")
            : (s.server.bind_to_port("127.0.0.1", s.options.port) ? s.options.port : -1);
    if (port <= 0)
        return "cannot listen on 127.0.0.1:" + std::to_string(s.options.port) +
               " (another program holds it? --port 0 picks a free one)";
    // Stored before the thread starts, because the guard compares the Host header with it from the
    // first request on.
    s.port = port;
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // The caller may open the page or call Stop as soon as this returns. Stopping acts on a
    // running server, so a Stop that came too early could have no effect and then wait in join.
    while (!s.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return {};
}

} // namespace ka
