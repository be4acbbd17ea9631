/*
 * Walks a DXF byte buffer one group at a time. The constructor settles the ASCII or binary form
 * and the starting position, Next dispatches on that choice, and Real, Integer and Int turn a
 * group's value into a number. Reading and skipping share one cursor, m_pos, with m_line kept in
 * step for ASCII. A group's text is a view into the caller's buffer, which has to outlive the
 * reader and its groups. Errors are sticky: once Fail has stored one, Next and SkipToZero answer
 * false.
 */
#include "group_reader.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text.h"

namespace drawing::detail {
namespace {

// The length is given because the sentinel ends in a zero byte, where a plain C string would stop:
// 18 letters and blanks, CR, LF, 0x1A and the zero make 22.
constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};
// Values are quoted in messages up to this length.
constexpr size_t kQuoteLimit = 40;

// Control bytes become '?' so that a message stays on one line. The limit counts bytes: a value of
// 50 gives its first 40 and then "...", inside the quotes.
std::string Quote(std::string_view s) {
    std::string out = "'";
    for (char c : s.substr(0, kQuoteLimit)) {
        out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    }
    if (s.size() > kQuoteLimit) {
        out += "...";
    }
    return out + "'";
}

}  // namespace

// The tests run in ascending order, so the early ones need no lower bound: 40 has already failed
// the test for 9 and lands in Real. Codes in the gaps, such as 85 or 155, end as nullopt, which
// the readers treat as damage. In binary data the type also decides how many bytes a value takes,
// so a wrong range here would misplace every later group.
std::optional<ValueType> TypeOfGroup(int code) {
    if (code < 0) {
        return std::nullopt;
    }
    if (code <= 9) {
        return ValueType::String;
    }
    if (code <= 59) {
        return ValueType::Real;
    }
    if (code <= 79) {
        return ValueType::Int16;
    }
    if (code <= 89) {
        return std::nullopt;
    }
    if (code <= 99) {
        return ValueType::Int32;
    }
    if (code == 100 || code == 102 || code == 105) {
        return ValueType::String;
    }
    if (code < 110) {
        return std::nullopt;
    }
    if (code <= 149) {
        return ValueType::Real;
    }
    if (code >= 160 && code <= 169) {
        return ValueType::Int64;
    }
    if (code >= 170 && code <= 179) {
        return ValueType::Int16;
    }
    if (code >= 210 && code <= 239) {
        return ValueType::Real;
    }
    if (code >= 270 && code <= 289) {
        return ValueType::Int16;
    }
    if (code >= 290 && code <= 299) {
        return ValueType::Bool;
    }
    if (code >= 300 && code <= 309) {
        return ValueType::String;
    }
    if (code >= 310 && code <= 319) {
        return ValueType::Binary;
    }
    if (code >= 320 && code <= 369) {
        return ValueType::String;
    }
    if (code >= 370 && code <= 389) {
        return ValueType::Int16;
    }
    if (code >= 390 && code <= 399) {
        return ValueType::String;
    }
    if (code >= 400 && code <= 409) {
        return ValueType::Int16;
    }
    if (code >= 410 && code <= 419) {
        return ValueType::String;
    }
    if (code >= 420 && code <= 429) {
        return ValueType::Int32;
    }
    if (code >= 430 && code <= 439) {
        return ValueType::String;
    }
    if (code >= 440 && code <= 459) {
        return ValueType::Int32;
    }
    if (code >= 460 && code <= 469) {
        return ValueType::Real;
    }
    if (code >= 470 && code <= 481) {
        return ValueType::String;
    }
    if (code == 999) {
        return ValueType::String;
    }
    if (code >= 1000 && code <= 1009) {
        return code == 1004 ? ValueType::Binary : ValueType::String;
    }
    if (code >= 1010 && code <= 1059) {
        return ValueType::Real;
    }
    if (code >= 1060 && code <= 1070) {
        return ValueType::Int16;
    }
    if (code == 1071) {
        return ValueType::Int32;
    }
    return std::nullopt;
}

std::u16string LineText(long long line, bool binary) {
    std::string s = (binary ? "byte offset " : "line ") + std::to_string(line);
    return base::Utf8ToUtf16(s);
}

GroupReader::GroupReader(std::string_view bytes) : m_bytes(bytes) {
    // substr clamps to the data, so a buffer shorter than the sentinel just compares unequal and
    // is read as ASCII.
    if (bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
        m_binary = true;
        m_pos = kBinarySentinel.size();
        // The first group is (0, "SECTION"): a zero byte and then 'S' means 1-byte codes.
        m_wide_codes = !(m_pos + 1 < bytes.size() && bytes[m_pos] == 0 && bytes[m_pos + 1] == 'S');
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        m_pos = 3;  // a UTF-8 byte order mark
    }
}

long long GroupReader::Position() const {
    return m_binary ? static_cast<long long>(m_pos) : m_line;
}

void GroupReader::Fail(long long line, std::u16string message) {
    // Later failures tend to follow from the first, so only that one is kept.
    if (!m_error) {
        m_error = DxfError{line, LineText(line, m_binary) + u": " + message};
    }
}

void GroupReader::FailTruncated(std::u16string_view where) {
    Fail(Position(), u"the file ends inside " + std::u16string(where));
}

bool GroupReader::Next(Group& g) {
    // The error is tested before the pushed group, so nothing is delivered after damage, not even
    // a group that was put back.
    if (m_error) {
        return false;
    }
    if (m_has_pushed) {
        m_has_pushed = false;
        g = m_pushed;
        return true;
    }
    return m_binary ? NextBinary(g) : NextAscii(g);
}

bool GroupReader::ReadLine(std::string_view& line) {
    if (m_pos >= m_bytes.size()) {
        return false;
    }
    const char* start = m_bytes.data() + m_pos;
    size_t left = m_bytes.size() - m_pos;
    const void* nl = std::memchr(start, '\n', left);
    size_t len = nl ? static_cast<const char*>(nl) - start : left;
    // The cursor passes the newline while the view leaves it out: for "0\r\n" len is 2, m_pos
    // moves by 3, and dropping the CR leaves "0". A last line without a newline is still returned.
    m_pos += nl ? len + 1 : len;
    if (len > 0 && start[len - 1] == '\r') {
        --len;
    }
    line = std::string_view(start, len);
    ++m_line;
    return true;
}

bool GroupReader::NextAscii(Group& g) {
    std::string_view code_line;
    // Blank lines at the very end are not damage.
    long long line = m_line;
    if (!ReadLine(code_line)) {
        return false;
    }
    std::string_view code_text = TrimValue(code_line);
    if (code_text.empty() && m_pos >= m_bytes.size()) {
        return false;
    }
    int code = 0;
    auto [end, ec] = std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
    // The whole trimmed text must be used up: "  0" is code 0, but "12abc" stops after 12 and is
    // refused.
    if (ec != std::errc() || end != code_text.data() + code_text.size() || code_text.empty()) {
        Fail(line, u"expected a group code, found " + base::Utf8ToUtf16(Quote(code_line)));
        return false;
    }
    if (!TypeOfGroup(code)) {
        Fail(line, u"invalid group code " + base::Utf8ToUtf16(std::to_string(code)));
        return false;
    }
    std::string_view value;
    if (!ReadLine(value)) {
        Fail(line, u"the file ends after group code " + base::Utf8ToUtf16(std::to_string(code)));
        return false;
    }
    g.code = code;
    // The value keeps its blanks, since they may belong to a string. Real and Integer trim for
    // themselves.
    g.text = value;
    g.line = line;
    return true;
}

bool GroupReader::Need(size_t n, long long offset) {
    // Comparing with what is left, instead of adding n to m_pos, cannot overflow. It relies on
    // m_pos not being past the end. The offset passed in is the group's start, so the error points
    // there and not at the missing byte.
    if (m_bytes.size() - m_pos < n) {
        Fail(offset, u"the file ends inside a group");
        return false;
    }
    return true;
}

bool GroupReader::NextBinary(Group& g) {
    if (m_pos >= m_bytes.size()) {
        return false;
    }
    long long offset = static_cast<long long>(m_pos);
    auto byte = [&](size_t i) { return static_cast<unsigned char>(m_bytes[i]); };
    int code = 0;
    if (m_wide_codes) {
        if (!Need(2, offset)) {
            return false;
        }
        // Low byte first: 2C 01 is 300. The cast to 16 bits makes FF FF -1, which TypeOfGroup then
        // refuses.
        code = static_cast<int16_t>(byte(m_pos) | (byte(m_pos + 1) << 8));
        m_pos += 2;
    } else {
        code = byte(m_pos++);
        // In the 1-byte form 255 is an escape, with the real code in the next two bytes: FF E8 03
        // is group 1000.
        if (code == 255) {
            if (!Need(2, offset)) {
                return false;
            }
            code = static_cast<int16_t>(byte(m_pos) | (byte(m_pos + 1) << 8));
            m_pos += 2;
        }
    }
    auto type = TypeOfGroup(code);
    if (!type) {
        Fail(offset, u"invalid group code " + base::Utf8ToUtf16(std::to_string(code)));
        return false;
    }
    g.code = code;
    g.line = offset;
    // Only text is cleared. Each case below fills the one field that suits its type, so real and
    // integer may still hold values from an earlier group.
    g.text = {};
    // Builds the value byte by byte, so the result does not depend on the host's byte order.
    // Callers must have passed Need(n) first, as nothing is checked here.
    auto little = [&](size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            v |= static_cast<uint64_t>(byte(m_pos + i)) << (8 * i);
        }
        m_pos += n;
        return v;
    };
    // A little-endian integer of T's size, sign-extended from T.
    auto integer = [&]<class T>(T) {
        if (!Need(sizeof(T), offset)) {
            return false;
        }
        // The cast to T comes before the widening to long long: FE FF is 65534 as raw bits, -2 as
        // int16_t, and stays -2 in g.integer.
        g.integer = static_cast<T>(little(sizeof(T)));
        return true;
    };
    switch (*type) {
        case ValueType::String: {
            const void* nul = std::memchr(m_bytes.data() + m_pos, 0, m_bytes.size() - m_pos);
            if (!nul) {
                Fail(offset, u"the file ends inside a string");
                return false;
            }
            size_t len = static_cast<const char*>(nul) - (m_bytes.data() + m_pos);
            g.text = m_bytes.substr(m_pos, len);
            // The extra 1 steps over the terminating zero; without it the next code would be read
            // one byte early.
            m_pos += len + 1;
            return true;
        }
        case ValueType::Binary: {
            if (!Need(1, offset)) {
                return false;
            }
            // A single length byte comes first, so a chunk holds at most 255 bytes. Zeros inside
            // it are data, not an end.
            size_t len = byte(m_pos++);
            if (!Need(len, offset)) {
                return false;
            }
            g.text = m_bytes.substr(m_pos, len);
            m_pos += len;
            return true;
        }
        case ValueType::Real: {
            if (!Need(8, offset)) {
                return false;
            }
            uint64_t bits = little(8);
            // Copies the bit pattern; a cast from bits would convert the integer's value instead.
            std::memcpy(&g.real, &bits, 8);
            return true;
        }
        case ValueType::Int16:
            return integer(int16_t{});
        case ValueType::Int32:
            return integer(int32_t{});
        case ValueType::Int64:
            return integer(int64_t{});
        case ValueType::Bool:
            if (!Need(1, offset)) {
                return false;
            }
            // A Bool takes one byte here, where an Int16 takes two.
            g.integer = byte(m_pos++);
            return true;
    }
    return false;
}

namespace {

// Whether the line at p (up to end) is a group code 0: "0" after up to two spaces.
inline bool IsZeroCode(const char* p, const char* end) {
    for (int i = 0; i < 3 && p < end && *p == ' '; ++i) {
        ++p;
    }
    return p + 1 < end && p[0] == '0' && (p[1] == '\n' || p[1] == '\r');
}

// Whether the line at p is one of the stops (empty stops: any line).
inline bool IsStop(const char* p, const char* end, std::initializer_list<std::string_view> stops) {
    if (stops.size() == 0) {
        return true;
    }
    for (std::string_view stop : stops) {
        if (static_cast<size_t>(end - p) > stop.size() &&
            std::memcmp(p, stop.data(), stop.size()) == 0) {
            char after = p[stop.size()];
            if (after == '\n' || after == '\r' || after == ' ') {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

namespace {

// A group 0 whose value is one of stops; any group 0 when stops is empty.
bool IsStopGroup(const Group& g, std::initializer_list<std::string_view> stops) {
    if (g.code != 0) {
        return false;
    }
    if (stops.size() == 0) {
        return true;
    }
    for (std::string_view s : stops) {
        if (g.text == s) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool GroupReader::SkipToZero(std::initializer_list<std::string_view> stops) {
    if (m_error) {
        return false;
    }
    if (m_has_pushed) {
        // A pushed group is the next one in order, so it is judged before the cursor's data. It is
        // dropped unless it is a stop.
        m_has_pushed = false;
        if (IsStopGroup(m_pushed, stops)) {
            m_has_pushed = true;
            return true;
        }
    }
    if (m_binary) {
        Group g;
        while (NextBinary(g)) {
            if (IsStopGroup(g, stops)) {
                Unread(g);
                return true;
            }
        }
        return false;
    }
    // ASCII: every pair is two lines, so the code lines are every other line. The scan looks
    // at each byte once to find the line ends and at code lines only to find group 0.
    const char* const data = m_bytes.data();
    const char* const end = data + m_bytes.size();
    const char* line = data + m_pos;  // the start of a code line
    long long line_no = m_line;
    // A "0" can be a value as well as a code, so this parity is what tells them apart. It holds
    // only if the scan starts on a code line.
    bool at_code = true;
    auto found = [&](const char* code_line) {
        // code_line starts a group 0; the stop is checked on its value line.
        const char* nl = static_cast<const char*>(std::memchr(code_line, '\n', end - code_line));
        if (!nl) {
            return false;
        }
        return IsStop(nl + 1, end, stops);
    };
    // nl ends a line: true when the next line is the code line of a group 0 that stops.
    auto stops_after = [&](const char* nl) {
        ++line_no;
        at_code = !at_code;
        if (at_code && IsZeroCode(nl + 1, end) && found(nl + 1)) {
            // The cursor goes to the start of the code line, so Next reads the group afresh and
            // nothing is pushed. Position and line number have to move together.
            m_pos = static_cast<size_t>(nl + 1 - data);
            m_line = line_no;
            return true;
        }
        return false;
    };
    const char* p = line;
    // The group at the cursor may be a stop already. No newline before it is scanned, so
    // stops_after would miss it.
    if (IsZeroCode(line, end) && found(line)) {
        return true;
    }
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    // Runs only while 64 whole bytes remain, so no load passes the end; the memchr loop takes the
    // rest. Line number and parity live outside both loops, so a line may straddle two blocks.
    while (p + 64 <= end) {
        uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            // Bit i of the mask stands for byte p + i. The widening to 64 bits comes before the
            // shift, which reaches 48 for the last 16 bytes.
            mask |= static_cast<uint64_t>(
                        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, newline))))
                    << (16 * k);
        }
        while (mask) {
            // The lowest set bit is the earliest newline, so lines are handled in order. With
            // newlines at bytes 3 and 20, the first round takes 3 and clears it, the second takes
            // 20.
            const char* nl = p + __builtin_ctzll(mask);
            mask &= mask - 1;
            if (stops_after(nl)) {
                return true;
            }
        }
        p += 64;
    }
#endif
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!nl) {
            break;
        }
        if (stops_after(nl)) {
            return true;
        }
        p = nl + 1;
    }
    // The data ends first: let the checked path report what is wrong at the end.
    Group g;
    while (NextAscii(g)) {
        if (g.code == 0) {
            Unread(g);
            return true;
        }
    }
    return false;
}

bool GroupReader::Real(const Group& g, double& out) {
    if (m_binary) {
        auto type = TypeOfGroup(g.code);
        if (type == ValueType::Real) {
            out = g.real;
        } else {
            out = static_cast<double>(g.integer);
        }
        return true;
    }
    std::string_view t = TrimValue(g.text);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // A number that does not fit a double, such as 1e999, counts as 0 and does not fail the file.
    if (ec == std::errc::result_out_of_range) {
        out = 0;
        return true;
    }
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) {
        Fail(g.line, u"group " + base::Utf8ToUtf16(std::to_string(g.code)) +
                         u" needs a number, found " + base::Utf8ToUtf16(Quote(g.text)));
        return false;
    }
    return true;
}

bool GroupReader::Integer(const Group& g, long long& out) {
    if (m_binary) {
        auto type = TypeOfGroup(g.code);
        out = type == ValueType::Real ? static_cast<long long>(g.real) : g.integer;
        return true;
    }
    std::string_view t = TrimValue(g.text);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    // On "1.0" this stops at the point with out already set to 1. A refused value such as "12abc"
    // likewise leaves 12 behind, so out means nothing when the answer is false.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) {
        return true;
    }
    // Some writers put "1.0" where an integer belongs.
    double real = 0;
    auto [rend, rec] = std::from_chars(t.data(), t.data() + t.size(), real);
    // The bounds lie just inside the range of long long, so the cast below is defined; NaN and
    // infinities fail them too. A fraction is cut off: "2.7" gives 2.
    if (rec == std::errc() && rend == t.data() + t.size() && !t.empty() && real > -9.2e18 &&
        real < 9.2e18) {
        out = static_cast<long long>(real);
        return true;
    }
    Fail(g.line, u"group " + base::Utf8ToUtf16(std::to_string(g.code)) +
                     u" needs an integer, found " + base::Utf8ToUtf16(Quote(g.text)));
    return false;
}

bool GroupReader::Int(const Group& g, int& out) {
    long long v = 0;
    if (!Integer(g, v)) {
        return false;
    }
    // Tested while still 64 bits wide: 3000000000 is reported here, where a cast first would have
    // hidden it.
    if (v < INT32_MIN || v > INT32_MAX) {
        Fail(g.line, u"group " + base::Utf8ToUtf16(std::to_string(g.code)) + u" is out of range: " +
                         base::Utf8ToUtf16(std::to_string(v)));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace drawing::detail
