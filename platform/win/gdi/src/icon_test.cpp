// Icons from bitmaps: mask or alpha, the info round trip, copies, and the system icons and
// cursors.
#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"

namespace gdi {
namespace {

// Draws icons and cursors on a grey surface and reads the pixels back. SetUp fills the surface
// with RGB(100, 100, 100), so a pixel that still has this value was left alone by the drawing.
// ColourBitmap and RightHalfMask make 4×4 sources, which the tests join with CreateIconIndirect
// and draw in different modes. Later tests cover the shared system icons, and the cursor test at
// the end works without a surface, by handle and shape.
class IconTest : public testing::SurfaceFixture {
protected:
    void SetUp() override {
        MakeSurface(220, 60);
        HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
        RECT all{0, 0, 220, 60};
        FillRect(m_dc, &all, grey);
        DeleteObject(grey);
    }
    // A 4×4 32-bit colour bitmap of one colour, with the given alpha bytes.
    HBITMAP ColourBitmap(COLORREF color, BYTE alpha) {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 4;
        // A negative height makes the rows run top-down, so index 0 below is the top left pixel.
        info.bmiHeader.biHeight = -4;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<BYTE*>(bits);
        for (int i = 0; i < 16; ++i) {
            // A 32-bit pixel is stored as blue, green, red, alpha. Writing through the bits is
            // what lets the test choose the alpha byte.
            p[4 * i] = GetBValue(color), p[4 * i + 1] = GetGValue(color),
                  p[4 * i + 2] = GetRValue(color);
            p[4 * i + 3] = (i % 4 < 2) ? alpha : 0;  // left half `alpha`, right half clear
        }
        return b;
    }
    // A mask whose right half is transparent (white).
    HBITMAP RightHalfMask() {
        HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, mask);
        RECT right{2, 0, 4, 4};
        // The rectangle's right edge is exclusive, so this whitens columns 2 and 3. The left half
        // isn't written, and the tests count on it being black, which means opaque.
        FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The mask has to leave this DC before the DC goes, so that it can be used and deleted
        // freely afterwards.
        SelectObject(dc, old);
        DeleteDC(dc);
        return mask;
    }
};

TEST_F(IconTest, WithoutAlphaTheMaskDecides) {
    HBITMAP color = ColourBitmap(RGB(0, 0, 0), 0);  // alpha all zero: GDI never wrote it
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, color);
    RECT left{0, 0, 2, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &left, red);
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP mask = RightHalfMask();
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    DeleteObject(color);  // the icon has its own copy
    DeleteObject(mask);
    DrawIconEx(m_dc, 10, 10, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(m_dc, 10, 10), RGB(255, 0, 0));
    // The right half is black under a white mask: grey AND white is grey, and XOR with black
    // changes nothing.
    EXPECT_EQ(GetPixel(m_dc, 13, 13), RGB(100, 100, 100));
    DrawIconEx(m_dc, 20, 10, icon, 0, 0, 0, nullptr, DI_MASK);
    // With DI_MASK the mask itself is painted, black where it is opaque and white where it is
    // transparent.
    EXPECT_EQ(GetPixel(m_dc, 20, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m_dc, 23, 10), RGB(255, 255, 255));
    DrawIconEx(m_dc, 30, 10, icon, 8, 8, 0, nullptr, DI_NORMAL);  // scaled
    // At double size, column 3 reads source column 3 * 4 / 8 = 1, the last red one, and column 4
    // reads column 2, the first transparent one. The two checks sit on either side of that edge.
    EXPECT_EQ(GetPixel(m_dc, 33, 17), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m_dc, 34, 10), RGB(100, 100, 100));
    DeleteObject(red);
    DestroyIcon(icon);
}

TEST_F(IconTest, WithAlphaTheColourBlendsAndTheMaskIsIgnored) {
    HBITMAP color = ColourBitmap(RGB(0, 0, 255), 128);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);  // all opaque: would hide nothing
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DrawIconEx(m_dc, 10, 10, icon, 0, 0, 0, nullptr, DI_NORMAL);
    COLORREF half = GetPixel(m_dc, 10, 10);
    // At alpha 128 blue lies about halfway between 255 and 100, near 177, and red halfway between
    // 0 and 100. The tolerance of 2 covers rounding.
    EXPECT_NEAR(GetBValue(half), (255 + 100) / 2, 2);
    EXPECT_NEAR(GetRValue(half), 100 / 2, 2);
    // The black mask would have painted this pixel solid blue, so grey shows that the alpha
    // decided.
    EXPECT_EQ(GetPixel(m_dc, 13, 10), RGB(100, 100, 100));  // alpha 0: nothing
    DeleteObject(color);
    DeleteObject(mask);
    DestroyIcon(icon);
}

TEST_F(IconTest, IconInfoGivesFreshBitmapsAndCopiesDrawTheSame) {
    HBITMAP color = ColourBitmap(RGB(0, 200, 0), 0);
    HBITMAP mask = RightHalfMask();
    ICONINFO in{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&in);
    ICONINFO out{};
    ASSERT_TRUE(GetIconInfo(icon, &out));
    EXPECT_TRUE(out.fIcon);
    EXPECT_NE(out.hbmColor, color);
    BITMAP bm;
    GetObjectW(out.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 4);
    // Feeding the returned bitmaps back in tests the round trip: the rebuilt icon must draw like
    // the first one, pixel by pixel.
    HICON rebuilt = CreateIconIndirect(&out);
    HICON copy = CopyIcon(icon);
    DrawIcon(m_dc, 0, 0, icon);
    DrawIcon(m_dc, 10, 0, rebuilt);
    DrawIcon(m_dc, 20, 0, copy);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(GetPixel(m_dc, x, y), GetPixel(m_dc, 10 + x, y));
            EXPECT_EQ(GetPixel(m_dc, x, y), GetPixel(m_dc, 20 + x, y));
        }
    }
    for (HBITMAP b : {color, mask, out.hbmColor, out.hbmMask}) {
        // Successful deletion shows that the bitmaps from GetIconInfo are separate objects that
        // the caller owns.
        EXPECT_TRUE(DeleteObject(b));
    }
    for (HICON i : {icon, rebuilt, copy}) {
        EXPECT_TRUE(DestroyIcon(i));
    }
    // The first DestroyIcon removed the handle, so a second one must fail.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(IconTest, MonochromeIconsInvertWhereBothMasksAreSet) {
    // 2×1: AND 0 XOR 1 = white; AND 1 XOR 1 = inverted destination.
    HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mask);
    // The upper row is the AND mask, black then white, and the lower row is the XOR image, white
    // in both columns. The pixel at (0, 0) isn't set, because it has to stay black.
    SetPixel(dc, 1, 0, RGB(255, 255, 255));
    SetPixel(dc, 0, 1, RGB(255, 255, 255));
    SetPixel(dc, 1, 1, RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{FALSE, 0, 0, mask, nullptr};
    HICON cursor = CreateIconIndirect(&info);
    ASSERT_NE(cursor, nullptr);
    // Half of the two mask rows are the XOR image, so the cursor is one row high.
    EXPECT_EQ(GetIconSize(cursor), (SIZE{2, 1}));
    DrawIconEx(m_dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 255, 255));
    // Grey AND white stays 100, and 100 XOR 255 is 155, the inverted destination.
    EXPECT_EQ(GetPixel(m_dc, 1, 0), RGB(155, 155, 155));
    EXPECT_EQ(GetCursorShape(cursor), CursorShape::kCustom);
    DeleteObject(mask);
    DestroyCursor(cursor);
}

TEST_F(IconTest, SystemIconsAreSharedAndDrawnAtBothSizes) {
    LPCWSTR ids[] = {IDI_APPLICATION, IDI_WINLOGO, IDI_INFORMATION,
                     IDI_WARNING,     IDI_ERROR,   IDI_QUESTION};
    int x = 0;
    for (LPCWSTR id : ids) {
        HICON large = LoadSystemIcon(id);
        HICON small = LoadSystemIcon(id, 16);
        ASSERT_NE(large, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(LoadSystemIcon(id), large);  // shared
        EXPECT_EQ(GetIconSize(large), (SIZE{32, 32}));
        EXPECT_EQ(GetIconSize(small), (SIZE{16, 16}));
        // DestroyIcon reports success on a shared icon but leaves it, so the next load must return
        // the same handle and the icon can still be drawn below.
        EXPECT_TRUE(DestroyIcon(large));
        EXPECT_EQ(LoadSystemIcon(id), large);  // still there
        DrawIconEx(m_dc, x, 0, large, 0, 0, 0, nullptr, DI_NORMAL);
        DrawIconEx(m_dc, x, 40, small, 0, 0, 0, nullptr, DI_NORMAL);
        // Counts the pixels that are no longer grey, a loose check that something visible was
        // drawn without fixing the artwork.
        EXPECT_GT(CountNot(RGB(100, 100, 100), RECT{x, 0, x + 32, 32}), 100);
        EXPECT_GT(CountNot(RGB(100, 100, 100), RECT{x, 40, x + 16, 56}), 30);
        // A 32-pixel icon and a gap of 4. The sixth one ends at 5 * 36 + 32 = 212, inside the
        // 220-pixel surface.
        x += 36;
    }
    SavePng("system_icons.png");
    EXPECT_EQ(LoadSystemIcon(MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(CursorTest, StandardCursorsCarryTheirShapes) {
    struct Case {
        LPCWSTR id;
        CursorShape shape;
    } cases[] = {
        {IDC_ARROW, CursorShape::kArrow},
        {IDC_IBEAM, CursorShape::kIBeam},
        {IDC_WAIT, CursorShape::kWait},
        {IDC_APPSTARTING, CursorShape::kAppStarting},
        {IDC_CROSS, CursorShape::kCross},
        {IDC_SIZEWE, CursorShape::kSizeWE},
        {IDC_SIZENS, CursorShape::kSizeNS},
        {IDC_SIZEALL, CursorShape::kSizeAll},
        {IDC_NO, CursorShape::kNo},
        {IDC_HAND, CursorShape::kHand},
        {IDC_SIZENWSE, CursorShape::kSizeNWSE},
        {IDC_SIZENESW, CursorShape::kSizeNESW},
    };
    for (const Case& c : cases) {
        HCURSOR cursor = LoadSystemCursor(c.id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(GetCursorShape(cursor), c.shape);
        // Loading the same id twice must give the same handle, as cursors are shared.
        EXPECT_EQ(LoadSystemCursor(c.id), cursor);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        // GetIconInfo makes new bitmaps on each pass, so they are deleted here.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_NE(LoadSystemCursor(IDC_ARROW), LoadSystemCursor(IDC_IBEAM));
    EXPECT_EQ(LoadSystemCursor(MAKEINTRESOURCEW(5)), nullptr);
}

}  // namespace
}  // namespace gdi
