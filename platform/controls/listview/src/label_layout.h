// Measuring and wrapping item labels with the DC's selected font: the large-icon view wraps a
// label below its icon on at most two lines (the focused item's on as many as it needs), and
// every view cuts text that does not fit with an ellipsis.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace controls::detail {

int TextWidth(HDC hdc, std::u16string_view text);

// The text, or its longest prefix that fits with "..." after it.
std::u16string EllipsizeEnd(HDC hdc, std::u16string_view text, int max_width);

struct LabelLines {
    std::vector<std::u16string> lines;  // at least one, possibly empty
    int width = 0;                      // of the widest line
};

// Breaks after spaces; a word wider than the line is broken between characters. With
// max_lines > 0 the last line takes the rest of the text, shortened with an ellipsis.
LabelLines WrapLabel(HDC hdc, std::u16string_view text, int max_width, int max_lines);

}  // namespace controls::detail
