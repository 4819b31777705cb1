#include "services/journal/event_journal.h"

#include "platform/log.h"
#include "runtime/damaged_file.h"
#include "runtime/file_text.h"
#include "services/journal/journal_schema.h"

#include <sqlite3.h>

#include <chrono>

namespace ka {
namespace {

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

/// A file that is not a database, or one damaged inside.
bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

/// Rows kept while the file cannot be written: a long outage costs its
/// oldest rows (said), not the game's memory. About 20 MiB of rows.
constexpr std::size_t kMaxPendingRows = 100000;
/// Real seconds between tries at a file that failed; a flush tries at once.
constexpr auto kRetryInterval = std::chrono::seconds(1);

int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Text(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

void BindText(sqlite3_stmt* st, int index, const std::string& value) {
    sqlite3_bind_text(st, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

/// NULL for a value that is not there.
void BindOptional(sqlite3_stmt* st, int index, const std::optional<std::string>& value) {
    if (value)
        BindText(st, index, *value);
    else
        sqlite3_bind_null(st, index);
}

std::optional<std::string> OptionalText(sqlite3_stmt* st, int column) {
    if (sqlite3_column_type(st, column) == SQLITE_NULL) return std::nullopt;
    return Text(st, column);
}

} // namespace

namespace {

enum class Opened { Ok, Damaged, Failed };

/// One connection to the journal file with its schema made and, unless
/// `run` already has its number, this run numbered; why not in `error`.
Opened Connect(const std::filesystem::path& file, sqlite3*& out, int64_t& run, std::string& error) {
    // A link, directory or FIFO in the journal's place is not one; opening a
    // FIFO would wait for a writer for ever.
    if (IsPresentButNotRegular(file)) return Opened::Damaged;
    std::error_code ec;
    const bool fresh =
        !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // `knockabout events` may read while a run writes.
        sqlite3_busy_timeout(db, 2000);
        // A new file holds nothing to lose: its switch to the write-ahead
        // log need not wait for the disk.
        if (fresh) Exec(db, "PRAGMA synchronous=OFF");
        rc = Exec(db, "PRAGMA journal_mode=WAL");
    }
    // Losing the last rows to a power cut is acceptable; stalling is not.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=NORMAL");
    // Rows are only appended: a small page cache serves, where the default
    // would let a long session's memory grow with its journal to 2 MiB.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA cache_size=-64");
    std::string schemaError;
    if (rc == SQLITE_OK && !EnsureJournalSchema(db, schemaError)) rc = SQLITE_ERROR;
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK && run == 0)
        rc = sqlite3_prepare_v2(db, "INSERT INTO runs (started_us) VALUES (?)", -1, &st, nullptr);
    if (rc == SQLITE_OK && st) {
        sqlite3_bind_int64(st, 1, NowMicros());
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        if (rc == SQLITE_OK) run = sqlite3_last_insert_rowid(db);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        error = "cannot open the event journal " + file.string() + ": " +
                (!schemaError.empty() ? schemaError.c_str()
                 : db                 ? sqlite3_errmsg(db)
                                      : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return IsDamage(rc) ? Opened::Damaged : Opened::Failed;
    }
    out = db;
    return Opened::Ok;
}

/// Connect, moving a damaged file aside (said once) and starting afresh.
Opened ConnectOrStartFresh(const std::filesystem::path& file, sqlite3*& out, int64_t& run,
                           std::string& error) {
    const Opened first = Connect(file, out, run, error);
    if (first != Opened::Damaged) return first;
    std::filesystem::path movedTo;
    if (!MoveDamagedFileAside(file, movedTo, error)) {
        error = "cannot move the damaged event journal " + file.string() + " aside: " + error;
        return Opened::Failed;
    }
    Log::Warning("journal", file.string() + " is not a readable event journal; moved it to " +
                                movedTo.string() + " and started a fresh one");
    const Opened fresh = Connect(file, out, run, error);
    if (fresh == Opened::Damaged) error = "cannot start a fresh event journal at " + file.string();
    return fresh == Opened::Ok ? Opened::Ok : Opened::Failed;
}

} // namespace

std::unique_ptr<EventJournal> EventJournal::Open(const std::filesystem::path& dataDir,
                                                 std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        error = "cannot create the data directory " + dataDir.string() + ": " +
                (ec ? ec.message() : "not a directory");
        return nullptr;
    }
    // The file is opened, its schema made and the run numbered on the
    // writer, off the caller's path: rows appended meanwhile wait in the
    // queue, in order, as they would for a file that cannot open yet.
    return std::unique_ptr<EventJournal>(new EventJournal(dataDir / kFileName));
}

EventJournal::EventJournal(std::filesystem::path path) : m_db(nullptr), m_path(std::move(path)) {
    m_writer = std::thread([this] { WriterLoop(); });
}

int64_t EventJournal::Run() const {
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [&] { return !m_opening; });
    return m_run.load();
}

EventJournal::~EventJournal() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_writer.join();
    sqlite3_close_v2(m_db);
}

void EventJournal::Append(std::string service, std::string operation, std::string name,
                          std::string parameters) {
    JournalEntry entry;
    entry.service = std::move(service);
    entry.operation = std::move(operation);
    entry.name = std::move(name);
    entry.parameters = std::move(parameters);
    Queue(std::move(entry));
}

void EventJournal::Append(std::string service, std::string operation, std::string name,
                          std::string parameters, ReportVerdict verdict) {
    JournalEntry entry;
    entry.service = std::move(service);
    entry.operation = std::move(operation);
    entry.name = std::move(name);
    entry.parameters = std::move(parameters);
    entry.verdict = std::move(verdict);
    Queue(std::move(entry));
}

void EventJournal::Queue(JournalEntry entry) {
    // The run is stamped as the row is written: the file may open later.
    entry.gameTime = m_gameTime.load(std::memory_order_relaxed);
    {
        // The wall time is taken under the lock so that it never runs
        // backwards along the sequence.
        std::lock_guard lock(m_mutex);
        entry.wallTimeMicros = NowMicros();
        if (entry.verdict && entry.verdict->Rejected()) ++m_rejected[entry.service];
        m_queue.push_back(std::move(entry));
        ++m_appended;
    }
    m_wake.notify_one();
}

std::map<std::string, int64_t> EventJournal::RejectedByService() const {
    std::lock_guard lock(m_mutex);
    return m_rejected;
}

bool EventJournal::Flush() {
    std::unique_lock lock(m_mutex);
    const uint64_t target = m_appended;
    const uint64_t tries = m_tries;
    m_flushWanted = true;
    m_wake.notify_one();
    m_written.wait(lock, [&] { return m_done >= target || (m_failed && m_tries > tries); });
    return m_done >= target && !m_failed;
}

void EventJournal::SayFailure(const std::string& why) {
    if (!m_failed)
        Log::Error("journal", why + "; its rows are kept and written when the file can be");
    m_failed = true;
}

std::string EventJournal::EnsureOpen() {
    if (m_db) return {};
    sqlite3* db = nullptr;
    // A reconnection keeps the run's number.
    int64_t run = m_run.load();
    std::string why;
    if (ConnectOrStartFresh(m_path, db, run, why) != Opened::Ok) return why;
    m_db = db;
    m_run.store(run);
    return {};
}

void EventJournal::WriterLoop() {
    {
        // A file that cannot be opened now (a full disk, say) may be later:
        // the rows wait, and the next batch tries again.
        const std::string why = EnsureOpen();
        std::lock_guard lock(m_mutex);
        if (!why.empty()) SayFailure(why);
        m_opening = false;
    }
    m_written.notify_all();
    using Clock = std::chrono::steady_clock;
    std::vector<JournalEntry> pending; // taken, not yet written
    Clock::time_point retryAt{};
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(m_mutex);
            const auto hasRows = [&] { return !m_queue.empty() || !pending.empty(); };
            // After a failure, new rows wait for the retry time; a flush or
            // the close tries at once.
            const auto due = [&] {
                return m_stopping || m_flushWanted ||
                       (hasRows() && (!m_failed || Clock::now() >= retryAt));
            };
            while (!due()) {
                if (m_failed && hasRows())
                    m_wake.wait_until(lock, retryAt);
                else
                    m_wake.wait(lock);
            }
            if (m_stopping && !hasRows()) return;
            stopping = m_stopping;
            m_flushWanted = false;
            for (JournalEntry& e : m_queue)
                pending.push_back(std::move(e));
            m_queue.clear();
            if (pending.size() > kMaxPendingRows) {
                const std::size_t dropped = pending.size() - kMaxPendingRows;
                pending.erase(pending.begin(),
                              pending.begin() + static_cast<std::ptrdiff_t>(dropped));
                m_done += dropped;
                Log::Error("journal", "the event journal " + m_path.string() + " lost its " +
                                          std::to_string(dropped) +
                                          " oldest unwritten rows while it could not be written");
            }
        }
        std::string why = pending.empty() ? std::string() : EnsureOpen();
        if (why.empty() && !pending.empty()) why = WriteBatch(pending);
        {
            std::lock_guard lock(m_mutex);
            ++m_tries;
            if (why.empty()) {
                if (m_failed)
                    Log::Warning("journal",
                                 "writing the event journal " + m_path.string() + " works again");
                m_failed = false;
                m_done += pending.size();
                pending.clear();
            } else {
                SayFailure(why);
                retryAt = Clock::now() + kRetryInterval;
                if (stopping) {
                    // The last try at the close: what it could not write is
                    // lost, and said.
                    Log::Error("journal", std::to_string(pending.size()) +
                                              " rows could not be written to the event journal " +
                                              m_path.string());
                    m_done += pending.size();
                    pending.clear();
                }
            }
        }
        m_written.notify_all();
    }
}

std::string EventJournal::WriteBatch(const std::vector<JournalEntry>& batch) {
    // The reason is taken where the failure happens: a rollback after it
    // would leave another (or "not an error") behind.
    std::string stepWhy; // SQLite's reason where a step failed
    const auto failed = [&](int rc) {
        std::string why =
            "cannot write the event journal " + m_path.string() + ": " +
            (!stepWhy.empty()                     ? stepWhy
             : sqlite3_errcode(m_db) == SQLITE_OK ? std::string(sqlite3_errstr(rc))
                                                  : std::string(sqlite3_errmsg(m_db)));
        Exec(m_db, "ROLLBACK");
        // The next try opens the file afresh: a connection that failed can
        // keep its fault (a stale schema, a lost lock), and damage found
        // while writing is then moved aside.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return why;
    };
    if (int rc = Exec(m_db, "BEGIN"); rc != SQLITE_OK) return failed(rc);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db,
                                "INSERT INTO events (run, wall_time_us, game_time, service, "
                                "operation, name, parameters, verdict, rule, detail, kept_name, "
                                "kept_parameters) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                -1, &st, nullptr);
    const int64_t run = m_run.load();
    for (const JournalEntry& e : batch) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_int64(st, 1, run);
        sqlite3_bind_int64(st, 2, e.wallTimeMicros);
        sqlite3_bind_double(st, 3, e.gameTime);
        BindText(st, 4, e.service);
        BindText(st, 5, e.operation);
        BindText(st, 6, e.name);
        BindText(st, 7, e.parameters);
        if (e.verdict) {
            BindText(st, 8, ToString(e.verdict->outcome));
            BindText(st, 9, e.verdict->rule);
            BindText(st, 10, e.verdict->detail);
            BindOptional(st, 11, e.verdict->keptName);
            BindOptional(st, 12, e.verdict->keptParameters);
        } else {
            for (int i = 8; i <= 12; ++i)
                sqlite3_bind_null(st, i);
        }
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
        if (rc != SQLITE_OK) stepWhy = sqlite3_errmsg(m_db);
        sqlite3_reset(st);
    }
    if (rc != SQLITE_OK) {
        std::string why = failed(rc);
        sqlite3_finalize(st);
        return why;
    }
    sqlite3_finalize(st);
    if (rc = Exec(m_db, "COMMIT"); rc != SQLITE_OK) return failed(rc);
    return {};
}

bool EventJournal::Read(const std::filesystem::path& dataDir, const JournalQuery& query,
                        std::vector<JournalEntry>& out, std::string& error) {
    out.clear();
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    if (IsPresentButNotRegular(file)) {
        // A FIFO would hold the open for ever; the next run moves it aside.
        error = "cannot read the event journal " + file.string() + ": not a regular file";
        return false;
    }
    sqlite3* db = nullptr;
    // Read-write without create: a reader of a WAL file may need to make its
    // shared-memory index, and a missing file is not made here.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // Filters are bound, never spliced into the statement. A file no
        // run has opened since it gained verdicts has none to read.
        const bool verdicts = JournalHasVerdicts(db);
        std::string where =
            " WHERE (?1 IS NULL OR service = ?1) AND (?2 IS NULL OR name = ?2 OR operation = ?2)";
        if (query.rejected)
            where += verdicts ? " AND verdict IS NOT NULL AND verdict <> 'accepted'" : " AND 0";
        std::string sql = "SELECT sequence, run, wall_time_us, game_time, service, operation, "
                          "name, parameters, " +
                          std::string(verdicts ? "verdict, rule, detail, kept_name, kept_parameters"
                                               : "NULL, NULL, NULL, NULL, NULL") +
                          " FROM events" + where;
        if (query.tail)
            sql = "SELECT * FROM (" + sql + " ORDER BY sequence DESC LIMIT ?3) ORDER BY sequence";
        else
            sql += " ORDER BY sequence";
        rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    }
    if (rc == SQLITE_OK) {
        if (query.service) BindText(st, 1, *query.service);
        if (query.name) BindText(st, 2, *query.name);
        if (query.tail) sqlite3_bind_int64(st, 3, *query.tail);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            JournalEntry e;
            e.sequence = sqlite3_column_int64(st, 0);
            e.run = sqlite3_column_int64(st, 1);
            e.wallTimeMicros = sqlite3_column_int64(st, 2);
            e.gameTime = sqlite3_column_double(st, 3);
            e.service = Text(st, 4);
            e.operation = Text(st, 5);
            e.name = Text(st, 6);
            e.parameters = Text(st, 7);
            if (std::optional<std::string> outcome = OptionalText(st, 8))
                if (std::optional<ReportOutcome> o = ParseReportOutcome(*outcome)) {
                    ReportVerdict v;
                    v.outcome = *o;
                    v.rule = Text(st, 9);
                    v.detail = Text(st, 10);
                    v.keptName = OptionalText(st, 11);
                    v.keptParameters = OptionalText(st, 12);
                    e.verdict = std::move(v);
                }
            out.push_back(std::move(e));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        error = "cannot read the event journal " + file.string() + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

} // namespace ka
