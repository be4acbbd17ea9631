/*
 * Turns .reg text into a list of registry operations in file order, which the caller can then
 * apply. ParseRegText builds a Parser that cuts the text into lines, and Run hands each line to
 * Section or ValueLine by its first character. Section records the current key and ValueLine
 * copies it into the operations it makes, so a value needs a section above it. Data and HexData
 * fill in the type and the bytes, and HexData may consume further lines. The first bad line sets
 * the error and stops the run, while operations from earlier lines stay in the caller's vector.
 */
#include "reg_file_parser.h"

#include <optional>

#include "base/text.h"
#include "registry/key_path.h"

namespace registry::detail {

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A carriage return is stripped only at the end, because lines are cut at \n and a CRLF file
// leaves \r as the last character. The result is a view into the same text.
std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == u'\r'))
        text.remove_suffix(1);
    return text;
}

// What may follow a complete entry: nothing, or a comment.
bool OnlyCommentLeft(std::u16string_view rest) {
    rest = Trim(rest);
    return rest.empty() || rest.front() == u';';
}

// Gives -1 for a character that is no hexadecimal digit, which ParseHex turns into a failure.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A hexadecimal number of 1..max_digits digits.
std::optional<std::uint64_t> ParseHex(std::u16string_view text, std::size_t max_digits) {
    // Leading zeros count as digits. The limit also prevents overflow: up to 16 digits fit in 64
    // bits, and the callers pass 8 or 2.
    if (text.empty() || text.size() > max_digits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char16_t c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // For "2a" the value goes from 0 to 2 and then to 2 * 16 + 10 = 42.
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           base::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Writes the low byte first, whatever the byte order of the host: 0x03A9 becomes A9 03. No
// terminator is added, so the caller appends one where the type needs it.
void AppendUtf16Le(std::u16string_view text, std::vector<BYTE>* data) {
    for (char16_t c : text) {
        data->push_back(static_cast<BYTE>(c & 0xFF));
        data->push_back(static_cast<BYTE>(c >> 8));
    }
}

class Parser {
public:
    // Only views of the text are stored, so the text must outlive the parser.
    Parser(std::u16string_view text, std::vector<RegOperation>* operations, RegParseError* error)
        : m_operations(operations), m_error(error) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(u'\n', start);
            if (end == std::u16string_view::npos) {
                m_lines.push_back(text.substr(start));
                break;
            }
            m_lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    bool Run() {
        std::u16string_view first = m_lines.empty() ? std::u16string_view() : m_lines[0];
        // A byte order mark that is still in the text would otherwise make the header comparison
        // fail.
        if (!first.empty() && first.front() == u'\uFEFF')
            first.remove_prefix(1);
        if (Trim(first) != kHeader)
            return Fail(1, "the first line is not \"Windows Registry Editor Version 5.00\"");
        // The counter is a member because HexData moves it past continuation lines, which this
        // loop must not read again as entries.
        for (m_index = 1; m_index < m_lines.size(); ++m_index) {
            std::u16string_view line = Trim(m_lines[m_index]);
            if (line.empty() || line.front() == u';')
                continue;
            // The line is trimmed and not empty here, so front() is valid and indented entries are
            // accepted too.
            bool ok = line.front() == u'['                           ? Section(line)
                      : line.front() == u'"' || line.front() == u'@' ? ValueLine(line)
                                                                     : Fail("unexpected text");
            if (!ok)
                return false;
        }
        return true;
    }

private:
    int LineNumber() const { return static_cast<int>(m_index) + 1; }

    // Returns false in every case, so that callers can record the error and leave with one return
    // statement.
    bool Fail(int line, std::string message) {
        m_error->line = line;
        m_error->message = std::move(message);
        return false;
    }
    bool Fail(std::string message) { return Fail(LineNumber(), std::move(message)); }

    bool Section(std::u16string_view line) {
        // The last bracket closes the section, so a key name may itself contain one: [HKCU\A]x[]
        // names the key A]x[.
        std::size_t close = line.rfind(u']');
        if (close == std::u16string_view::npos)
            return Fail("a key section without its closing \"]\"");
        if (!OnlyCommentLeft(line.substr(close + 1)))
            return Fail("unexpected text after the key section");
        std::u16string_view path = line.substr(1, close - 1);
        // Only a dash right after the opening bracket means deletion. In [HKCU\-dash] it is part
        // of the key name.
        bool deletion = !path.empty() && path.front() == u'-';
        if (deletion)
            path.remove_prefix(1);
        HKEY root = nullptr;
        std::u16string subkey;
        if (!SplitKeyPath(path, &root, &subkey))
            return Fail("unknown root key in \"" + base::Utf16ToUtf8(path) + "\"");
        // One trailing backslash is tolerated, so [HKCU\A\] means the same as [HKCU\A]. Any
        // doubled backslash left after this is an empty key name and is refused below.
        if (!subkey.empty() && subkey.back() == u'\\')
            subkey.pop_back();
        if ((!subkey.empty() && subkey.front() == u'\\') ||
            subkey.find(u"\\\\") != std::u16string::npos)
            return Fail("an empty key name in \"" + base::Utf16ToUtf8(path) + "\"");
        if (deletion && subkey.empty())
            return Fail("a root key cannot be deleted");
        m_root = root;
        // Copied, not moved, because the operation below still takes its own key from subkey.
        m_key = subkey;
        m_have_section = true;
        m_section_deleted = deletion;
        RegOperation op;
        op.kind = deletion ? RegOperation::Kind::kDeleteKey : RegOperation::Kind::kCreateKey;
        op.line = LineNumber();
        op.root = root;
        op.key = std::move(subkey);
        m_operations->push_back(std::move(op));
        return true;
    }

    // A quoted string with \\ and \" escapes; text starts after the opening quote. On
    // success, *rest is what follows the closing quote.
    bool QuotedString(std::u16string_view text, std::u16string* value, std::u16string_view* rest) {
        // Characters are appended to *value without clearing it first, so callers pass an empty
        // string. Only an unescaped quote ends the loop with success.
        for (std::size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (c == u'"') {
                *rest = text.substr(i + 1);
                return true;
            }
            if (c == u'\\') {
                if (i + 1 >= text.size() || (text[i + 1] != u'\\' && text[i + 1] != u'"'))
                    return Fail(
                        "a backslash in a string must be written \\\\ (or \\\" for a quote)");
                // Steps over the backslash and takes the next character literally, so an escaped
                // quote does not end the string.
                c = text[++i];
            }
            value->push_back(c);
        }
        return Fail("a string without its closing quote");
    }

    bool ValueLine(std::u16string_view line) {
        if (!m_have_section)
            return Fail("a value before the first key section");
        if (m_section_deleted)
            return Fail("a value in the section of a key being deleted");
        RegOperation op;
        // Taken before Data runs, because HexData may advance m_index; the operation keeps the
        // line on which the value starts.
        op.line = LineNumber();
        op.root = m_root;
        op.key = m_key;
        std::u16string_view rest;
        // For @ the name stays empty, which stands for the default value.
        if (line.front() == u'@') {
            rest = line.substr(1);
        } else if (!QuotedString(line.substr(1), &op.name, &rest)) {
            return false;
        }
        rest = Trim(rest);
        if (rest.empty() || rest.front() != u'=')
            return Fail("\"=\" expected after the value name");
        rest = Trim(rest.substr(1));
        if (!Data(rest, &op))
            return false;
        // Reached only after Data succeeded, so a half-filled operation never gets into the list.
        m_operations->push_back(std::move(op));
        return true;
    }

    bool Data(std::u16string_view data, RegOperation* op) {
        if (!data.empty() && data.front() == u'-') {
            if (!OnlyCommentLeft(data.substr(1)))
                return Fail("unexpected text after \"-\"");
            op->kind = RegOperation::Kind::kDeleteValue;
            return true;
        }
        op->kind = RegOperation::Kind::kSetValue;
        if (!data.empty() && data.front() == u'"') {
            std::u16string text;
            std::u16string_view rest;
            if (!QuotedString(data.substr(1), &text, &rest))
                return false;
            if (!OnlyCommentLeft(rest))
                return Fail("unexpected text after the string");
            op->type = REG_SZ;
            AppendUtf16Le(text, &op->data);
            // The explicit length 1 is needed, since a view built from the literal alone would
            // stop at the null and be empty. "ab" is stored as 61 00 62 00 00 00.
            AppendUtf16Le(std::u16string_view(u"\0", 1), &op->data);
            return true;
        }
        if (StartsWithNoCase(data, u"dword:")) {
            std::u16string_view digits = data.substr(6);
            std::size_t comment = digits.find(u';');
            // Without a comment the position is npos and substr takes everything. Eight digits are
            // the most that fit the four bytes stored below.
            std::optional<std::uint64_t> value = ParseHex(Trim(digits.substr(0, comment)), 8);
            if (!value)
                return Fail("dword: needs 1 to 8 hexadecimal digits");
            op->type = REG_DWORD;
            // Stores the number little-endian: 2a becomes 2A 00 00 00.
            for (int shift = 0; shift < 32; shift += 8)
                op->data.push_back(static_cast<BYTE>(*value >> shift));
            return true;
        }
        if (StartsWithNoCase(data, u"hex"))
            return HexData(data.substr(3), op);
        return Fail("unknown value data (expected a string, dword:, hex: or -)");
    }

    // After "hex": an optional "(type)", then ":" and bytes, continued on the next lines
    // while a line ends with a backslash.
    bool HexData(std::u16string_view text, RegOperation* op) {
        op->type = REG_BINARY;
        if (!text.empty() && text.front() == u'(') {
            std::size_t close = text.find(u')');
            // A missing parenthesis and a bad number both end as nullopt. Eight digits at most
            // keep the later cast to DWORD lossless.
            std::optional<std::uint64_t> type = close == std::u16string_view::npos
                                                    ? std::nullopt
                                                    : ParseHex(text.substr(1, close - 1), 8);
            if (!type)
                return Fail("hex(type) needs a hexadecimal type number");
            op->type = static_cast<DWORD>(*type);
            text = text.substr(close + 1);
        }
        if (text.empty() || text.front() != u':')
            return Fail("\":\" expected after hex");
        // Remembered because the loop below moves m_index, and a missing continuation is reported
        // at the line where the value began.
        int value_line = LineNumber();
        std::u16string list(StripComment(text.substr(1)));
        // Each pass drops the backslash and joins the next line, so "01,02,\" and "  03,04" become
        // "01,02,03,04". Comments are cut from each line first, so a backslash followed by a
        // comment still continues.
        while (!list.empty() && list.back() == u'\\') {
            list.pop_back();
            std::u16string_view next = m_index + 1 < m_lines.size()
                                           ? StripComment(m_lines[m_index + 1])
                                           : std::u16string_view();
            // A blank or comment-only line counts as no continuation, just like the end of the
            // text.
            if (next.empty())
                return Fail(value_line,
                            "the hex data ends in a backslash, but no line continues it");
            ++m_index;
            list += next;
        }
        std::u16string_view items = list;
        // No bytes after the colon is valid and gives a value with empty data.
        if (Trim(items).empty())
            return true;
        for (;;) {
            std::size_t comma = items.find(u',');
            // An empty item is refused by ParseHex, so a doubled comma or a comma after the last
            // byte is an error.
            std::optional<std::uint64_t> byte = ParseHex(Trim(items.substr(0, comma)), 2);
            if (!byte)
                return Fail("hex data must be two-digit hexadecimal bytes separated by commas");
            op->data.push_back(static_cast<BYTE>(*byte));
            if (comma == std::u16string_view::npos)
                return true;
            items = items.substr(comma + 1);
        }
    }

    static std::u16string_view StripComment(std::u16string_view text) {
        return Trim(text.substr(0, text.find(u';')));
    }

    std::vector<std::u16string_view> m_lines;
    std::size_t m_index = 0;
    std::vector<RegOperation>* m_operations;
    RegParseError* m_error;
    bool m_have_section = false;
    bool m_section_deleted = false;
    // Root and key of the latest section, meaningful only once m_have_section is true.
    HKEY m_root = nullptr;
    std::u16string m_key;
};

}  // namespace

bool ParseRegText(std::u16string_view text, std::vector<RegOperation>* operations,
                  RegParseError* error) {
    return Parser(text, operations, error).Run();
}

}  // namespace registry::detail
