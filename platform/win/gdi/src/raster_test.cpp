// BitBlt, StretchBlt and TransparentBlt between memory DCs and surface DCs, with real pixels.
#include <gtest/gtest.h>

#include "test_support.h"

namespace gdi {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreyKey = RGB(0xC0, 0xC0, 0xC0);

// A 32-bit bitmap in a memory DC, filled by a function of the position.
struct MemoryImage {
    // color is a plain function pointer, so the lambdas passed in cannot capture anything.
    MemoryImage(int w, int h, COLORREF (*color)(int x, int y)) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biWidth = w;
        // A negative height makes the rows top-down, so row 0 in memory is the top of the picture.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                SetPixel(dc, x, y, color(x, y));
            }
        }
    }
    ~MemoryImage() {
        // The bitmap has to leave the DC before it is deleted, so the object it replaced goes back
        // in first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

class RasterTest : public testing::SurfaceFixture {};

TEST_F(RasterTest, TransparentBltLeavesTheDestinationWhereTheKeyColourWas) {
    for (COLORREF key : {kGreyKey, kWhite}) {
        // A 16×16 button bitmap: the key colour with a red square in the middle.
        MemoryImage button(16, 16, [](int x, int y) {
            // Outside the red square the picture starts in a colour that is neither key; the key
            // itself is painted over rows 0 to 3 further down.
            return (x >= 4 && x < 12 && y >= 4 && y < 12) ? RGB(255, 0, 0) : RGB(0x12, 0x34, 0x56);
        });
        RECT all{0, 0, 16, 16};
        HBRUSH key_brush = CreateSolidBrush(key);
        RECT border{0, 0, 16, 4};
        FillRect(button.dc, &border, key_brush);
        RECT bk{0, 0, 200, 100};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 200));
        // Repainted for each key, so a pixel copied in the first round cannot satisfy the checks
        // of the second.
        FillRect(m_dc, &bk, blue);
        ASSERT_TRUE(TransparentBlt(m_dc, 10, 10, 16, 16, button.dc, 0, 0, 16, 16, key));
        // (10, 10) maps to source (0, 0) in the key rows, (10, 20) to (0, 10) in the plain part
        // and (15, 15) to (5, 5) in the square.
        EXPECT_EQ(GetPixel(m_dc, 10, 10), RGB(0, 0, 200)) << key;  // key pixel: untouched
        EXPECT_EQ(GetPixel(m_dc, 10, 20), RGB(0x12, 0x34, 0x56));  // other colours copied
        EXPECT_EQ(GetPixel(m_dc, 15, 15), RGB(255, 0, 0));
        // Stretched to twice the size it still keys.
        ASSERT_TRUE(TransparentBlt(m_dc, 100, 10, 32, 32, button.dc, 0, 0, 16, 16, key));
        // At twice the size the step is 0.5: offset 1 samples floor(0.75) = 0, a key row, and
        // offset 16 samples floor(8.25) = 8, inside the square.
        EXPECT_EQ(GetPixel(m_dc, 101, 11), RGB(0, 0, 200));
        EXPECT_EQ(GetPixel(m_dc, 100 + 16, 10 + 16), RGB(255, 0, 0));
        DeleteObject(key_brush);
        DeleteObject(blue);
        (void)all;
    }
}

TEST_F(RasterTest, StretchBltKeepsAspectWhenTheCallerSizesTheDestinationSo) {
    // A 40×20 picture: left half red, right half green, scaled to height 60 as the preview
    // does: width trunc(40 × 60 / 20) = 120.
    MemoryImage picture(40, 20,
                        [](int x, int) { return x < 20 ? RGB(255, 0, 0) : RGB(0, 255, 0); });
    int h = 60;
    int w = 40 * h / 20;
    // Both modes must agree here: the scale is exactly 3, so the seam at source column 20 falls on
    // destination column 60 and no destination pixel straddles two colours.
    for (int mode : {COLORONCOLOR, HALFTONE}) {
        RECT all{0, 0, 200, 100};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetStretchBltMode(m_dc, mode);
        ASSERT_TRUE(StretchBlt(m_dc, 0, 0, w, h, picture.dc, 0, 0, 40, 20, SRCCOPY));
        EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 0, 0)) << mode;
        // Column 58 samples floor(58.5 / 3) = 19, the last red one, and column 61 samples 20, the
        // first green one.
        EXPECT_EQ(GetPixel(m_dc, 58, 59), RGB(255, 0, 0)) << mode;
        EXPECT_EQ(GetPixel(m_dc, 61, 30), RGB(0, 255, 0)) << mode;
        EXPECT_EQ(GetPixel(m_dc, 119, 59), RGB(0, 255, 0)) << mode;
        // Column 120 and row 60 are the first ones past the scaled picture and must keep the white
        // fill.
        EXPECT_EQ(GetPixel(m_dc, 120, 30), kWhite) << mode;
        EXPECT_EQ(GetPixel(m_dc, 60, 60), kWhite) << mode;
    }
    SavePng("stretch.png");
}

TEST_F(RasterTest, HalftoneAveragesWhenShrinking) {
    MemoryImage stripes(8, 8, [](int x, int) { return x % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
    SetStretchBltMode(m_dc, HALFTONE);
    StretchBlt(m_dc, 0, 0, 4, 4, stripes.dc, 0, 0, 8, 8, SRCCOPY);
    COLORREF c = GetPixel(m_dc, 1, 1);
    // Each destination pixel covers one white and one black column in equal parts: 255 / 2 =
    // 127.5, which rounds to 128.
    EXPECT_NEAR(GetRValue(c), 128, 2);
    SetStretchBltMode(m_dc, COLORONCOLOR);
    // Drawn at x = 10, clear of the averaged copy. Nearest sampling takes one source column per
    // pixel, so the outcome must be pure black or white, whichever column it picks.
    StretchBlt(m_dc, 10, 0, 4, 4, stripes.dc, 0, 0, 8, 8, SRCCOPY);
    COLORREF n = GetPixel(m_dc, 11, 1);
    EXPECT_TRUE(n == RGB(0, 0, 0) || n == kWhite);
}

TEST_F(RasterTest, CapturesAWindowsAreaOfTheSurfaceIntoACompatibleBitmap) {
    // The preview pane at (40, 30) of the top-level surface draws; the capture copies the
    // pane's pixels through the pane's own DC.
    HDC pane = CreateSurfaceDC(m_surface, POINT{40, 30}, RECT{40, 30, 140, 90});
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    // In the pane's own coordinates; with its origin at (40, 30) the square covers surface columns
    // 50 to 69 and rows 40 to 59.
    RECT square{10, 10, 30, 30};
    FillRect(pane, &square, red);
    HDC memory = CreateCompatibleDC(pane);
    HBITMAP capture = CreateCompatibleBitmap(pane, 100, 60);
    BITMAP bm;
    GetObjectW(capture, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HGDIOBJ old = SelectObject(memory, capture);
    ASSERT_TRUE(BitBlt(memory, 0, 0, 100, 60, pane, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(memory, 10, 10), RGB(200, 0, 0));
    // The right and bottom edges are exclusive, so 29 is the last red pixel and 30 is already
    // background.
    EXPECT_EQ(GetPixel(memory, 29, 29), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(memory, 30, 30), kWhite);
    EXPECT_EQ(GetPixel(memory, 9, 10), kWhite);

    // And back, scaled, into another place of the surface.
    HDC other = CreateSurfaceDC(m_surface, POINT{0, 0}, RECT{0, 0, 40, 100});
    // A reduction by 5 each way: pixel 3 covers source 15 to 19, wholly inside the square, and
    // pixel 8 covers 40 to 44, wholly outside. The checks therefore hold for nearest and averaged
    // sampling alike.
    StretchBlt(other, 0, 0, 20, 12, memory, 0, 0, 100, 60, SRCCOPY);
    EXPECT_EQ(SurfacePixel(3, 3), RGB(200, 0, 0));
    EXPECT_EQ(SurfacePixel(8, 8), kWhite);
    SelectObject(memory, old);
    DeleteObject(capture);
    DeleteObject(red);
    DeleteDC(memory);
    DeleteSurfaceDC(pane);
    DeleteSurfaceDC(other);
}

TEST_F(RasterTest, BitBltWithinOneSurfaceReadsBeforeItWrites) {
    for (int x = 0; x < 10; ++x) {
        SetPixel(m_dc, x, 0, RGB(x * 20, 0, 0));
    }
    // Copying in place from left to right would fail: column 3 would get column 0's value first,
    // and column 6 would then read 0 there instead of 60.
    BitBlt(m_dc, 3, 0, 10, 1, m_dc, 0, 0, SRCCOPY);  // overlapping, moving right
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(GetPixel(m_dc, x + 3, 0), RGB(x * 20, 0, 0)) << x;
    }
}

TEST_F(RasterTest, MaskOperationsCombineAsOnWindows) {
    // A monochrome mask drawn with SRCAND then an image with SRCINVERT: the classic
    // transparent copy. White mask pixels keep the destination.
    HDC mask_dc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    SetPixel(mask_dc, 0, 0, kWhite);
    SetPixel(mask_dc, 1, 0, kWhite);
    MemoryImage image(4, 1, [](int x, int) { return x < 2 ? RGB(0, 0, 0) : RGB(0, 128, 255); });
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    RECT r{0, 0, 4, 1};
    FillRect(m_dc, &r, yellow);
    // The mask is expanded through m_dc's text and background colours, so this step relies on them
    // being black and white. White keeps the yellow, black clears the pixel to 0.
    BitBlt(m_dc, 0, 0, 4, 1, mask_dc, 0, 0, SRCAND);
    // XOR with the image's black leaves the kept yellow as it is, and XOR onto a cleared pixel
    // yields the image's colour.
    BitBlt(m_dc, 0, 0, 4, 1, image.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(m_dc, 3, 0), RGB(0, 128, 255));

    // Colour to monochrome: the source's background colour becomes white.
    SetBkColor(image.dc, RGB(0, 128, 255));
    // This overwrites the mask: pixels 0 and 1 are now black, 2 and 3 white. The
    // monochrome-to-colour check below depends on that pattern.
    BitBlt(mask_dc, 0, 0, 4, 1, image.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask_dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mask_dc, 3, 0), kWhite);

    // Monochrome to colour: black takes the text colour, white the background colour.
    SetTextColor(m_dc, RGB(10, 20, 30));
    SetBkColor(m_dc, RGB(40, 50, 60));
    BitBlt(m_dc, 0, 5, 4, 1, mask_dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(m_dc, 0, 5), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(m_dc, 3, 5), RGB(40, 50, 60));

    // NOTSRCCOPY and PATCOPY.
    BitBlt(m_dc, 0, 6, 4, 1, image.dc, 0, 0, NOTSRCCOPY);
    // The inverse of (0, 128, 255), channel by channel.
    EXPECT_EQ(GetPixel(m_dc, 3, 6), RGB(255, 127, 0));
    SelectObject(m_dc, yellow);
    PatBlt(m_dc, 0, 7, 4, 1, PATCOPY);
    EXPECT_EQ(GetPixel(m_dc, 2, 7), RGB(255, 255, 0));
    // Takes yellow out of the DC so that it can be deleted below.
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    SelectObject(mask_dc, old_mask);
    DeleteObject(mask);
    DeleteObject(yellow);
    DeleteDC(mask_dc);
}

TEST(DibTest, DibSectionBitsAreBgraInTheOrderTheHeaderAsks) {
    // Each orientation runs the same checks; only the offsets of the rows in memory change.
    for (bool bottom_up : {false, true}) {
        BITMAPINFO info{};
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = bottom_up ? 2 : -2;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        auto* bytes = static_cast<BYTE*>(bits);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        SetPixel(dc, 1, 0, RGB(10, 20, 30));  // top row
        // GDI may batch drawing, so it is flushed before the bits are read through the pointer.
        GdiFlush();
        // A row is 3 pixels of 4 bytes, 12 bytes in all. Bottom-up, the top row is stored second
        // and starts at byte 12; offset 4 within it is the pixel at x = 1.
        std::size_t top_row = bottom_up ? 12 : 0;
        EXPECT_EQ(bytes[top_row + 4], 30);  // B
        EXPECT_EQ(bytes[top_row + 5], 20);  // G
        EXPECT_EQ(bytes[top_row + 6], 10);  // R
        // Writing the bits shows in GetPixel.
        std::size_t bottom_row = bottom_up ? 0 : 12;
        // Byte 8 of the row is the blue byte of the pixel at x = 2, hence pure blue from GetPixel
        // at (2, 1).
        bytes[bottom_row + 8] = 0xFF;
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
        DIBSECTION ds;
        EXPECT_EQ(GetObjectW(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
        EXPECT_EQ(ds.dsBm.bmBits, bits);
        EXPECT_EQ(ds.dsBmih.biHeight, bottom_up ? 2 : -2);

        // GetDIBits in the other orientation.
        BITMAPINFO out{};
        out.bmiHeader.biWidth = 3;
        // The opposite sign of the section's own height, so the call has to reverse the rows as it
        // copies.
        out.bmiHeader.biHeight = bottom_up ? -2 : 2;
        out.bmiHeader.biBitCount = 32;
        BYTE copy[24] = {};
        EXPECT_EQ(GetDIBits(dc, dib, 0, 2, copy, &out, DIB_RGB_COLORS), 2);
        std::size_t top_in_copy = bottom_up ? 0 : 12;
        // Offset 6 is the red byte of the pixel at x = 1, the one set in the top row.
        EXPECT_EQ(copy[top_in_copy + 6], 10);
        SelectObject(dc, old);
        DeleteObject(dib);
        DeleteDC(dc);
    }
}

TEST(DibTest, SetDIBitsFillsABitmapAndRejectsWhatItCannotRead) {
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;  // bottom-up: the first row given is the bottom one
    info.bmiHeader.biBitCount = 32;
    // In B, G, R order the first two pixels are blue and the last two red. Given bottom-up, blue
    // lands in row 1 and red in row 0.
    const BYTE bits[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    info.bmiHeader.biBitCount = 8;
    // An unsupported depth reports 0 lines copied; for CreateDIBSection the matching failure is a
    // null handle.
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 0, 2, bits, &info, DIB_RGB_COLORS), 0);
    info.bmiHeader.biBitCount = 16;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
}  // namespace gdi
