#include "runtime/prefs_sqlite.h"

#include "platform/log.h"
#include "platform/number_text.h"
#include "runtime/damaged_file.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace ka {
namespace {

enum class OpenStatus { Ok, NotADatabase, Failed };

bool IsDamage(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string Message(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

/// Runs `sql`; the first row's first column lands in `firstValue`.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue) {
            const auto* text = sqlite3_column_text(st, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Moves the damaged file (and its WAL and shared-memory files, which
/// belong to it) to a name no earlier move has taken.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
               std::string& error) {
    if (MoveDamagedFileAside(file, movedTo, error)) return true;
    error = "cannot move the damaged preference store " + file.string() + " aside: " + error;
    return false;
}

/// Whether the store's table has the shape this code writes: a table (not
/// a view) with exactly the columns key, type and value.
bool SchemaFits(sqlite3* db) {
    std::string kind;
    if (Exec(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'", &kind) != SQLITE_OK ||
        kind != "table")
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr) != SQLITE_OK)
        return false;
    std::vector<std::string> columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(st, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    sqlite3_finalize(st);
    return columns == std::vector<std::string>{"key", "type", "value"};
}

/// A write-ahead log or shared-memory index that a run on a read-only store
/// left read-only would keep this one from writing once the store is
/// writable again; they belong to the store, so they follow its mode.
void MatchSideFiles(const std::filesystem::path& file) {
    std::error_code ec;
    const auto mode = std::filesystem::status(file, ec).permissions();
    if (ec || (mode & std::filesystem::perms::owner_write) == std::filesystem::perms::none) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = file.string() + suffix;
        if (!std::filesystem::is_regular_file(side, ec)) continue;
        if ((std::filesystem::status(side, ec).permissions() &
             std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            std::filesystem::permissions(side, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ec);
    }
}

/// `path` with the characters a URI gives meaning to percent-encoded.
std::string EscapedForUri(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

/// One connection to the store file, set up for use.
OpenStatus Connect(const std::filesystem::path& file, SqlitePrefStore::Access access, sqlite3*& out,
                   std::string& error) {
    const bool readOnly = access == SqlitePrefStore::Access::ReadOnly;
    // A FIFO or device in the store's place would block the open (or feed
    // it without end); a directory cannot be a store either.
    std::error_code ec;
    if (const auto kind = std::filesystem::status(file, ec).type();
        !ec && kind != std::filesystem::file_type::regular &&
        kind != std::filesystem::file_type::not_found)
        return OpenStatus::NotADatabase;
    if (!readOnly) MatchSideFiles(file);
    std::error_code sizeError;
    const bool fresh = !readOnly && (!std::filesystem::exists(file, sizeError) ||
                                     std::filesystem::file_size(file, sizeError) == 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        file.c_str(), &db,
        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenStatus status, std::string why) {
        if (status == OpenStatus::Failed)
            error = "cannot open preference store " + file.string() + ": " + why;
        sqlite3_close_v2(db);
        return status;
    };
    if (rc == SQLITE_OK && readOnly) rc = Exec(db, "PRAGMA schema_version");
    if (rc != SQLITE_OK && readOnly) {
        // A directory nobody can write holds no live writer and has no room
        // for the shared-memory file a reader needs: read the file as it is.
        sqlite3_close_v2(db);
        db = nullptr;
        const std::string uri = "file:" + EscapedForUri(file.string()) + "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) return fail(OpenStatus::Failed, Message(db, rc));
    // The command line may write while the game holds the store open.
    sqlite3_busy_timeout(db, 2000);
    std::string mode, check;
    // A new file holds nothing to lose: turning on the write-ahead log
    // (a rollback transaction of its own) need not wait for the disk.
    if (fresh) Exec(db, "PRAGMA synchronous=OFF");
    rc = readOnly ? SQLITE_OK : Exec(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA quick_check", &check);
    if (IsDamage(rc) || (rc == SQLITE_OK && check != "ok"))
        return fail(OpenStatus::NotADatabase, {});
    if (rc == SQLITE_OK && !readOnly && mode != "wal")
        return fail(OpenStatus::Failed, "the file system does not support write-ahead logging");
    // Nor does a new file's empty table: it is made before saves start to
    // wait for the disk, which spares a start-up three flushes.
    if (rc == SQLITE_OK && !readOnly)
        rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                      "type TEXT NOT NULL, value) WITHOUT ROWID");
    if (rc == SQLITE_OK && !readOnly) rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK)
        return IsDamage(rc) ? fail(OpenStatus::NotADatabase, {})
                            : fail(OpenStatus::Failed, Message(db, rc));
    // A store of another shape (another program's, an older layout, a view
    // where the table should be) cannot be read or written: it is damage.
    if (!SchemaFits(db)) {
        std::string tables;
        Exec(db, "SELECT count(*) FROM sqlite_master", &tables);
        if (!(readOnly && tables == "0")) return fail(OpenStatus::NotADatabase, {});
        // An empty file looked at read-only has no table yet: nothing stored.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    out = db;
    return OpenStatus::Ok;
}

} // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::filesystem::path& dataDir,
                                                       std::string& error, Access access) {
    std::error_code ec;
    const std::filesystem::path file = dataDir / kFileName;
    if (access == Access::ReadOnly) {
        // Looking never creates: an absent store reads as empty.
        if (!std::filesystem::exists(file, ec))
            return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(nullptr, file));
    } else {
        std::filesystem::create_directories(dataDir, ec);
        if (ec || !std::filesystem::is_directory(dataDir, ec)) {
            error = "cannot create data directory " + dataDir.string() + ": " +
                    (ec ? ec.message() : "not a directory");
            return nullptr;
        }
    }

    auto attempt = [&](std::unique_ptr<SqlitePrefStore>& out) {
        sqlite3* db = nullptr;
        const OpenStatus status = Connect(file, access, db, error);
        if (status != OpenStatus::Ok) return status;
        out.reset(new SqlitePrefStore(db, file));
        std::string loadError;
        if (!out->Load(loadError)) {
            out.reset();
            if (loadError.empty()) return OpenStatus::NotADatabase;
            error = "cannot read preference store " + file.string() + ": " + loadError;
            return OpenStatus::Failed;
        }
        return OpenStatus::Ok;
    };

    std::unique_ptr<SqlitePrefStore> store;
    OpenStatus status = attempt(store);
    if (status == OpenStatus::NotADatabase && access == Access::ReadOnly) {
        error = file.string() + " is not a readable preference store";
        return nullptr;
    }
    if (status == OpenStatus::NotADatabase) {
        std::filesystem::path movedTo;
        if (!MoveAside(file, movedTo, error)) return nullptr;
        Log::Warning("prefs", file.string() + " is not a readable preference store; moved it to " +
                                  movedTo.string() + " and started a fresh one");
        status = attempt(store);
        if (status == OpenStatus::NotADatabase)
            error = "cannot start a fresh preference store at " + file.string();
    }
    if (status != OpenStatus::Ok) return nullptr;
    return store;
}

SqlitePrefStore::~SqlitePrefStore() {
    // Whoever listened may be gone by now; a failure here is logged.
    m_listener = nullptr;
    if (HasUnsavedChanges()) Save();
    CloseConnection();
}

void SqlitePrefStore::CloseConnection() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    m_upsert = m_delete = nullptr;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqlitePrefStore::Reconnect(std::string& error) {
    // Closed first: connections of one process share the file's lock and
    // shared-memory state, so a new one beside the old would inherit its
    // fault. Without a connection the next Save tries again.
    CloseConnection();
    sqlite3* db = nullptr;
    std::string why;
    if (Connect(m_path, Access::ReadWrite, db, why) != OpenStatus::Ok) {
        error = why.empty() ? "the store file is damaged or of another shape" : why;
        return false;
    }
    m_db = db;
    return true;
}

void SqlitePrefStore::Report(bool saving, const std::string& why) {
    if (m_listener) {
        m_listener(saving, why);
    } else if (saving) {
        Log::Warning("prefs", "saving to " + m_path.string() + " works again");
    } else {
        Log::Warning("prefs", "progress cannot be saved to " + m_path.string() + ": " + why +
                                  "; it is kept in memory and saved when the store is writable");
    }
}

// An empty `error` on failure means the file is damaged.
bool SqlitePrefStore::Load(std::string& error) {
    if (!m_db) return true; // looked at read-only, and nothing stored yet
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        if (!IsDamage(rc)) error = sqlite3_errmsg(m_db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!key || !type) continue;
        const std::string_view t = type;
        if (t == "int") {
            // Another program may have stored text, a blob or NULL where
            // the int goes: a whole number in text is that number; the
            // rest is said and left out, never read as 0.
            std::optional<sqlite3_int64> n;
            const int kind = sqlite3_column_type(st, 2);
            if (kind == SQLITE_INTEGER) {
                n = sqlite3_column_int64(st, 2);
            } else if (kind == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(st, 2);
                if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
                    n = static_cast<sqlite3_int64>(d);
            } else if (kind == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                const std::string_view digits(text ? text : "");
                sqlite3_int64 v = 0;
                const auto [end, ec] = FromChars(digits.data(), digits.data() + digits.size(), v);
                if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
                    n = v;
            }
            if (n)
                // Wider values (another program's) stop at the int's ends
                // rather than wrap.
                Put(key, static_cast<int32_t>(
                             std::clamp<sqlite3_int64>(*n, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max())));
            else
                Log::Warning("prefs", "skipping key \"" + Log::Excerpt(key) +
                                          "\": its int is not a whole number");
        } else if (t == "float") {
            // Another program may have stored 1e300 or infinity; no setting
            // of the game means that, and a mixer level of infinity is noise.
            const auto f = static_cast<float>(sqlite3_column_double(st, 2));
            if (std::isfinite(f))
                Put(key, f);
            else
                Log::Warning("prefs", "skipping key \"" + Log::Excerpt(key) +
                                          "\": its float is out of range");
        } else if (t == "string") {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            Put(key, std::string(text ? text : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, 2))));
        } else
            Log::Warning("prefs", "skipping key \"" + Log::Excerpt(key) + "\" of unknown type \"" +
                                      Log::Excerpt(t) + "\"");
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    if (!IsDamage(rc)) error = sqlite3_errmsg(m_db);
    return false;
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
    MemoryPrefStore::SetInt(key, value);
    m_dirty.emplace(key);
}
void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    MemoryPrefStore::SetFloat(key, value);
    m_dirty.emplace(key);
}
void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    MemoryPrefStore::SetString(key, value);
    m_dirty.emplace(key);
}
void SqlitePrefStore::DeleteKey(std::string_view key) {
    MemoryPrefStore::DeleteKey(key);
    m_dirty.emplace(key);
}
void SqlitePrefStore::DeleteAll() {
    MemoryPrefStore::DeleteAll();
    m_dirty.clear();
    m_clearAll = true;
}

bool SqlitePrefStore::Save() {
    if (!HasUnsavedChanges()) return true;
    std::string error;
    // After a failure the old connection may have opened the file read-only
    // or hold a stale shared-memory index: a fresh one sees the store as it
    // is now.
    bool written = false;
    if ((m_db && !m_failing) || Reconnect(error)) {
        written = Write(error);
        if (!written) Exec(m_db, "ROLLBACK");
    }
    if (!written) {
        if (!m_failing) {
            m_failing = true;
            Report(false, error);
        }
        return false;
    }
    m_dirty.clear();
    m_clearAll = false;
    if (m_failing) {
        m_failing = false;
        Report(true, {});
    }
    return true;
}

bool SqlitePrefStore::Write(std::string& error) {
    auto fail = [&](int rc) {
        error = Message(m_db, rc);
        return false;
    };
    int rc = SQLITE_OK;
    if (!m_upsert)
        rc = sqlite3_prepare_v2(m_db,
                                "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET type = ?2, value = ?3",
                                -1, &m_upsert, nullptr);
    if (rc == SQLITE_OK && !m_delete)
        rc = sqlite3_prepare_v2(m_db, "DELETE FROM prefs WHERE key = ?1", -1, &m_delete, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // IMMEDIATE takes the write lock up front, so the commit cannot lose a
    // race with another writer half way.
    if ((rc = Exec(m_db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
    if (m_clearAll && (rc = Exec(m_db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);
    for (const std::string& key : m_dirty) {
        const Value* v = Find(key);
        sqlite3_stmt* st = v ? m_upsert : m_delete;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v) {
            const std::string_view type = PrefTypeName(static_cast<PrefType>(v->index()));
            sqlite3_bind_text(st, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
            if (const int32_t* i = std::get_if<int32_t>(v))
                sqlite3_bind_int64(st, 3, *i);
            else if (const float* f = std::get_if<float>(v))
                sqlite3_bind_double(st, 3, *f);
            else {
                const std::string& s = std::get<std::string>(*v);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) fail(rc);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) return false;
    }
    if ((rc = Exec(m_db, "COMMIT")) != SQLITE_OK) return fail(rc);
    return true;
}

} // namespace ka
