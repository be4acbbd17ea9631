// Matching of names against FindFirstFileW patterns. Internal to platform/fs.
//
// The pattern is read as Windows reads it: "?" matches one character, or nothing before a
// "." or at the end ("plan?.dwg" matches "plan.dwg" and "plan1.dwg"); "*" followed by "."
// matches up to the last "." of the name; a "." followed by "?", "*" or the end matches a
// "." or the end of the name, so "*.*" matches every name, dotted or not, and "*." the
// names without a dot. Letters match ignoring case (simple case folding).
#pragma once

#include <string_view>
#include <vector>

namespace fs::detail {

bool HasWildcards(std::u16string_view pattern);

class WildcardPattern {
public:
    explicit WildcardPattern(std::u16string_view pattern);

    bool Matches(std::u16string_view name) const;
    bool MatchesEverything() const { return m_matches_everything; }

private:
    std::vector<char32_t> m_tokens;  // folded characters and the wildcard tokens
    bool m_matches_everything = false;
    // Working space reused between calls.
    mutable std::vector<char32_t> m_name;
    mutable std::vector<char> m_states;
    mutable std::vector<char> m_next;
};

}  // namespace fs::detail
