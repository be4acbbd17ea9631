// Image lists: strips cut into images, masks, icons out and in, drawing styles and overlays.
#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"

namespace gdi {
namespace {

// The colour key handed to ImageList_AddMasked; no Colour(i) used here equals it, so a square
// never turns transparent by accident.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBackground = RGB(0, 0, 160);

// A strip of `count` 16×16 images: image i has a square of colour Colour(i) in its middle on
// a magenta field.
COLORREF Colour(int i) {
    // Gives (30, 200, 40), (90, 150, 40) and (150, 100, 40) for i = 0, 1, 2. From i = 4 the red
    // sum is 270, which no longer fits a byte, so keep strips to four images.
    return RGB(60 * i + 30, 200 - 50 * i, 40);
}

// The caller owns the returned bitmap and must delete it.
HBITMAP MakeStrip(int count, int size = 16) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(count * size, size, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT all{0, 0, count * size, size};
    HBRUSH magenta = CreateSolidBrush(kMagenta);
    FillRect(dc, &all, magenta);
    for (int i = 0; i < count; ++i) {
        HBRUSH b = CreateSolidBrush(Colour(i));
        // For size 16 the square of image 0 spans 4 to 11 both ways, since FillRect leaves out the
        // right and bottom edges. That is why the tests probe (8, 8) for the square and (1, 1) for
        // the field.
        RECT square{i * size + size / 4, size / 4, i * size + 3 * size / 4, 3 * size / 4};
        FillRect(dc, &square, b);
        DeleteObject(b);
    }
    // The strip has to leave the DC before it is returned, so that no DC still holds it when the
    // caller uses or deletes it.
    SelectObject(dc, old);
    DeleteObject(magenta);
    DeleteDC(dc);
    return strip;
}

class ImageListTest : public testing::SurfaceFixture {
protected:
    // Paints a known colour over the whole surface, so a pixel that still reads kBackground after
    // a draw was left untouched.
    void SetUp() override {
        MakeSurface(200, 60);
        HBRUSH bk = CreateSolidBrush(kBackground);
        RECT all{0, 0, 200, 60};
        FillRect(m_dc, &all, bk);
        DeleteObject(bk);
    }
};

TEST_F(ImageListTest, AddMaskedCutsAStripAndMagentaDrawsTransparent) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    HBITMAP strip = MakeStrip(3);
    // The answer is the index of the first image added, not the number of images.
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    DeleteObject(strip);  // the list keeps its own copy
    ASSERT_EQ(ImageList_GetImageCount(list), 3);
    for (int i = 0; i < 3; ++i) {
        // Images sit 20 pixels apart and are 16 wide, so no draw touches its neighbour's probe
        // points.
        ASSERT_TRUE(ImageList_Draw(list, i, m_dc, 20 * i, 0, ILD_TRANSPARENT));
        EXPECT_EQ(GetPixel(m_dc, 20 * i + 8, 8), Colour(i)) << i;
        EXPECT_EQ(GetPixel(m_dc, 20 * i + 1, 1), kBackground) << i;
    }
    // ILD_NORMAL with a background colour fills the masked part with it.
    ImageList_SetBkColor(list, RGB(255, 255, 0));
    EXPECT_EQ(ImageList_GetBkColor(list), RGB(255, 255, 0));
    ImageList_Draw(list, 0, m_dc, 100, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(m_dc, 101, 1), RGB(255, 255, 0));
    // ILD_TRANSPARENT ignores the list's background colour, which is still set from above.
    ImageList_Draw(list, 0, m_dc, 120, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 121, 1), kBackground);
    // A strip of two and a half images gives two.
    HBITMAP partial = CreateBitmap(40, 16, 1, 32, nullptr);
    // 40 / 16 = 2 whole images, and the last 8 columns are dropped. The first lands at index 3,
    // after the three from the strip, which makes five.
    EXPECT_EQ(ImageList_AddMasked(list, partial, kMagenta), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    DeleteObject(partial);
    SavePng("image_list.png");
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, FourBitListQuantisesToTheSixteenColours) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR4 | ILC_MASK, 0, 1);
    ASSERT_EQ(list == nullptr, false);
    HBITMAP strip = MakeStrip(1);
    ASSERT_EQ(ImageList_AddMasked(list, strip, kMagenta), 0);
    ImageList_Draw(list, 0, m_dc, 0, 0, ILD_TRANSPARENT);
    // Colour(0) = (30, 200, 40) is nearest the VGA green (0, 255, 0).
    EXPECT_EQ(GetPixel(m_dc, 8, 8), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(m_dc, 1, 1), kBackground);
    IMAGEINFO info;
    ASSERT_TRUE(ImageList_GetImageInfo(list, 0, &info));
    BITMAP bm;
    // The bitmap stays the list's, so the test reads it but does not delete it. The depth comes
    // from the bitmap's recorded bits per pixel, not from how its pixels are stored.
    GetObjectW(info.hbmImage, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 4);
    EXPECT_EQ(info.rcImage, (RECT{0, 0, 16, 16}));
    EXPECT_NE(info.hbmMask, nullptr);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, AddWithAMaskBitmapUsesWhiteAsTransparent) {
    HIMAGELIST list = ImageList_Create(4, 1, ILC_COLOR24 | ILC_MASK, 0, 1);
    HBITMAP image = CreateBitmap(4, 1, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    for (int x = 0; x < 4; ++x) {
        SetPixel(dc, x, 0, RGB(0, 200, 0));
    }
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
    // Selecting the mask also pushes the image out of the DC, so neither bitmap is selected once
    // the old one is restored below.
    SelectObject(dc, mask);
    // Only pixel 0 turns white; the checks below rely on the other three having started black,
    // which means opaque.
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(ImageList_Add(list, image, mask), 0);
    ImageList_Draw(list, 0, m_dc, 10, 10, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 10, 10), kBackground);
    EXPECT_EQ(GetPixel(m_dc, 11, 10), RGB(0, 200, 0));
    // ILD_MASK draws the mask itself: white where the image is transparent, black where it is
    // opaque.
    ImageList_Draw(list, 0, m_dc, 10, 12, ILD_MASK);
    EXPECT_EQ(GetPixel(m_dc, 10, 12), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(m_dc, 11, 12), RGB(0, 0, 0));
    // Without ILC_MASK the same image draws opaque.
    HIMAGELIST opaque = ImageList_Create(4, 1, ILC_COLOR24, 0, 1);
    // The mask is passed again but the list has nowhere to keep it, so pixel 0 now shows the
    // image's green.
    ImageList_Add(opaque, image, mask);
    ImageList_Draw(opaque, 0, m_dc, 10, 14, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 10, 14), RGB(0, 200, 0));
    DeleteObject(image);
    DeleteObject(mask);
    ImageList_Destroy(list);
    ImageList_Destroy(opaque);
}

TEST_F(ImageListTest, AnIconTakenOutDrawsLikeTheImage) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    HBITMAP strip = MakeStrip(2);
    ImageList_AddMasked(list, strip, kMagenta);
    DeleteObject(strip);
    HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    ImageList_Draw(list, 1, m_dc, 0, 0, ILD_TRANSPARENT);
    DrawIconEx(m_dc, 40, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both copies lie on the same plain background, so all 256 pixels must match,
            // transparent ones included.
            ASSERT_EQ(GetPixel(m_dc, x, y), GetPixel(m_dc, 40 + x, y)) << x << "," << y;
        }
    }
    // Back into another list through AddIcon, and ReplaceIcon at an index.
    HIMAGELIST other = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    EXPECT_EQ(ImageList_AddIcon(other, icon), 0);
    // Index -1 appends, giving 1; index 0 overwrites in place and answers 0; index 5 is past the
    // two images and fails with -1.
    EXPECT_EQ(ImageList_ReplaceIcon(other, -1, icon), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(other, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(other, 5, icon), -1);
    ImageList_Draw(other, 1, m_dc, 80, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 88, 8), Colour(1));
    EXPECT_EQ(GetPixel(m_dc, 81, 1), kBackground);
    // An icon needs its own release call, because DeleteObject refuses that kind of object.
    DestroyIcon(icon);
    ImageList_Destroy(other);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, RemoveAllGrowAndSetImageCount) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    HBITMAP strip = MakeStrip(3);
    for (int round = 0; round < 4; ++round) {
        // The first new index is 0, 3, 6, then 9, which shows that images already in the list keep
        // their places as it grows.
        EXPECT_EQ(ImageList_AddMasked(list, strip, kMagenta), 3 * round);  // grows one by one
    }
    EXPECT_EQ(ImageList_GetImageCount(list), 12);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 11);
    ImageList_Draw(list, 0, m_dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 8, 8), Colour(1));  // what was image 1 is now first
    // Index -1 empties the list but leaves it usable: later calls with index 0 fail, while
    // SetImageCount can still give it new slots.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_FALSE(ImageList_Draw(list, 0, m_dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Remove(list, 0));
    EXPECT_TRUE(ImageList_SetImageCount(list, 2));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is stale by now and has to be refused rather than followed.
    EXPECT_FALSE(ImageList_Destroy(list));
}

TEST_F(ImageListTest, OverlaysAndSelectionBlend) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
    HBITMAP strip = MakeStrip(2);
    ImageList_AddMasked(list, strip, kMagenta);
    DeleteObject(strip);
    // Image 1 as overlay 1: its square covers image 0's.
    ASSERT_TRUE(ImageList_SetOverlayImage(list, 1, 1));
    ImageList_Draw(list, 0, m_dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(GetPixel(m_dc, 8, 8), Colour(1));
    EXPECT_EQ(GetPixel(m_dc, 1, 1), kBackground);
    // ILD_SELECTED blends half with the highlight colour; the masked part stays.
    ImageList_Draw(list, 0, m_dc, 40, 0, ILD_TRANSPARENT | ILD_SELECTED);
    COLORREF blended = GetPixel(m_dc, 48, 8);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Colour(0) has blue 40, so a highlight blue of 200 would give (40 + 200) / 2 = 120. The
    // tolerance of 2 allows for rounding.
    EXPECT_NEAR(GetBValue(blended), (GetBValue(Colour(0)) + GetBValue(highlight)) / 2, 2);
    EXPECT_EQ(GetPixel(m_dc, 41, 1), kBackground);
    ImageList_Draw(list, 0, m_dc, 80, 0, ILD_TRANSPARENT | ILD_FOCUS);
    COLORREF focus = GetPixel(m_dc, 88, 8);
    // ILD_FOCUS mixes in only a quarter of the highlight: with the same 200, (3 * 40 + 200) / 4 =
    // 80.
    EXPECT_NEAR(GetBValue(focus), (3 * GetBValue(Colour(0)) + GetBValue(highlight)) / 4, 2);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, AlphaImagesBlendInThirtyTwoBitListsOnly) {
    // A 2×1 image: opaque red, then half-transparent blue.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Bytes run blue, green, red, alpha. The blue of 255 above an alpha of 128 shows that the
    // colours are not premultiplied.
    const BYTE pixels[8] = {0, 0, 255, 255, 255, 0, 0, 128};
    std::memcpy(bits, pixels, 8);
    HIMAGELIST alpha_list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 0, 1);
    HIMAGELIST plain_list = ImageList_Create(2, 1, ILC_COLOR24 | ILC_MASK, 0, 1);
    ImageList_Add(alpha_list, image, nullptr);
    ImageList_Add(plain_list, image, nullptr);
    ImageList_Draw(alpha_list, 0, m_dc, 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(plain_list, 0, m_dc, 0, 1, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 0, 0));
    COLORREF half = GetPixel(m_dc, 1, 0);
    // Alpha 128 gives about 255 * 128 / 255 + 160 * 127 / 255 = 208, within 2 of the 207 expected
    // here.
    EXPECT_NEAR(GetBValue(half), (255 + 160) / 2, 2);
    // The 24-bit list drops the alpha, so the same pixel comes out as full blue.
    EXPECT_EQ(GetPixel(m_dc, 1, 1), RGB(0, 0, 255));
    DeleteObject(image);
    ImageList_Destroy(alpha_list);
    ImageList_Destroy(plain_list);
}

}  // namespace
}  // namespace gdi
