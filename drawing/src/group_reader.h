// The group-code layer of the DXF reader: splits ASCII or binary DXF into (code, value) pairs
// without copying, checks every value against the type its code calls for, and reports the
// line (byte offset in binary files) of anything damaged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/dxf_reader.h"

namespace drawing::detail {

// A value without the blanks around it (and a carriage return a CR LF file leaves behind).
inline std::string_view TrimValue(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

enum class ValueType { String, Real, Int16, Int32, Int64, Bool, Binary };

// The type of a group code's value; nullopt for a code that DXF files never hold.
std::optional<ValueType> TypeOfGroup(int code);

struct Group {
    int code = 0;
    // ASCII: the value line without its line end. Binary: the string or chunk bytes.
    std::string_view text;
    // Binary files carry numbers in binary; ASCII numbers are parsed on demand.
    double real = 0;
    long long integer = 0;
    long long line = 0;  // the code's line, or its byte offset in a binary file
};

class GroupReader {
public:
    explicit GroupReader(std::string_view bytes);

    bool Binary() const { return m_binary; }
    // Reads the next group into g. False at the end of the data or on damage (Failed()).
    bool Next(Group& g);
    // The next Next() gives g again.
    void Unread(const Group& g) {
        m_pushed = g;
        m_has_pushed = true;
    }
    // Goes on reading at a byte offset where a group starts (a code line in ASCII); lines
    // are then counted from there.
    void Seek(size_t position) {
        m_pos = position;
        m_line = 1;
        m_has_pushed = false;
    }
    // Skips groups up to the next group 0, which the next Next() gives. False as Next().
    bool SkipToNextZero() { return SkipToZero({}); }
    // Skips groups up to the next group 0 whose value is one of stops (any group 0 when
    // stops is empty). Values of skipped groups are not checked: this is the names-only path.
    bool SkipToZero(std::initializer_list<std::string_view> stops);

    // Values of the current group, checked: a failure records the error and answers false.
    bool Real(const Group& g, double& out);
    bool Integer(const Group& g, long long& out);
    bool Int(const Group& g, int& out);

    // Records damage at a line; the first error is kept.
    void Fail(long long line, std::u16string message);
    bool Failed() const { return m_error.has_value(); }
    const std::optional<DxfError>& Error() const { return m_error; }
    // The error for a file that ends inside a structure.
    void FailTruncated(std::u16string_view where);

    // Bytes not yet read: no count in the file can ask for more elements than these hold.
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    long long Position() const;  // line or offset of the next group

private:
    bool NextAscii(Group& g);
    bool NextBinary(Group& g);
    bool ReadLine(std::string_view& line);
    bool Need(size_t n, long long offset);

    std::string_view m_bytes;
    size_t m_pos = 0;
    long long m_line = 1;  // the line of m_pos (ASCII)
    bool m_binary = false;
    bool m_wide_codes = true;  // binary group codes of 2 bytes (R13 on) or 1 byte (R12)
    bool m_has_pushed = false;
    Group m_pushed;
    std::optional<DxfError> m_error;
};

std::u16string LineText(long long line, bool binary);

}  // namespace drawing::detail
