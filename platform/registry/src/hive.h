// One hive: an SQLite database file holding a tree of keys with their values.
//
// Schema: keys(id, parent, name, written) with the root as id 1, and vals(id, key, name,
// type, data). Names compare with base::CompareNoCase (collation "vrreg_nocase"), so
// lookups ignore case, names keep their case, and subkeys list in that order. Key ids are
// never reused (AUTOINCREMENT), so a handle to a deleted key can tell it was deleted. A
// value's id grows with each new value, so ordering by id is creation order. Deleting a key
// cascades to its subkeys and values.
//
// The database runs in WAL mode with a busy timeout, so several processes share it: readers
// see every committed write, writers queue. Opening a file that is not a hive (not a
// database, failing PRAGMA quick_check, or another program's database) moves it aside and
// starts a fresh hive.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/types.h"
#include "statement.h"

namespace registry::detail {

using KeyId = std::int64_t;
inline constexpr KeyId kRootKey = 1;

enum class HiveKind { kMachine, kUser };

// The statements the hive code runs, prepared once per connection.
enum class Sql {
    kBegin,
    kBeginImmediate,
    kCommit,
    kRollback,
    kSavepoint,
    kRelease,
    kRollbackToSavepoint,
    kKeyWritten,
    kFindChild,
    kInsertKey,
    kTouchKey,
    kChildStats,
    kChildAt,
    kHasChildren,
    kDeleteKey,
    kDeleteChildren,
    kDeleteValues,
    kGetValue,
    kSetValue,
    kDeleteValue,
    kValueAt,
    kValueStats,
    kCount,
};

class Hive {
public:
    // Opens the hive at path, creating the file when it is missing. On failure answers null
    // and a Win32 code, with *message saying in one line what went wrong.
    static std::unique_ptr<Hive> Open(const std::string& path, HiveKind kind, LONG* error,
                                      std::string* message);
    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    // Drops the connection without closing it: a process made by fork must not touch the
    // connection it inherited, not even to close it.
    void Abandon();

    const std::string& path() const { return m_path; }
    bool read_only() const { return m_read_only; }
    // Set once SQLite reported the file damaged during use; the hive is then reopened (and
    // checked) before its next use.
    bool damaged() const { return m_damaged; }

    Statement Get(Sql sql) { return Statement(m_statements[static_cast<int>(sql)]); }
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const { return sqlite3_changes(m_db); }
    // Row id of the last row inserted.
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
    // Runs a one-off statement (savepoints of nested transactions and the like).
    int Exec(const std::string& sql);

    // The Win32 code for an SQLite result, printing a message for failures that are not
    // the caller's doing (I/O errors, a full disk, damage).
    LONG Fail(int sqlite_result, const char* doing);

    // Makes every committed transaction durable on disk (a checkpoint of the log).
    LONG Flush();

private:
    Hive(std::string path, sqlite3* db, bool read_only);
    bool Prepare(std::string* failure);

    std::string m_path;
    sqlite3* m_db = nullptr;
    bool m_read_only = false;
    bool m_damaged = false;
    std::array<sqlite3_stmt*, static_cast<int>(Sql::kCount)> m_statements{};
};

// The Win32 code that best describes an SQLite result code.
LONG Win32ErrorFromSqlite(int sqlite_result);

}  // namespace registry::detail
