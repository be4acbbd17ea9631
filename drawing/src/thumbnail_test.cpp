/*
 * Checks that a thumbnail survives being encoded from a cairo surface and decoded again, and that
 * broken bitmaps decode to null. The expected positions come from the layout: a 40-byte header,
 * then rows of three bytes a pixel, padded to a multiple of four and stored bottom row first.
 */
#include "drawing/thumbnail.h"

#include <gtest/gtest.h>

#include "test_drawing.h"

namespace drawing {
namespace {

uint32_t Pixel(cairo_surface_t* s, int x, int y) {
    // The mask drops the top byte, which RGB24 leaves unused.
    const unsigned char* d = cairo_image_surface_get_data(s);
    return *reinterpret_cast<const uint32_t*>(d + y * cairo_image_surface_get_stride(s) + x * 4) &
           0xFFFFFF;
}

TEST(Thumbnail, EncodesAndDecodesWithRowsBottomUp) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5, 3);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 1, 1);  // top left
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> bmp = EncodeThumbnail(s);
    ASSERT_EQ(bmp.size(), 40u + 16 * 3);  // rows of 15 bytes padded to 16
    // The last row of the file is the top of the image.
    EXPECT_EQ(bmp[40 + 16 * 2 + 2], 0xFF);
    // Bytes in a pixel run blue, green, red, so offset 2 above is red and offset 1 is green.
    EXPECT_EQ(bmp[40 + 16 * 2 + 1], 0x00);
    cairo_surface_t* back = DecodeThumbnail(bmp);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixel(back, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(back, 4, 2), 0xFFFFFFu);
    cairo_surface_destroy(back);
    cairo_surface_destroy(s);
}

TEST(Thumbnail, DamagedBitmapsAreRefused) {
    std::vector<uint8_t> bmp = MakeThumbnail(testing::FullDrawing(), 32);
    cairo_surface_t* ok = DecodeThumbnail(bmp);
    ASSERT_NE(ok, nullptr);
    cairo_surface_destroy(ok);
    std::vector<uint8_t> cut(bmp.begin(), bmp.end() - 10);
    EXPECT_EQ(DecodeThumbnail(cut), nullptr);
    std::vector<uint8_t> huge = bmp;
    // Bytes 4 to 7 hold the width, low byte first, which becomes 0x7FFFFFFF.
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    huge[6] = 0xFF;
    huge[7] = 0x7F;
    EXPECT_EQ(DecodeThumbnail(huge), nullptr);
    EXPECT_EQ(DecodeThumbnail({1, 2, 3}), nullptr);
}

}  // namespace
}  // namespace drawing
