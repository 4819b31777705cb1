#pragma once
// The preference store on SQLite, one file in the data directory.

#include "runtime/prefs_memory.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace ka {

/// Every value is loaded at open and read from memory; changes are kept in
/// memory until Save writes them in one committed transaction (WAL,
/// synchronous=FULL: a returned Save survives a kill or a power cut). Only
/// the keys changed since the last Save are written, so another process
/// writing other keys meanwhile (`knockabout prefs set`) is not undone.
/// Destruction saves what is pending.
///
/// A Save that fails keeps its changes for the next one, which tries again
/// on a fresh connection (so a file made writable meanwhile is written).
/// Failing and working again are each reported once, not per Save: to the
/// status listener when one is set, otherwise as a log line. Main thread only.
class SqlitePrefStore final : public MemoryPrefStore {
public:
    /// The store file inside the data directory.
    static constexpr const char* kFileName = "prefs.db";

    enum class Access {
        ReadWrite,
        /// Reads what is stored and never writes, not even to repair:
        /// for looking at a store another process holds.
        ReadOnly,
    };

    /// Opens (creating when needed) the store in `dataDir`, creating the
    /// directory too. A file that is not a readable database, or holds
    /// tables of another shape, is moved aside with a timestamp suffix, with
    /// one warning, and a fresh store starts. nullptr with `error` set when
    /// the directory or file cannot be created, opened or written.
    static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& dataDir,
                                                 std::string& error,
                                                 Access access = Access::ReadWrite);
    ~SqlitePrefStore() override;

    /// Hears `saving` false with the reason when saves start failing, and
    /// true when one works again.
    using StatusListener = std::function<void(bool saving, const std::string& why)>;
    void SetStatusListener(StatusListener listener) { m_listener = std::move(listener); }
    /// The last Save failed: changes since the last good one are only in memory.
    bool SaveFailing() const { return m_failing; }
    /// Changes not yet written.
    bool HasUnsavedChanges() const { return !m_dirty.empty() || m_clearAll; }

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::filesystem::path& FilePath() const { return m_path; }

private:
    SqlitePrefStore(sqlite3* db, std::filesystem::path path) : m_db(db), m_path(std::move(path)) {}
    bool Load(std::string& error);
    bool Write(std::string& error);
    /// A fresh connection in place of the current one; false keeps the old.
    bool Reconnect(std::string& error);
    void CloseConnection();
    void Report(bool saving, const std::string& why);

    sqlite3* m_db;
    std::filesystem::path m_path;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::set<std::string, std::less<>> m_dirty;
    bool m_clearAll = false;
    bool m_failing = false;
    StatusListener m_listener;
};

} // namespace ka
