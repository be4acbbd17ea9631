// Writes the sample drawings the host ships in Sample\Contora: symbols of several trades,
// with layers, linetypes, text and dimension styles, two layouts, an xref, drawing
// properties and an embedded thumbnail. Usage: drawing_make_samples OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "drawing/dxf_writer.h"
#include "drawing/renderer.h"
#include "drawing/thumbnail.h"
#include "sample_builder.h"

namespace samples {
namespace {

// Corners of a regular hexagon, the first on the positive x axis, so two corners point left and
// right. The flats are sqrt(3) times the corner radius apart: 16 across the flats gives a radius
// of about 9.24.
std::vector<Point3> Hexagon(double across_flats) {
    std::vector<Point3> pts;
    double r = across_flats / std::sqrt(3.0);
    for (int i = 0; i < 6; ++i) {
        double a = kPi / 3 * i;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

// Two paper layouts with a border and a title block each.
void AddLayouts(Builder& b, const std::u16string& title) {
    Drawing& d = b.Model();
    // The paper block names here must match those given to BeginPaper below, since they tie each
    // layout to its sheet. The list is replaced whole.
    d.layouts = {{u"Model", std::u16string(kModelSpace), 0},
                 {u"Sheet A3", std::u16string(kPaperSpace), 1},
                 {u"Sheet A4", u"*Paper_Space0", 2}};
    struct Sheet {
        std::u16string block;
        double w, h;
    };
    for (const Sheet& s :
         {Sheet{std::u16string(kPaperSpace), 420, 297}, Sheet{u"*Paper_Space0", 297, 210}}) {
        b.BeginPaper(s.block);
        b.Rect(10, 10, s.w - 20, s.h - 20, u"0");
        b.Rect(s.w - 190, 10, 180, 40, u"0");
        b.L(s.w - 190, 30, s.w - 10, 30, u"0");
        b.T(s.w - 185, 36, 5, title, u"0").As<Text>().style = u"Titles";
        b.T(s.w - 185, 16, 3.5, u"Contora sample content", u"0");
    }
}

// Completes a drawing and writes it, so it must come after all model content: the extents and the
// thumbnail are taken from what is there by then. A failed write prints the error and ends the
// program, leaving the remaining drawings unmade.
void Finish(Builder& b, const std::u16string& trade, const std::u16string& keywords,
            const std::string& path, DxfVersion version) {
    Drawing& d = b.Model();
    d.properties.title = u"Contora sample: " + trade;
    d.properties.subject = trade + u" symbols";
    d.properties.author = u"Contora";
    d.properties.keywords = keywords;
    d.properties.comments = u"Made by the Contora sample generator. Free to use.";
    d.properties.revision = u"1";
    d.properties.custom = {{u"Library", u"Contora samples"}, {u"Trade", trade}};
    AddLayouts(b, d.properties.title);
    if (auto ext = BlockExtents(d, kModelSpace)) {
        d.header.extmin = ext->min;
        d.header.extmax = ext->max;
    }
    d.thumbnail = MakeThumbnail(d, 128);
    std::u16string error;
    if (!WriteDxfFile(d, version, path, &error)) {
        std::fprintf(stderr, "%s\n", base::Utf16ToUtf8(error).c_str());
        std::exit(1);
    }
}

// Model space: the symbols side by side with their names under them.
void ShowAll(Builder& b, double spacing, double text_height, const std::u16string& layer) {
    // The names are copied out before the first insert, so the walk over the blocks is over when
    // the model starts to change. External references are left out, which keeps the furniture
    // overlay out of the row.
    std::vector<std::u16string> names;
    for (const Block& blk : b.Model().blocks) {
        if (!IsLayoutBlockName(blk.name) && !(blk.flags & (kBlockAnonymous | kBlockXref))) {
            names.push_back(blk.name);
        }
    }
    b.BeginModel();
    double x = 0;
    for (const std::u16string& n : names) {
        b.Ins(n, x, 0);
        b.T(x, -spacing * 0.45, text_height, n, layer, 1);
        x += spacing;
    }
}

// Each Begin opens a block that takes the shapes drawn after it, up to the next Begin. ShowAll
// then switches to model space, so the room drawn after it lands beside the symbols and not in the
// last block.
void Architecture(const std::string& dir) {
    Builder b(4);
    b.AddLayer(u"A-WALL", 7, 50);
    b.AddLayer(u"A-DOOR", 3);
    b.AddLayer(u"A-GLAZ", 4);
    b.AddLayer(u"A-ANNO", 2);
    b.AddLayer(u"A-DIMS", 1);
    b.AddLayer(u"A-HIDDEN", 8, kLineweightDefault, u"HIDDEN");
    for (int width : {800, 900}) {
        std::u16string name = u"Door " + Builder::ToText(width);
        b.Begin(name, u"Single door, " + Builder::ToText(width) + u" mm leaf, swing to the left");
        b.Rect(-150, -100, 150, 100, u"A-WALL");
        b.Rect(width, -100, 150, 100, u"A-WALL");
        // The leaf stands open at a right angle on the hinge at the origin. For 900 the arc runs
        // from (900, 0) to the leaf's end at (0, 900).
        b.Rect(0, 0, 40, width, u"A-DOOR");
        b.A(0, 0, width, 0, 90, u"A-DOOR");
        b.L(0, -100, width, -100, u"A-HIDDEN");
    }
    b.Begin(u"Double Door 1600", u"Double door, two 800 mm leaves");
    b.Rect(-150, -100, 150, 100, u"A-WALL");
    b.Rect(1600, -100, 150, 100, u"A-WALL");
    b.Rect(0, 0, 40, 800, u"A-DOOR");
    b.Rect(1560, 0, 40, 800, u"A-DOOR");
    b.A(0, 0, 800, 0, 90, u"A-DOOR");
    // The mirrored arc meets the first one at (800, 0), where the closed leaves would touch.
    b.A(1600, 0, 800, 90, 180, u"A-DOOR");
    for (int width : {1200, 1800}) {
        std::u16string name = u"Window " + Builder::ToText(width);
        b.Begin(name, u"Window in a 100 mm wall, " + Builder::ToText(width) + u" mm wide");
        b.Rect(-150, -100, 150, 100, u"A-WALL");
        b.Rect(width, -100, 150, 100, u"A-WALL");
        b.Rect(0, -100, width, 100, u"A-GLAZ");
        b.L(0, -50, width, -50, u"A-GLAZ");
        b.L(0, -40, width, -40, u"A-GLAZ");
        b.Rect(-30, 0, width + 60, 30, u"A-WALL");  // the sill
    }
    b.Begin(u"North Arrow", u"North arrow with a letter N");
    b.C(0, 0, 400, u"A-ANNO");
    // The right half is filled and the left half only outlined; the two share the edge from (0,
    // 400) to (0, -150).
    b.SolidHatch({{0, 400}, {150, -300}, {0, -150}}, u"A-ANNO");
    b.Poly({{0, 400}, {-150, -300}, {0, -150}}, true, u"A-ANNO");
    b.T(0, 480, 200, u"N", u"A-ANNO", 1);
    // The furniture drawing as an overlay.
    Block xref;
    xref.name = u"Furniture Layout";
    xref.flags = kBlockXref | kBlockExternallyDependent;
    // This is the file name Furniture gives its drawing in the same folder, so the two must change
    // together.
    xref.xref_path = u"Furniture.dxf";
    b.Model().blocks.push_back(xref);
    ShowAll(b, 2500, 150, u"A-ANNO");
    // A room beside the symbols: walls, a door, a window and the furniture overlay.
    double ox = 0, oy = -6000;
    b.Poly({{ox, oy}, {ox + 5000, oy}, {ox + 5000, oy + 4000}, {ox, oy + 4000}}, true, u"A-WALL");
    // The outer outline lies 100 outside the inner one, the wall depth used in the door blocks.
    b.Poly({{ox - 100, oy - 100},
            {ox + 5100, oy - 100},
            {ox + 5100, oy + 4100},
            {ox - 100, oy + 4100}},
           true, u"A-WALL");
    // The door block's wall pieces reach from -100 to 0, so inserting it on the outer face fills
    // the wall between 4000 and 4100 above oy.
    b.Ins(u"Door 900", ox + 600, oy + 4100, 0, 1, u"A-DOOR");
    b.Ins(u"Window 1800", ox + 2500, oy, 180, 1, u"A-GLAZ");
    b.Ins(u"Furniture Layout", ox, oy);
    b.T(ox + 2500, oy + 2000, 200, u"Living room", u"A-ANNO", 1);
    b.Dim(ox - 100, ox + 5100, oy - 100, oy - 800, u"A-DIMS");
    Finish(b, u"Doors and windows", u"door; window; wall; architecture", dir + "/Architecture.dxf",
           DxfVersion::R2018);
}

void Chair(Builder& b) {
    b.Begin(u"Chair", u"Dining chair, 450 by 500 mm", {225, 225});
    b.Poly({{0, 0}, {450, 0}, {450, 420}, {0, 420}}, true, u"F-FURN", {0, 0, 0, 0});
    b.Poly({{-10, 420}, {460, 420}, {460, 500}, {-10, 500}}, true, u"F-FURN", {0, 0.3, 0, 0.3});
}

void Furniture(const std::string& dir) {
    Builder b(4);
    b.AddLayer(u"F-FURN", 30);
    b.AddLayer(u"F-ANNO", 2);
    // The chair is defined first because the table and the desk insert it by name.
    Chair(b);
    b.Begin(u"Armchair", u"Armchair with arms, 850 by 850 mm", {425, 425});
    b.Rect(0, 0, 150, 800, u"F-FURN");
    b.Rect(700, 0, 150, 800, u"F-FURN");
    b.Poly({{0, 800}, {850, 800}, {850, 850}, {0, 850}}, true, u"F-FURN", {0, 0.2, 0, 0.2});
    b.Rect(150, 0, 550, 720, u"F-FURN");
    b.Begin(u"Table 4 Chairs", u"Table 1200 by 800 mm with four chairs", {600, 400});
    b.Rect(0, 0, 1200, 800, u"F-FURN");
    // Turned by 180 about its base point (225, 225), a chair at y -100 reaches from -375 to 125;
    // the upper ones reach from 675 to 1175. Both rows thus go 125 under the table.
    b.Ins(u"Chair", 350, -100, 180, 1, u"F-FURN");
    b.Ins(u"Chair", 850, -100, 180, 1, u"F-FURN");
    b.Ins(u"Chair", 350, 900, 0, 1, u"F-FURN");
    b.Ins(u"Chair", 850, 900, 0, 1, u"F-FURN");
    b.Begin(u"Sofa 3 Seat", u"Three-seat sofa, 2100 by 900 mm", {1050, 450});
    b.Rect(0, 0, 2100, 900, u"F-FURN");
    b.Rect(0, 700, 2100, 200, u"F-FURN");
    // Seats start at 150, 750 and 1350; the last ends at 1950, where the right arm begins.
    for (int i = 0; i < 3; ++i) {
        b.Rect(150 + i * 600, 50, 600, 650, u"F-FURN");
    }
    b.Rect(0, 0, 150, 700, u"F-FURN");
    b.Rect(1950, 0, 150, 700, u"F-FURN");
    b.Begin(u"Bed Double 1600", u"Double bed, 1600 by 2000 mm", {800, 1000});
    b.Rect(0, 0, 1600, 2000, u"F-FURN");
    b.Poly({{100, 1650}, {750, 1650}, {750, 1900}, {100, 1900}}, true, u"F-FURN",
           {0.2, 0.2, 0.2, 0.2});
    b.Poly({{850, 1650}, {1500, 1650}, {1500, 1900}, {850, 1900}}, true, u"F-FURN",
           {0.2, 0.2, 0.2, 0.2});
    b.Poly({{0, 1400}, {1600, 1400}, {1600, 1000}}, false, u"F-FURN");
    b.Begin(u"Desk", u"Desk 1400 by 700 mm with a chair", {700, 350});
    b.Rect(0, 0, 1400, 700, u"F-FURN");
    b.Ins(u"Chair", 700, -150, 180, 1, u"F-FURN");
    ShowAll(b, 2800, 150, u"F-ANNO");
    Finish(b, u"Furniture", u"chair; table; sofa; bed; desk; furniture", dir + "/Furniture.dxf",
           DxfVersion::R2018);
}

void Electrical(const std::string& dir) {
    Builder b(4);
    b.AddLayer(u"E-POWR", 1);
    b.AddLayer(u"E-LITE", 40);
    b.AddLayer(u"E-ANNO", 2);
    b.Begin(u"Socket Outlet", u"Single socket outlet, wall mounted");
    b.A(0, 0, 150, 0, 180, u"E-POWR");
    b.L(-150, 0, 150, 0, u"E-POWR");
    b.L(0, 150, 0, 300, u"E-POWR");
    b.Begin(u"Double Socket Outlet", u"Double socket outlet, wall mounted");
    b.A(0, 0, 150, 0, 180, u"E-POWR");
    b.L(-150, 0, 150, 0, u"E-POWR");
    // At x 50 the circle of radius 150 has a height of sqrt(150 * 150 - 50 * 50), about 141, so
    // both lines start on the arc.
    b.L(-50, 141, -50, 300, u"E-POWR");
    b.L(50, 141, 50, 300, u"E-POWR");
    b.Begin(u"Light Fitting", u"Ceiling light fitting");
    b.C(0, 0, 150, u"E-LITE");
    // The cross ends on the circle: 150 times the cosine of 45 degrees is about 106.
    b.L(-106, -106, 106, 106, u"E-LITE");
    b.L(-106, 106, 106, -106, u"E-LITE");
    b.Begin(u"Switch", u"One-way light switch");
    b.C(0, 0, 40, u"E-LITE").As<Circle>();
    // The fill is a diamond with its corners on the circle, which tells this switch from the
    // two-way one, whose circle stays empty.
    b.SolidHatch({{40, 0}, {0, 40}, {-40, 0}, {0, -40}}, u"E-LITE");
    b.L(28, 28, 212, 212, u"E-LITE");
    b.L(212, 212, 262, 162, u"E-LITE");
    b.Begin(u"Switch 2-Way", u"Two-way light switch");
    b.C(0, 0, 40, u"E-LITE");
    b.L(28, 28, 212, 212, u"E-LITE");
    b.L(212, 212, 262, 162, u"E-LITE");
    // The second arm is the first one turned by 180 degrees about the centre.
    b.L(-28, -28, -212, -212, u"E-LITE");
    b.L(-212, -212, -262, -162, u"E-LITE");
    b.Begin(u"Distribution Board", u"Distribution board, 600 mm wide");
    b.Rect(-300, 0, 600, 250, u"E-POWR");
    b.SolidHatch({{-300, 0}, {300, 0}, {300, 250}}, u"E-POWR");
    b.Begin(u"Smoke Detector", u"Ceiling smoke detector");
    b.C(0, 0, 150, u"E-LITE");
    b.T(0, 0, 150, u"S", u"E-LITE", 4);
    ShowAll(b, 900, 60, u"E-ANNO");
    Finish(b, u"Electrical", u"socket; switch; light; electrical", dir + "/Electrical.dxf",
           DxfVersion::R2018);
}

void Plumbing(const std::string& dir) {
    Builder b(4);
    b.AddLayer(u"P-SANR", 4);
    b.AddLayer(u"P-ANNO", 2);
    b.Begin(u"WC", u"Close-coupled WC with cistern, 700 mm projection");
    b.Rect(-250, 0, 500, 180, u"P-SANR");
    // The bowl's long half axis is 260, so it spans y 0 to -520; with the cistern's 180 that makes
    // the 700 of the description.
    b.E(0, -260, 0, -260, 0.7, u"P-SANR");
    b.E(0, -250, 0, -200, 0.65, u"P-SANR");
    b.Begin(u"Basin", u"Wash basin 600 by 450 mm with tap");
    b.Poly({{-300, -300}, {300, -300}, {300, 150}, {-300, 150}}, true, u"P-SANR", {0.2, 0, 0, 0});
    b.E(0, -80, 230, 0, 0.7, u"P-SANR");
    b.C(0, -80, 20, u"P-SANR");
    b.C(0, 100, 25, u"P-SANR");
    b.Begin(u"Bath 1700", u"Bath 1700 by 750 mm");
    b.Rect(0, 0, 1700, 750, u"P-SANR");
    b.Poly({{150, 75}, {1550, 75}, {1550, 675}, {150, 675}}, true, u"P-SANR", {0, 0.4, 0, 0.4});
    b.C(1450, 375, 30, u"P-SANR");
    b.Begin(u"Shower Tray 900", u"Shower tray 900 by 900 mm");
    b.Rect(0, 0, 900, 900, u"P-SANR");
    b.L(0, 0, 900, 900, u"P-SANR");
    b.L(0, 900, 900, 0, u"P-SANR");
    b.C(450, 450, 40, u"P-SANR");
    b.Begin(u"Kitchen Sink", u"Double bowl kitchen sink with drainer, 1200 mm");
    b.Rect(0, 0, 1200, 500, u"P-SANR");
    b.Poly({{50, 50}, {400, 50}, {400, 450}, {50, 450}}, true, u"P-SANR", {0.1, 0.1, 0.1, 0.1});
    b.Poly({{450, 50}, {800, 50}, {800, 450}, {450, 450}}, true, u"P-SANR", {0.1, 0.1, 0.1, 0.1});
    for (int i = 0; i < 6; ++i) {
        b.L(850, 80 + i * 70, 1150, 80 + i * 70, u"P-SANR");
    }
    ShowAll(b, 2000, 120, u"P-ANNO");
    Finish(b, u"Plumbing", u"wc; basin; bath; shower; sink; plumbing", dir + "/Plumbing.dxf",
           DxfVersion::R2018);
}

void Fasteners(const std::string& dir) {
    Builder b(4);
    b.AddLayer(u"M-OUTL", 7, 50);
    b.AddLayer(u"M-HIDN", 8, kLineweightDefault, u"HIDDEN");
    b.AddLayer(u"M-CNTR", 1, kLineweightDefault, u"CENTER");
    b.AddLayer(u"M-HTCH", 8);
    b.AddLayer(u"M-DIMS", 3);
    // Linetypes are picked by position, so entries 3 and 4 must already exist. Positive numbers
    // are dashes and negative ones gaps; the length is the sum of their sizes: 2.5 + 1.25 = 3.75,
    // and 8 + 1.5 + 1.5 + 1.5 = 12.5.
    b.Model().linetypes[3].pattern = {2.5, -1.25};
    b.Model().linetypes[3].pattern_length = 3.75;
    b.Model().linetypes[4].pattern = {8, -1.5, 1.5, -1.5};
    b.Model().linetypes[4].pattern_length = 12.5;
    b.Model().dim_styles[1] = {u"Contora", u"Notes", 1, 1.5, 2.5, 1, 0.5, 0.5, 1};
    b.Begin(u"Hex Bolt M10 Side", u"Hexagon head bolt M10 × 40, side view");
    // The head is drawn across its corners: 18.48 is twice the corner radius of a hexagon 16
    // across the flats. The two other visible corners lie at half that radius, 4.62.
    b.Rect(-9.24, 0, 18.48, 6.4, u"M-OUTL");
    b.L(-4.62, 0, -4.62, 6.4, u"M-OUTL");
    b.L(4.62, 0, 4.62, 6.4, u"M-OUTL");
    // Left open at the top, where the head's underside closes it. The shank is 40 long and narrows
    // from 5 to 4.2 over the last 1.
    b.Poly({{-5, 0}, {-5, -39}, {-4.2, -40}, {4.2, -40}, {5, -39}, {5, 0}}, false, u"M-OUTL");
    // The thread's root lies at 4.25, the radius of the nut's hole, and runs up to y -14, so 26 of
    // the 40 are threaded.
    b.L(-4.25, -40, -4.25, -14, u"M-HIDN");
    b.L(4.25, -40, 4.25, -14, u"M-HIDN");
    b.L(-5, -14, 5, -14, u"M-OUTL");
    b.L(0, 9, 0, -43, u"M-CNTR");
    b.Dim(-5, 5, -40, -48, u"M-DIMS");
    b.Begin(u"Hex Bolt M10 Top", u"Hexagon head bolt M10, top view");
    b.Poly(Hexagon(16), true, u"M-OUTL");
    b.C(0, 0, 7.5, u"M-OUTL");
    b.L(-11, 0, 11, 0, u"M-CNTR");
    b.L(0, -11, 0, 11, u"M-CNTR");
    b.Begin(u"Hex Nut M10 Top", u"Hexagon nut M10, top view");
    b.Poly(Hexagon(16), true, u"M-OUTL");
    b.C(0, 0, 7.5, u"M-OUTL");
    b.C(0, 0, 4.25, u"M-OUTL");
    // Three quarters of a circle is the drawing convention for the thread of a nut, here at the
    // nominal radius of 5 around the hole of 4.25.
    b.A(0, 0, 5, 0, 270, u"M-OUTL");
    b.L(-11, 0, 11, 0, u"M-CNTR");
    b.L(0, -11, 0, 11, u"M-CNTR");
    b.Begin(u"Hex Nut M10 Side", u"Hexagon nut M10, side view, in section");
    // Hatches only the cut metal on both sides, leaving the 10 wide bore clear.
    b.Ansi31({{-9.24, 0}, {-5, 0}, {-5, 8}, {-9.24, 8}}, 0.5, u"M-HTCH");
    b.Ansi31({{5, 0}, {9.24, 0}, {9.24, 8}, {5, 8}}, 0.5, u"M-HTCH");
    b.Rect(-9.24, 0, 18.48, 8, u"M-OUTL");
    b.L(-5, 0, -5, 8, u"M-OUTL");
    b.L(5, 0, 5, 8, u"M-OUTL");
    b.L(-4.25, 0, -4.25, 8, u"M-HIDN");
    b.L(4.25, 0, 4.25, 8, u"M-HIDN");
    b.L(0, -3, 0, 11, u"M-CNTR");
    b.Begin(u"Washer M10 Ø10.5", u"Plain washer for M10, 20 mm outside");
    b.C(0, 0, 10, u"M-OUTL");
    b.C(0, 0, 5.25, u"M-OUTL");
    b.L(-12, 0, 12, 0, u"M-CNTR");
    b.L(0, -12, 0, 12, u"M-CNTR");
    ShowAll(b, 45, 3, u"M-DIMS");
    // The one drawing written as R2000; the others are R2018.
    Finish(b, u"Fasteners", u"bolt; nut; washer; M10; fasteners", dir + "/Fasteners.dxf",
           DxfVersion::R2000);
}

}  // namespace
}  // namespace samples

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    std::error_code ec;
    // The error code form does not throw. A folder that could not be made shows up when Finish
    // fails to write the first file.
    std::filesystem::create_directories(dir, ec);
    samples::Architecture(dir);
    samples::Furniture(dir);
    samples::Electrical(dir);
    samples::Plumbing(dir);
    samples::Fasteners(dir);
    return 0;
}
