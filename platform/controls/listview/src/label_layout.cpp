/*
 * Fits label text into a pixel width, measuring with the font selected in the DC. WrapLabel takes
 * lines off the front of the text: FirstLineLength chooses each break, and the last permitted line
 * goes through EllipsizeEnd. Both fall back on FittingPrefix when text has to be cut between
 * characters. Lengths count UTF-16 units.
 */
#include "label_layout.h"

#include <algorithm>

#include "win/font.h"

namespace controls::detail {
namespace {

constexpr std::u16string_view kEllipsis = u"...";

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsLowSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

// The longest n (not splitting a surrogate pair) for which text[0, n) + suffix fits, at
// least `minimum` when that many characters exist.
std::size_t FittingPrefix(HDC hdc, std::u16string_view text, std::u16string_view suffix,
                          int max_width, std::size_t minimum) {
    // A binary search, which relies on a longer prefix not being narrower. lo is the longest
    // length found to fit so far, hi the longest not yet ruled out.
    std::size_t lo = 0;
    std::size_t hi = text.size();
    while (lo < hi) {
        // Rounding up keeps mid above lo; with lo = 3 and hi = 4, rounding down would give 3 again
        // and the loop would not end.
        std::size_t mid = (lo + hi + 1) / 2;
        std::u16string trial(text.substr(0, mid));
        trial += suffix;
        if (TextWidth(hdc, trial) <= max_width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    lo = std::max(lo, std::min(minimum, text.size()));
    while (lo > 0 && lo < text.size() && IsLowSurrogate(text[lo])) {
        --lo;
    }
    return lo;
}

std::u16string_view TrimLeft(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) {
        ++start;
    }
    return text.substr(start);
}

// The length of the first line of `text`: whole words while they fit, else as many
// characters of the first word as fit (at least one).
std::size_t FirstLineLength(HDC hdc, std::u16string_view text, int max_width) {
    std::size_t end = 0;
    std::size_t scan = 0;
    while (scan < text.size()) {
        // Each word is taken with the spaces before it, and the whole prefix is measured. For "ab
        // cd ef" the lengths tried are 2, 5 and 8; if 8 is too wide, the result is 5.
        std::size_t word_end = scan;
        while (word_end < text.size() && IsSpace(text[word_end])) {
            ++word_end;
        }
        while (word_end < text.size() && !IsSpace(text[word_end])) {
            ++word_end;
        }
        if (TextWidth(hdc, text.substr(0, word_end)) > max_width) {
            break;
        }
        end = word_end;
        scan = word_end;
    }
    if (end == 0) {
        end = FittingPrefix(hdc, text, u"", max_width, 1);
    }
    return end;
}

}  // namespace

int TextWidth(HDC hdc, std::u16string_view text) {
    if (text.empty()) {
        return 0;
    }
    SIZE size;
    if (!GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size)) {
        return 0;
    }
    return size.cx;
}

std::u16string EllipsizeEnd(HDC hdc, std::u16string_view text, int max_width) {
    if (TextWidth(hdc, text) <= max_width) {
        return std::u16string(text);
    }
    // With a minimum of 0, a very narrow width leaves just the ellipsis, even if that is itself
    // too wide.
    std::size_t n = FittingPrefix(hdc, text, kEllipsis, max_width, 0);
    return std::u16string(text.substr(0, n)) + std::u16string(kEllipsis);
}

LabelLines WrapLabel(HDC hdc, std::u16string_view text, int max_width, int max_lines) {
    LabelLines out;
    std::u16string_view rest = TrimLeft(text);
    while (!rest.empty()) {
        // With max_lines = 2 this becomes true once one line is stored; 0 means no limit.
        bool last = max_lines > 0 && static_cast<int>(out.lines.size()) == max_lines - 1;
        std::u16string line;
        if (last) {
            line = EllipsizeEnd(hdc, rest, max_width);
            rest = {};
        } else {
            std::size_t n = FirstLineLength(hdc, rest, max_width);
            line = std::u16string(rest.substr(0, n));
            // Text that ends in spaces can leave them on its final line, where they would count
            // towards the width.
            while (!line.empty() && IsSpace(line.back())) {
                line.pop_back();
            }
            rest = TrimLeft(rest.substr(n));
        }
        out.width = std::max(out.width, TextWidth(hdc, line));
        out.lines.push_back(std::move(line));
    }
    // Empty or all-blank text never enters the loop, so it gets one empty line and a width of 0.
    if (out.lines.empty()) {
        out.lines.emplace_back();
    }
    return out;
}

}  // namespace controls::detail
