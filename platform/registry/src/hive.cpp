#include "hive.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "hive_file.h"

namespace registry::detail {

namespace {

constexpr int kApplicationId = 0x56524547;  // "VREG": marks a database as a hive
constexpr int kSchemaVersion = 1;
// Long enough to wait out any other process's transaction; a registry transaction is short.
constexpr int kBusyTimeoutMs = 30000;

constexpr const char* kStatementText[] = {
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT call",
    "RELEASE call",
    "ROLLBACK TO call",
    "SELECT written FROM keys WHERE id = ?1",
    "SELECT id FROM keys WHERE parent = ?1 AND name = ?2",
    "INSERT INTO keys(parent, name, written) VALUES(?1, ?2, ?3)",
    "UPDATE keys SET written = ?2 WHERE id = ?1",
    "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0) FROM keys WHERE parent = ?1",
    "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY name LIMIT 1 OFFSET ?2",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM keys WHERE id = ?1",
    "DELETE FROM keys WHERE parent = ?1",
    "DELETE FROM vals WHERE key = ?1",
    "SELECT type, data FROM vals WHERE key = ?1 AND name = ?2",
    "INSERT INTO vals(key, name, type, data) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND name = ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0), "
    "coalesce(max(length(data)), 0) FROM vals WHERE key = ?1",
};
static_assert(std::size(kStatementText) == static_cast<std::size_t>(Sql::kCount));

// The machine hive also holds HKEY_CLASSES_ROOT, which is its "Software\Classes" key.
constexpr const char kSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE vrreg_nocase,
    written INTEGER NOT NULL DEFAULT 0,
    UNIQUE(parent, name));
CREATE TABLE IF NOT EXISTS vals(
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE vrreg_nocase,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, name));
INSERT OR IGNORE INTO keys(id, parent, name) VALUES(1, NULL, '');
)sql";
constexpr const char kClassesRoot[] = R"sql(
INSERT INTO keys(parent, name) SELECT 1, 'Software'
    WHERE NOT EXISTS (SELECT 1 FROM keys WHERE parent = 1 AND name = 'Software');
INSERT INTO keys(parent, name) SELECT s.id, 'Classes' FROM keys s
    WHERE s.parent = 1 AND s.name = 'Software'
    AND NOT EXISTS (SELECT 1 FROM keys c WHERE c.parent = s.id AND c.name = 'Classes');
)sql";

int CompareNames(void*, int size_a, const void* a, int size_b, const void* b) {
    // Registered as SQLITE_UTF16_ALIGNED, so both strings are aligned UTF-16.
    std::u16string_view left(static_cast<const char16_t*>(a),
                             static_cast<std::size_t>(size_a) / sizeof(char16_t));
    std::u16string_view right(static_cast<const char16_t*>(b),
                              static_cast<std::size_t>(size_b) / sizeof(char16_t));
    return base::CompareNoCase(left, right);
}

bool IsDamage(int sqlite_result) {
    int primary = sqlite_result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// SQLite's reports may span lines; the messages about hives are one line each.
std::string OneLine(std::string text) {
    for (std::size_t at; (at = text.find('\n')) != std::string::npos;)
        text.replace(at, 1, "; ");
    return text;
}

// What one attempt at opening a hive file found.
struct Attempt {
    sqlite3* db = nullptr;
    bool read_only = false;
    std::string damage;  // why the file is not a usable hive; empty when it is
    int result = SQLITE_OK;
    std::string error_text;

    void Close() {
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

int Exec(sqlite3* db, const char* sql, std::string* error_text) {
    char* error = nullptr;
    int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (result != SQLITE_OK && error_text)
        *error_text = error ? error : sqlite3_errstr(result);
    sqlite3_free(error);
    return result;
}

// Runs a pragma that answers one row and gives its first column as text.
int PragmaText(sqlite3* db, const char* sql, std::string* text) {
    sqlite3_stmt* stmt = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (result == SQLITE_OK) {
        result = sqlite3_step(stmt);
        if (result == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            *text = value ? reinterpret_cast<const char*>(value) : "";
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            text->clear();
            result = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return result;
}

Attempt TryOpen(const std::string& path, HiveKind kind, bool immutable) {
    Attempt attempt;
    std::string target = immutable ? ImmutableUri(path) : path;
    int flags = SQLITE_OPEN_NOMUTEX |
                (immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE);
    attempt.result = sqlite3_open_v2(target.c_str(), &attempt.db, flags, nullptr);
    auto failed = [&attempt](int result) {
        attempt.result = result;
        attempt.error_text = attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(result);
        if (IsDamage(result)) {
            attempt.damage = attempt.error_text;
            attempt.result = SQLITE_OK;
        }
        return attempt;
    };
    if (attempt.result != SQLITE_OK)
        return failed(attempt.result);
    sqlite3_extended_result_codes(attempt.db, 1);
    sqlite3_busy_timeout(attempt.db, kBusyTimeoutMs);
    sqlite3_create_collation_v2(attempt.db, "vrreg_nocase", SQLITE_UTF16_ALIGNED, nullptr,
                                CompareNames, nullptr);
    attempt.read_only = immutable || sqlite3_db_readonly(attempt.db, "main") == 1;

    std::string check;
    if (int result = PragmaText(attempt.db, "PRAGMA quick_check(1)", &check); result != SQLITE_OK)
        return failed(result);
    if (check != "ok") {
        attempt.damage = "PRAGMA quick_check: " + OneLine(check);
        return attempt;
    }
    // A hive gets its tables and its application id in one transaction: a database with
    // tables but without the id is not one. Both are read in one statement, so that another
    // process creating the hive at this moment is seen either before or after.
    std::string application_id, tables;
    {
        sqlite3_stmt* stmt = nullptr;
        int result = sqlite3_prepare_v2(attempt.db,
                                        "SELECT (SELECT application_id FROM pragma_application_id),"
                                        " (SELECT count(*) FROM sqlite_master)",
                                        -1, &stmt, nullptr);
        if (result == SQLITE_OK && (result = sqlite3_step(stmt)) == SQLITE_ROW) {
            application_id = std::to_string(sqlite3_column_int64(stmt, 0));
            tables = std::to_string(sqlite3_column_int64(stmt, 1));
            result = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (result != SQLITE_OK)
            return failed(result);
    }
    if (application_id != std::to_string(kApplicationId) &&
        (application_id != "0" || tables != "0")) {
        attempt.damage = "another program's database, not a registry hive";
        return attempt;
    }

    // Only a new hive is set up; opening an existing one writes nothing, so that it never
    // waits for another process's transaction.
    bool fresh = application_id == "0";
    if (!attempt.read_only) {
        // UTF-16 text, so that names reach the collation without conversion. This only
        // takes effect while the database is still empty.
        if (fresh) {
            if (int result = Exec(attempt.db, "PRAGMA encoding = 'UTF-16le'", nullptr);
                result != SQLITE_OK)
                return failed(result);
        }
        std::string mode;
        if (int result = PragmaText(attempt.db, "PRAGMA journal_mode", &mode); result != SQLITE_OK)
            return failed(result);
        if (mode != "wal") {
            if (int result = PragmaText(attempt.db, "PRAGMA journal_mode = WAL", &mode);
                result != SQLITE_OK)
                return failed(result);
        }
        // With WAL, NORMAL loses nothing committed when a process dies; only a power failure
        // can take the latest transactions (RegFlushKey guards against that).
        Exec(attempt.db, "PRAGMA synchronous = NORMAL", nullptr);
    }
    Exec(attempt.db, "PRAGMA foreign_keys = ON", nullptr);

    if (fresh && !attempt.read_only) {
        std::string schema = std::string("BEGIN IMMEDIATE;") + kSchema +
                             (kind == HiveKind::kMachine ? kClassesRoot : "") +
                             "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                             "; COMMIT;";
        std::string error_text;
        int result = Exec(attempt.db, schema.c_str(), &error_text);
        if (result != SQLITE_OK) {
            Exec(attempt.db, "ROLLBACK", nullptr);
            attempt.result = result;
            attempt.error_text = error_text;
            return attempt;
        }
    }
    return attempt;
}

// Makes a new hive under a temporary name and then links it into place, so that no process
// ever opens a hive that is only half set up. When another process was first, its hive stays.
LONG CreateHive(const std::string& path, HiveKind kind, mode_t file_mode, std::string* message) {
    static std::atomic<unsigned> counter{0};
    std::string temporary =
        path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    auto remove_temporary = [&temporary] {
        for (const char* suffix : {"", "-wal", "-shm"})
            unlink((temporary + suffix).c_str());
    };
    if (int error_number = CreateEmptyFile(temporary, file_mode); error_number != 0) {
        *message = "cannot create the hive \"" + path + "\": " + std::strerror(error_number);
        return static_cast<LONG>(base::Win32ErrorFromErrno(error_number));
    }
    Attempt attempt = TryOpen(temporary, kind, false);
    // Closing the only connection folds the log into the file and removes it.
    attempt.Close();
    if (attempt.result != SQLITE_OK || !attempt.damage.empty()) {
        remove_temporary();
        *message = "cannot create the hive \"" + path +
                   "\": " + (attempt.error_text.empty() ? attempt.damage : attempt.error_text);
        return attempt.result != SQLITE_OK ? Win32ErrorFromSqlite(attempt.result)
                                           : ERROR_REGISTRY_IO_FAILED;
    }
    int error_number = LinkIntoPlace(temporary, path);
    remove_temporary();
    if (error_number != 0) {
        *message = "cannot create the hive \"" + path + "\": " + std::strerror(error_number);
        return static_cast<LONG>(base::Win32ErrorFromErrno(error_number));
    }
    return ERROR_SUCCESS;
}

}  // namespace

LONG Win32ErrorFromSqlite(int sqlite_result) {
    switch (sqlite_result & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return ERROR_SUCCESS;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ERROR_LOCK_VIOLATION;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ERROR_ACCESS_DENIED;
        case SQLITE_FULL:
            return ERROR_DISK_FULL;
        case SQLITE_NOMEM:
            return ERROR_OUTOFMEMORY;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return ERROR_REGISTRY_CORRUPT;
        case SQLITE_CANTOPEN:
            return ERROR_CANTOPEN;
        case SQLITE_TOOBIG:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_REGISTRY_IO_FAILED;
    }
}

Hive::Hive(std::string path, sqlite3* db, bool read_only)
    : m_path(std::move(path)), m_db(db), m_read_only(read_only) {}

Hive::~Hive() {
    if (!m_db)
        return;
    for (sqlite3_stmt* stmt : m_statements)
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

void Hive::Abandon() {
    m_db = nullptr;
}

bool Hive::Prepare(std::string* failure) {
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        int result = sqlite3_prepare_v3(m_db, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT,
                                        &m_statements[i], nullptr);
        if (result != SQLITE_OK) {
            *failure = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

std::unique_ptr<Hive> Hive::Open(const std::string& path, HiveKind kind, LONG* error,
                                 std::string* message) {
    // The user hive is private; the machine hive is read by every user.
    bool user = kind == HiveKind::kUser;
    mode_t file_mode = user ? 0600 : 0644;
    mode_t folder_mode = user ? 0700 : 0755;
    bool immutable = false;
    bool moved_aside = false;
    auto started = std::chrono::steady_clock::now();
    for (;;) {
        if (!immutable) {
            LONG prepared = MakeFoldersFor(path, folder_mode, message);
            if (prepared == ERROR_SUCCESS && !FileExists(path))
                prepared = CreateHive(path, kind, file_mode, message);
            if (prepared != ERROR_SUCCESS) {
                *error = prepared;
                return nullptr;
            }
        }
        std::optional<FileIdentity> identity = IdentityOf(path);
        Attempt attempt = TryOpen(path, kind, immutable);
        std::unique_ptr<Hive> hive;
        if (attempt.result == SQLITE_OK && attempt.damage.empty()) {
            hive.reset(new Hive(path, attempt.db, attempt.read_only));
            attempt.db = nullptr;
            std::string failure;
            if (hive->Prepare(&failure))
                return hive;
            // The tables are not ours (or, read-only, not there at all).
            attempt.damage = "not a registry hive (" + failure + ")";
            attempt.read_only = hive->read_only();
            hive.reset();
        }
        attempt.Close();

        int primary = attempt.result & 0xFF;
        if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) &&
            std::chrono::steady_clock::now() - started <
                std::chrono::milliseconds(kBusyTimeoutMs)) {
            // Some steps of opening (another process setting up an empty hive file in place,
            // or recovering its log) answer "busy" without waiting: try again shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && !immutable) {
            // The folder is not writable, so SQLite can make neither the log nor its index
            // beside the hive: it can still be read, as a file that nobody changes.
            immutable = true;
            continue;
        }
        if (attempt.result != SQLITE_OK) {
            *error = Win32ErrorFromSqlite(attempt.result);
            *message = "cannot open the hive \"" + path + "\": " + attempt.error_text;
            return nullptr;
        }
        // Damaged.
        if (attempt.read_only || moved_aside) {
            *error = ERROR_REGISTRY_CORRUPT;
            *message = "the hive \"" + path + "\" is damaged (" + attempt.damage + ") and " +
                       (moved_aside ? "a fresh one could not be started"
                                    : "cannot be moved aside: it is read-only here");
            return nullptr;
        }
        if (identity && IdentityOf(path) != identity) {
            moved_aside = true;  // another process already replaced it; try the new file
            continue;
        }
        std::string why;
        std::optional<std::string> target = MoveHiveAside(path, &why);
        if (!target) {
            *error = ERROR_REGISTRY_CORRUPT;
            *message = "the hive \"" + path + "\" is damaged (" + attempt.damage +
                       ") and could not be moved aside: " + why;
            return nullptr;
        }
        std::fprintf(stderr,
                     "registry: the hive \"%s\" is damaged (%s); moved it to \"%s\" and started "
                     "a fresh hive\n",
                     path.c_str(), attempt.damage.c_str(), target->c_str());
        moved_aside = true;
    }
}

int Hive::Exec(const std::string& sql) {
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
}

LONG Hive::Fail(int sqlite_result, const char* doing) {
    LONG error = Win32ErrorFromSqlite(sqlite_result);
    int primary = sqlite_result & 0xFF;
    if (IsDamage(sqlite_result))
        m_damaged = true;
    if (error != ERROR_LOCK_VIOLATION && primary != SQLITE_CONSTRAINT &&
        primary != SQLITE_READONLY) {
        std::fprintf(stderr, "registry: %s in the hive \"%s\" failed: %s\n", doing, m_path.c_str(),
                     sqlite3_errmsg(m_db));
    }
    return error;
}

LONG Hive::Flush() {
    if (m_read_only)
        return ERROR_SUCCESS;
    int result =
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (result != SQLITE_OK && (result & 0xFF) != SQLITE_BUSY && (result & 0xFF) != SQLITE_LOCKED)
        return Fail(result, "flushing");
    return ERROR_SUCCESS;
}

}  // namespace registry::detail
