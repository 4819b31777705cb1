/*
 * Exercises the SQLite preference store against real files in temporary directories, mostly by
 * writing through one store, closing it and checking what a second one opened on the same
 * directory reads. Closing a store writes its pending changes, so a test that needs the file on
 * disk first lets the store go out of scope or resets it. Several tests then go behind the store's
 * back with raw SQL or plain file writes, and check the values, the log warnings and the status
 * listener afterwards. The last test leaves SQLite aside and checks how the data directory is
 * chosen.
 */
#include "platform/engine.h"
#include "platform/log.h"
#include "runtime/data_directory.h"
#include "runtime/prefs_sqlite.h"
#include "support/fresh_prefs.h"
#include "support/sql_on_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ka {
namespace {

// A failed open is recorded with its error text but does not stop the test, because gtest's ASSERT
// macros cannot be used in a function that returns a value. The caller then holds a null pointer,
// which is why the tests that loop over cases assert the store before using it.
std::unique_ptr<SqlitePrefStore> OpenIn(const std::filesystem::path& dir) {
    std::string error;
    auto store = SqlitePrefStore::Open(dir, error);
    EXPECT_TRUE(store) << error;
    return store;
}

/// Collects the warning lines of one domain while alive.
struct WarningCatcher {
    std::vector<std::string> lines;
    // The lambda captures this, so a catcher must stay where it was built. lines is declared first
    // so that it exists before a message can arrive.
    int id = Log::AddListener([this](LogLevel level, std::string_view domain, std::string_view m) {
        if (level == LogLevel::Warning && domain == "prefs") lines.emplace_back(m);
    });
    // A listener left registered would append to a vector that is gone.
    ~WarningCatcher() { Log::RemoveListener(id); }
};

TEST(PrefsSqliteTest, KeepsValuesAcrossARestart) {
    test::TempDir dir;
    {
        // The engine and the local pointer both go at the end of this block, so nothing holds the
        // first store when the second one opens the same directory.
        Engine engine;
        std::shared_ptr<SqlitePrefStore> store = OpenIn(dir.Path());
        engine.Services().Set<PrefStore>(store);
        PlayerPrefs::SetInt("CurrentLevelNo", 3);
        PlayerPrefs::SetFloat("Sound", -20.0f);
        // 0.1 has no exact binary form, so the exact comparison after the reopen catches rounding
        // on the way to disk or back.
        PlayerPrefs::SetFloat("Tiny", 0.1f);
        PlayerPrefs::SetString("ArrayShuffled", R"({"array":[2,0,1]})");
        PlayerPrefs::SetInt("Gone", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        // After the Save, and never saved explicitly: written when the store closes.
        PlayerPrefs::DeleteKey("Gone");
        PlayerPrefs::SetInt("CurrentLevelNo", 4);
        EXPECT_EQ(&PlayerPrefs::Store(), store.get());
    }
    auto store = OpenIn(dir.Path());
    // Save wrote 3 and the close wrote 4. A close that dropped pending changes would show here as
    // 3, and below as a key "Gone" that is still present.
    EXPECT_EQ(store->GetInt("CurrentLevelNo"), 4);
    EXPECT_EQ(store->GetFloat("Sound"), -20.0f);
    EXPECT_EQ(store->GetFloat("Tiny"), 0.1f);
    EXPECT_EQ(store->GetString("ArrayShuffled"), R"({"array":[2,0,1]})");
    EXPECT_FALSE(store->HasKey("Gone"));
    // A read of the other type gives the fallback, as an absent key does.
    EXPECT_EQ(store->GetFloat("CurrentLevelNo", 7.5f), 7.5f);
    EXPECT_EQ(store->GetInt("Sound", 9), 9);
    EXPECT_EQ(store->GetString("CurrentLevelNo", "x"), "x");
    EXPECT_EQ(store->GetInt("Missing", 1), 1);

    std::vector<std::string> listed;
    for (const PrefEntry& e : store->List())
        listed.push_back(e.key + " " + std::string(PrefTypeName(e.Type())));
    // ArrayShuffled was set after the other three, so this also pins down that List is sorted by
    // key and not by time of writing.
    EXPECT_EQ(listed, (std::vector<std::string>{"ArrayShuffled string", "CurrentLevelNo int",
                                                "Sound float", "Tiny float"}));

    // The clear and the set after it are both pending for the same Save. Exactly one entry after
    // the reopen means the old rows left the disk and the new key was not swept away with them.
    store->DeleteAll();
    store->SetInt("RemoveAds", 1);
    ASSERT_TRUE(store->Save());
    // Reset first: the assignment alone would open the new store before destroying the old one.
    store.reset();
    store = OpenIn(dir.Path());
    EXPECT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->GetInt("RemoveAds"), 1);
}

TEST(PrefsSqliteTest, TheFixtureStoreIsInstalledAndSurvivesAReopen) {
    Engine engine;
    test::FreshPrefs prefs;
    PlayerPrefs::SetInt("VeryFirstTime", 1);
    prefs.Reopen(); // closing saves what is pending
    // PlayerPrefs must reach the store the fixture holds after the reopen, so that the read below
    // comes from that one.
    EXPECT_EQ(&PlayerPrefs::Store(), &prefs.Store());
    EXPECT_EQ(PlayerPrefs::GetInt("VeryFirstTime"), 1);
}

// SIGKILL lets no destructor or exit handler run, so whatever the parent finds afterwards was put
// on disk by Save itself and not by the close.
TEST(PrefsSqliteTest, ASaveSurvivesAKillRightAfterIt) {
    test::TempDir dir;
    // The fork comes before a store is opened here, because an SQLite connection must not be
    // carried into a child process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child does not use OpenIn: a gtest failure recorded in its memory would be lost to
        // the parent. It reports through exit codes instead, and _exit keeps it from running the
        // exit handlers and flushing the buffers it inherited.
        std::string error;
        auto store = SqlitePrefStore::Open(dir.Path(), error);
        if (!store) _exit(3);
        store->SetInt("CurrentLevelNo", 12);
        store->SetString("ArrayShuffled", R"({"array":[1,0]})");
        if (!store->Save()) _exit(4);
        // Still pending when the kill comes, so it must be absent later. If it were found, the
        // values above would prove nothing about Save.
        store->SetInt("Unsaved", 1);
        kill(getpid(), SIGKILL);
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code here tells how far the child got: 3 for a failed open, 4 for a failed save, 5
    // for outliving its own kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    auto store = OpenIn(dir.Path());
    EXPECT_EQ(store->GetInt("CurrentLevelNo"), 12);
    EXPECT_EQ(store->GetString("ArrayShuffled"), R"({"array":[1,0]})");
    EXPECT_FALSE(store->HasKey("Unsaved"));
}

TEST(PrefsSqliteTest, MovesADamagedFileAsideAndStartsFresh) {
    const std::filesystem::path file = SqlitePrefStore::kFileName;
    // damage receives the path of a database that no store has open. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& db);
    };
    const Case kCases[] = {
        {"a table of another shape",
         [](const std::filesystem::path& db) {
             // The file stays a valid database here; just the columns are not the ones the store
             // needs.
             test::RunSql(db, "DROP TABLE prefs; CREATE TABLE prefs (name TEXT, level INTEGER)");
         }},
        {"a view where the table should be",
         [](const std::filesystem::path& db) {
             test::RunSql(
                 db, "DROP TABLE prefs; CREATE VIEW prefs AS SELECT 'a' AS key, 'int' AS type, "
                     "1 AS value");
         }},
        {"not a database",
         [](const std::filesystem::path& db) { std::ofstream(db) << std::string(3000, 'x'); }},
        {"a damaged page",
         [](const std::filesystem::path& db) {
             // Opened for reading as well, because a stream opened for output alone would truncate
             // the file and leave no header page.
             std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096); // the table's page, after the header page
             const std::string junk(4096, '\xab');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        // Opening a FIFO waits for a writer for ever; a directory is no store.
        {"a FIFO in its place",
         [](const std::filesystem::path& db) {
             std::filesystem::remove(db);
             ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0);
         }},
        {"a directory in its place",
         [](const std::filesystem::path& db) {
             std::filesystem::remove(db);
             std::filesystem::create_directory(db);
         }},
    };
    for (const Case& c : kCases) {
        test::TempDir dir;
        {
            auto store = OpenIn(dir.Path());
            for (int i = 0; i < 50; ++i)
                store->SetInt("Key" + std::to_string(i), i);
        }
        // The block above has closed the store, so its fifty keys are on disk and no later write
        // of its own can undo the damage.
        c.damage(dir / file);

        WarningCatcher warnings;
        auto store = OpenIn(dir.Path());
        ASSERT_TRUE(store) << c.name;
        EXPECT_EQ(warnings.lines.size(), 1u) << c.name;
        EXPECT_TRUE(store->List().empty()) << c.name;
        int movedAside = 0;
        // Adds one for every matching name. A total of 1 means the bad file was kept under a new
        // name and moved just once.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            movedAside += entry.path().filename().string().starts_with("prefs.db.corrupt-");
        EXPECT_EQ(movedAside, 1) << c.name;

        store->SetInt("CurrentLevelNo", 2);
        ASSERT_TRUE(store->Save());
        store.reset();
        store = OpenIn(dir.Path());
        EXPECT_EQ(store->GetInt("CurrentLevelNo"), 2) << c.name;
        // The same catcher has listened through the second open too, so a count still at 1 shows
        // that the replacement store opens without complaint.
        EXPECT_EQ(warnings.lines.size(), 1u) << c.name;
    }
}

// A save that fails is said once, not per save, the changes are kept, every
// later save tries again, and the first that works says so.
TEST(PrefsSqliteTest, AFailingSaveIsSaidOnceRetriedAndSaidAgainWhenItWorks) {
    struct Case {
        const char* name;
        bool beforeOpen; ///< break the store before the game opens it
        void (*breakIt)(const std::filesystem::path& db);
        void (*mend)(const std::filesystem::path& db);
    };
    const Case kCases[] = {
        {"a view where the table should be", false,
         [](const std::filesystem::path& db) {
             // This has to happen while the store is open. At open, a view in this place counts as
             // damage and the file is moved aside, as the test above shows. SQLite refuses to
             // write to a plain view, so the save fails.
             test::RunSql(
                 db, "DROP TABLE prefs; CREATE VIEW prefs AS SELECT 'a' AS key, 'int' AS type, "
                     "1 AS value");
         },
         [](const std::filesystem::path& db) {
             // The new table is empty, so the level saved earlier is gone from disk. The 4 read at
             // the end can come only from changes the store kept through the failures.
             test::RunSql(db, "DROP VIEW prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                              "type TEXT NOT NULL, value) WITHOUT ROWID");
         }},
        {"a directory where the shared-memory file goes", true,
         [](const std::filesystem::path& db) {
             // SQLite keeps the shared-memory index of its write-ahead log under this suffix. The
             // directory is made while no store is open, since a live one could already have a
             // file of that name.
             std::filesystem::create_directory(db.string() + "-shm");
         },
         [](const std::filesystem::path& db) { std::filesystem::remove(db.string() + "-shm"); }},
    };
    for (const Case& c : kCases) {
        test::TempDir dir;
        const std::filesystem::path db = dir / SqlitePrefStore::kFileName;
        {
            auto store = OpenIn(dir.Path());
            store->SetInt("CurrentLevelNo", 1);
        }
        if (c.beforeOpen) c.breakIt(db);
        auto store = OpenIn(dir.Path());
        ASSERT_TRUE(store) << c.name;
        std::vector<std::pair<bool, std::string>> said;
        // The flag is false when saves begin to fail, with the reason in the text, and true when
        // they work again.
        store->SetStatusListener(
            [&](bool saving, const std::string& why) { said.emplace_back(saving, why); });
        if (!c.beforeOpen) c.breakIt(db);

        // Each round changes the value, so every Save has something to write and fails afresh, yet
        // the listener must hear of it once.
        for (int level = 2; level <= 4; ++level) {
            store->SetInt("CurrentLevelNo", level);
            EXPECT_FALSE(store->Save()) << c.name;
        }
        ASSERT_EQ(said.size(), 1u) << c.name;
        EXPECT_FALSE(said[0].first) << c.name;
        EXPECT_FALSE(said[0].second.empty()) << c.name;
        EXPECT_TRUE(store->SaveFailing()) << c.name;
        EXPECT_EQ(store->GetInt("CurrentLevelNo"), 4) << "kept in memory: " << c.name;

        c.mend(db);
        // A new key joins the level left over from the failed saves; this one Save has to write
        // both.
        store->SetInt("DeadEnemyCounter", 9);
        EXPECT_TRUE(store->Save()) << c.name;
        ASSERT_EQ(said.size(), 2u) << c.name;
        EXPECT_TRUE(said[1].first) << c.name;
        EXPECT_FALSE(store->SaveFailing()) << c.name;
        store.reset();
        store = OpenIn(dir.Path());
        EXPECT_EQ(store->GetInt("CurrentLevelNo"), 4) << c.name;
        EXPECT_EQ(store->GetInt("DeadEnemyCounter"), 9) << c.name;
    }
}

// A run on a read-only store leaves its side files read-only too; once the
// store is writable again they must not keep it from saving. (Root writes
// read-only files anyway, so there this only shows no harm is done.)
TEST(PrefsSqliteTest, ReadOnlySideFilesLeftBehindDoNotBlockAWritableStore) {
    test::TempDir dir;
    const std::filesystem::path db = dir / SqlitePrefStore::kFileName;
    // The temporary store is destroyed at the end of the statement, and that close writes the
    // value.
    OpenIn(dir.Path())->SetInt("CurrentLevelNo", 1);
    std::ofstream(db.string() + "-shm") << std::string(32768, '\0');
    // permissions replaces the whole mode by default, so this leaves no write bit for anyone.
    std::filesystem::permissions(db.string() + "-shm", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
    auto store = OpenIn(dir.Path());
    store->SetInt("CurrentLevelNo", 2);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenIn(dir.Path())->GetInt("CurrentLevelNo"), 2);
}

// `prefs list` beside a running game: it reads and never writes, not even
// the directory or a fresh file when there is none.
TEST(PrefsSqliteTest, AReadOnlyLookWritesNothing) {
    test::TempDir dir;
    std::string error;
    // A missing directory is not an error for a read-only open: the result is an empty store, not
    // null.
    auto none = SqlitePrefStore::Open(dir / "absent", error, SqlitePrefStore::Access::ReadOnly);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->List().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));

    auto game = OpenIn(dir.Path());
    game->SetInt("CurrentLevelNo", 30);
    ASSERT_TRUE(game->Save());
    // The game's store is still open, so this reads the saved value through a second store beside
    // it.
    auto look = SqlitePrefStore::Open(dir.Path(), error, SqlitePrefStore::Access::ReadOnly);
    ASSERT_TRUE(look) << error;
    EXPECT_EQ(look->GetInt("CurrentLevelNo"), 30);

    // A damaged store is reported, not moved aside.
    look.reset();
    // Closed before the file is overwritten, so that the game's store has nothing left to write
    // over the junk.
    game.reset();
    std::ofstream(dir / SqlitePrefStore::kFileName) << std::string(3000, 'x');
    EXPECT_FALSE(SqlitePrefStore::Open(dir.Path(), error, SqlitePrefStore::Access::ReadOnly));
    EXPECT_NE(error.find("is not a readable preference store"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / SqlitePrefStore::kFileName));
}

// Values another program wrote that no int or float key of the game can
// hold: ints stop at their ends, floats out of range are left out.
TEST(PrefsSqliteTest, StoredNumbersOutOfRangeReadAsBoundedOrAbsent) {
    test::TempDir dir;
    // Creates the file and its table, which the raw INSERT needs. The INSERT names no columns and
    // so relies on the order key, type, value.
    OpenIn(dir.Path())->SetInt("Seed", 1);
    test::RunSql(dir / SqlitePrefStore::kFileName,
                 "INSERT INTO prefs VALUES ('CurrentLevelNo', 'int', 1099511627776), "
                 "('DeadEnemyCounter', 'int', -1099511627776), ('Sound', 'float', 1e300), "
                 "('Music', 'float', -20.0)");
    WarningCatcher warnings;
    auto store = OpenIn(dir.Path());
    // 1099511627776 is 2 to the power 40, whose low 32 bits are all zero. Plain narrowing would
    // read 0 here and for the negative value below, where the ends of the int range are expected.
    EXPECT_EQ(store->GetInt("CurrentLevelNo"), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, so the lowest int has no
    // literal of its own.
    EXPECT_EQ(store->GetInt("DeadEnemyCounter"), -2147483647 - 1);
    // 1e300 is far above the largest float, about 3.4e38.
    EXPECT_FALSE(store->HasKey("Sound"));
    EXPECT_EQ(store->GetFloat("Music"), -20.0f);
    // Three of the four rows are out of range, yet there is one warning: the bounded ints do not
    // bring one each.
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// An int row whose value another program wrote as text, a blob or NULL: a
// whole number in any form is that number, the rest is said and left out
// (so that the game says what it lost instead of reading 0).
TEST(PrefsSqliteTest, AnIntStoredInAnotherFormIsReadWhenItIsAWholeNumber) {
    test::TempDir dir;
    OpenIn(dir.Path())->SetInt("Seed", 1);
    test::RunSql(
        dir / SqlitePrefStore::kFileName,
        "INSERT INTO prefs VALUES ('A', 'int', '5'), ('B', 'int', 7.0), ('C', 'int', 'abc'), "
        "('D', 'int', x'0102'), ('E', 'int', NULL), ('F', 'int', 2.5)");
    WarningCatcher warnings;
    auto store = OpenIn(dir.Path());
    // The fallback -1 tells a missing key from a stored number, including a wrongly read 0.
    EXPECT_EQ(store->GetInt("A", -1), 5);
    EXPECT_EQ(store->GetInt("B", -1), 7);
    for (const char* key : {"C", "D", "E", "F"})
        EXPECT_FALSE(store->HasKey(key)) << key;
    // One warning for each row left out: text that is no number, a blob, NULL and the fraction
    // 2.5.
    EXPECT_EQ(warnings.lines.size(), 4u);
}

TEST(PrefsSqliteTest, ADirectoryThatCannotBeCreatedIsAnError) {
    test::TempDir dir;
    // A regular file as parent makes directory creation fail for root as well, which a permission
    // bit would not.
    std::ofstream(dir / "file") << "a file where a directory should go";
    std::string error;
    EXPECT_EQ(SqlitePrefStore::Open(dir / "file" / "knockabout", error), nullptr);
    EXPECT_NE(error.find("cannot create data directory"), std::string::npos) << error;
}

TEST(PrefsSqliteTest, DataDirectoryFollowsTheOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate what getenv returned. The old pointer serves later only
    // to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    // An override is taken as it stands, while the other two sources get the game's own
    // subdirectory appended.
    EXPECT_EQ(ResolveDataDirectory("/given"), "/given");
    EXPECT_EQ(ResolveDataDirectory(), "/xdg/knockabout");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(ResolveDataDirectory(), "/home/player/.local/share/knockabout");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ResolveDataDirectory(), "/home/player/.local/share/knockabout");
    // The environment belongs to the whole process, so later tests would see the changes. A
    // variable that was unset is removed again, not left empty. The checks above are EXPECTs, so a
    // failure still gets here.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

} // namespace
} // namespace ka
