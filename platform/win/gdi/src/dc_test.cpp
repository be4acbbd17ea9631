// Clipping, origins, SaveDC/RestoreDC and the object calls of DCs.
#include <gtest/gtest.h>

#include "test_support.h"

namespace gdi {
namespace {

using testing::SurfaceFixture;

// Draws with device contexts and regions and checks the outcome by reading pixels, boxes and
// return codes back. The DcTest cases paint with the fixture's m_dc, or with a child DC made over
// part of m_surface, then look at the surface in its own coordinates (SurfacePixel, CountNot) or
// through the DC in logical ones (GetPixel, GetClipBox). The expected numbers depend on which of
// the two is used, since a child DC shifts its logical origin. The last tests need no fixture and
// create their own regions, memory DCs or surface.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The rectangle is logical and far larger than the test surface even after the origin shifts used
// here, so what ends up coloured is exactly the DC's clip. The brush is never selected, so it can
// go right after the fill.
void FillAll(HDC dc, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT huge{-1000, -1000, 1000, 1000};
    FillRect(dc, &huge, brush);
    DeleteObject(brush);
}

class DcTest : public SurfaceFixture {};

TEST_F(DcTest, SurfaceDcPaintsOnlyInsideItsClipAndOffsetsByItsOrigin) {
    // Origin and clip are both in surface coordinates; the clip spans 40 by 40 pixels.
    HDC child = CreateSurfaceDC(m_surface, POINT{50, 20}, RECT{50, 20, 90, 60});
    FillAll(child, kRed);
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), 40 * 40);
    EXPECT_EQ(SurfacePixel(50, 20), kRed);
    EXPECT_EQ(SurfacePixel(89, 59), kRed);
    // Right and bottom of the clip are exclusive, so column 89 is the last one painted and 90
    // stays white.
    EXPECT_EQ(SurfacePixel(90, 59), kWhite);
    EXPECT_EQ(SurfacePixel(49, 20), kWhite);

    // Logical (0,0) is the origin; GetPixel outside the clip answers CLR_INVALID.
    EXPECT_EQ(GetPixel(child, 0, 0), kRed);
    // Logical -1 is surface column 49, one to the left of the clip.
    EXPECT_EQ(GetPixel(child, -1, 0), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(child, &box), SIMPLEREGION);
    // The clip box comes back in logical coordinates: 50 - 50 = 0 and 90 - 50 = 40, likewise 20 -
    // 20 and 60 - 20.
    EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
    DeleteSurfaceDC(child);
}

// Text, wide lines and polygon interiors are drawn through cairo and not by the pixel writer, so
// their clipping needs a test apart from that of FillRect.
TEST_F(DcTest, TextWidePensAndPolygonsStayInsideTheClipToo) {
    HDC child = CreateSurfaceDC(m_surface, POINT{50, 20}, RECT{50, 20, 90, 60});
    HFONT big = CreateFontW(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    SelectObject(child, big);
    SetBkMode(child, OPAQUE);
    SetBkColor(child, kRed);
    // Starts above and to the left of the clip, and four 40-pixel bold letters also run past its
    // right side.
    TextOutW(child, -10, -10, u"WWWW", 4);
    HPEN wide = CreatePen(PS_SOLID, 9, RGB(0, 0, 255));
    SelectObject(child, wide);
    // From logical x -30 to 100 is surface 20 to 150, so the line crosses both sides of the clip,
    // which spans 50 to 90.
    MoveToEx(child, -30, 20, nullptr);
    LineTo(child, 100, 20);
    POINT shape[3] = {{-20, -20}, {80, 0}, {0, 80}};
    Polygon(child, shape, 3);
    // Guards the next check, which would also hold if nothing had been drawn at all.
    EXPECT_GT(CountNot(kWhite, RECT{50, 20, 90, 60}), 0);
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), CountNot(kWhite, RECT{50, 20, 90, 60}));
    // Stock objects go back in before the pen and font are deleted, so the DC does not hold
    // deleted ones.
    SelectObject(child, GetStockObject(BLACK_PEN));
    SelectObject(child, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(wide);
    DeleteObject(big);
    DeleteSurfaceDC(child);
}

TEST_F(DcTest, ClipCallsNarrowAndRestoreDcBringsBackClipAndOrigin) {
    HDC child = CreateSurfaceDC(m_surface, POINT{10, 10}, RECT{10, 10, 110, 90});
    int level = SaveDC(child);
    // SaveDC answers the depth of the stack after the save, so the first save gives 1.
    EXPECT_EQ(level, 1);
    EXPECT_EQ(IntersectClipRect(child, 0, 0, 50, 50), SIMPLEREGION);
    // A hole in the middle cannot be described by one rectangle, hence the change from
    // SIMPLEREGION to COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(child, 10, 10, 20, 20), COMPLEXREGION);
    SetViewportOrgEx(child, 5, 5, nullptr);
    FillAll(child, kRed);
    // Logical clip rectangles were given before the viewport moved: device (0..50).
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), 50 * 50 - 10 * 10);
    // Surface position is the DC's origin 10 plus the device position; device 15 lies in the hole
    // that spans 10 to 20.
    EXPECT_EQ(SurfacePixel(10 + 15, 10 + 15), kWhite);
    EXPECT_EQ(SurfacePixel(10 + 49, 10 + 49), kRed);
    // Device column 50 is the first one beyond the narrowed clip.
    EXPECT_EQ(SurfacePixel(10 + 50, 10 + 10), kWhite);

    // A negative level counts back from the top of the stack: -1 is the latest save.
    ASSERT_TRUE(RestoreDC(child, -1));
    // Starts at a value other than the expected one, so the check fails if the call writes
    // nothing.
    POINT origin{1, 1};
    GetViewportOrgEx(child, &origin);
    EXPECT_EQ(origin, (POINT{0, 0}));
    RECT box;
    EXPECT_EQ(GetClipBox(child, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 100, 80}));
    EXPECT_FALSE(RestoreDC(child, -1));  // nothing left to restore
    DeleteSurfaceDC(child);
}

TEST_F(DcTest, RestoreDcToAnEarlierLevelDropsTheLaterOnes) {
    SetTextColor(m_dc, RGB(1, 2, 3));
    SaveDC(m_dc);
    SetTextColor(m_dc, RGB(4, 5, 6));
    SaveDC(m_dc);
    SetTextColor(m_dc, RGB(7, 8, 9));
    // Level 1 holds the first colour and level 2 the second. Going to level 1 skips the second and
    // takes both off the stack, so the same call fails when repeated.
    EXPECT_TRUE(RestoreDC(m_dc, 1));
    EXPECT_EQ(GetTextColor(m_dc), RGB(1, 2, 3));
    EXPECT_FALSE(RestoreDC(m_dc, 1));
}

TEST_F(DcTest, SelectClipRgnTakesAComplexRegionAndNullRemovesIt) {
    HRGN a = CreateRectRgn(0, 0, 20, 20);
    HRGN b = CreateRectRgn(100, 50, 110, 60);
    HRGN both = CreateRectRgn(0, 0, 0, 0);
    // The two squares are apart, so the union stays two rectangles.
    EXPECT_EQ(CombineRgn(both, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(m_dc, both), COMPLEXREGION);
    DeleteObject(both);  // the DC keeps its own copy
    FillAll(m_dc, kRed);
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), 400 + 100);
    RECT box;
    GetClipBox(m_dc, &box);
    // The box surrounds both squares, including the gap between them that the clip leaves out.
    EXPECT_EQ(box, (RECT{0, 0, 110, 60}));
    // A null region removes the clip, and the next fill reaches the whole 200 by 100 area.
    EXPECT_EQ(SelectClipRgn(m_dc, nullptr), SIMPLEREGION);
    FillAll(m_dc, kRed);
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), 200 * 100);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(RegionTest, CombineKeepsACanonicalFormSoEqualSetsCompareEqual) {
    HRGN left = CreateRectRgn(0, 0, 10, 10);
    HRGN right = CreateRectRgn(10, 0, 20, 10);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    // Right edges are exclusive, so the two squares touch at x = 10 without overlapping, and their
    // union must merge into one rectangle to count as simple.
    EXPECT_EQ(CombineRgn(joined, left, right, RGN_OR), SIMPLEREGION);
    HRGN whole = CreateRectRgn(0, 0, 20, 10);
    EXPECT_TRUE(EqualRgn(joined, whole));
    // The destination's former content is replaced, so the same handle can take each result in
    // turn.
    EXPECT_EQ(CombineRgn(joined, whole, left, RGN_DIFF), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(joined, right));
    EXPECT_EQ(CombineRgn(joined, left, right, RGN_AND), NULLREGION);
    HRGN cross = CreateRectRgn(5, -5, 15, 15);
    // The two overlap in x 5 to 15, y 0 to 10. XOR removes that part and keeps the ends of `whole`
    // and the pieces of `cross` above and below it.
    EXPECT_EQ(CombineRgn(joined, whole, cross, RGN_XOR), COMPLEXREGION);
    // The three points lie in `whole` only, in both, and in `cross` only.
    EXPECT_TRUE(PtInRegion(joined, 0, 0));
    EXPECT_FALSE(PtInRegion(joined, 7, 5));
    EXPECT_TRUE(PtInRegion(joined, 7, -2));
    RECT box;
    GetRgnBox(joined, &box);
    EXPECT_EQ(box, (RECT{0, -5, 20, 15}));
    for (HRGN r : {left, right, joined, whole, cross}) {
        EXPECT_TRUE(DeleteObject(r));
    }
    EXPECT_FALSE(DeleteObject(left));  // the handle is gone
}

TEST_F(DcTest, SelectObjectAnswersThePreviousObjectAndADeletedSelectedObjectStillDraws) {
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ previous = SelectObject(m_dc, red);
    EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
    // Deleting a selected brush succeeds and ends the handle, yet the DC still holds the brush
    // itself, so the rectangle below is filled red.
    EXPECT_TRUE(DeleteObject(red));
    HGDIOBJ null_pen = GetStockObject(NULL_PEN);
    SelectObject(m_dc, null_pen);
    Rectangle(m_dc, 0, 0, 11, 11);
    EXPECT_EQ(GetPixel(m_dc, 9, 9), kRed);
    EXPECT_EQ(GetPixel(m_dc, 10, 10), kWhite);  // no pen: the right and bottom edges drop
    EXPECT_EQ(GetObjectType(red), 0u);          // the handle died at once
    // Selecting something else answers the deleted brush's old handle value.
    EXPECT_EQ(SelectObject(m_dc, GetStockObject(WHITE_BRUSH)), static_cast<HGDIOBJ>(red));
}

TEST_F(DcTest, DcBrushAndDcPenTakeTheDcColours) {
    SelectObject(m_dc, GetStockObject(DC_BRUSH));
    SelectObject(m_dc, GetStockObject(DC_PEN));
    // The colours are set after the stock objects were selected: they are read from the DC when
    // the shape is drawn.
    SetDCBrushColor(m_dc, RGB(0, 255, 0));
    SetDCPenColor(m_dc, RGB(0, 0, 255));
    Rectangle(m_dc, 10, 10, 20, 20);
    EXPECT_EQ(GetPixel(m_dc, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m_dc, 15, 15), RGB(0, 255, 0));
    // The rectangle's right and bottom are exclusive, so the outline lies on 10 and 19 and nothing
    // reaches 20.
    EXPECT_EQ(GetPixel(m_dc, 19, 19), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m_dc, 20, 20), kWhite);
}

TEST_F(DcTest, LinesLeaveOutTheirLastPixelAndDottedPensSkip) {
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(m_dc, pen);
    MoveToEx(m_dc, 0, 5, nullptr);
    LineTo(m_dc, 10, 5);
    EXPECT_EQ(CountNot(kWhite, RECT{0, 0, 200, 100}), 10);
    EXPECT_EQ(GetPixel(m_dc, 9, 5), kRed);
    EXPECT_EQ(GetPixel(m_dc, 10, 5), kWhite);
    POINT p;
    GetCurrentPositionEx(m_dc, &p);
    // The position moves to the end point although its pixel was left out, so a following line
    // would start by drawing it.
    EXPECT_EQ(p, (POINT{10, 5}));

    HPEN dots = CreatePen(PS_DOT, 1, kRed);
    SelectObject(m_dc, dots);
    POINT line[2] = {{0, 20}, {60, 20}};
    Polyline(m_dc, line, 2);
    int on = CountNot(kWhite, RECT{0, 20, 60, 21});
    // Dots are three pixels on and three off, which gives 30 of the 60; the bounds leave room
    // around that number.
    EXPECT_GT(on, 20);
    EXPECT_LT(on, 40);
    SelectObject(m_dc, old);
    DeleteObject(pen);
    DeleteObject(dots);
}

TEST_F(DcTest, PolygonFillsItsInterior) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(m_dc, blue);
    POINT triangle[3] = {{10, 10}, {50, 10}, {10, 50}};
    Polygon(m_dc, triangle, 3);
    // The slanted side runs along x + y = 60: (15, 15) lies inside it and (45, 45) beyond.
    EXPECT_EQ(GetPixel(m_dc, 15, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m_dc, 10, 10), RGB(0, 0, 0));  // the outline
    EXPECT_EQ(GetPixel(m_dc, 45, 45), kWhite);
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
}

TEST(MemoryDcTest, StartsWithAMonochromeBitmapAndItsCompatibleBitmapsAreMonochrome) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
    // Compatible means like the bitmap now in the DC, and a new memory DC holds a one-bit one.
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    BITMAP bm;
    ASSERT_EQ(GetObjectW(mono, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(memory, mono);
    HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
    RECT r{0, 0, 8, 8};
    FillRect(memory, &r, grey);
    EXPECT_EQ(GetPixel(memory, 3, 3), RGB(255, 255, 255));  // light grey is nearer white
    // The first bitmap goes back in before `mono` is deleted, so that `mono` is no longer
    // selected.
    SelectObject(memory, old);
    DeleteObject(grey);
    DeleteObject(mono);
    DeleteDC(memory);
}

TEST(DeviceCapsTest, ScreenCapsAndDpi) {
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(memory, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(memory, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    DeleteDC(memory);
    cairo_surface_t* surface = CreateWindowSurface(4, 4);
    HDC dc = CreateSurfaceDC(surface, POINT{}, RECT{0, 0, 4, 4});
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    // The DC goes first, because it draws on the surface.
    DeleteSurfaceDC(dc);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace gdi
