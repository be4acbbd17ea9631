/*
 * Turns a file name pattern into tokens once, then matches names by following every possible
 * position in the pattern at the same time, one character per step. There is no backtracking, so
 * the work is bounded by name length times token count. Pattern and name pass through the same
 * decoding and case folding, which lets tokens be compared directly. Matching writes to working
 * space inside the pattern object, so one object must not be used by two threads at once.
 */
#include "wildcard.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace fs::detail {

namespace {

// Tokens lie above the last code point.
constexpr char32_t kStar = 0x110000;     // any run of characters
constexpr char32_t kDosStar = 0x110001;  // any run that stays before the name's last "."
constexpr char32_t kDosQm = 0x110002;    // one character; nothing at a "." or the end
constexpr char32_t kDosDot = 0x110003;   // a "." or the end of the name

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

void DecodeFolded(std::u16string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A valid surrogate pair becomes one code point, so "?" takes it whole; an unpaired
        // surrogate stays a character of its own. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(Fold(c));
    }
}

}  // namespace

bool HasWildcards(std::u16string_view pattern) {
    return pattern.find_first_of(u"*?") != std::u16string_view::npos;
}

WildcardPattern::WildcardPattern(std::u16string_view pattern) {
    std::vector<char32_t> chars;
    DecodeFolded(pattern, chars);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        // 0 stands for the end of the pattern. "*.*" becomes kDosStar, kDosDot, kStar, while the
        // "." in "plan?.dwg" stays literal because "d" follows it.
        char32_t next = i + 1 < chars.size() ? chars[i + 1] : 0;
        if (c == '?')
            m_tokens.push_back(kDosQm);
        else if (c == '*')
            m_tokens.push_back(next == '.' ? kDosStar : kStar);
        else if (c == '.' && (next == '?' || next == '*' || next == 0))
            m_tokens.push_back(kDosDot);
        else
            m_tokens.push_back(c);
    }
    m_matches_everything = pattern == u"*" || pattern == u"*.*";
}

bool WildcardPattern::Matches(std::u16string_view name) const {
    if (m_matches_everything)
        return true;
    DecodeFolded(name, m_name);
    const std::size_t n = m_name.size();
    const std::size_t m = m_tokens.size();
    // Without a dot this stays n, so kDosStar may run over the whole name; that is how "*."
    // matches "README".
    std::size_t last_dot = n;
    for (std::size_t i = n; i-- > 0;) {
        if (m_name[i] == '.') {
            last_dot = i;
            break;
        }
    }

    // m_states[p] is set when the first p tokens can account for the name read so far.
    m_states.assign(m + 1, 0);
    m_states[0] = 1;
    for (std::size_t i = 0;; ++i) {
        const bool at_end = i == n;
        const char32_t c = at_end ? 0 : m_name[i];
        // Moves that consume nothing, at position i of the name.
        for (std::size_t p = 0; p < m; ++p) {
            if (!m_states[p])
                continue;
            char32_t t = m_tokens[p];
            // These moves only go from p to p + 1, so one ascending pass follows a whole chain of
            // them.
            if (t == kStar || t == kDosStar || (t == kDosQm && (at_end || c == '.')) ||
                (t == kDosDot && at_end))
                m_states[p + 1] = 1;
        }
        if (at_end)
            return m_states[m] != 0;
        m_next.assign(m + 1, 0);
        for (std::size_t p = 0; p < m; ++p) {
            if (!m_states[p])
                continue;
            char32_t t = m_tokens[p];
            // A star stays in place after taking a character. For "a.b.dxf" last_dot is 3, so
            // kDosStar can take "a.b" and leaves ".dxf" to the literals.
            if (t == kStar || (t == kDosStar && i < last_dot))
                m_next[p] = 1;
            else if ((t == kDosQm && c != '.') || (t == kDosDot && c == '.') || t == c)
                m_next[p + 1] = 1;
        }
        std::swap(m_states, m_next);
        // With no position left, no later character can bring one back.
        if (std::find(m_states.begin(), m_states.end(), 1) == m_states.end())
            return false;
    }
}

}  // namespace fs::detail
