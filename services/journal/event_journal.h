#pragma once
// The event journal: every call the desktop analytics and attribution
// services receive (and every decision the studio layer records) as one row
// of an SQLite file in the data directory, exactly as encoded. `knockabout
// events` reads it back.
//
// Appending never touches the disk on the caller's thread: a writer thread
// takes the rows in the order they were appended and writes them in
// batches, one transaction each. Closing (or destroying) the journal writes
// what is left. Rows hold no secrets: the services that append them leave
// keys out. A report a service judged carries its verdict: what the real
// service would do with it, and the rule that decided.
//
// A damaged file (or a directory, link or FIFO in its place) is moved
// aside, as the preference store's is, and a fresh journal started; a write
// that fails (a full disk) keeps its rows and is tried again, as saves are,
// so that a passing fault loses nothing.

#include "services/journal/report_verdict.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace ka {

/// One row of the journal.
struct JournalEntry {
    /// Position in the file, from 1; rows of later runs come after.
    int64_t sequence = 0;
    /// The run of the program that wrote it, from 1.
    int64_t run = 0;
    /// Microseconds since the Unix epoch when it was appended.
    int64_t wallTimeMicros = 0;
    /// Scaled game seconds when it was appended.
    double gameTime = 0;
    /// "gameanalytics", "appmetrica", "firebase", "adjust" or "studio".
    std::string service;
    std::string operation;
    std::string name;
    /// The parameter text as sent (JSON for most operations; empty for none).
    std::string parameters;
    /// What the service did with it; none for calls no rule covers and for
    /// rows written before reports were judged.
    std::optional<ReportVerdict> verdict;
};

/// Which rows to read.
struct JournalQuery {
    /// Only this service, when set.
    std::optional<std::string> service;
    /// Only rows with this event name or operation, when set.
    std::optional<std::string> name;
    /// Only the last N of the rows that match, when set.
    std::optional<int64_t> tail;
    /// Only reports a real service would drop or change.
    bool rejected = false;
};

/// A journal open for appending. Append and SetGameTime from any thread.
class EventJournal {
public:
    /// The journal file inside the data directory.
    static constexpr const char* kFileName = "events.db";

    /// Makes the data directory and starts the writer, which opens (creating
    /// when needed) the journal in it; nullptr with `error` set when the
    /// directory cannot be made. A file that cannot be opened for now is
    /// opened by the writer later; rows wait for it either way.
    static std::unique_ptr<EventJournal> Open(const std::filesystem::path& dataDir,
                                              std::string& error);
    /// Reads the rows of the journal in `dataDir` that match `query`, oldest
    /// first. A directory without a journal has no rows. False with `error`
    /// set when the file cannot be read.
    static bool Read(const std::filesystem::path& dataDir, const JournalQuery& query,
                     std::vector<JournalEntry>& out, std::string& error);

    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    /// Queues one row, stamped now with the wall time and the game time.
    void Append(std::string service, std::string operation, std::string name,
                std::string parameters = {});
    /// The same for a report the service judged.
    void Append(std::string service, std::string operation, std::string name,
                std::string parameters, ReportVerdict verdict);
    /// Reports appended by this journal that a real service would drop or
    /// change, per service. Any thread.
    std::map<std::string, int64_t> RejectedByService() const;
    /// The game time the next rows carry, in scaled seconds; the frame loop
    /// publishes it once a frame.
    void SetGameTime(double seconds) { m_gameTime.store(seconds, std::memory_order_relaxed); }
    /// Waits until every row appended so far is written, or one more try at
    /// writing them has failed (the rows are kept; the error went to the
    /// log once). False then.
    bool Flush();

    /// The run's number; 0 until the file could be opened. Waits for the
    /// writer's first try at opening it.
    int64_t Run() const;
    const std::filesystem::path& FilePath() const { return m_path; }

private:
    explicit EventJournal(std::filesystem::path path);
    void WriterLoop();
    /// Opens the file when it is not open; why it cannot, or empty.
    std::string EnsureOpen();
    /// Why the batch could not be written, or empty.
    std::string WriteBatch(const std::vector<JournalEntry>& batch);
    void SayFailure(const std::string& why);
    void Queue(JournalEntry entry);

    sqlite3* m_db; // writer thread only, once started
    std::filesystem::path m_path;
    std::atomic<int64_t> m_run{0};
    std::atomic<double> m_gameTime{0};

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_written;
    std::vector<JournalEntry> m_queue;
    uint64_t m_appended = 0; // rows queued so far
    uint64_t m_done = 0;     // rows written (or given up on at the close)
    uint64_t m_tries = 0;    // write attempts that ended, failed or not
    bool m_stopping = false;
    bool m_opening = true; // the writer's first try at the file has not ended
    bool m_failed = false; // the last attempt failed
    bool m_flushWanted = false;
    std::map<std::string, int64_t> m_rejected;
    std::thread m_writer;
};

} // namespace ka
