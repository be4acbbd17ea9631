// Text output through pango: TextOutW, ExtTextOutW and DrawTextW. Text is drawn with its cell's
// top left at the given point (TA_TOP | TA_LEFT), in the DC's text colour, with the background
// filled behind each run in OPAQUE mode.
#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "dc_impl.h"
#include "text_format.h"
#include "win/dc.h"
#include "win/draw_text.h"

namespace gdi {
namespace {

// Draws one run with its cell's top left at logical (x, y); `cr` is clipped already.
void ShowRun(const Dc& dc, cairo_t* cr, FontFace& face, int x, int y, std::u16string_view text,
             int underline) {
    // An empty run draws nothing, not even a background in OPAQUE mode.
    if (text.empty()) {
        return;
    }
    // The background covers the measured width and the full cell height, and has to be painted
    // before the glyphs.
    if (dc.m_state.m_bk_mode == OPAQUE) {
        int width = face.Width(text);
        SetCairoColor(cr, dc.PixelFor(dc.m_state.m_bk_color));
        cairo_rectangle(cr, x, y, width, face.Metrics().tmHeight);
        cairo_fill(cr);
    }
    PangoLayout* layout = face.Prepare(text, underline);
    // Set again because the background fill may have left its own colour in the context.
    SetCairoColor(cr, dc.PixelFor(dc.m_state.m_text_color));
    // Pango places the layout by its own top; the offset brings the cell's top to y.
    cairo_move_to(cr, x, y + face.LayoutTopOffset(layout));
    pango_cairo_show_layout(cr, layout);
}

// Turns the API's pointer and length into a view: null gives an empty one, a negative length means
// the text ends at its terminator, and 0 stays empty. The view borrows the caller's buffer and
// must not outlive it.
std::u16string_view ViewOf(LPCWSTR text, int length) {
    if (!text) {
        return {};
    }
    if (length < 0) {
        return std::u16string_view(text, StrLenW(text));
    }
    return std::u16string_view(text, static_cast<std::size_t>(length));
}

}  // namespace
}  // namespace gdi

using gdi::Dc;
using gdi::LookupDc;

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
    auto dc = LookupDc(hdc);
    // A negative length is refused here, although ViewOf would accept it. A null text passes only
    // with length 0.
    if (!dc || length < 0 || (!text && length > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cairo_t* cr = gdi::BeginCairo(*dc);
    // With no context to draw on, the call still reports success.
    if (!cr) {
        return TRUE;
    }
    gdi::ShowRun(*dc, cr, *dc->m_state.m_font->m_face, x, y, gdi::ViewOf(text, length), -1);
    cairo_destroy(cr);
    return TRUE;
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                 const INT*) {
    auto dc = LookupDc(hdc);
    if (!dc || (!text && length > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    cairo_t* cr = gdi::BeginCairo(*dc);
    if (!cr) {
        return TRUE;
    }
    // The rectangle counts only if one of the two options asks for it; without them it is ignored
    // even when given.
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
               std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
        if (options & ETO_OPAQUE) {
            gdi::SetCairoColor(cr, dc->PixelFor(dc->m_state.m_bk_color));
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
        }
        if (options & ETO_CLIPPED) {
            // Comes after the opaque fill, so it restricts the text alone. The clip belongs to
            // this context and ends with it.
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_clip(cr);
        }
    }
    // With ETO_OPAQUE the rectangle is the background; otherwise the mode decides.
    int mode = dc->m_state.m_bk_mode;
    // The rectangle has already supplied the background, so ShowRun must not paint another behind
    // the run. The mode is changed in the DC itself, so nothing may return before it is put back
    // below.
    if (rect && (options & ETO_OPAQUE)) {
        dc->m_state.m_bk_mode = TRANSPARENT;
    }
    gdi::ShowRun(*dc, cr, *dc->m_state.m_font->m_face, x, y,
                 gdi::ViewOf(text, static_cast<int>(length)), -1);
    dc->m_state.m_bk_mode = mode;
    cairo_destroy(cr);
    return TRUE;
}

int DrawTextW(HDC hdc, LPCWSTR text, int length, RECT* rect, UINT format) {
    auto dc = LookupDc(hdc);
    if (!dc || !rect || (!text && length != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string_view source = gdi::ViewOf(text, length);
    gdi::FontFace& face = *dc->m_state.m_font->m_face;
    const TEXTMETRICW& tm = face.Metrics();
    int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int max_width = rect->right - rect->left;
    // FormatText chooses the lines, and this function only places them. It gets two ways to
    // measure with the DC's font: the width of a whole string and the widths of its prefixes.
    gdi::FormattedText formatted = gdi::FormatText(
        source, format, max_width,
        gdi::WidthMeasure([&face](std::u16string_view s) { return face.Width(s); },
                          [&face](std::u16string_view s) { return face.PrefixWidths(s); }));

    if ((format & DT_MODIFYSTRING) && formatted.shortened && text && length != 0) {
        // The caller's buffer holds the text and room for the ellipsis (4 more characters).
        std::size_t room = source.size() + 4;
        // For a text of 10 characters room is 14, and at most 13 are copied, which leaves the last
        // place for a terminator.
        std::size_t n = std::min(formatted.modified.size(), room - 1);
        auto* out = const_cast<LPWSTR>(text);
        std::memcpy(out, formatted.modified.data(), n * sizeof(WCHAR));
        // Text given with its terminator gets one back in any case; counted text gets one only if
        // the copy stopped short of the limit.
        if (length < 0 || n < room - 1) {
            out[n] = 0;
        }
    }

    int total_height = line_height * static_cast<int>(formatted.lines.size());
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) {
            top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        } else if (format & DT_BOTTOM) {
            top = rect->bottom - line_height;
        }
    }
    // The answer is measured from the rectangle's top to the bottom of the text: 40 + 20 = 60 in
    // the centred case above, but 20 without vertical placement.
    int answer = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))
                     ? top + total_height - rect->top
                     : total_height;

    // Measures only: the rectangle shrinks or grows to the widest line and the total height, its
    // top left stays, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const gdi::TextLine& line : formatted.lines) {
            widest = std::max(widest, line.width);
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total_height;
        return answer;
    }

    cairo_t* cr = gdi::BeginCairo(*dc);
    if (!cr) {
        return answer;
    }
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left,
                        rect->bottom - rect->top);
        cairo_clip(cr);
    }
    int y = top;
    for (const gdi::TextLine& line : formatted.lines) {
        int x = rect->left;
        if (format & DT_CENTER) {
            x = rect->left + (max_width - line.width) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - line.width;
        }
        gdi::ShowRun(*dc, cr, face, x, y, line.text, line.underline);
        y += line_height;
    }
    cairo_destroy(cr);
    return answer;
}
