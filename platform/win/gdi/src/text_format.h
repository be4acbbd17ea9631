// DrawTextW's layout, apart from drawing: prefix characters, line breaks, word wrapping and the
// three kinds of ellipsis, against a width measure. Kept free of pango so it can be tested as a
// table and reused by anything that measures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace gdi {

struct TextLine {
    std::u16string text;  // what is drawn
    int underline = -1;   // index in text of the character a prefix underlines, or -1
    int width = 0;
};

struct FormattedText {
    std::vector<TextLine> lines;
    bool shortened = false;   // an ellipsis was put in
    std::u16string modified;  // the first line as shortened, for DT_MODIFYSTRING
};

using WidthMeasure = std::function<int(std::u16string_view)>;

// The ellipsis DrawTextW puts in.
inline constexpr std::u16string_view kEllipsis = u"...";

FormattedText FormatText(std::u16string_view text, UINT format, int max_width,
                         const WidthMeasure& width);

// The single-line shortenings, exposed for their own tests.
std::u16string EndEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width);
std::u16string WordEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width);
// Keeps the last path component (from the last backslash) and shortens what is before it from
// its end, putting the ellipsis before the last backslash.
std::u16string PathEllipsis(std::u16string_view text, int max_width, const WidthMeasure& width);

}  // namespace gdi
