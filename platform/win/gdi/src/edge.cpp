// DrawEdge and DrawFrameControl: the two-tone bevels and the glyphs of caption buttons, scroll
// arrows, check boxes, radio buttons and push buttons, in the system colours.
#include <cmath>

#include "base/error.h"
#include "dc_impl.h"
#include "win/draw.h"
#include "win/sys_color.h"

namespace gdi {
namespace {

// Colours of one ring of an edge: top/left and bottom/right, or -1 for none.
struct RingColors {
    // The mark for no colour is -1 because 0 is a valid system colour index. DrawRing tests only
    // top_left, so both fields must be set or left out together.
    int top_left = -1;
    int bottom_right = -1;
};

// Picks the colours of the outermost ring. BF_MONO wins over BF_FLAT, and both win over the bevel;
// they give one colour all round and only ask whether the edge has an outer part at all.
RingColors OuterRing(UINT edge, UINT flags) {
    if (flags & BF_MONO) {
        return edge & BDR_OUTER ? RingColors{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME} : RingColors{};
    }
    if (flags & BF_FLAT) {
        return edge & BDR_OUTER ? RingColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW} : RingColors{};
    }
    if (edge & BDR_RAISEDOUTER) {
        // Raised means light at the top left and dark at the bottom right. BF_SOFT swaps the two
        // light tones between this ring and the inner one.
        return {(flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    }
    if (edge & BDR_SUNKENOUTER) {
        // Sunken reverses the light: shadow at the top left, highlight at the bottom right.
        return {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
    }
    return {};
}

// The counterpart for the second ring. EDGE_RAISED and EDGE_SUNKEN carry both an outer and an
// inner bit and so get two rings; BDR_SUNKENOUTER alone gives no colours here, and DrawRing then
// leaves the rectangle as it is.
RingColors InnerRing(UINT edge, UINT flags) {
    if (flags & BF_MONO) {
        return edge & BDR_INNER ? RingColors{COLOR_WINDOW, COLOR_WINDOW} : RingColors{};
    }
    if (flags & BF_FLAT) {
        return edge & BDR_INNER ? RingColors{COLOR_BTNFACE, COLOR_BTNFACE} : RingColors{};
    }
    if (edge & BDR_RAISEDINNER) {
        return {(flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
    }
    if (edge & BDR_SUNKENINNER) {
        return {(flags & BF_SOFT) ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
    }
    return {};
}

// Draws one ring on the sides `flags` names and answers the rectangle inside it. Top and left
// go first; bottom and right then cover the corners they share with them, as on Windows.
RECT DrawRing(const Dc& dc, RECT r, RingColors colors, UINT flags) {
    // A ring without colours takes up no room: the rectangle goes back unchanged.
    if (colors.top_left < 0 || IsEmptyRect(r)) {
        return r;
    }
    COLORREF tl = GetSysColor(colors.top_left);
    COLORREF br = GetSysColor(colors.bottom_right);
    if (flags & BF_TOP) {
        FillLogicalRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
    }
    if (flags & BF_LEFT) {
        FillLogicalRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
    }
    if (flags & BF_BOTTOM) {
        FillLogicalRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    }
    if (flags & BF_RIGHT) {
        FillLogicalRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    }
    // Only the sides that were drawn are cut off. From {0, 0, 10, 10}, BF_RECT leaves {1, 1, 9,
    // 9}, while BF_BOTTOM alone leaves {0, 0, 10, 9}.
    RECT inside = r;
    if (flags & BF_LEFT)
        ++inside.left;
    if (flags & BF_TOP)
        ++inside.top;
    if (flags & BF_RIGHT)
        --inside.right;
    if (flags & BF_BOTTOM)
        --inside.bottom;
    return inside;
}

// Nests the two rings by handing the inside of the outer one to the inner one, and answers what
// remains. A full EDGE_RAISED on {0, 0, 20, 20} leaves {2, 2, 18, 18}.
RECT Edge(const Dc& dc, const RECT& rect, UINT edge, UINT flags) {
    RECT r = DrawRing(dc, rect, OuterRing(edge, flags), flags);
    r = DrawRing(dc, r, InnerRing(edge, flags), flags);
    // Fills just the area within the rings, so it cannot cover them.
    if (flags & BF_MIDDLE) {
        FillLogicalRect(dc, r,
                        GetSysColor((flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    return r;
}

// A frame-control background: a push-button face, flat or bevelled, pressed or not. Answers the
// area left for the glyph.
RECT ButtonFace(const Dc& dc, const RECT& r, UINT state) {
    UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
    UINT flags = BF_RECT | BF_MIDDLE | BF_SOFT;
    // Flat and mono buttons get a single ring whether pressed or not, so the glyph area loses one
    // pixel on each side instead of two. Pressing then shows only in the shifted glyph.
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        flags = BF_RECT | BF_MIDDLE | ((state & DFCS_MONO) ? BF_MONO : BF_FLAT);
        edge = BDR_SUNKENOUTER;
    }
    // Without BF_SOFT the inner ring of the sunken edge uses the darker COLOR_3DDKSHADOW at its
    // top left.
    if (state & DFCS_PUSHED) {
        flags &= ~BF_SOFT;
    }
    return Edge(dc, r, edge, flags);
}

// A glyph in the button-text colour, or greyed (grey with a highlight shadow) when inactive.
template <typename Draw>
void Glyph(const Dc& dc, UINT state, Draw draw) {
    // The highlight is drawn first and one pixel down and right, so the grey copy covers it except
    // along its lower right. `draw` therefore runs twice here and must give the same shape each
    // time.
    if (state & DFCS_INACTIVE) {
        draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, 0, GetSysColor(COLOR_GRAYTEXT));
    } else {
        draw(0, 0, GetSysColor(COLOR_BTNTEXT));
    }
}

void Pixel1(const Dc& dc, int x, int y, COLORREF c) {
    FillLogicalRect(dc, RECT{x, y, x + 1, y + 1}, c);
}

// The glyph square centred in the area, shifted by one when pressed.
RECT GlyphBox(RECT area, UINT state, double fraction) {
    int w = area.right - area.left, h = area.bottom - area.top;
    // The glyph is sized by the shorter side and is at least 3 pixels. An area of 14 by 12 with
    // fraction 0.5 gives side 6 at (4, 3), or at (5, 4) when pressed.
    int side = std::max(3, static_cast<int>(std::lround(std::min(w, h) * fraction)));
    int x = area.left + (w - side) / 2, y = area.top + (h - side) / 2;
    if (state & DFCS_PUSHED) {
        ++x;
        ++y;
    }
    return RECT{x, y, x + side, y + side};
}

void CaptionGlyph(const Dc& dc, const RECT& area, UINT state) {
    // The low byte says which button it is; the flags for pressed, inactive and so on lie above
    // it.
    UINT kind = state & 0xFF;
    RECT box = GlyphBox(area, state, kind == DFCS_CAPTIONCLOSE ? 0.55 : 0.6);
    int side = box.right - box.left;
    int thick = std::max(1, side / 6);
    Glyph(dc, state, [&](int dx, int dy, COLORREF c) {
        int x0 = box.left + dx, y0 = box.top + dy;
        switch (kind) {
            case DFCS_CAPTIONCLOSE:
                // Each row paints a piece of both diagonals, the second mirrored from the right.
                // With side 9, thick is 1 and the inclusive loop makes strokes two pixels wide:
                // row 0 covers columns 0, 1 and 8, 7. The bound on i + t keeps them inside the
                // box.
                for (int i = 0; i < side; ++i) {
                    for (int t = 0; t <= thick; ++t) {
                        if (i + t < side) {
                            Pixel1(dc, x0 + i + t, y0 + i, c);
                            Pixel1(dc, x0 + side - 1 - i - t, y0 + i, c);
                        }
                    }
                }
                break;
            case DFCS_CAPTIONMIN:
                // A bar two pixels high along the bottom, two thirds of the box wide: 6 of 9.
                FillLogicalRect(dc, RECT{x0, y0 + side - 2, x0 + side * 2 / 3, y0 + side}, c);
                break;
            case DFCS_CAPTIONMAX:
                // The top line is two pixels thick to suggest a title bar; the other three sides
                // are one.
                FillLogicalRect(dc, RECT{x0, y0, x0 + side, y0 + 2}, c);
                FillLogicalRect(dc, RECT{x0, y0, x0 + 1, y0 + side}, c);
                FillLogicalRect(dc, RECT{x0 + side - 1, y0, x0 + side, y0 + side}, c);
                FillLogicalRect(dc, RECT{x0, y0 + side - 1, x0 + side, y0 + side}, c);
                break;
            default: {  // restore: two overlapping windows
                // Each window is two thirds of the box. With side 9 they measure 6, the first
                // shifted 3 to the right and the second 3 down.
                int s = side * 2 / 3;
                for (int k = 0; k < 2; ++k) {
                    int ox = x0 + (k == 0 ? side - s : 0), oy = y0 + (k == 0 ? 0 : side - s);
                    FillLogicalRect(dc, RECT{ox, oy, ox + s, oy + 2}, c);
                    FillLogicalRect(dc, RECT{ox, oy, ox + 1, oy + s}, c);
                    FillLogicalRect(dc, RECT{ox + s - 1, oy, ox + s, oy + s}, c);
                    FillLogicalRect(dc, RECT{ox, oy + s - 1, ox + s, oy + s}, c);
                }
                break;
            }
        }
    });
}

// A solid triangle pointing in one of four directions, made of lines that shorten by two.
void Arrow(const Dc& dc, const RECT& area, UINT state, int direction) {
    RECT box = GlyphBox(area, state, 0.5);
    int side = box.right - box.left;
    // Every line is two shorter than the one before and the last is a single pixel: side 7 gives
    // four lines of 7, 5, 3 and 1.
    int lines = std::max(2, (side + 1) / 2);
    Glyph(dc, state, [&](int dx, int dy, COLORREF c) {
        int cx = (box.left + box.right) / 2 + dx, cy = (box.top + box.bottom) / 2 + dy;
        for (int i = 0; i < lines; ++i) {
            int half = lines - 1 - i;  // the base line is the longest
            int offset = i - lines / 2;
            switch (direction) {
                case DFCS_SCROLLUP:
                    FillLogicalRect(
                        dc, RECT{cx - half, cy - offset, cx + half + 1, cy - offset + 1}, c);
                    break;
                case DFCS_SCROLLDOWN:
                case DFCS_SCROLLCOMBOBOX:
                    FillLogicalRect(
                        dc, RECT{cx - half, cy + offset, cx + half + 1, cy + offset + 1}, c);
                    break;
                case DFCS_SCROLLLEFT:
                    FillLogicalRect(
                        dc, RECT{cx - offset, cy - half, cx - offset + 1, cy + half + 1}, c);
                    break;
                default:
                    FillLogicalRect(
                        dc, RECT{cx + offset, cy - half, cx + offset + 1, cy + half + 1}, c);
                    break;
            }
        }
    });
}

void CheckBox(const Dc& dc, const RECT& r, UINT state) {
    int side = std::min(r.right - r.left, r.bottom - r.top);
    // The box is a square at the left edge, centred vertically: {0, 0, 13, 20} gives {0, 3, 13,
    // 16}.
    RECT box{r.left, r.top + (r.bottom - r.top - side) / 2, r.left + side, 0};
    box.bottom = box.top + side;
    bool flat = state & (DFCS_FLAT | DFCS_MONO);
    // BF_MIDDLE is left out because the inside is filled below, in a colour that depends on the
    // state.
    RECT inside = Edge(dc, box, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN,
                       BF_RECT | (flat ? ((state & DFCS_MONO) ? BF_MONO : BF_FLAT) : 0));
    bool greyed = state & (DFCS_PUSHED | DFCS_INACTIVE);
    FillLogicalRect(dc, inside, GetSysColor(greyed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (!(state & DFCS_CHECKED)) {
        return;
    }
    // A tick: down three, then up to the right, three pixels thick.
    COLORREF c = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    int w = inside.right - inside.left;
    // The tick scales with the box in steps of nine pixels. An inside of 9 gives unit 1: strokes
    // start at x 1 and 2 going down, then at x 3 to 6 going up.
    int unit = std::max(1, w / 9);
    int x = inside.left + unit, y = inside.top + w / 2 - unit;
    for (int i = 0; i < 2 * unit; ++i, ++x, ++y) {
        FillLogicalRect(dc, RECT{x, y, x + 1, y + 3 * unit}, c);
    }
    // Goes on from where the first loop left x and y, so the two strokes join; the test on x stops
    // the long one near the right edge.
    for (int i = 0; i < 4 * unit && x < inside.right - unit + 1; ++i, ++x, --y) {
        FillLogicalRect(dc, RECT{x, y, x + 1, y + 3 * unit}, c);
    }
}

void RadioButton(const Dc& dc, const RECT& r, UINT state) {
    cairo_t* cr = BeginCairo(dc);
    if (!cr) {
        return;
    }
    // Cairo drawing here is otherwise without antialiasing, which would leave circles this small
    // ragged.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    double side = std::min(r.right - r.left, r.bottom - r.top);
    double cx = r.left + side / 2, cy = r.top + (r.bottom - r.top) / 2.0;
    // Strokes one arc a pixel wide. Cairo's angles grow clockwise on a surface whose y points
    // down, so 0.75 pi is the lower left and 1.75 pi the upper right; going from one to the other
    // passes over the top left. The half pixel taken off the radii keeps the outer stroke within
    // the square.
    auto ring = [&](double radius, double from, double to, int color) {
        SetCairoColor(cr, dc.PixelFor(GetSysColor(color)));
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, cx, cy, radius, from, to);
        cairo_stroke(cr);
    };
    constexpr double kPi = 3.14159265358979323846;
    // Upper-left halves in the shadow colours, lower-right halves in the light ones.
    ring(side / 2 - 0.5, 0.75 * kPi, 1.75 * kPi, COLOR_BTNSHADOW);
    ring(side / 2 - 0.5, -0.25 * kPi, 0.75 * kPi, COLOR_BTNHIGHLIGHT);
    ring(side / 2 - 1.5, 0.75 * kPi, 1.75 * kPi, COLOR_3DDKSHADOW);
    ring(side / 2 - 1.5, -0.25 * kPi, 0.75 * kPi, COLOR_3DLIGHT);
    bool greyed = state & (DFCS_PUSHED | DFCS_INACTIVE);
    SetCairoColor(cr, dc.PixelFor(GetSysColor(greyed ? COLOR_BTNFACE : COLOR_WINDOW)));
    // The radius stops at the inner side of the two rings: 4.5 for a side of 13.
    cairo_arc(cr, cx, cy, side / 2 - 2, 0, 2 * kPi);
    cairo_fill(cr);
    if (state & DFCS_CHECKED) {
        SetCairoColor(cr, dc.PixelFor(GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT
                                                                          : COLOR_WINDOWTEXT)));
        // The dot is a third of the button across, with a least radius of 1.5 so that it stays
        // visible on small ones.
        cairo_arc(cr, cx, cy, std::max(1.5, side / 6), 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
}

}  // namespace
}  // namespace gdi

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
    auto dc = gdi::LookupDc(hdc);
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & BF_DIAGONAL) {
        return FALSE;
    }
    RECT inside = gdi::Edge(*dc, *rect, edge, flags);
    // The caller's rectangle shrinks to the inside only on request, and only by the sides that
    // were drawn.
    if (flags & BF_ADJUST) {
        *rect = inside;
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
    auto dc = gdi::LookupDc(hdc);
    if (!dc || !rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    switch (type) {
        case DFC_CAPTION: {
            // The face comes first, since it fills the background and also yields the area in
            // which the glyph is centred.
            RECT area = gdi::ButtonFace(*dc, *rect, state);
            gdi::CaptionGlyph(*dc, area, state);
            return TRUE;
        }
        case DFC_SCROLL: {
            RECT area = gdi::ButtonFace(*dc, *rect, state);
            gdi::Arrow(*dc, area, state, static_cast<int>(state & 0xFF));
            return TRUE;
        }
        case DFC_BUTTON:
            // The kind is compared as a whole low byte, with the state flags masked off. A push
            // button has no glyph, so its face is all there is; kinds other than push and radio
            // are drawn as a check box.
            if ((state & 0xFF) == DFCS_BUTTONPUSH) {
                gdi::ButtonFace(*dc, *rect, state);
            } else if ((state & 0xFF) == DFCS_BUTTONRADIO) {
                gdi::RadioButton(*dc, *rect, state);
            } else {
                gdi::CheckBox(*dc, *rect, state);
            }
            return TRUE;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}
