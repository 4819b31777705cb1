#pragma once
// Runs SQL on a database file through a connection of its own, as another
// program would: how a test damages or inspects a store behind its back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace ka::test {

inline void RunSql(const std::filesystem::path& db, const char* sql) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    // The store's own writer may hold the file for a moment, as it would
    // against any other program; wait for it rather than fail the test.
    sqlite3_busy_timeout(c, 10000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(c, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(c);
}

} // namespace ka::test
