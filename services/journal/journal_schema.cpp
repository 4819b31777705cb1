#include "services/journal/journal_schema.h"

#include <sqlite3.h>

namespace ka {
namespace {

constexpr const char* kTables =
    "CREATE TABLE IF NOT EXISTS runs (run INTEGER PRIMARY KEY AUTOINCREMENT, "
    "started_us INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS events (sequence INTEGER PRIMARY KEY AUTOINCREMENT, "
    "run INTEGER NOT NULL, wall_time_us INTEGER NOT NULL, game_time REAL NOT NULL, "
    "service TEXT NOT NULL, operation TEXT NOT NULL, name TEXT NOT NULL, "
    "parameters TEXT NOT NULL);";

// Added to the first version's table; NULL in the rows written before.
constexpr const char* kVerdictColumns = "ALTER TABLE events ADD COLUMN verdict TEXT;"
                                        "ALTER TABLE events ADD COLUMN rule TEXT;"
                                        "ALTER TABLE events ADD COLUMN detail TEXT;"
                                        "ALTER TABLE events ADD COLUMN kept_name TEXT;"
                                        "ALTER TABLE events ADD COLUMN kept_parameters TEXT;";

} // namespace

bool JournalHasVerdicts(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('events') WHERE name = 'verdict'",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

bool EnsureJournalSchema(sqlite3* db, std::string& error) {
    // Two runs may open an old file at once: the transaction makes one of
    // them migrate and the other see the columns already there.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kTables, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !JournalHasVerdicts(db))
        rc = sqlite3_exec(db, kVerdictColumns, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

} // namespace ka
