/*
 * Keeps reported events in a SQLite file by way of a queue and one writer thread. Open prepares
 * the file, adds a row for the new run and starts the writer. Append stamps an entry and queues it
 * without touching the disk; the writer takes whatever has gathered and stores it in one
 * transaction. One mutex guards the queue, the counters and the failure flag that both sides use.
 * Read works through a connection of its own and needs no open journal.
 */
#include "services/event_journal.h"

#include "platform/log.h"
#include "services/journal_schema.h"

#include <sqlite3.h>

#include <chrono>

namespace ka {
namespace {

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Text(sqlite3_stmt* st, int column) {
    // The text is fetched before its byte count, the order SQLite asks for, as fetching may
    // convert the value. Using the count keeps any zero bytes inside the text; NULL becomes an
    // empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, column)))
                : std::string();
}

void BindText(sqlite3_stmt* st, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be gone by the time the
    // statement runs.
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
    // Keeps NULL apart from an empty string, a difference that Text loses.
    if (sqlite3_column_type(st, column) == SQLITE_NULL) return std::nullopt;
    return Text(st, column);
}

} // namespace

std::unique_ptr<EventJournal> EventJournal::Open(const std::filesystem::path& dataDir,
                                                 std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kFileName;
    // Has to be found out before the open below, which may create the file. An empty file counts
    // as new too.
    const bool fresh =
        !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
    sqlite3* db = nullptr;
    // NOMUTEX leaves out the connection's own locking, so two threads must never use it at once.
    // Open uses it before the writer starts, then the writer alone does, and the destructor closes
    // it after the join.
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
    // From the first failure on, the remaining steps are skipped and rc carries the error down to
    // the single exit below.
    if (rc == SQLITE_OK && !EnsureJournalSchema(db, schemaError)) rc = SQLITE_ERROR;
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "INSERT INTO runs (started_us) VALUES (?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, NowMicros());
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        // The message is built before the close, which ends the connection that owns it. The
        // schema's own text comes first because rc was then set by hand; without a connection only
        // the code can be described.
        error = "cannot open the event journal " + file.string() + ": " +
                (!schemaError.empty() ? schemaError.c_str()
                 : db                 ? sqlite3_errmsg(db)
                                      : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Read before the writer starts, since its inserts on this connection would change the last
    // row id.
    const int64_t run = sqlite3_last_insert_rowid(db);
    return std::unique_ptr<EventJournal>(new EventJournal(db, file, run));
}

EventJournal::EventJournal(sqlite3* db, std::filesystem::path path, int64_t run)
    : m_db(db), m_path(std::move(path)), m_run(run) {
    // Started in the body, when all members are initialized, because the loop uses them right
    // away.
    m_writer = std::thread([this] { WriterLoop(); });
}

EventJournal::~EventJournal() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        m_stopping = true;
    }
    m_wake.notify_all();
    // The writer leaves only once the queue is empty, so entries still waiting are written before
    // the connection closes.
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
    entry.run = m_run;
    entry.gameTime = m_gameTime.load(std::memory_order_relaxed);
    {
        // The wall time is taken under the lock so that it never runs
        // backwards along the sequence.
        std::lock_guard lock(m_mutex);
        entry.wallTimeMicros = NowMicros();
        // Counted when queued, not when written, so the totals include entries still waiting. It
        // must come before the move below, which empties the entry's service name.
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
    // Only entries queued up to now are waited for. With 5 appended and 3 done, the wait ends when
    // m_done reaches 5, even if others append a sixth meanwhile.
    const uint64_t target = m_appended;
    m_wake.notify_one();
    m_written.wait(lock, [&] { return m_done >= target; });
    // The flag stays set after the first failed batch, so false may refer to an earlier write and
    // not to the entries just awaited.
    return !m_failed;
}

void EventJournal::WriterLoop() {
    std::vector<JournalEntry> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // Stopping alone is not enough to leave: entries still queued get one more round.
            if (m_queue.empty() && m_stopping) return;
            // The batch is empty here, so the swap takes the whole queue and leaves an empty one.
            // Writing then happens without the lock, and Append need not wait for the disk.
            batch.swap(m_queue);
        }
        std::string why;
        const bool ok = WriteBatch(batch, why);
        {
            std::lock_guard lock(m_mutex);
            // Only the first failure is logged, so a full disk does not produce a message for each
            // batch.
            if (!ok && !m_failed) {
                m_failed = true;
                Log::Error("journal",
                           "cannot write the event journal " + m_path.string() + ": " + why);
            }
            // Failed entries count as done as well; otherwise Flush would wait forever for a
            // number that is never reached.
            m_done += batch.size();
        }
        m_written.notify_all();
        batch.clear();
    }
}

bool EventJournal::WriteBatch(const std::vector<JournalEntry>& batch, std::string& why) {
    // Read where the step fails: the rollback after it succeeds, and the
    // connection's message would then be SQLite's "not an error".
    const auto failed = [&] {
        why = sqlite3_errmsg(m_db);
        return false;
    };
    // One transaction for the whole batch spares a commit per row, and a failed insert takes the
    // rows before it back out too.
    if (Exec(m_db, "BEGIN") != SQLITE_OK) return failed();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db,
                                "INSERT INTO events (run, wall_time_us, game_time, service, "
                                "operation, name, parameters, verdict, rule, detail, kept_name, "
                                "kept_parameters) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                -1, &st, nullptr);
    // Called only to save the message. The loop then breaks at once, and the rollback below ends
    // the transaction.
    if (rc != SQLITE_OK) failed();
    for (const JournalEntry& e : batch) {
        if (rc != SQLITE_OK) break;
        sqlite3_bind_int64(st, 1, e.run);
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
            // A reset keeps the old bindings, so these must be cleared by hand: an entry without a
            // verdict would otherwise be stored with that of the row before it.
            for (int i = 8; i <= 12; ++i)
                sqlite3_bind_null(st, i);
        }
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db);
        if (rc != SQLITE_OK) failed();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        Exec(m_db, "ROLLBACK");
        return false;
    }
    return Exec(m_db, "COMMIT") == SQLITE_OK || failed();
}

bool EventJournal::Read(const std::filesystem::path& dataDir, const JournalQuery& query,
                        std::vector<JournalEntry>& out, std::string& error) {
    out.clear();
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    // No file means nothing has been recorded yet, which is an empty result and not an error.
    if (!std::filesystem::exists(file, ec)) return true;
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
        // A parameter left unbound is NULL and switches its filter off. With only a name given,
        // the service test is true for all rows and the name alone decides.
        std::string where = " WHERE (?1 IS NULL OR service = ?1) AND (?2 IS NULL OR name = ?2)";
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
        // ?3 occurs only in the tail form of the statement, so it is bound under the same
        // condition.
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
        // DONE is the normal end of the rows. Any other code is a failure, and then out still
        // holds the rows read before it.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK)
        error = "cannot read the event journal " + file.string() + ": " +
                (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Runs on success and failure alike; SQLite accepts a null statement or connection here. It
    // comes after the error text is copied, as closing ends the message.
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

} // namespace ka
