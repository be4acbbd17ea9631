// The reader on hand-made and damaged files: every fault is reported with its line, what was
// read soundly before it is kept, and nothing crashes, hangs or allocates what a count claims.
#include "drawing/dxf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/dxf_writer.h"
#include "test_drawing.h"
#include "test_support.h"

namespace drawing {
namespace {

using testing::U8;

// Joins groups into ASCII DXF: {"0", "SECTION", "2", "HEADER", ...}.
std::string Dxf(const std::vector<std::string>& lines, const char* eol = "\n") {
    // The last line gets its ending too, so a list cut at some index gives a file that stops after
    // a whole line, never in the middle of one.
    std::string out;
    for (const std::string& l : lines) {
        out += l + eol;
    }
    return out;
}

// Even indexes hold group codes and odd ones their values, and index i is line i + 1 of the file.
// The tests below change lines by index, such as 7 for the version, 27 for the layer's name and 56
// for the polyline's layer code, so an entry added in the middle shifts the later ones and the
// error lines expected for them.
const std::vector<std::string> kSmall = {
    "0",  "SECTION",  "2",  "HEADER",     "9",  "$ACADVER",   "1",  "AC1015", "9",  "$INSUNITS",
    "70", "6",        "0",  "ENDSEC",     "0",  "SECTION",    "2",  "TABLES", "0",  "TABLE",
    "2",  "LAYER",    "70", "1",          "0",  "LAYER",      "2",  "Walls",  "70", "1",
    "62", "-3",       "6",  "Continuous", "0",  "ENDTAB",     "0",  "ENDSEC", "0",  "SECTION",
    "2",  "ENTITIES", "0",  "LINE",       "8",  "Walls",      "10", "1.5",    "20", "2",
    "11", "3",        "21", "4",          "0",  "LWPOLYLINE", "8",  "0",      "90", "2",
    "10", "0",        "20", "0",          "10", "1e3",        "20", "-2.5",   "0",  "ENDSEC",
    "0",  "EOF"};

TEST(Reader, ReadsAHandMadeFile) {
    for (const char* eol : {"\n", "\r\n"}) {
        ReadResult r = ReadDxf(Dxf(kSmall, eol));
        ASSERT_TRUE(r.Ok()) << U8(r.error->message);
        EXPECT_EQ(r.drawing.header.version, DxfVersion::R2000);
        EXPECT_EQ(r.drawing.header.insunits, 6);
        ASSERT_EQ(r.drawing.layers.size(), 1u);
        // Group 62 holds -3: the sign switches the layer off and the colour is 3. Frozen comes
        // from bit 1 of group 70, independent of that sign.
        EXPECT_FALSE(r.drawing.layers[0].on);
        EXPECT_TRUE(r.drawing.layers[0].frozen);
        EXPECT_EQ(r.drawing.layers[0].color.index, 3);
        const Block* model = r.drawing.FindBlock(u"*MODEL_SPACE");
        ASSERT_NE(model, nullptr) << "names compare ignoring case";
        ASSERT_EQ(model->entities.size(), 2u);
        EXPECT_EQ(model->entities[0].As<Line>().end, (Point3{3, 4, 0}));
        // The second vertex is written as 1e3 and -2.5, so an exponent must be understood, and the
        // z that the file does not give must come out as 0.
        EXPECT_EQ(model->entities[1].As<Polyline>().vertices[1].point, (Point3{1000, -2.5, 0}));
    }
}

TEST(Reader, LongLinesAndPaddedCodes) {
    std::vector<std::string> lines = kSmall;
    std::string name(5000, 'x');
    name += "\xE9";    // é in the default code page, Windows-1252
    lines[27] = name;  // the layer's name, well past 1,023 bytes
    // Index 26 is the group code in front of that name; the blanks before the digit must not
    // change the code.
    lines[26] = "     2";
    ReadResult r = ReadDxf(Dxf(lines));
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    EXPECT_TRUE(U8(r.drawing.layers[0].name) == std::string(5000, 'x') + "é");
    // The line still names layer Walls, which the table no longer holds. It must be read all the
    // same, so both entities are expected.
    ASSERT_EQ(r.drawing.FindBlock(kModelSpace)->entities.size(), 2u);
}

struct Damage {
    const char* what;
    size_t line;              // the 0-based line to replace
    std::string replacement;  // empty: cut the file before this line
    long long error_line;     // the line the error names
    std::string message;      // a part of the message
    size_t entities_kept;     // entities of model space read before the fault
};

TEST(Reader, DamagedFilesSayWhereAndKeepWhatCameBefore) {
    const std::vector<Damage> cases = {
        {"garbage instead of a group code", 56, "Hello there", 57, "expected a group code", 1},
        {"a number that is not one", 65, "1,5e3", 65, "group 10 needs a number, found '1,5e3'", 1},
        {"a group code no file holds", 56, "2000", 57, "invalid group code 2000", 1},
        {"a negative group code", 56, "-7", 57, "invalid group code -7", 1},
        {"a count of two thousand million", 59, "2000000000", 59,
         "the count of vertices is 2000000000", 1},
        {"truncated inside an entity", 66, "", 67, "the file ends inside section ENTITIES", 1},
        {"truncated after a group code", 67, "", 67, "the file ends after group code 20", 1},
        {"truncated before EOF", 70, "", 71, "the file ends without EOF", 2},
        {"truncated in the tables", 30, "", 31, "the file ends inside table LAYER", 0},
        {"an entity where a table belongs", 19, "LINE", 19, "expected TABLE, found 'LINE'", 0},
    };
    for (const Damage& c : cases) {
        std::vector<std::string> lines = kSmall;
        if (c.replacement.empty()) {
            lines.resize(c.line);
        } else {
            lines[c.line] = c.replacement;
        }
        ReadResult r = ReadDxf(Dxf(lines));
        ASSERT_FALSE(r.Ok()) << c.what;
        EXPECT_EQ(r.error->line, c.error_line) << c.what << ": " << U8(r.error->message);
        EXPECT_NE(U8(r.error->message).find(c.message), std::string::npos)
            << c.what << ": " << U8(r.error->message);
        // rfind from position 0 can match only at the very start, so the message has to open with
        // the line number.
        EXPECT_EQ(U8(r.error->message).rfind("line " + std::to_string(c.error_line) + ": ", 0), 0u)
            << U8(r.error->message);
        const Block* model = r.drawing.FindBlock(kModelSpace);
        // A fault ahead of ENTITIES may leave no model space at all, which counts as 0. A fault
        // inside the polyline gives 1: the line before it is complete and the unfinished polyline
        // is not kept.
        EXPECT_EQ(model ? model->entities.size() : 0, c.entities_kept) << c.what;
        // TABLES ends at index 37, so a fault beyond 40 must leave the layer and the units as they
        // were read.
        if (c.line > 40) {
            EXPECT_EQ(r.drawing.layers.size(), 1u) << c.what << ": the tables were read";
            EXPECT_EQ(r.drawing.header.insunits, 6) << c.what;
        }
    }
}

TEST(Reader, EmptyAndForeignFiles) {
    // The last sample is just the 22-byte mark that opens a binary DXF file, with no group after
    // it. Its length is given because the mark ends in a NUL, which would be lost if the literal
    // were taken as a C string.
    for (std::string bytes : {std::string(), std::string("\n\n"), std::string("%PDF-1.4\n1 0 obj"),
                              std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)}) {
        ReadResult r = ReadDxf(bytes);
        EXPECT_FALSE(r.Ok()) << bytes;
    }
    ReadResult missing = ReadDxfFile("/nonexistent/drawing.dxf");
    ASSERT_FALSE(missing.Ok());
    // Lines count from 1, so 0 marks a fault that belongs to no line.
    EXPECT_EQ(missing.error->line, 0);
    EXPECT_NE(U8(missing.error->message).find("cannot open"), std::string::npos);
}

// Every prefix of a real file is read without a crash, and every proper prefix is an error.
TEST(Reader, EveryTruncationIsAnError) {
    std::string full = *WriteDxf(testing::FullDrawing(), DxfVersion::R2018);
    ASSERT_TRUE(ReadDxf(full).Ok());
    size_t full_entities = ReadDxf(full).drawing.FindBlock(kModelSpace)->entities.size();
    // Cuts fall at 0, 61, 122 and so on. The bound drops at least the last six bytes, more than
    // EOF and a line end of one or two bytes, because a file that lacks only its final line end
    // could still count as complete.
    for (size_t cut = 0; cut + 5 < full.size(); cut += 61) {
        ReadResult r = ReadDxf(std::string_view(full).substr(0, cut));
        ASSERT_FALSE(r.Ok()) << "cut at " << cut;
        const Block* model = r.drawing.FindBlock(kModelSpace);
        EXPECT_LE(model ? model->entities.size() : 0, full_entities);
    }
}

TEST(Reader, BinaryFilesAreReadAndTheirDamageNamed) {
    // A binary file of our own making: the ASCII groups of kSmall re-encoded.
    std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // A binary group is a two-byte code, low byte first, and a value whose form depends on the
    // code. Code 70 with value 6 becomes the bytes 46 00 06 00. The numbers are copied in the byte
    // order of the host, which agrees with this on a little-endian machine.
    for (size_t i = 0; i + 1 < kSmall.size(); i += 2) {
        int code = std::stoi(kSmall[i]);
        bin += static_cast<char>(code & 0xFF);
        bin += static_cast<char>(code >> 8);
        const std::string& v = kSmall[i + 1];
        // The branches cover just the numeric codes that kSmall uses; another one added there
        // needs a branch here, or its digits would be stored as a string.
        if (code == 10 || code == 20 || code == 11 || code == 21) {
            double d = std::stod(v);
            bin.append(reinterpret_cast<const char*>(&d), 8);
        } else if (code == 70 || code == 62) {
            int16_t s = static_cast<int16_t>(std::stoi(v));
            bin.append(reinterpret_cast<const char*>(&s), 2);
        } else if (code == 90) {
            int32_t s = std::stoi(v);
            bin.append(reinterpret_cast<const char*>(&s), 4);
        } else {
            bin += v;
            bin += '\0';
        }
    }
    ReadResult r = ReadDxf(bin);
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    EXPECT_EQ(r.drawing.FindBlock(kModelSpace)->entities[1].As<Polyline>().vertices[1].point,
              (Point3{1000, -2.5, 0}));
    // Nine bytes are the whole EOF group (two of code, four of string) and the last three of
    // ENDSEC with its NUL, so the data stops after "ENDS", inside a string without an end.
    ReadResult cut = ReadDxf(std::string_view(bin).substr(0, bin.size() - 9));
    ASSERT_FALSE(cut.Ok());
    // Binary data has no lines, so the message gives a byte offset instead.
    EXPECT_EQ(U8(cut.error->message).rfind("byte offset ", 0), 0u) << U8(cut.error->message);
}

TEST(Reader, NamesOnlyModeSkipsEntitiesButNotTheirDefinitions) {
    Drawing d = testing::FullDrawing();
    std::string bytes = *WriteDxf(d, DxfVersion::R2000);
    ReadResult r = ReadDxf(bytes, {false});
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    // Comparing the counts shows that a block whose entities are skipped still keeps its
    // definition.
    EXPECT_EQ(r.drawing.blocks.size(), d.blocks.size());
    for (const Block& b : r.drawing.blocks) {
        EXPECT_TRUE(b.entities.empty()) << U8(b.name);
    }
    EXPECT_EQ(r.drawing.FindBlock(u"chair")->description, u"A chair with its seat");
    EXPECT_EQ(r.drawing.layouts.size(), 3u);
    EXPECT_EQ(r.drawing.properties.title, u"Round trip");
}

TEST(Reader, EscapesAndCodePages) {
    std::vector<std::string> lines = kSmall;
    lines[7] = "AC1015";
    // Index 12 is the code of the header's ENDSEC, so the new variable becomes the last one in
    // HEADER, and the version at index 7 stays where it is.
    lines.insert(lines.begin() + 12, {"9", "$DWGCODEPAGE", "3", "ANSI_1251"});
    // Layer name at index 27 moves by 4.
    lines[31] = "\xD1\xF2\xE5\xED\xFB \\U+00E9\\M+18197";
    ReadResult r = ReadDxf(Dxf(lines));
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    EXPECT_EQ(r.drawing.header.codepage, u"ANSI_1251");
    // One name checks three decodings: raw bytes in Windows-1251, \U+ with a Unicode value in hex,
    // and \M+1 with a double-byte character of code page 932.
    EXPECT_EQ(U8(r.drawing.layers[0].name), "Стены é＠");
    // From R2007 on, text is UTF-8 whatever the code page says.
    lines[7] = "AC1021";
    // The escape still counts inside UTF-8 text, here with a lower-case hex digit.
    lines[31] = "Стены \\U+00e9";
    r = ReadDxf(Dxf(lines));
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    EXPECT_EQ(U8(r.drawing.layers[0].name), "Стены é");
}

}  // namespace
}  // namespace drawing
