/*
 * Paints the faces and glyphs of the basic controls into a caller's DC, keeping no state between
 * calls. The shapes are built from solid rectangles and one-pixel spans, each with a brush that is
 * created and deleted on the spot; the focus frame alone is left to DrawFocusRect. Later layers
 * cover earlier ones, so the order is fill, then frame, then mark. DrawPushButtonFace answers the
 * rectangle left inside its borders, so a caller paints the face first and its label after.
 */
#include "controls/control_paint.h"

#include <algorithm>
#include <cmath>

#include "win/user.h"

namespace controls {
namespace {

// FillRect leaves out the right and bottom edges, which is why a one-pixel line is passed as y to
// y + 1. The brush is never selected into the DC, so it can be deleted at once.
void FillSolid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Covers x0 up to but not including x1. Empty or reversed spans are dropped here, so callers may
// pass rows that rounded to nothing.
void HorizontalLine(HDC hdc, int x0, int x1, int y, COLORREF color) {
    if (x1 <= x0) {
        return;
    }
    RECT line{x0, y, x1, y + 1};
    FillSolid(hdc, line, color);
}

}  // namespace

// Mixes each channel separately: 0 percent gives `from`, 100 gives `to`. A channel going from 200
// to 100 at 15 percent becomes 200 + (-100 * 15 / 100) = 185. Percentages outside 0 to 100 could
// leave the byte range and wrap in the cast.
COLORREF BlendColor(COLORREF from, COLORREF to, int percent) {
    auto mix = [percent](int a, int b) { return static_cast<BYTE>(a + (b - a) * percent / 100); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

RECT DrawPushButtonFace(HDC hdc, const RECT& rect, const PushButtonFace& face) {
    COLORREF base = GetSysColor(COLOR_BTNFACE);
    COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF fill = base;
    COLORREF border = shadow;
    bool draw_border = !face.flat;
    // Hot and pressed switch the border on even for a flat button, which otherwise shows just its
    // fill.
    switch (face.state) {
        case FaceState::kNormal:
            fill = face.flat ? base : BlendColor(base, GetSysColor(COLOR_BTNHIGHLIGHT), 40);
            break;
        case FaceState::kHot:
            fill = BlendColor(base, accent, 15);
            border = accent;
            draw_border = true;
            break;
        case FaceState::kPressed:
            fill = BlendColor(base, accent, 30);
            border = BlendColor(accent, GetSysColor(COLOR_3DDKSHADOW), 30);
            draw_border = true;
            break;
        case FaceState::kDisabled:
            fill = base;
            border = BlendColor(shadow, base, 50);
            break;
    }
    FillSolid(hdc, rect, fill);
    RECT content = rect;
    if (draw_border) {
        FrameSolid(hdc, rect, border);
        InflateRect(&content, -1, -1);
    }
    // The default ring is two pixels thick and covers the border drawn above. Its insets start
    // again from rect, not from content, so the content of a 75 by 23 default button is 2,2 to
    // 73,21 whether or not there was a border.
    if (face.is_default && face.state != FaceState::kDisabled) {
        FrameSolid(hdc, rect, accent);
        RECT inner = rect;
        InflateRect(&inner, -1, -1);
        FrameSolid(hdc, inner, accent);
        content = inner;
        InflateRect(&content, -1, -1);
    }
    return content;
}

void DrawFocusRectangle(HDC hdc, const RECT& rect, int inset) {
    RECT r = rect;
    InflateRect(&r, -inset, -inset);
    // An inset that uses up the rectangle draws nothing. As the frame is XORed, drawing the same
    // one twice removes it.
    if (r.right > r.left && r.bottom > r.top) {
        // The XOR frame needs the usual text colours to come out black-on-light.
        COLORREF old_text = SetTextColor(hdc, RGB(0, 0, 0));
        COLORREF old_bk = SetBkColor(hdc, RGB(255, 255, 255));
        DrawFocusRect(hdc, &r);
        SetTextColor(hdc, old_text);
        SetBkColor(hdc, old_bk);
    }
}

void DrawCheckBoxGlyph(HDC hdc, const RECT& box, CheckState state, FaceState face) {
    COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    bool disabled = face == FaceState::kDisabled;
    bool filled = state != CheckState::kUnchecked && !disabled;
    COLORREF fill = GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (face == FaceState::kPressed) {
        fill = BlendColor(fill, accent, 25);
    }
    COLORREF border = disabled ? GetSysColor(COLOR_GRAYTEXT)
                      : face == FaceState::kHot || face == FaceState::kPressed
                          ? accent
                          : GetSysColor(COLOR_WINDOWTEXT);
    // The accent fill overrides the pressed tint and the hot border, so a checked box looks the
    // same in both. A disabled box is never filled and shows its mark in grey.
    if (filled) {
        fill = accent;
        border = accent;
    }
    FillSolid(hdc, box, fill);
    FrameSolid(hdc, box, border);
    COLORREF mark = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Only the width is measured; the mark is laid out for a square box.
    int w = box.right - box.left;
    if (state == CheckState::kChecked) {
        // A check mark two pixels thick: down from the left third, up to the right.
        int x0 = box.left + w / 4;
        int ymid = box.top + w / 2;
        for (int i = 0; i < w / 4 + 1; ++i) {
            RECT dot{x0 + i, ymid + i - 1, x0 + i + 1, ymid + i + 1};
            FillSolid(hdc, dot, mark);
        }
        int xturn = x0 + w / 4;
        int yturn = ymid + w / 4;
        // Starts at 1 because the downward stroke has already drawn the turning column. In a
        // 13-pixel box at 0,0 the first stroke covers columns 3 to 6 down to row 9, and this one
        // columns 7 to 10 up to row 4.
        for (int i = 1; xturn + i < box.right - w / 5; ++i) {
            RECT dot{xturn + i, yturn - i - 1, xturn + i + 1, yturn - i + 1};
            FillSolid(hdc, dot, mark);
        }
    } else if (state == CheckState::kIndeterminate) {
        RECT inner = box;
        InflateRect(&inner, -3, -3);
        FillSolid(hdc, inner, mark);
    }
}

void DrawRadioGlyph(HDC hdc, const RECT& box, bool checked, FaceState face) {
    // A circle drawn as horizontal spans, so that it needs no ellipse primitive.
    bool disabled = face == FaceState::kDisabled;
    COLORREF accent = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF ring = disabled  ? GetSysColor(COLOR_GRAYTEXT)
                    : checked ? accent
                    : face == FaceState::kHot || face == FaceState::kPressed
                        ? accent
                        : GetSysColor(COLOR_WINDOWTEXT);
    COLORREF fill = GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (face == FaceState::kPressed) {
        fill = BlendColor(fill, accent, 25);
    }
    int size = std::min(box.right - box.left, box.bottom - box.top);
    double r = size / 2.0;
    double cx = box.left + r;
    double cy = box.top + r;
    // Fills a disc row by row, testing each row at its centre. With size 13 the top row has dy =
    // -6 and half = 2.5, giving columns 4 to 8; the middle row spans all 13. Rows outside a
    // smaller disc have d2 <= 0 and are skipped.
    auto span = [&](double radius, COLORREF color) {
        for (int y = 0; y < size; ++y) {
            double dy = y + 0.5 - r;
            double d2 = radius * radius - dy * dy;
            if (d2 <= 0) {
                continue;
            }
            double half = std::sqrt(d2);
            int x0 = static_cast<int>(cx - half + 0.5);
            int x1 = static_cast<int>(cx + half + 0.5);
            HorizontalLine(hdc, x0, x1, static_cast<int>(cy - r) + y, color);
        }
    };
    // The smaller disc is painted over the first, leaving a ring about one pixel wide. Swapping
    // the two calls would bury the fill.
    span(r, ring);
    span(r - 1, fill);
    if (checked) {
        span(r / 2 - 0.5, disabled ? GetSysColor(COLOR_GRAYTEXT) : accent);
    }
}

void DrawArrow(HDC hdc, const RECT& rect, ArrowDirection direction, COLORREF color) {
    int w = rect.right - rect.left;
    int h = rect.bottom - rect.top;
    bool vertical = direction == ArrowDirection::kUp || direction == ArrowDirection::kDown;
    // The `| 1` applies after the halving and makes the base odd, so the arrow ends in a single
    // centred pixel. A 17 by 20 area pointing down gives 17 / 2 = 8, then 9, a depth of 5 and rows
    // of 9, 7, 5, 3 and 1 pixels.
    int base = std::max(3, std::min(vertical ? w : h, (vertical ? h : w) * 2) / 2 | 1);
    base = std::min(base, 9);
    int depth = (base + 1) / 2;
    int cx = rect.left + w / 2;
    int cy = rect.top + h / 2;
    for (int i = 0; i < depth; ++i) {
        int half = depth - 1 - i;  // row i from the wide end
        switch (direction) {
            case ArrowDirection::kDown: {
                int y = cy - depth / 2 + i;
                HorizontalLine(hdc, cx - half, cx + half + 1, y, color);
                break;
            }
            case ArrowDirection::kUp: {
                int y = cy + depth / 2 - i;
                HorizontalLine(hdc, cx - half, cx + half + 1, y, color);
                break;
            }
            case ArrowDirection::kRight: {
                int x = cx - depth / 2 + i;
                RECT line{x, cy - half, x + 1, cy + half + 1};
                FillSolid(hdc, line, color);
                break;
            }
            case ArrowDirection::kLeft: {
                int x = cx + depth / 2 - i;
                RECT line{x, cy - half, x + 1, cy + half + 1};
                FillSolid(hdc, line, color);
                break;
            }
        }
    }
}

void DrawDropDownArrow(HDC hdc, const RECT& rect, COLORREF color) {
    DrawArrow(hdc, rect, ArrowDirection::kDown, color);
}

}  // namespace controls
