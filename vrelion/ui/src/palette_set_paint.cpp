// Painting of the palette set: border, title bar with its glyph buttons and the name written
// downwards, the tabs of several palettes and the splitter edge of a docked set.
#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/dc.h"
#include "vrelion/ui/palette.h"
#include "vrelion/ui/palette_set.h"
#include "win/bitmap.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/font.h"
#include "win/gdi_objects.h"

namespace {

// Paints a palette set onto its window's device context, working from the background inward.
// OnPaint takes the colours from the theme and the rectangles from the set's layout methods, then
// draws splitter edge, border, title strip, buttons, name and tabs, with later steps covering
// earlier ones. The helpers keep no state: they get a device context and what to draw, and the
// line-drawing ones use the pen that OnPaint has selected. Text takes a detour through two
// off-screen bitmaps, since it must be turned before it is copied to the window.
void Fill(HDC hdc, const CRect& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void Frame(HDC hdc, const CRect& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC hdc, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

// A 32-bit top-down DIB section of width by height.
HBITMAP MakeDib(HDC hdc, int width, int height, std::uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory. As 32-bit rows need no padding, pixel
    // (x, y) is then simply at bits[y * width + x], which the turning loop relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Stays null if the section cannot be created, so the caller can test the pixel pointer as
    // well as the handle. The caller owns the bitmap.
    void* raw = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(raw);
    return bitmap;
}

// Writes `text` turned a quarter clockwise (reading downwards) into `rect`, centred across it
// and starting at its top; the text is cut at the rectangle's bottom. The font draws upright
// only, so the text is drawn into a bitmap and its pixels are turned.
void DrawDownwardText(HDC hdc, const CRect& rect, const CString& text, HFONT font,
                      COLORREF text_colour, COLORREF background) {
    if (text.IsEmpty() || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old_font = SelectObject(memory, font);
    SIZE extent{};
    GetTextExtentPoint32W(memory, text, text.GetLength(), &extent);
    // The axes are swapped here: the width of the upright text is limited by the height of the
    // strip. Text 90 wide for a rectangle 60 high gets a length of 60, and DrawTextW then ends it
    // with an ellipsis.
    int length = std::min<int>(extent.cx, rect.Height());  // along the strip
    int thickness = std::min<int>(extent.cy, rect.Width());
    if (length <= 0 || thickness <= 0) {
        SelectObject(memory, old_font);
        DeleteDC(memory);
        return;
    }
    std::uint32_t* upright_bits = nullptr;
    HBITMAP upright = MakeDib(hdc, length, thickness, &upright_bits);
    std::uint32_t* turned_bits = nullptr;
    HBITMAP turned = MakeDib(hdc, thickness, length, &turned_bits);
    if (upright && turned && upright_bits && turned_bits) {
        HGDIOBJ old_bitmap = SelectObject(memory, upright);
        CRect all(0, 0, length, thickness);
        Fill(memory, all, background);
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, text_colour);
        CRect clip = all;
        DrawTextW(memory, text, text.GetLength(), &clip,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // (x, y) of the upright text goes to (thickness - 1 - y, x).
        for (int y = 0; y < thickness; ++y) {
            for (int x = 0; x < length; ++x) {
                // With length 60 and thickness 14, the upright pixel (5, 2) is read at 2 * 60 + 5
                // = 125 and written to column 11 of row 5, at 5 * 14 + 11 = 81. The turned
                // bitmap's rows are thickness wide, not length.
                turned_bits[x * thickness + (thickness - 1 - y)] = upright_bits[y * length + x];
            }
        }
        SelectObject(memory, turned);
        int left = rect.left + (rect.Width() - thickness) / 2;
        BitBlt(hdc, left, rect.top, thickness, length, memory, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a device context, so the original
        // one goes back before the clean-up below.
        SelectObject(memory, old_bitmap);
    }
    if (upright) {
        DeleteObject(upright);
    }
    if (turned) {
        DeleteObject(turned);
    }
    SelectObject(memory, old_font);
    DeleteDC(memory);
}

void DrawCloseGlyph(HDC hdc, const CRect& r) {
    int cx = r.left + r.Width() / 2;
    int cy = r.top + r.Height() / 2;
    // Each diagonal is drawn twice, one pixel apart, to make it thicker.
    for (int offset = 0; offset < 2; ++offset) {
        Line(hdc, cx - 4 + offset, cy - 4, cx + 4 + offset, cy + 4);
        // LineTo leaves out its end point. Starting at cx + 3 and ending at cx - 5 therefore
        // covers cx - 4 to cx + 3, the same columns as the other diagonal.
        Line(hdc, cx + 3 + offset, cy - 4, cx - 5 + offset, cy + 4);
    }
}

// Auto roll-up on: a window rolled to its strip (a thick bar beside a dashed outline); off:
// the whole window (an outline with a strip on its title side).
void DrawRollupGlyph(HDC hdc, const CRect& r, bool on, bool title_right, COLORREF colour) {
    CRect outline(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
    CRect strip = outline;
    if (title_right) {
        strip.left = strip.right - 3;
    } else {
        strip.right = strip.left + 3;
    }
    Fill(hdc, strip, colour);
    if (on) {
        // Steps of two leave every other pixel unpainted, which makes the dashes. This loop draws
        // the edge opposite the strip, the next one the top and bottom.
        for (int y = outline.top; y < outline.bottom; y += 2) {
            SetPixel(hdc, title_right ? outline.left : outline.right - 1, y, colour);
        }
        for (int x = outline.left; x < outline.right; x += 2) {
            SetPixel(hdc, x, outline.top, colour);
            SetPixel(hdc, x, outline.bottom - 1, colour);
        }
    } else {
        Frame(hdc, outline, colour);
    }
}

void DrawMenuGlyph(HDC hdc, const CRect& r, COLORREF colour) {
    int cx = r.left + r.Width() / 2;
    int cy = r.top + r.Height() / 2 - 1;
    POINT triangle[] = {{cx - 4, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    // Polygon fills with the brush but outlines with the current pen, so the caller's pen should
    // have the same colour as the brush.
    Polygon(hdc, triangle, 3);
    SelectObject(hdc, old_brush);
    DeleteObject(brush);
}

}  // namespace

BOOL CNwUiPaletteSet::OnEraseBkgnd(CDC*) {
    return TRUE;  // OnPaint covers every pixel
}

void CNwUiPaletteSet::OnPaint() {
    CPaintDC paint(this);
    HDC hdc = paint.GetSafeHdc();
    CNwUiTheme fallback(u"");
    // The fallback is a local of the whole function, so the reference stays valid to the end even
    // when the set has no theme.
    const CNwUiTheme& theme = m_theme ? *m_theme : fallback;
    CRect client;
    GetClientRect(&client);
    Fill(hdc, client, theme.BackgroundColor());

    CRect splitter = SplitterRect();
    if (!splitter.IsRectEmpty()) {
        HPEN pen = CreatePen(PS_SOLID, 1, theme.BorderColor());
        HGDIOBJ old_pen = SelectObject(hdc, pen);
        int x = splitter.left + splitter.Width() / 2;
        Line(hdc, x, splitter.top + 8, x, splitter.bottom - 8);
        SelectObject(hdc, old_pen);
        DeleteObject(pen);
        // From here on client leaves out the splitter, so the border runs round the remainder
        // only. A set docked on the left has its splitter on the right, otherwise it is on the
        // left.
        if (GetDockedSide() == CBRS_ALIGN_LEFT) {
            client.right = splitter.left;
        } else {
            client.left = splitter.right;
        }
    }
    Frame(hdc, client, theme.BorderColor());

    CRect title = TitleBarRect();
    Fill(hdc, title, theme.TitleBarColor());
    HPEN glyph_pen = CreatePen(PS_SOLID, 1, theme.ButtonGlyphColor());
    HGDIOBJ old_pen = SelectObject(hdc, glyph_pen);
    int text_top = title.top + 4;
    // Draws one button and moves text_top below it; an empty rectangle does neither. While a
    // button is pressed it alone is lit, even if the pointer is over another one.
    auto button = [&](Button which, const CRect& rect) {
        if (rect.IsRectEmpty()) {
            return;
        }
        if (m_pressed == which || (m_pressed == Button::kNone && m_hot == which)) {
            Fill(hdc, rect, theme.ButtonHotColor());
        }
        if (m_pressed == which) {
            Frame(hdc, rect, theme.ButtonGlyphColor());
        }
        switch (which) {
            case Button::kClose:
                DrawCloseGlyph(hdc, rect);
                break;
            case Button::kRollup:
                DrawRollupGlyph(hdc, rect, m_autoRollup != FALSE, m_titleBar == kNwUiTitleBarRight,
                                theme.ButtonGlyphColor());
                break;
            case Button::kMenu:
                DrawMenuGlyph(hdc, rect, theme.ButtonGlyphColor());
                break;
            case Button::kNone:
                break;
        }
        text_top = std::max<int>(text_top, rect.bottom + 8);
    };
    button(Button::kClose, CloseButtonRect());
    button(Button::kRollup, RollupButtonRect());
    button(Button::kMenu, MenuButtonRect());
    // The pen had to stay selected for all three glyphs; it is deselected before being deleted.
    SelectObject(hdc, old_pen);
    DeleteObject(glyph_pen);

    HFONT font = static_cast<HFONT>(GetWindowFont()->GetSafeHandle());
    // If the buttons leave no room, this rectangle has no positive height and DrawDownwardText
    // returns without drawing.
    CRect name_rect(title.left, text_top, title.right, title.bottom - 4);
    DrawDownwardText(hdc, name_rect, m_name, font, theme.TitleTextColor(), theme.TitleBarColor());

    for (int i = 0; i < GetPaletteCount(); ++i) {
        CRect tab = TabRect(i);
        if (tab.IsRectEmpty()) {
            continue;
        }
        COLORREF face = i == m_active ? theme.ActiveTabColor() : theme.InactiveTabColor();
        Fill(hdc, tab, face);
        Frame(hdc, tab, theme.BorderColor());
        if (i == m_active) {
            // The active tab opens onto the palette beside it.
            int x = m_titleBar == kNwUiTitleBarRight ? tab.right - 1 : tab.left;
            // Paints over one column of the border just drawn, on the side facing the palette. The
            // one-pixel inset at top and bottom keeps the corners of the frame.
            Fill(hdc, CRect(x, tab.top + 1, x + 1, tab.bottom - 1), face);
        }
        CRect text = tab;
        text.DeflateRect(1, 6);
        // The text arrives as an opaque block, so its background must be the face colour of this
        // very tab.
        DrawDownwardText(hdc, text, m_palettes[i]->GetName(), font, RGB(32, 32, 32), face);
    }
}
