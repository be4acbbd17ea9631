/*
 * Turns a script's text into a list of tokens that ends with a kEnd token. Run checks the encoding
 * of the whole text first, then alternates between skipping blanks and comments and reading one
 * token until the text is used up. The readers share one cursor, m_pos, with m_line beside it for
 * messages. Since the encoding is settled up front, the later steps can work byte by byte. The
 * first error throws CompileError, so no partial list is returned.
 */
#include "lexer.h"

#include <cctype>

namespace vrrc {
namespace {

// Length of the UTF-8 sequence at text[i], or 0 when it is not well formed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // char may be signed, so bytes are compared as unsigned; otherwise 0x80 and above would be
    // negative and pass for ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte's high bits give the length and its low bits start the code. For 0xC3 0xA9 the
    // lead leaves 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length, this is the smallest code that needs that many bytes. It refuses overlong
    // forms: 0xC0 0x80 decodes to 0, which is below 0x80. Lengths 0 and 1 do not get here, so
    // their entries only fill the table.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// The reverse of the decoding above, with the length chosen by the code's size: 0x20AC becomes
// 0xE2 0x82 0xAC. The code is not checked here, so the caller must rule out surrogates.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsWordStart(char c) {
    // The cast is required: the <cctype> functions are undefined for negative values other than
    // EOF.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Good for one Run, since the cursor is not reset. It keeps a view of the source and a reference
// to the file name, so both must outlive it.
class Lexer {
public:
    Lexer(std::string_view source, const std::string& file) : m_source(source), m_file(file) {}

    std::vector<Token> Run() {
        CheckUtf8();
        std::vector<Token> tokens;
        while (true) {
            SkipSpaceAndComments();
            if (m_pos >= m_source.size()) {
                break;
            }
            tokens.push_back(Next());
        }
        // The end token carries the last line number, which gives an error about a script that
        // stops too early a place to point at.
        Token end;
        end.line = m_line;
        tokens.push_back(end);
        return tokens;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw CompileError({m_file, m_line}, message);
    }

    // Counts lines in a variable of its own, so m_line is still 1 when the real pass begins.
    void CheckUtf8() {
        int line = 1;
        for (std::size_t i = 0; i < m_source.size();) {
            const std::size_t length = Utf8SequenceLength(m_source, i);
            if (length == 0) {
                throw CompileError({m_file, line}, "the text is not valid UTF-8");
            }
            line += m_source[i] == '\n';
            i += length;
        }
    }

    void SkipSpaceAndComments() {
        while (m_pos < m_source.size()) {
            const char c = m_source[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (c == '#') {
                // Stops in front of the newline, so that the next round of the outer loop counts
                // the line.
                while (m_pos < m_source.size() && m_source[m_pos] != '\n') {
                    ++m_pos;
                }
            } else {
                break;
            }
        }
    }

    // Must be called with m_pos on a character that SkipSpaceAndComments left standing. A '-'
    // starts a number only when a digit follows; otherwise it ends up as an unexpected character.
    Token Next() {
        Token token;
        token.line = m_line;
        const char c = m_source[m_pos];
        if (c == '"') {
            token.kind = TokenKind::kString;
            token.text = ReadString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && m_pos + 1 < m_source.size() &&
                    std::isdigit(static_cast<unsigned char>(m_source[m_pos + 1])))) {
            token.kind = TokenKind::kNumber;
            token.number = ReadNumber(token.text);
        } else if (IsWordStart(c)) {
            token.kind = TokenKind::kWord;
            const std::size_t start = m_pos;
            while (m_pos < m_source.size() && IsWordChar(m_source[m_pos])) {
                ++m_pos;
            }
            token.text = std::string(m_source.substr(start, m_pos - start));
        } else if (c == '{' || c == '}' || c == '|' || c == '=') {
            token.kind = TokenKind::kSymbol;
            token.text = std::string(1, c);
            ++m_pos;
        } else {
            // Measures the whole character, so that the message does not quote half of a
            // multi-byte one. CheckUtf8 has run, so the length is not 0.
            const std::size_t length = Utf8SequenceLength(m_source, m_pos);
            Fail("unexpected character '" + std::string(m_source.substr(m_pos, length)) + "'");
        }
        return token;
    }

    // Reads decimal or 0x-prefixed hex with an optional '-', and leaves the text as written in
    // spelling. The magnitude is limited to 32 bits, so results run from -4294967295 to
    // 4294967295.
    std::int64_t ReadNumber(std::string& spelling) {
        const std::size_t start = m_pos;
        const bool negative = m_source[m_pos] == '-';
        m_pos += negative;
        int base = 10;
        if (m_source.substr(m_pos, 2) == "0x" || m_source.substr(m_pos, 2) == "0X") {
            base = 16;
            m_pos += 2;
        }
        std::uint64_t value = 0;
        std::size_t digits = 0;
        // Runs over all word characters, not just digits, so that "12ab" is one malformed number
        // instead of the number 12 followed by a word.
        while (m_pos < m_source.size() && IsWordChar(m_source[m_pos])) {
            const char d =
                static_cast<char>(std::tolower(static_cast<unsigned char>(m_source[m_pos])));
            int digit = -1;
            if (d >= '0' && d <= '9') {
                digit = d - '0';
            } else if (base == 16 && d >= 'a' && d <= 'f') {
                digit = d - 'a' + 10;
            }
            // Updated before the checks, so that the message includes the offending character:
            // "12ab" is reported as '12a'.
            spelling = std::string(m_source.substr(start, m_pos + 1 - start));
            if (digit < 0) {
                Fail("malformed number '" + spelling + "'");
            }
            value = value * base + digit;
            // Tested after every digit, so value is at most 0xFFFFFFFF before the next
            // multiplication and cannot overflow 64 bits.
            if (value > 0xFFFFFFFFull) {
                Fail("number '" + spelling + "' is too large");
            }
            ++digits;
            ++m_pos;
        }
        spelling = std::string(m_source.substr(start, m_pos - start));
        // Catches a bare "0x", where the prefix is consumed and no digit follows.
        if (digits == 0) {
            Fail("malformed number '" + spelling + "'");
        }
        return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    }

    std::string ReadString() {
        const int start_line = m_line;
        ++m_pos;  // the opening quote
        std::string text;
        while (true) {
            // A string must close on its own line; a line break inside it is written as \n.
            if (m_pos >= m_source.size() || m_source[m_pos] == '\n') {
                throw CompileError({m_file, start_line}, "unterminated string");
            }
            const char c = m_source[m_pos++];
            if (c == '"') {
                return text;
            }
            // Bytes of multi-byte characters are copied as they are. None of them can equal a
            // quote or a backslash, because in UTF-8 they are all 0x80 or above.
            if (c != '\\') {
                text += c;
                continue;
            }
            if (m_pos >= m_source.size()) {
                throw CompileError({m_file, start_line}, "unterminated string");
            }
            const char e = m_source[m_pos++];
            switch (e) {
                case 't':
                    text += '\t';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case '\\':
                    text += '\\';
                    break;
                case '"':
                    text += '"';
                    break;
                case 'u':
                    text += ReadUnicodeEscape();
                    break;
                default:
                    Fail(std::string("unknown escape '\\") + e + "' in a string");
            }
        }
    }

    // "\uXXXX": exactly four hex digits naming a character outside the surrogate range.
    std::string ReadUnicodeEscape() {
        std::uint32_t code = 0;
        for (int k = 0; k < 4; ++k) {
            if (m_pos >= m_source.size() ||
                !std::isxdigit(static_cast<unsigned char>(m_source[m_pos]))) {
                Fail("'\\u' needs four hex digits");
            }
            code = code * 16 + std::stoi(std::string(1, m_source[m_pos++]), nullptr, 16);
        }
        // Surrogates are refused even in pairs, so a character above 0xFFFF has to be typed
        // directly as UTF-8.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
            Fail("'\\u' escape names no character");
        }
        std::string out;
        AppendUtf8(out, code);
        return out;
    }

    std::string_view m_source;
    const std::string& m_file;
    // Offset in bytes, not characters, of the next unread byte.
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view source, const std::string& file_name) {
    // The Lexer lives only for this statement, so the references it holds stay valid.
    return Lexer(source, file_name).Run();
}

std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::kWord:
            return "'" + token.text + "'";
        case TokenKind::kNumber:
            // Uses the spelling, so 0x10 is quoted as the script wrote it and not as 16.
            return "number " + token.text;
        case TokenKind::kString:
            return "string \"" + token.text + "\"";
        case TokenKind::kSymbol:
            return "'" + token.text + "'";
        case TokenKind::kEnd:
            return "end of file";
    }
    return "?";
}

}  // namespace vrrc
