// The thumbnail read on its own from the end of a file, against the whole-file reader, on
// drawings written by ezdxf (which writes no thumbnail) with a THUMBNAILIMAGE section put in
// before their EOF, in ASCII and in binary.
#include "drawing/thumbnail_reader.h"

#include <gtest/gtest.h>

#include "drawing/dxf_reader.h"
#include "test_support.h"
#include "testing/temp_folder.h"

namespace drawing {
namespace {

using contora::testing::ReadFile;
using contora::testing::U8;

std::string Ezdxf(const char* name) {
    return ReadFile(std::string(DRAWING_EZDXF_DIR) + "/" + name);
}

// A bitmap header and a few bytes; the reader does not decode what it finds.
const std::vector<uint8_t> kBitmap = {0x28, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xAB, 0x0D, 0x0A};

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// The ASCII file with a thumbnail section before its final EOF; eol is the line end used.
std::string WithAsciiThumbnail(std::string file, const std::string& section_lines,
                               const std::string& eol = "\n") {
    const size_t eof = file.rfind("EOF");
    EXPECT_NE(eof, std::string::npos);
    const size_t code = file.rfind('\n', file.rfind('\n', eof - 1) - 1) + 1;  // the "  0" line
    file.insert(code, section_lines);
    if (eol != "\n") {
        std::string converted;
        for (char c : file) {
            if (c == '\n')
                converted += eol;
            else
                converted += c;
        }
        return converted;
    }
    return file;
}

std::string AsciiSection(const std::vector<uint8_t>& bitmap) {
    const std::string hex = Hex(bitmap);
    return "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n" + std::to_string(bitmap.size()) + "\n310\n" +
           hex.substr(0, 10) + "\n310\n" + hex.substr(10) + "\n  0\nENDSEC\n";
}

// Binary groups of R13 and later: a 2-byte code, then a zero-terminated string, a 4-byte
// integer or a chunk of at most 127 bytes with its length in front.
std::string Code(int code) {
    return std::string{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
}
std::string Str(int code, std::string_view s) {
    return Code(code) + std::string(s) + '\0';
}

std::string BinarySection(const std::vector<uint8_t>& bitmap) {
    std::string out = Str(0, "SECTION") + Str(2, "THUMBNAILIMAGE") + Code(90);
    const uint32_t n = static_cast<uint32_t>(bitmap.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    for (size_t at = 0; at < bitmap.size(); at += 8) {
        const size_t len = std::min<size_t>(8, bitmap.size() - at);
        out += Code(310) + static_cast<char>(len) +
               std::string(bitmap.begin() + static_cast<long>(at),
                           bitmap.begin() + static_cast<long>(at + len));
    }
    return out + Str(0, "ENDSEC");
}

TEST(ThumbnailReader, FindsTheSectionOfAsciiFilesWithEitherLineEnd) {
    for (const std::string eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol.size());
        const std::string file = WithAsciiThumbnail(Ezdxf("R2010.dxf"), AsciiSection(kBitmap), eol);
        auto alone = ReadDxfThumbnail(file);
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(*alone, kBitmap);
        // The whole-file reader agrees, so the section put in is a valid one.
        ReadResult whole = ReadDxf(file);
        ASSERT_TRUE(whole.Ok()) << U8(whole.error->message);
        EXPECT_EQ(whole.drawing.thumbnail, kBitmap);
    }
}

TEST(ThumbnailReader, FindsTheSectionOfBinaryFiles) {
    std::string file = Ezdxf("R2018_binary.dxf");
    const std::string eof = Str(0, "EOF");
    ASSERT_EQ(file.substr(file.size() - eof.size()), eof);
    file.insert(file.size() - eof.size(), BinarySection(kBitmap));
    ReadResult whole = ReadDxf(file);
    ASSERT_TRUE(whole.Ok()) << U8(whole.error->message);
    ASSERT_EQ(whole.drawing.thumbnail, kBitmap);
    auto alone = ReadDxfThumbnail(file);
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(*alone, kBitmap);
}

TEST(ThumbnailReader, DoesNotReadWhatComesBeforeTheThumbnail) {
    std::string file = WithAsciiThumbnail(Ezdxf("R2010.dxf"), AsciiSection(kBitmap));
    const size_t entities = file.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    file.insert(entities + 9, "not a group code\n");
    EXPECT_FALSE(ReadDxf(file).Ok());
    auto alone = ReadDxfThumbnail(file);
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(*alone, kBitmap);
}

TEST(ThumbnailReader, AnswersNothingWhereTheWholeReaderMustSpeak) {
    const std::string plain = Ezdxf("R2010.dxf");
    std::vector<uint8_t> odd = kBitmap;
    std::string bad_hex = AsciiSection(odd);
    bad_hex.replace(bad_hex.find("310\n") + 4, 1, "Z");
    std::string truncated = WithAsciiThumbnail(plain, AsciiSection(kBitmap));
    truncated.resize(truncated.rfind("  0\nEOF"));
    // A text whose value is the section's name, in a file without the section.
    std::string text_named = plain;
    text_named.insert(text_named.rfind("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS"),
                      "  0\nTEXT\n  5\nFFF0\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n"
                      "  1\nTHUMBNAILIMAGE\n");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no thumbnail", plain},
        {"damaged hexadecimal", WithAsciiThumbnail(plain, bad_hex)},
        {"no EOF after the section", truncated},
        {"a text of that name", text_named},
        {"empty", ""},
        {"a DWG file", std::string("AC1032\0\0\0\0\0\0THUMBNAILIMAGE\0", 27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadDxfThumbnail(c.bytes).has_value());
    }
    ASSERT_NE(text_named.find("THUMBNAILIMAGE"), std::string::npos);
    EXPECT_TRUE(ReadDxf(text_named).Ok()) << U8(ReadDxf(text_named).error->message);
}

TEST(ThumbnailReader, ReadsFilesAndAnswersNothingForMissingOnes) {
    contora::testing::TempFolder folder("thumbnail-reader");
    const auto path = folder.File("with thumbnail.dxf");
    ASSERT_TRUE(contora::testing::WriteFile(
        path, WithAsciiThumbnail(Ezdxf("R2000.dxf"), AsciiSection(kBitmap))));
    auto read = ReadDxfThumbnailFile(path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, kBitmap);
    EXPECT_FALSE(ReadDxfThumbnailFile(folder.File("missing.dxf").string()).has_value());
    EXPECT_FALSE(ReadDxfThumbnailFile(folder.Path().string()).has_value());
}

}  // namespace
}  // namespace drawing
