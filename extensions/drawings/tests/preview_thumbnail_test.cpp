// Thumbnails of drawing files: the embedded image when a file has one (in an ezdxf drawing,
// which writes none itself, the section is put in before EOF), a rendering of model space
// otherwise, and null with the last error for what cannot be read.
#include "item_thumbnail.h"

#include <gtest/gtest.h>

#include "drawing/dxf_writer.h"
#include "drawing/thumbnail.h"
#include "preview_test_support.h"

namespace drawings::testing {
namespace {

using contora::testing::ReadFile;
using contora::testing::WindowsTempFolder;
using contora::testing::WriteFile;

// The bitmap's pixels, top row first, as 0xRRGGBB; empty when it is not a size x size DIB of
// 32 bits.
std::vector<uint32_t> Pixels(HBITMAP bitmap, int size) {
    BITMAP info{};
    // GetObjectW returns the number of bytes it filled in, so a handle that is no bitmap fails the
    // first comparison before the fields are looked at. The empty vector is the only failure
    // signal, and Thumbnail turns it into a test failure.
    if (GetObjectW(bitmap, sizeof info, &info) != sizeof info || info.bmWidth != size ||
        info.bmHeight != size || info.bmBitsPixel != 32)
        return {};
    BITMAPINFO header{};
    header.bmiHeader.biWidth = size;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * size + x. With
    // a positive height the rows would come bottom first, and the quadrant tests would find blue
    // where they expect red.
    header.bmiHeader.biHeight = -size;
    header.bmiHeader.biBitCount = 32;
    // Pixels of 32 bits need no padding at the end of a row, so size * size elements hold exactly
    // what GetDIBits writes.
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, size, pixels.data(), &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines != size)
        return {};
    // The top byte of a 32-bit DIB pixel is not part of the colour. Clearing it lets the tests
    // compare whole values with 0xRRGGBB constants.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// A picture of width x height in four quadrants: red, green / blue, yellow.
std::vector<uint8_t> Quadrants(int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int q = 0; q < 4; ++q) {
        cairo_set_source_rgb(cr, colours[q][0], colours[q][1], colours[q][2]);
        // q % 2 picks the column and q / 2 the row. In an 80 by 40 picture q = 2 (blue) starts at
        // (0, 20) and q = 3 (yellow) at (40, 20).
        cairo_rectangle(cr, (q % 2) * width / 2.0, (q / 2) * height / 2.0, width / 2.0,
                        height / 2.0);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<uint8_t> bitmap = drawing::EncodeThumbnail(s);
    cairo_surface_destroy(s);
    return bitmap;
}

// ezdxf's drawing with the bitmap as its THUMBNAILIMAGE section.
std::string EzdxfWithThumbnail(const std::vector<uint8_t>& bitmap) {
    std::string file = ReadFile(EzdxfFile("R2013.dxf"));
    static const char kDigits[] = "0123456789ABCDEF";
    // Group 90 gives the length in bytes, not in hex digits, which are twice as many.
    std::string section =
        "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n" + std::to_string(bitmap.size()) + "\n";
    // Each 310 group carries at most 127 bytes, which is 254 hex digits. A bitmap of 300 bytes
    // becomes lines of 127, 127 and 46 bytes.
    for (size_t at = 0; at < bitmap.size(); at += 127) {
        section += "310\n";
        for (size_t k = at; k < std::min(bitmap.size(), at + 127); ++k) {
            // High nibble first: the byte 0x4D is written as "4D".
            section += kDigits[bitmap[k] >> 4];
            section += kDigits[bitmap[k] & 15];
        }
        section += "\n";
    }
    section += "  0\nENDSEC\n";
    // Searching from the end finds the closing marker, so the section lands after all the others.
    // The marker must have its two leading spaces and a bare line feed. Without a match, insert
    // throws std::out_of_range and the test fails.
    file.insert(file.rfind("  0\nEOF"), section);
    return file;
}

// Each test starts and ends with a reset window system and has its own temporary folder, so
// neither bitmaps nor files carry over from one test to the next.
class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override { win::ResetWindowSystemForTesting(); }
    void TearDown() override { win::ResetWindowSystemForTesting(); }

    // The thumbnail's pixels; fails the test when there is no bitmap.
    std::vector<uint32_t> Thumbnail(const std::u16string& path, int size) {
        HBITMAP bitmap = DrawingThumbnail(path, size);
        // EXPECT and not ASSERT, because ASSERT macros can't be used in a function that returns a
        // value. The test goes on after a failure here, so callers must assert the vector's size
        // before they index it.
        EXPECT_NE(bitmap, nullptr) << "error " << GetLastError();
        if (!bitmap)
            return {};
        std::vector<uint32_t> pixels = Pixels(bitmap, size);
        EXPECT_FALSE(pixels.empty());
        // The bitmap belongs to the caller of DrawingThumbnail. The pixels were copied out above,
        // so it can go before they are checked.
        DeleteObject(bitmap);
        return pixels;
    }

    WindowsTempFolder m_folder{"thumbnails"};
};

TEST_F(ThumbnailTest, TheEmbeddedImageIsScaledToTheSize) {
    ASSERT_TRUE(WriteFile(m_folder.File("square.dxf"), EzdxfWithThumbnail(Quadrants(64, 64))));
    // From the 64-pixel source, 32 shrinks the image and 96 enlarges it.
    for (int size : {32, 96}) {
        SCOPED_TRACE(size);
        std::vector<uint32_t> px = Thumbnail(m_folder.Windows("square.dxf"), size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
        // The samples sit in the middle of the quadrants, away from the edges where scaling may
        // blend two colours. For size 32 they are at 8 and 24, with the edge at 16.
        const int a = size / 4, b = 3 * size / 4;
        EXPECT_EQ(px[a * size + a], 0xFF0000u);
        EXPECT_EQ(px[a * size + b], 0x00FF00u);
        EXPECT_EQ(px[b * size + a], 0x0000FFu);
        EXPECT_EQ(px[b * size + b], 0xFFFF00u);
    }
}

TEST_F(ThumbnailTest, AWideEmbeddedImageKeepsItsAspectOnWhite) {
    ASSERT_TRUE(WriteFile(m_folder.File("wide.dxf"), EzdxfWithThumbnail(Quadrants(80, 40))));
    std::vector<uint32_t> px = Thumbnail(m_folder.Windows("wide.dxf"), 40);
    ASSERT_EQ(px.size(), 40u * 40);
    // 40 by 20 in the middle: rows 10 to 29.
    EXPECT_EQ(px[2 * 40 + 5], 0xFFFFFFu);
    EXPECT_EQ(px[37 * 40 + 35], 0xFFFFFFu);
    // The picture is halved, so red covers rows 10 to 19 and columns 0 to 19, and yellow rows 20
    // to 29 and columns 20 to 39. Rows 2 and 37 above lie in the white bands.
    EXPECT_EQ(px[14 * 40 + 5], 0xFF0000u);
    EXPECT_EQ(px[25 * 40 + 35], 0xFFFF00u);
}

TEST_F(ThumbnailTest, WithoutAnImageModelSpaceIsRendered) {
    // A red square that fills the extents, in a drawing written without a thumbnail.
    drawing::Drawing dwg;
    dwg.layers.push_back({u"0"});
    drawing::Entity square;
    square.kind = drawing::EntityKind::Solid;
    square.color.index = 1;
    // A DXF solid lists its last two corners crosswise: (0, 8) comes before (8, 8). Going round
    // the square in order would give a bow tie instead.
    square.data = drawing::Solid{{drawing::Point3{0, 0}, drawing::Point3{8, 0},
                                  drawing::Point3{0, 8}, drawing::Point3{8, 8}}};
    dwg.EnsureModelSpace().entities.push_back(square);
    ASSERT_TRUE(drawing::WriteDxfFile(dwg, drawing::DxfVersion::R2018,
                                      m_folder.File("plain.dxf").string()));
    // Makes sure the file really has no embedded image. Otherwise the pixels below could come from
    // one and say nothing about rendering.
    ASSERT_TRUE(
        drawing::ReadDxfFile(m_folder.File("plain.dxf").string()).drawing.thumbnail.empty());
    std::vector<uint32_t> px = Thumbnail(m_folder.Windows("plain.dxf"), 64);
    ASSERT_EQ(px.size(), 64u * 64);
    EXPECT_EQ(px[32 * 64 + 32], 0xFF0000u);
    EXPECT_EQ(px[10 * 64 + 10], 0xFF0000u);
    EXPECT_EQ(px[1 * 64 + 1], 0xFFFFFFu);  // the margin
}

TEST_F(ThumbnailTest, AnImageThatDoesNotDecodeGivesWayToARendering) {
    // A whole section whose bytes are no bitmap: the drawing itself is fine.
    ASSERT_TRUE(WriteFile(m_folder.File("odd image.dxf"), EzdxfWithThumbnail({1, 2, 3, 4, 5})));
    // The reader accepts the file, so only the decoding of the image can fail, and that must not
    // cost the drawing its thumbnail.
    ASSERT_TRUE(drawing::ReadDxfFile(m_folder.File("odd image.dxf").string()).Ok());
    std::vector<uint32_t> px = Thumbnail(m_folder.Windows("odd image.dxf"), 48);
    ASSERT_EQ(px.size(), 48u * 48);
    EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint32_t p) { return p != 0xFFFFFF; }), 20);
}

// The folders tab masks magenta out of thumbnails; colour 6 is magenta.
TEST_F(ThumbnailTest, MagentaIsKeptOffTheImageListsTransparentColour) {
    drawing::Drawing dwg;
    dwg.layers.push_back({u"0"});
    drawing::Entity square;
    square.kind = drawing::EntityKind::Solid;
    square.color.index = 6;
    square.data = drawing::Solid{{drawing::Point3{0, 0}, drawing::Point3{8, 0},
                                  drawing::Point3{0, 8}, drawing::Point3{8, 8}}};
    dwg.EnsureModelSpace().entities.push_back(square);
    // A magenta embedded image too: the same drawing with an image of that colour.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::vector<uint8_t> magenta = drawing::EncodeThumbnail(s);
    cairo_surface_destroy(s);
    // The copy is taken before the image is added, so dwg stays without one. The two files thus
    // reach the colour check by different ways: one is rendered, the other decoded.
    drawing::Drawing with_image = dwg;
    with_image.thumbnail = magenta;
    ASSERT_TRUE(drawing::WriteDxfFile(dwg, drawing::DxfVersion::R2018,
                                      m_folder.File("rendered.dxf").string()));
    ASSERT_TRUE(drawing::WriteDxfFile(with_image, drawing::DxfVersion::R2018,
                                      m_folder.File("embedded.dxf").string()));
    for (const char* name : {"rendered.dxf", "embedded.dxf"}) {
        SCOPED_TRACE(name);
        std::vector<uint32_t> px = Thumbnail(m_folder.Windows(name), 32);
        ASSERT_EQ(px.size(), 32u * 32);
        // Exact magenta must not appear at all, while its neighbour 0xFE00FE, one step lower in
        // red and blue, must fill over 100 of the 1024 pixels. The second check keeps a blank
        // thumbnail from passing.
        EXPECT_EQ(std::count(px.begin(), px.end(), 0xFF00FFu), 0);
        EXPECT_GT(std::count(px.begin(), px.end(), 0xFE00FEu), 100);
    }
}

TEST_F(ThumbnailTest, TheSampleDrawingsGiveTheirThumbnails) {
    for (const char* name : {"Architecture.dxf", "Furniture.dxf", "Fasteners.dxf"}) {
        SCOPED_TRACE(name);
        std::vector<uint32_t> px = Thumbnail(contora::testing::WindowsPathOf(SampleFile(name)), 32);
        ASSERT_EQ(px.size(), 32u * 32);
        EXPECT_GT(std::count_if(px.begin(), px.end(), [](uint32_t p) { return p != 0xFFFFFF; }), 0);
    }
}

TEST_F(ThumbnailTest, WhatCannotBeReadGivesNullAndTheLastError) {
    const std::string sample = ReadFile(SampleFile("Furniture.dxf"));
    ASSERT_FALSE(sample.empty());
    // The DWG bytes are built with an explicit length of 16, since the zeros inside would
    // otherwise end the string after "AC1032".
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.dxf", sample.substr(0, sample.size() / 2)},
        {"dwg.dwg", std::string("AC1032\0\0\0\0\0\x0F\x01\0\0\0", 16) + std::string(200, '\x1F')},
        {"empty.dxf", ""},
        {"text.dxf", "This is not a drawing.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(m_folder.File(c.name), c.bytes));
        // Cleared before each call, so that the code left by the previous case can't satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(DrawingThumbnail(m_folder.Windows(c.name), 32), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    SetLastError(0);
    EXPECT_EQ(DrawingThumbnail(m_folder.Windows("missing.dxf"), 32), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    SetLastError(0);
    // The folder itself as the path: it exists, so the error is that of unreadable data and not of
    // a missing file.
    EXPECT_EQ(DrawingThumbnail(m_folder.Windows(), 32), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    ASSERT_TRUE(WriteFile(m_folder.File("good.dxf"), sample));
    // The file is intact, so only the size can be at fault: zero, negative, or too large. The
    // tests above show that 96 is still accepted.
    for (int size : {0, -4, 5000}) {
        SetLastError(0);
        EXPECT_EQ(DrawingThumbnail(m_folder.Windows("good.dxf"), size), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

}  // namespace
}  // namespace drawings::testing
