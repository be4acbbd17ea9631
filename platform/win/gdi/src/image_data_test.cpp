// BMP files of every depth written here, PNG data made with cairo, and damaged data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "test_support.h"

namespace gdi {
namespace {

// Builds BMP, PNG and ICO data in memory, decodes it and checks the resulting pixels and sizes.
// Put16 and Put32 store little-endian numbers at byte offsets that must already exist in the
// buffer. MakeBmp and MakeIco use them to lay out whole files, while MakePng lets cairo do the
// encoding. The damage tests begin with a valid file, then cut it or change a field and expect a
// null handle.
void Put16(std::vector<BYTE>& v, std::size_t at, std::uint16_t x) {
    v[at] = static_cast<BYTE>(x);
    v[at + 1] = static_cast<BYTE>(x >> 8);
}
// Writes the low byte first, so 40 becomes the bytes 40, 0, 0, 0.
void Put32(std::vector<BYTE>& v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) {
        v[at + i] = static_cast<BYTE>(x >> (8 * i));
    }
}

// A BMP file of w × h pixels whose colour at (x, y) is color(x, y); for palette depths the
// palette is `palette` and color answers indices.
std::vector<BYTE> MakeBmp(int w, int h, int bits, bool top_down,
                          const std::vector<COLORREF>& palette,
                          std::uint32_t (*color)(int x, int y)) {
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 = 4 words make 16 bytes.
    std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    // The file header has 14 bytes, the info header 40, and a palette entry 4. The pixels follow
    // directly, and this sum is stored at offset 10 as their position.
    std::size_t header = 14 + 40 + palette.size() * 4;
    std::vector<BYTE> file(header + stride * h, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, 10, static_cast<std::uint32_t>(header));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<std::uint32_t>(w));
    // A negative height marks rows stored top-down.
    Put32(file, 22, static_cast<std::uint32_t>(top_down ? -h : h));
    Put16(file, 26, 1);
    Put16(file, 28, static_cast<std::uint16_t>(bits));
    // The number of palette entries present. Fields that aren't written stay 0, among them the
    // compression at offset 30, which means uncompressed.
    Put32(file, 46, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Palette entries are stored as blue, green, red and a fourth byte that stays 0.
        file[54 + 4 * i] = GetBValue(palette[i]);
        file[55 + 4 * i] = GetGValue(palette[i]);
        file[56 + 4 * i] = GetRValue(palette[i]);
    }
    for (int y = 0; y < h; ++y) {
        // In a bottom-up file of 3 rows, the top row y = 0 is stored last, as row 2.
        int row = top_down ? y : h - 1 - y;
        BYTE* line = file.data() + header + stride * row;
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = color(x, y);
            switch (bits) {
                case 1:
                    // The leftmost pixel goes into the highest bit: x = 0 sets bit 7 and x = 4
                    // sets bit 3. The OR keeps the neighbours already packed into the byte.
                    line[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    // The even pixel takes the high half of the byte and the odd one the low half.
                    line[x / 2] |= static_cast<BYTE>((v & 15) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    line[x] = static_cast<BYTE>(v);
                    break;
                case 24:
                    line[3 * x] = GetBValue(v), line[3 * x + 1] = GetGValue(v),
                             line[3 * x + 2] = GetRValue(v);
                    break;
                case 32:
                    line[4 * x] = GetBValue(v), line[4 * x + 1] = GetGValue(v),
                             line[4 * x + 2] = GetRValue(v);
                    // A COLORREF uses the low three bytes, so callers can pass alpha in the top
                    // one.
                    line[4 * x + 3] = static_cast<BYTE>(v >> 24);
                    break;
            }
        }
    }
    return file;
}

// Reads one pixel through a temporary DC. The bitmap must not be selected into another DC
// meanwhile, and it is released again before returning so that the caller can delete it.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

struct DepthCase {
    int bits;
    bool top_down;
};

class BmpDepths : public ::testing::TestWithParam<DepthCase> {};

// 5 × 3 pixels: the top row red, the left column blue, the rest a third colour; so that a
// flipped or shifted decoding shows.
TEST_P(BmpDepths, DecodesEveryDepthAndOrientation) {
    auto [bits, top_down] = GetParam();
    std::vector<COLORREF> palette;
    // MakeBmp takes a plain function pointer, which a lambda converts to only if it captures
    // nothing. The lambdas below therefore repeat the colours as literals.
    std::uint32_t (*color)(int, int);
    COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), third = RGB(0, 128, 0);
    if (bits == 1) {
        palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
        color = [](int x, int y) -> std::uint32_t { return (y == 0 || x == 0) ? 1 : 0; };
        // One bit has room for two colours, so the top row and left column are both expected white
        // and the rest black.
        red = blue = RGB(255, 255, 255);
        third = RGB(0, 0, 0);
    } else if (bits <= 8) {
        palette = {RGB(0, 128, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
        // The values are palette indices: 1 is red, 2 is blue and 0 is green. The row is tested
        // first, so the top left corner is red.
        color = [](int x, int y) -> std::uint32_t { return y == 0 ? 1 : x == 0 ? 2 : 0; };
    } else {
        color = [](int x, int y) -> std::uint32_t {
            return y == 0 ? RGB(255, 0, 0) : x == 0 ? RGB(0, 0, 255) : RGB(0, 128, 0);
        };
    }
    std::vector<BYTE> file = MakeBmp(5, 3, bits, top_down, palette, color);
    HBITMAP bitmap = CreateBitmapFromImageData(file);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm;
    GetObjectW(bitmap, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, bits == 1 ? 1 : 32);
    // Decoded upside down, (3, 0) would show the third colour; mirrored left to right, (0, 2)
    // would show it.
    EXPECT_EQ(PixelOf(bitmap, 3, 0), red);
    EXPECT_EQ(PixelOf(bitmap, 0, 2), blue);
    EXPECT_EQ(PixelOf(bitmap, 4, 2), third);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpDepths,
                         ::testing::Values(DepthCase{1, false}, DepthCase{1, true},
                                           DepthCase{4, false}, DepthCase{4, true},
                                           DepthCase{8, false}, DepthCase{8, true},
                                           DepthCase{24, false}, DepthCase{24, true},
                                           DepthCase{32, false}, DepthCase{32, true}));

TEST(BmpTest, ThirtyTwoBitAlphaIsKept) {
    std::vector<BYTE> file = MakeBmp(2, 1, 32, true, {}, [](int x, int) -> std::uint32_t {
        return x == 0 ? 0x80FF0000u : 0xFF00FF00u;  // alpha in the top byte
    });
    HBITMAP bitmap = CreateBitmapFromImageData(file);
    ASSERT_NE(bitmap, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biBitCount = 32;
    BYTE bits[8];
    // The buffer receives blue, green, red and alpha for each pixel, so bytes 3 and 7 are the
    // alphas of the two pixels.
    ASSERT_EQ(GetDIBits(nullptr, bitmap, 0, 1, bits, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[3], 0x80);
    EXPECT_EQ(bits[0], 0xFF);  // blue of 0x80FF0000 as COLORREF-style BGR bytes
    EXPECT_EQ(bits[7], 0xFF);
    DeleteObject(bitmap);
}

TEST(BmpTest, DamagedFilesAreRefusedWithAReason) {
    std::vector<BYTE> good =
        MakeBmp(4, 4, 24, false, {}, [](int, int) -> std::uint32_t { return 0; });
    std::vector<std::vector<BYTE>> damaged;
    damaged.push_back({});                                                  // empty
    damaged.push_back(std::vector<BYTE>(good.begin(), good.begin() + 20));  // cut in the header
    // The whole file has 54 + 4 * 12 = 102 bytes, so the headers remain intact and the pixel data
    // is 5 bytes short.
    damaged.push_back(std::vector<BYTE>(good.begin(), good.end() - 5));     // cut in the pixels
    auto bad_size = good;
    Put32(bad_size, 18, 0x7FFFFFFF);  // absurd width
    damaged.push_back(bad_size);
    auto bad_depth = good;
    // Offset 28 holds the bit depth, and BMP has no depth of 7.
    Put16(bad_depth, 28, 7);
    damaged.push_back(bad_depth);
    auto bad_offset = good;
    // The pixel position now lies far beyond the file. In 32-bit arithmetic, adding the 48 bytes
    // of pixels would wrap to 32 and look valid, so this also tests the range check.
    Put32(bad_offset, 10, 0xFFFFFFF0);
    damaged.push_back(bad_offset);
    auto rle = good;
    Put32(rle, 30, 1);  // run-length coded: not read
    damaged.push_back(rle);
    auto bad_palette =
        MakeBmp(4, 4, 8, false, {RGB(1, 2, 3)}, [](int, int) -> std::uint32_t { return 0; });
    // Claims 100000 palette entries in a file that carries one, for a depth that can index 256.
    Put32(bad_palette, 46, 100000);
    damaged.push_back(bad_palette);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        // Clearing the error first keeps the code left by the previous case from satisfying the
        // check.
        SetLastError(0);
        EXPECT_EQ(CreateBitmapFromImageData(damaged[i]), nullptr) << i;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << i;
    }
    // The unchanged file must decode, which shows that the refusals above come from the damage.
    HBITMAP ok = CreateBitmapFromImageData(good);
    EXPECT_NE(ok, nullptr);
    DeleteObject(ok);
}

// Receives the encoded data from cairo, possibly in several pieces, so it appends to the vector
// passed as closure.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<BYTE>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::vector<BYTE> MakePng() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 0, 1, 1);
    cairo_rectangle(cr, 0, 0, 3, 4);
    cairo_fill(cr);
    // Cairo's ARGB32 surface stores red multiplied by alpha, here about 128, while PNG stores it
    // plain. The decoder therefore meets a red close to 255 with an alpha of about 128.
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);  // half-transparent red on the right
    cairo_rectangle(cr, 3, 0, 3, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<BYTE> png;
    cairo_surface_write_to_png_stream(s, AppendBytes, &png);
    cairo_surface_destroy(s);
    return png;
}

TEST(PngTest, DecodesColoursAndKeepsPlainAlpha) {
    std::vector<BYTE> png = MakePng();
    HBITMAP bitmap = CreateBitmapFromImageData(png);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(0, 0, 255));
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biBitCount = 32;
    std::vector<BYTE> bits(6 * 4 * 4);
    GetDIBits(nullptr, bitmap, 0, 4, bits.data(), &info, DIB_RGB_COLORS);
    // Byte 4 * 4 is the start of pixel 4 in the top row, which lies in the half-transparent right
    // part. Its alpha is 0.5 * 255, about 128.
    EXPECT_NEAR(bits[4 * 4 + 3], 128, 1);  // alpha
    // A premultiplied red would be near 128. The small slack below 255 allows for rounding on the
    // way through cairo.
    EXPECT_GE(bits[4 * 4 + 2], 253);       // red not premultiplied
    DeleteObject(bitmap);

    png.resize(png.size() / 2);  // damaged
    EXPECT_EQ(CreateBitmapFromImageData(png), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

// An .ico file with a 16×16 and a 32×32 entry (24-bit colour, AND mask).
std::vector<BYTE> MakeIco() {
    // Room for the 6-byte header and two directory entries of 16 bytes; the images are appended
    // behind them.
    std::vector<BYTE> file(6 + 2 * 16, 0);
    // Type 1 at offset 2 marks an icon file, and offset 4 holds the number of entries.
    Put16(file, 2, 1);
    Put16(file, 4, 2);
    for (int e = 0; e < 2; ++e) {
        int size = e == 0 ? 16 : 32;
        // For 16 pixels a colour row takes 16 * 24 / 8 = 48 bytes, and a mask row 2 bytes padded
        // to 4.
        std::size_t stride = ((static_cast<std::size_t>(size) * 24 + 31) / 32) * 4;
        std::size_t mask_stride = ((static_cast<std::size_t>(size) + 31) / 32) * 4;
        std::vector<BYTE> dib(40 + stride * size + mask_stride * size, 0);
        Put32(dib, 0, 40);
        Put32(dib, 4, static_cast<std::uint32_t>(size));
        // The height in an icon's header is doubled, because it covers the colour rows and the
        // mask rows after them.
        Put32(dib, 8, static_cast<std::uint32_t>(2 * size));
        Put16(dib, 12, 1);
        Put16(dib, 14, 24);
        for (int y = 0; y < size; ++y) {  // bottom-up; the colour is green for the small entry
            for (int x = 0; x < size / 2; ++x) {  // black (nothing) under the mask
                BYTE* p = dib.data() + 40 + stride * y + 3 * x;
                // Byte 1 is green and byte 2 is red, so the small entry is green and the large one
                // red. The colour drawn later tells which entry was picked.
                p[e == 0 ? 1 : 2] = 255;
            }
            // The right half is transparent in the mask.
            for (int x = size / 2; x < size; ++x) {
                // The mask follows the colour rows, one bit per pixel with the leftmost in the
                // highest bit. A set bit keeps the destination.
                dib[40 + stride * size + mask_stride * y + x / 8] |=
                    static_cast<BYTE>(1 << (7 - x % 8));
            }
        }
        std::size_t entry = 6 + 16 * e;
        file[entry] = static_cast<BYTE>(size);
        file[entry + 1] = static_cast<BYTE>(size);
        Put16(file, entry + 4, 1);
        Put16(file, entry + 6, 24);
        Put32(file, entry + 8, static_cast<std::uint32_t>(dib.size()));
        // The offset must be taken before the insert below, while the end of the file is still the
        // place where this image will start.
        Put32(file, entry + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), dib.begin(), dib.end());
    }
    return file;
}

TEST(IcoTest, PicksTheEntryOfTheSizeAskedAndItsMask) {
    std::vector<BYTE> ico = MakeIco();
    HICON small = CreateIconFromIcoData(ico, 16, 16);
    // With no size asked for, the 32×32 entry is expected at its own size.
    HICON large = CreateIconFromIcoData(ico, 0, 0);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(GetIconSize(small), (SIZE{16, 16}));
    EXPECT_EQ(GetIconSize(large), (SIZE{32, 32}));
    // The file has no 24×24 entry, so this size can come only from scaling.
    HICON scaled = CreateIconFromIcoData(ico, 24, 24);
    EXPECT_EQ(GetIconSize(scaled), (SIZE{24, 24}));

    cairo_surface_t* surface = CreateWindowSurface(40, 40);
    HDC dc = CreateSurfaceDC(surface, POINT{}, RECT{0, 0, 40, 40});
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 12, 2), RGB(255, 255, 255));  // masked: the background stays
    DrawIconEx(dc, 0, 0, large, 0, 0, 0, nullptr, DI_NORMAL);
    // The large icon is drawn over the small one, so this pixel turning from green to red shows
    // that the 32×32 entry was used.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    // The DC draws on the surface, so it is deleted first.
    DeleteSurfaceDC(dc);
    cairo_surface_destroy(surface);
    for (HICON i : {small, large, scaled}) {
        EXPECT_TRUE(DestroyIcon(i));
    }
    // The header and directory take 6 + 32 = 38 bytes, so the entries survive but just 2 bytes of
    // image data remain.
    ico.resize(40);
    EXPECT_EQ(CreateIconFromIcoData(ico, 16, 16), nullptr);
}

}  // namespace
}  // namespace gdi
