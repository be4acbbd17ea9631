/*
 * Splits text into display lines and maps a character index back to one of them. Hard breaks are
 * found first, then each hard line is cut to the wrap width using the caller's width_of(start,
 * length). An EditLine records its start, its length and the count of break characters after it,
 * so consecutive lines cover the text without gaps, which the index lookup relies on.
 */
#include "edit_layout.h"

namespace controls::detail {
namespace {

// Appends the soft-wrapped pieces of the hard line [start, end).
void WrapLine(const std::u16string& text, std::size_t start, std::size_t end, std::size_t brk,
              int wrap_width, const std::function<int(std::size_t, std::size_t)>& width_of,
              std::vector<EditLine>& out) {
    std::size_t line_start = start;
    // A wrap_width of zero or less turns wrapping off; a lone character is emitted even if too
    // wide, so the loop ends.
    while (wrap_width > 0 && end - line_start > 1 &&
           width_of(line_start, end - line_start) > wrap_width) {
        // The longest prefix that fits (at least one character).
        std::size_t fit = 1;
        std::size_t lo = 1;
        std::size_t hi = end - line_start;
        // Binary search, which needs width_of not to shrink as the length grows.
        while (lo <= hi) {
            std::size_t mid = (lo + hi) / 2;
            if (width_of(line_start, mid) <= wrap_width) {
                fit = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Break after the last space within it, when there is one.
        std::size_t cut = fit;
        // The space stays on the upper line: "ab cde" with fit 4 gives cut 3, leaving "cde".
        for (std::size_t i = fit; i > 0; --i) {
            if (text[line_start + i - 1] == u' ') {
                cut = i;
                break;
            }
        }
        out.push_back(EditLine{line_start, cut, 0});
        line_start += cut;
    }
    out.push_back(EditLine{line_start, end - line_start, brk});
}

}  // namespace

std::vector<EditLine> LayoutEditLines(
    const std::u16string& text, bool multiline, int wrap_width,
    const std::function<int(std::size_t, std::size_t)>& width_of) {
    std::vector<EditLine> lines;
    if (!multiline) {
        lines.push_back(EditLine{0, text.size(), 0});
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t brk = 0;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            brk = 2;
        } else if (text[i] == u'\n') {
            brk = 1;
        }
        if (brk) {
            WrapLine(text, start, i, brk, wrap_width, width_of, lines);
            start = i + brk;
            // Steps over the \n of a \r\n pair, which would otherwise count as a second break.
            i += brk - 1;
        }
    }
    // Runs even when nothing remains, so empty text or a trailing break yields an empty last line.
    WrapLine(text, start, text.size(), 0, wrap_width, width_of, lines);
    return lines;
}

std::size_t LineOfIndex(const std::vector<EditLine>& lines, std::size_t index) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const EditLine& line = lines[i];
        bool last = i + 1 == lines.size();
        // Break characters belong to the line they end, while an index past the text lands on the
        // last line.
        if (index < line.start + line.length + line.brk || last) {
            if (line.brk == 0 && !last && index == line.start + line.length) {
                return i + 1;  // the end of a soft-wrapped line is the next line's start
            }
            return i;
        }
    }
    return lines.empty() ? 0 : lines.size() - 1;
}

}  // namespace controls::detail
