// Renders every block of the given drawings into one PNG, in a grid with each block's name
// under it, to look the sample content over. Usage: drawing_sheet OUT.png FILE.dxf...
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "drawing/dxf_reader.h"
#include "drawing/renderer.h"

// Every input is read before anything is drawn, so one unreadable file ends the run with 1 and no
// PNG written. Wrong usage gives 2.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png FILE.dxf...\n", argv[0]);
        return 2;
    }
    struct Cell {
        drawing::Drawing* drawing;
        std::u16string block;
    };
    std::vector<drawing::ReadResult> files;
    // The cells keep pointers to drawings inside this vector, so it must not reallocate while
    // files are added. argc is two more than the number of files, which is enough room.
    files.reserve(static_cast<size_t>(argc));
    std::vector<Cell> cells;
    for (int i = 2; i < argc; ++i) {
        files.push_back(drawing::ReadDxfFile(argv[i]));
        if (!files.back().Ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[i],
                         base::Utf16ToUtf8(files.back().error->message).c_str());
            return 1;
        }
        for (const drawing::Block& b : files.back().drawing.blocks) {
            if (!drawing::IsLayoutBlockName(b.name) &&
                !(b.flags & (drawing::kBlockAnonymous | drawing::kBlockXref))) {
                cells.push_back({&files.back().drawing, b.name});
            }
        }
    }
    const int cell = 160, label = 24, columns = 6;
    // Rounds up, so a part-filled row gets its space: 13 blocks give 18 / 6 = 3 rows.
    int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cell, rows * (cell + label));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_paint(cr);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cell 8 is in column 2 of row 1, at x 320 and y 184, as each row is 160 + 24 high.
        double x = static_cast<double>(i % columns) * cell;
        double y = static_cast<double>(i / columns) * (cell + label);
        drawing::RenderOptions o;
        o.x = x + 2;
        o.y = y + 2;
        o.width = o.height = cell - 4;
        o.margin = 8;
        drawing::RenderBlock(cr, *cells[i].drawing, cells[i].block, o);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 8");
        pango_layout_set_font_description(layout, font);
        // The layout keeps its own copy, so the description can be freed at once.
        pango_font_description_free(font);
        std::string name = base::Utf16ToUtf8(cells[i].block);
        pango_layout_set_text(layout, name.c_str(), -1);
        // Pango measures in units of 1 / PANGO_SCALE. Without a width there would be nothing to
        // centre names in or to cut long ones to.
        pango_layout_set_width(layout, (cell - 4) * PANGO_SCALE);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x + 2, y + cell + 3);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(s, argv[1]);
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
