// The system icons and cursors, drawn here with cairo. Icons come at 16 and 32 pixels (other
// sizes are drawn at that size directly: the drawings are vector paths). Cursors carry their
// shape for the presenter, and a picture for snapshots.
#include <cairo.h>

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "base/error.h"
#include "icon_impl.h"
#include "win/icon.h"
#include "win/image_data.h"

namespace gdi {
namespace {

// Draws the system icons and cursors as vector paths and hands them out as shared handles.
// LoadSystemIcon and LoadSystemCursor look the id up in a table whose entries pair a painter with
// a cursor shape. On the first request for an id and size, Shared has Render run the painter on a
// cairo surface and turn the pixels into an Icon, then registers it and keeps the handle. Painters
// scale with the size they are given, many of them on a grid of 32 units.
constexpr double kPi = 3.14159265358979323846;

using Painter = void (*)(cairo_t* cr, double size);

// At 32 pixels the radius is 15 and the rim 1 wide, so the rim ends at 15.5, inside the 16
// available. The rim is the fill colour at 60 percent. The final stroke clears the path, so
// callers can start a new arc without a stray joining line.
void Disc(cairo_t* cr, double s, double r, double g, double b) {
    cairo_arc(cr, s / 2, s / 2, s / 2 - s / 32, 0, 2 * kPi);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
    cairo_set_line_width(cr, s / 32);
    cairo_stroke(cr);
}

void PaintApplication(cairo_t* cr, double s) {
    double m = s / 16;
    cairo_rectangle(cr, m, 2 * m, s - 2 * m, s - 4 * m);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, m);
    cairo_stroke(cr);
    // Drawn after the outline so that the title bar covers its top edge. At 32 pixels the window
    // is 28 by 24 at 2,4 and the bar is its top 6 pixels.
    cairo_rectangle(cr, m, 2 * m, s - 2 * m, 3 * m);
    cairo_set_source_rgb(cr, 0.0, 0.35, 0.75);
    cairo_fill(cr);
}

void PaintWinLogo(cairo_t* cr, double s) {
    double h = s / 2, g = s / 16;
    const double colors[4][3] = {
        {0.9, 0.25, 0.1}, {0.45, 0.75, 0.1}, {0.0, 0.6, 0.9}, {1.0, 0.75, 0.0}};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row. At 32 pixels the squares are 14 wide and start
        // at 1 and 17, which leaves a gap of 2 between them.
        cairo_rectangle(cr, (i % 2) * h + g / 2, (i / 2) * h + g / 2, h - g, h - g);
        cairo_set_source_rgb(cr, colors[i][0], colors[i][1], colors[i][2]);
        cairo_fill(cr);
    }
}

void PaintInformation(cairo_t* cr, double s) {
    Disc(cr, s, 0.1, 0.4, 0.85);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, s / 2, s * 0.28, s / 12, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_rectangle(cr, s / 2 - s / 14, s * 0.42, s / 7, s * 0.36);
    cairo_fill(cr);
}

void PaintWarning(cairo_t* cr, double s) {
    // At 32 pixels the tip is at 16,2 and the base runs from 2 to 30 at height 28.
    cairo_move_to(cr, s / 2, s / 16);
    cairo_line_to(cr, s - s / 16, s - s / 8);
    cairo_line_to(cr, s / 16, s - s / 8);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.8, 0.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.4, 0.0);
    cairo_set_line_width(cr, s / 32);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, s / 2 - s / 16, s * 0.32, s / 8, s * 0.32);
    cairo_fill(cr);
    cairo_arc(cr, s / 2, s * 0.75, s / 14, 0, 2 * kPi);
    cairo_fill(cr);
}

void PaintError(cairo_t* cr, double s) {
    Disc(cr, s, 0.85, 0.1, 0.1);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s / 8);
    cairo_move_to(cr, s * 0.32, s * 0.32);
    cairo_line_to(cr, s * 0.68, s * 0.68);
    // move_to starts a second subpath, so one stroke draws both bars of the cross.
    cairo_move_to(cr, s * 0.68, s * 0.32);
    cairo_line_to(cr, s * 0.32, s * 0.68);
    cairo_stroke(cr);
}

void PaintQuestion(cairo_t* cr, double s) {
    Disc(cr, s, 0.1, 0.4, 0.85);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s / 9);
    // Cairo's angles grow clockwise on screen, so the hook runs from the left over the top to the
    // lower right. line_to then joins its end to the stem.
    cairo_arc(cr, s / 2, s * 0.36, s * 0.13, -kPi, 0.35 * kPi);
    cairo_line_to(cr, s / 2, s * 0.6);
    cairo_stroke(cr);
    cairo_arc(cr, s / 2, s * 0.76, s / 14, 0, 2 * kPi);
    cairo_fill(cr);
}

// Cursors: an outline in black over white.
void Outlined(cairo_t* cr, double s) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Expects the caller's closed path as the current path. The fill keeps it for the outline, and
    // the stroke then clears it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, s / 32);
    cairo_stroke(cr);
}

void PaintArrow(cairo_t* cr, double s) {
    double u = s / 32;
    // The tip lies at 1,1 on the 32 grid, which is the hotspot that Shared gives this cursor; move
    // both together.
    cairo_move_to(cr, u, u);
    cairo_line_to(cr, u, 22 * u);
    cairo_line_to(cr, 6 * u, 17 * u);
    cairo_line_to(cr, 10 * u, 25 * u);
    cairo_line_to(cr, 13 * u, 24 * u);
    cairo_line_to(cr, 9 * u, 16 * u);
    cairo_line_to(cr, 16 * u, 16 * u);
    cairo_close_path(cr);
    Outlined(cr, s);
}

// coords holds x0, y0, x1, y1 for each segment on a 32 by 32 grid. Its length must be a multiple
// of four, because the loop takes four numbers before it tests for the end again.
void Lines(cairo_t* cr, double s, std::initializer_list<double> coords) {
    auto it = coords.begin();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    while (it != coords.end()) {
        double x0 = *it++, y0 = *it++, x1 = *it++, y1 = *it++;
        cairo_move_to(cr, x0 * s / 32, y0 * s / 32);
        cairo_line_to(cr, x1 * s / 32, y1 * s / 32);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s / 8);
    // The path is kept so the black stroke can follow the same segments. At 32 pixels white is 4
    // wide and black 2, leaving a white edge of 1 on each side that shows up on dark backgrounds.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, s / 16);
    cairo_stroke(cr);
}

void PaintIBeam(cairo_t* cr, double s) {
    Lines(cr, s, {16, 6, 16, 26, 12, 6, 20, 6, 12, 26, 20, 26});
}
void PaintCross(cairo_t* cr, double s) {
    Lines(cr, s, {16, 4, 16, 28, 4, 16, 28, 16});
}
// Five segments: the shaft, then two barbs from each end. The other double arrows follow the same
// pattern.
void PaintSizeWE(cairo_t* cr, double s) {
    Lines(cr, s, {4, 16, 28, 16, 4, 16, 9, 11, 4, 16, 9, 21, 28, 16, 23, 11, 28, 16, 23, 21});
}
void PaintSizeNS(cairo_t* cr, double s) {
    Lines(cr, s, {16, 4, 16, 28, 16, 4, 11, 9, 16, 4, 21, 9, 16, 28, 11, 23, 16, 28, 21, 23});
}
void PaintSizeNWSE(cairo_t* cr, double s) {
    Lines(cr, s, {6, 6, 26, 26, 6, 6, 6, 13, 6, 6, 13, 6, 26, 26, 26, 19, 26, 26, 19, 26});
}
void PaintSizeNESW(cairo_t* cr, double s) {
    Lines(cr, s, {26, 6, 6, 26, 26, 6, 19, 6, 26, 6, 26, 13, 6, 26, 6, 19, 6, 26, 13, 26});
}
// Ten segments: two crossing shafts and two barbs at each of the four ends.
void PaintSizeAll(cairo_t* cr, double s) {
    Lines(cr, s, {16, 4,  16, 28, 4, 16, 28, 16, 16, 4,  12, 8,  16, 4,  20, 8,  16, 28, 12, 24,
                  16, 28, 20, 24, 4, 16, 8,  12, 4,  16, 8,  20, 28, 16, 24, 12, 28, 16, 24, 20});
}
void PaintUpArrow(cairo_t* cr, double s) {
    Lines(cr, s, {16, 4, 16, 28, 16, 4, 10, 10, 16, 4, 22, 10});
}

void PaintWait(cairo_t* cr, double s) {
    double u = s / 32;
    cairo_move_to(cr, 8 * u, 3 * u);
    cairo_line_to(cr, 24 * u, 3 * u);
    // The outline passes through 16,16 twice, which makes the waist between the two triangles.
    cairo_line_to(cr, 16 * u, 16 * u);
    cairo_line_to(cr, 24 * u, 29 * u);
    cairo_line_to(cr, 8 * u, 29 * u);
    cairo_line_to(cr, 16 * u, 16 * u);
    cairo_close_path(cr);
    Outlined(cr, s);
}

void PaintAppStarting(cairo_t* cr, double s) {
    PaintArrow(cr, s);
    cairo_save(cr);
    // At 32 pixels the half-size hourglass spans about 20 to 28 across and 16 to 29 down, to the
    // lower right of the arrow. The save and restore keep the shift from reaching later drawing.
    cairo_translate(cr, s * 0.5, s * 0.45);
    PaintWait(cr, s * 0.5);
    cairo_restore(cr);
}

void PaintNo(cairo_t* cr, double s) {
    cairo_arc(cr, s / 2, s / 2, s * 0.38, 0, 2 * kPi);
    // The bar ends on the ring: 0.38 times the cosine of 45 degrees is about 0.27, and 0.5 - 0.27
    // = 0.23.
    cairo_move_to(cr, s * 0.23, s * 0.23);
    cairo_line_to(cr, s * 0.77, s * 0.77);
    cairo_set_source_rgb(cr, 0.85, 0, 0);
    cairo_set_line_width(cr, s / 10);
    cairo_stroke(cr);
}

void PaintHand(cairo_t* cr, double s) {
    double u = s / 32;
    // The fingertip runs from 10 to 14 at height 2; its middle, 12,2, is the hotspot set in
    // Shared.
    cairo_move_to(cr, 10 * u, 2 * u);
    cairo_line_to(cr, 14 * u, 2 * u);
    cairo_line_to(cr, 14 * u, 12 * u);
    cairo_line_to(cr, 24 * u, 13 * u);
    cairo_line_to(cr, 26 * u, 18 * u);
    cairo_line_to(cr, 23 * u, 29 * u);
    cairo_line_to(cr, 12 * u, 29 * u);
    cairo_line_to(cr, 5 * u, 19 * u);
    cairo_line_to(cr, 7 * u, 16 * u);
    cairo_line_to(cr, 10 * u, 18 * u);
    cairo_close_path(cr);
    Outlined(cr, s);
}

// Renders a painter into an icon of size × size with alpha, and a mask where it is clear.
std::shared_ptr<Icon> Render(Painter paint, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    paint(cr, size);
    cairo_destroy(cr);
    // Drawing must be finished before the pixels are read directly below. Rows are then found by
    // the stride, which is in bytes and may exceed the width.
    cairo_surface_flush(surface);
    auto icon = std::make_shared<Icon>();
    icon->m_width = icon->m_height = size;
    icon->m_color.resize(static_cast<std::size_t>(size) * size);
    icon->m_mask.resize(icon->m_color.size());
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<const Pixel*>(cairo_image_surface_get_data(surface) +
                                                   y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < size; ++x) {
            std::size_t k = static_cast<std::size_t>(y) * size + x;
            icon->m_color[k] = ToPlain(row[x]);
            // The mask has one value per pixel, so soft edges are split at half opacity: alpha 127
            // gives 1, alpha 128 gives 0.
            icon->m_mask[k] = AlphaOf(row[x]) < 128 ? 1 : 0;
        }
    }
    cairo_surface_destroy(surface);
    icon->m_shared = true;
    return icon;
}

struct Entry {
    WORD id;
    Painter paint;
    CursorShape shape;
};

// Icons and cursors share id numbers: 32512 is the application icon here and the arrow in
// kCursors. The cursor flag in Shared therefore belongs in the key.
constexpr Entry kIcons[] = {
    {32512, PaintApplication, CursorShape::kCustom}, {32513, PaintError, CursorShape::kCustom},
    {32514, PaintQuestion, CursorShape::kCustom},    {32515, PaintWarning, CursorShape::kCustom},
    {32516, PaintInformation, CursorShape::kCustom}, {32517, PaintWinLogo, CursorShape::kCustom},
};

constexpr Entry kCursors[] = {
    {32512, PaintArrow, CursorShape::kArrow},
    {32513, PaintIBeam, CursorShape::kIBeam},
    {32514, PaintWait, CursorShape::kWait},
    {32515, PaintCross, CursorShape::kCross},
    {32516, PaintUpArrow, CursorShape::kUpArrow},
    {32642, PaintSizeNWSE, CursorShape::kSizeNWSE},
    {32643, PaintSizeNESW, CursorShape::kSizeNESW},
    {32644, PaintSizeWE, CursorShape::kSizeWE},
    {32645, PaintSizeNS, CursorShape::kSizeNS},
    {32646, PaintSizeAll, CursorShape::kSizeAll},
    {32648, PaintNo, CursorShape::kNo},
    {32649, PaintHand, CursorShape::kHand},
    {32650, PaintAppStarting, CursorShape::kAppStarting},
};

// The shared objects, made on first use and kept for the life of the process.
template <std::size_t N>
HICON Shared(const Entry (&table)[N], LPCWSTR id, int size, bool cursor) {
    // The id must be an integer carried in the pointer. A real string name is refused before the
    // pointer is cut down to a WORD.
    if (!IS_INTRESOURCE(id)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    WORD number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(id));
    for (const Entry& entry : table) {
        if (entry.id != number) {
            continue;
        }
        static std::mutex mutex;
        // Statics in a template belong to each instantiation, so tables of different lengths have
        // their own mutex and map. Tables of equal length would share them, and the cursor flag
        // would then keep their entries apart.
        static auto* made = new std::map<std::tuple<bool, WORD, int>, HICON>;
        std::lock_guard lock(mutex);
        // A new key gets a null handle, which marks it as not made yet. The lock is held while
        // drawing, so two threads can't make the same object twice.
        HICON& handle = (*made)[{cursor, number, size}];
        if (!handle) {
            std::shared_ptr<Icon> icon = Render(entry.paint, size);
            icon->m_is_icon = !cursor;
            icon->m_shape = entry.shape;
            if (cursor) {
                // Fixed pixel positions that fit the 32 pixel size LoadSystemCursor asks for; they
                // don't scale with size.
                icon->m_hotspot =
                    entry.shape == CursorShape::kArrow || entry.shape == CursorShape::kAppStarting
                        ? POINT{1, 1}
                    : entry.shape == CursorShape::kHand ? POINT{12, 2}
                                                        : POINT{16, 16};
            }
            handle = RegisterIcon(icon);
        }
        return handle;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

}  // namespace

HICON LoadSystemIcon(LPCWSTR id, int size) {
    if (size <= 0) {
        size = 32;
    }
    // Each size asked for stays in the map for the life of the process, so the limit also bounds
    // how large a kept picture can be.
    if (size > 256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Shared(kIcons, id, size, false);
}

HCURSOR LoadSystemCursor(LPCWSTR id) {
    return Shared(kCursors, id, 32, true);
}

CursorShape GetCursorShape(HCURSOR cursor) {
    auto icon = Lookup<Icon>(cursor);
    // A handle that doesn't lead to an icon object counts as the arrow.
    return icon ? icon->m_shape : CursorShape::kArrow;
}

}  // namespace gdi
