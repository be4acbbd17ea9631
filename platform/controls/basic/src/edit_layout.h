// The line layout of an edit control's text: hard breaks ("\r\n", or a lone "\n"), and soft
// breaks where a multi-line edit without ES_AUTOHSCROLL wraps words at the width. Free of
// windows so that it can be tested as a table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace controls::detail {

struct EditLine {
    std::size_t start = 0;
    std::size_t length = 0;  // without the break
    std::size_t brk = 0;     // break characters after the line: 0 (soft or last), 1 or 2
    friend bool operator==(const EditLine&, const EditLine&) = default;
};

// width_of(start, length) measures that part of the text, in pixels. A wrap width of 0 or
// less means no wrapping.
std::vector<EditLine> LayoutEditLines(const std::u16string& text, bool multiline, int wrap_width,
                                      const std::function<int(std::size_t, std::size_t)>& width_of);

// The line that holds `index` (a position between characters); at a soft break the position
// belongs to the next line, as the caret shows it there.
std::size_t LineOfIndex(const std::vector<EditLine>& lines, std::size_t index);

}  // namespace controls::detail
