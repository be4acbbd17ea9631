// DrawTextW's layout, apart from drawing: prefix characters, line breaks, word wrapping and the
// three kinds of ellipsis, against a width measure. Kept free of pango so it can be tested as a
// table and reused by anything that measures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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

// How wide text is. prefix_widths, when given, answers the x position before each UTF-16 index
// of a text from one shaping, so that finding where to cut takes no further shaping.
struct WidthMeasure {
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, WidthMeasure> &&
             std::is_invocable_r_v<int, F, std::u16string_view>) WidthMeasure(F f)
        : width(std::move(f)) {}
    WidthMeasure(std::function<int(std::u16string_view)> w,
                 std::function<std::vector<int>(std::u16string_view)> p)
        : width(std::move(w)), prefix_widths(std::move(p)) {}
    int operator()(std::u16string_view s) const { return width(s); }

    std::function<int(std::u16string_view)> width;
    std::function<std::vector<int>(std::u16string_view)> prefix_widths;
};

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
