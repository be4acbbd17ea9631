/*
 * Checks image loading end to end against a resource module and files with known pixels. The
 * helpers at the top read a bitmap's size and single pixels through GDI, and the tests compare
 * those with the colour tables or with plain colours. Besides the pictures themselves, the tests
 * check which size of an icon is chosen, how strips are cut and masked, and which error is left
 * when loading fails. Bitmaps, icons and lists made from the test resources are released by the
 * test that loaded them.
 */
#include "win/load_image.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "fs/paths.h"
#include "test_modules.h"
#include "win/animation_strip.h"
#include "win/bitmap.h"
#include "win/cursor.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/gdi_objects.h"
#include "win/icon.h"

namespace {

using win::testing::ResTest;

// The bitmap must not be selected into another device context at the time, because GDI allows it
// in only one. Putting the old object back frees the bitmap for the next call.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

// GetObjectW returns the number of bytes it wrote, so a full-sized result shows that the handle is
// a bitmap and that info is filled.
SIZE SizeOf(HBITMAP bitmap) {
    BITMAP info;
    EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    return {info.bmWidth, info.bmHeight};
}

// The colour at the middle of an icon's colour image.
COLORREF IconColour(HICON icon) {
    // GetIconInfo makes new bitmaps for the caller, so both are deleted here or each call would
    // leak two. The icon itself is left alone.
    ICONINFO info;
    EXPECT_TRUE(GetIconInfo(icon, &info));
    const SIZE size = gdi::GetIconSize(icon);
    const COLORREF colour = PixelOf(info.hbmColor, size.cx / 2, size.cy / 2);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return colour;
}

// The loader takes Windows paths, so the host path is converted first.
std::u16string TestFilePath(const char* name) {
    return fs::HostPathToWindows(std::string(RESOURCES_TESTDATA_DIR) + "/" + name).value();
}

// The pixels make_images.py draws.
const COLORREF kBitmap24[3][4] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
    {RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 100, 50), RGB(255, 255, 0)},
    {RGB(255, 0, 255), RGB(0, 255, 255), RGB(128, 128, 128), RGB(1, 2, 3)},
};
// Rows run from the top and are indexed [y][x], so kPicture[1][0] is the left pixel of the lower
// row.
const COLORREF kPicture[2][3] = {
    {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
    {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)},
};

// The assertion on null ends only this helper, not the test that calls it. On a mismatch the
// message gives x and y.
void ExpectBitmap24(HBITMAP bitmap) {
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeOf(bitmap), (SIZE{4, 3}));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(PixelOf(bitmap, x, y), kBitmap24[y][x]) << x << "," << y;
        }
    }
}

TEST(LoadImage, BitmapsFromBmpAndPng) {
    const HBITMAP bmp = LoadBitmapW(ResTest(), MAKEINTRESOURCEW(212));
    ExpectBitmap24(bmp);
    DeleteObject(bmp);

    // The same call must take a PNG stored as a bitmap resource, so the format has to be told from
    // the data.
    const auto png = static_cast<HBITMAP>(
        LoadImageW(ResTest(), MAKEINTRESOURCEW(213), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(SizeOf(png), (SIZE{3, 2}));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(PixelOf(png, x, y), kPicture[y][x]) << x << "," << y;
        }
    }
    DeleteObject(png);
}

TEST(LoadImage, FromFiles) {
    const std::u16string path = TestFilePath("bitmap24.bmp");
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ExpectBitmap24(bitmap);
    DeleteObject(bitmap);

    // Asking for 16 by 16 should pick the blue image, so the colour shows which image was decoded.
    const std::u16string ico = TestFilePath("palette.ico");
    const auto icon =
        static_cast<HICON>(LoadImageW(nullptr, ico.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconColour(icon), RGB(0, 0, 255));
    DestroyIcon(icon);

    // The last error is cleared so that the code checked below can't be left over from an earlier
    // call.
    SetLastError(0);
    const std::u16string missing = TestFilePath("missing.bmp");
    EXPECT_EQ(LoadImageW(nullptr, missing.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // This file exists and is read in full, so the failure comes from decoding. That is why the
    // error is about the data and not about the file.
    const std::u16string text = TestFilePath("frameset.htm");
    EXPECT_EQ(LoadImageW(nullptr, text.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST(LoadImage, IconsAtSixteenAndThirtyTwo) {
    struct Case {
        int cx;
        UINT flags;
        int expected_size;
        COLORREF colour;  // the 16-pixel image is blue, the 32-pixel one green
    };
    // The colour proves that the right image was chosen and not merely scaled: a blue image
    // enlarged to 32 would pass the size check but fail the colour check.
    const Case cases[] = {
        {16, LR_DEFAULTCOLOR, 16, RGB(0, 0, 255)},
        {32, LR_DEFAULTCOLOR, 32, RGB(0, 255, 0)},
        {0, LR_DEFAULTSIZE, 32, RGB(0, 255, 0)},  // the system icon size
    };
    for (const Case& c : cases) {
        const auto icon = static_cast<HICON>(
            LoadImageW(ResTest(), MAKEINTRESOURCEW(210), IMAGE_ICON, c.cx, c.cx, c.flags));
        ASSERT_NE(icon, nullptr) << c.cx;
        EXPECT_EQ(gdi::GetIconSize(icon), (SIZE{c.expected_size, c.expected_size})) << c.cx;
        EXPECT_EQ(IconColour(icon), c.colour) << c.cx;
        DestroyIcon(icon);
    }
    // LoadIconW passes zero sizes and LR_DEFAULTSIZE, so it must agree with the last case of the
    // table.
    const HICON large = LoadIconW(ResTest(), MAKEINTRESOURCEW(210));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(gdi::GetIconSize(large), (SIZE{32, 32}));
    DestroyIcon(large);
}

TEST(LoadImage, CursorsFromTheModuleAndTheSystem) {
    const HCURSOR cursor = LoadCursorW(ResTest(), MAKEINTRESOURCEW(301));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(gdi::GetCursorShape(cursor), gdi::CursorShape::kCustom);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    // The hot spot comes from the first 4 bytes of the cursor resource and passes through the
    // rebuilt .cur directory. Reading 5 and 7 here checks that whole way, including the order of x
    // and y.
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 7u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);

    // With a null instance these names are answered by the system. The handles are shared ones, so
    // they are not destroyed.
    EXPECT_EQ(gdi::GetCursorShape(LoadCursorW(nullptr, IDC_ARROW)), gdi::CursorShape::kArrow);
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
}

TEST(LoadImage, ImageStripCutWithAMagentaMask) {
    const HIMAGELIST list =
        ImageList_LoadImageW(ResTest(), MAKEINTRESOURCEW(153), 16, 1, RGB(255, 0, 255),
                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(list, nullptr);
    // Three images of 16 pixels mean that the strip is 48 wide.
    ASSERT_EQ(ImageList_GetImageCount(list), 3);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);

    // Each image drawn onto white: the magenta around its square is transparent.
    const COLORREF squares[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP canvas = CreateBitmap(16, 16, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(dc, canvas);
    for (int i = 0; i < 3; ++i) {
        // The canvas is made white again for each image, or the previous square would show through
        // the transparent parts.
        PatBlt(dc, 0, 0, 16, 16, WHITENESS);
        ASSERT_TRUE(ImageList_Draw(list, i, dc, 0, 0, ILD_TRANSPARENT));
        // Points (1, 1) and (15, 15) lie in the magenta border and must stay white, while (4, 4)
        // and (11, 11) lie inside the square and must have its colour.
        EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255)) << i;
        EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255)) << i;
        EXPECT_EQ(GetPixel(dc, 4, 4), squares[i]) << i;
        EXPECT_EQ(GetPixel(dc, 11, 11), squares[i]) << i;
    }
    // The canvas has to be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ImageList_Destroy(list);

    // Images as wide as the strip is high when cx is 0; the top-left colour with CLR_DEFAULT.
    const HIMAGELIST square =
        ImageList_LoadImageW(ResTest(), MAKEINTRESOURCEW(153), 0, 1, CLR_DEFAULT, IMAGE_BITMAP, 0);
    ASSERT_NE(square, nullptr);
    // The strip is 16 high, so a width of 0 becomes 16 and the count is again 3.
    EXPECT_EQ(ImageList_GetImageCount(square), 3);
    ImageList_Destroy(square);
}

TEST(LoadImage, AnimationStrip) {
    const auto strip = win::LoadAnimationStrip(ResTest(), MAKEINTRESOURCEW(129));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->frame_width, 8);
    EXPECT_EQ(strip->frame_height, 8);
    EXPECT_EQ(strip->frame_count, 4);
    EXPECT_EQ(strip->frame_delay_ms, 50u);
    // Four frames of 8 pixels side by side make the 32 by 8 bitmap.
    EXPECT_EQ(SizeOf(strip->bitmap), (SIZE{32, 8}));
    for (int frame = 0; frame < 4; ++frame) {
        // Each frame is one grey, 60 brighter than the one before. Frame 2 is 120 and is sampled
        // at x = 2 * 8 + 3 = 19, inside its own 8 columns.
        const BYTE grey = static_cast<BYTE>(60 * frame);
        EXPECT_EQ(PixelOf(strip->bitmap, frame * 8 + 3, 4), RGB(grey, grey, grey)) << frame;
    }
    DeleteObject(strip->bitmap);
}

TEST(LoadImage, MissingIdsOfEachKind) {
    SetLastError(0);
    EXPECT_EQ(LoadBitmapW(ResTest(), MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadIconW(ResTest(), MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(LoadCursorW(ResTest(), MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // The list call sets no error of its own here; the one from the bitmap lookup must come
    // through.
    EXPECT_EQ(
        ImageList_LoadImageW(ResTest(), MAKEINTRESOURCEW(999), 16, 1, CLR_NONE, IMAGE_BITMAP, 0),
        nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_FALSE(win::LoadAnimationStrip(ResTest(), MAKEINTRESOURCEW(130)));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    // A bitmap id is no icon; the executable has no bitmaps.
    EXPECT_EQ(LoadIconW(ResTest(), MAKEINTRESOURCEW(212)), nullptr);
    // A null instance means the executable. It has no resource of the bitmap type at all, hence
    // the error about the type and not the name.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(212)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    // Type 7 is none of the three image types. It is refused before any lookup, so it doesn't
    // matter that 212 exists.
    EXPECT_EQ(LoadImageW(ResTest(), MAKEINTRESOURCEW(212), 7, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
