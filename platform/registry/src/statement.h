// A thin layer over SQLite prepared statements for the hive code: typed binding of UTF-16
// names and raw data, and a scope that resets a cached statement when it ends.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace registry::detail {

class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Resets the statement for its next use.
    ~Statement();

    void Bind(int index, std::int64_t value);
    void Bind(int index, std::u16string_view text);
    void BindBlob(int index, const BYTE* data, std::size_t size);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    std::int64_t Int64(int column) const;
    std::u16string Text(int column) const;
    // Length of a text column in UTF-16 code units.
    std::size_t TextLength(int column) const;
    const BYTE* BlobData(int column) const;
    std::size_t BlobSize(int column) const;

private:
    sqlite3_stmt* m_stmt;
};

}  // namespace registry::detail
