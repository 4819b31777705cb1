#pragma once
// The preference store on SQLite, one file in the data directory.

#include "runtime/prefs_memory.h"

#include <filesystem>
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
/// Destruction saves what is pending. Main thread only.
class SqlitePrefStore final : public MemoryPrefStore {
public:
    /// The store file inside the data directory.
    static constexpr const char* kFileName = "prefs.db";

    /// Opens (creating when needed) the store in `dataDir`, creating the
    /// directory too. A file that is not a readable database is moved aside
    /// with a timestamp suffix, with one warning, and a fresh store starts.
    /// nullptr with `error` set when the directory or file cannot be
    /// created, opened or written.
    static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& dataDir,
                                                 std::string& error);
    ~SqlitePrefStore() override;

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

    sqlite3* m_db;
    std::filesystem::path m_path;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    std::set<std::string, std::less<>> m_dirty;
    bool m_clearAll = false;
};

} // namespace ka
