/*
 * Wraps one cached SQLite statement for a scope: parameters are bound, Step runs it row by row,
 * and columns are read from the current row. The statement is not owned; the destructor only
 * readies it for reuse. Bound text and blobs are not copied, so the caller's buffers must stay
 * unchanged until then.
 */
#include "statement.h"

#include <cstring>

namespace registry::detail {

Statement::~Statement() {
    sqlite3_reset(m_stmt);
    // A reset alone keeps the bindings, which would leave pointers into buffers the caller may
    // free.
    sqlite3_clear_bindings(m_stmt);
}

void Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::Bind(int index, std::u16string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    static const char16_t kEmpty[1] = {};
    const char16_t* data = text.empty() ? kEmpty : text.data();
    sqlite3_bind_text16(m_stmt, index, data, static_cast<int>(text.size() * sizeof(char16_t)),
                        SQLITE_STATIC);
}

void Statement::BindBlob(int index, const BYTE* data, std::size_t size) {
    static const BYTE kEmpty[1] = {};
    sqlite3_bind_blob64(m_stmt, index, size == 0 ? kEmpty : data, size, SQLITE_STATIC);
}

int Statement::Step() {
    return sqlite3_step(m_stmt);
}

std::int64_t Statement::Int64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::u16string Statement::Text(int column) const {
    const void* data = sqlite3_column_text16(m_stmt, column);
    std::size_t bytes = static_cast<std::size_t>(sqlite3_column_bytes16(m_stmt, column));
    std::u16string text(bytes / sizeof(char16_t), u'\0');
    // Copied byte-wise: SQLite does not promise that the text is aligned for char16_t.
    if (data && bytes)
        std::memcpy(text.data(), data, text.size() * sizeof(char16_t));
    return text;
}

std::size_t Statement::TextLength(int column) const {
    // Called for its conversion to UTF-16, so that the byte count below is for that form: 6 bytes
    // give 3 units.
    sqlite3_column_text16(m_stmt, column);
    return static_cast<std::size_t>(sqlite3_column_bytes16(m_stmt, column)) / sizeof(char16_t);
}

// The pointer holds only until the next Step, a conversion of the column or the end of this scope.
const BYTE* Statement::BlobData(int column) const {
    return static_cast<const BYTE*>(sqlite3_column_blob(m_stmt, column));
}

std::size_t Statement::BlobSize(int column) const {
    return static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
}

}  // namespace registry::detail
