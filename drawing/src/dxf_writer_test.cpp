// The writer: what we read back from our own output is what we wrote, and ezdxf reads it
// without complaint.
#include "drawing/dxf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "drawing/dxf_reader.h"
#include "test_drawing.h"
#include "test_support.h"
#include "testing/temp_folder.h"

namespace drawing {
namespace {

using testing::U8;

// Each test of this fixture runs once per version, with the version as its parameter.
class WriterRoundTrip : public ::testing::TestWithParam<DxfVersion> {};

// Compares the drawing part by part, so a failure names the part that was lost. The ASSERT lines
// guard what follows them: without a parsed result, or with lists of different sizes, the loops
// below would index past the end.
TEST_P(WriterRoundTrip, ReadsBackWhatItWrote) {
    Drawing original = testing::FullDrawing();
    std::optional<std::string> bytes = WriteDxf(original, GetParam());
    ASSERT_TRUE(bytes);
    ReadResult r = ReadDxf(*bytes);
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    const Drawing& back = r.drawing;

    EXPECT_EQ(back.header.version, GetParam());
    EXPECT_EQ(back.header.codepage, original.header.codepage);
    EXPECT_EQ(back.header.insunits, original.header.insunits);
    EXPECT_EQ(back.header.extmin, original.header.extmin);
    EXPECT_EQ(back.header.extmax, original.header.extmax);
    EXPECT_EQ(back.header.insbase, original.header.insbase);
    EXPECT_EQ(back.layers, original.layers);
    EXPECT_EQ(back.linetypes, original.linetypes);
    EXPECT_EQ(back.text_styles, original.text_styles);
    EXPECT_EQ(back.dim_styles, original.dim_styles);
    EXPECT_EQ(back.layouts, original.layouts);
    EXPECT_EQ(back.properties, original.properties);
    EXPECT_EQ(back.thumbnail, original.thumbnail);
    // Of the two versions run, R2018 takes this branch. For R2000 the list has to come back empty,
    // not equal.
    if (GetParam() >= DxfVersion::R2007) {
        EXPECT_EQ(back.table_styles, original.table_styles);
    } else {
        EXPECT_TRUE(back.table_styles.empty()) << "R2000 has no table styles";
    }
    ASSERT_EQ(back.blocks.size(), original.blocks.size());
    for (size_t i = 0; i < original.blocks.size(); ++i) {
        const Block& a = original.blocks[i];
        const Block& b = back.blocks[i];
        EXPECT_EQ(U8(b.name), U8(a.name));
        EXPECT_EQ(b.description, a.description) << U8(a.name);
        EXPECT_EQ(b.xref_path, a.xref_path) << U8(a.name);
        EXPECT_EQ(b.flags, a.flags) << U8(a.name);
        EXPECT_EQ(b.base, a.base) << U8(a.name);
        ASSERT_EQ(b.entities.size(), a.entities.size()) << U8(a.name);
        for (size_t k = 0; k < a.entities.size(); ++k) {
            // Uses == inside EXPECT_TRUE, so a failure names the block, the index and the DXF
            // type.
            EXPECT_TRUE(b.entities[k] == a.entities[k])
                << U8(a.name) << " entity " << k << " " << DxfTypeName(a.entities[k].kind);
        }
        EXPECT_EQ(U8(back.block_records[i].name), U8(a.name));
    }
    // Checks the link from block record to layout by position: record 0 leads to Model, record 2
    // to Sheet 2.
    EXPECT_EQ(back.block_records[0].layout, u"Model");
    EXPECT_EQ(back.block_records[2].layout, u"Sheet 2");
}

// The lambda makes the suffix of each test name. GoogleTest allows only letters, digits and
// underscores there, so VersionName has to keep to them for these versions.
INSTANTIATE_TEST_SUITE_P(Versions, WriterRoundTrip,
                         ::testing::Values(DxfVersion::R2000, DxfVersion::R2018),
                         [](const auto& info) { return U8(VersionName(info.param)); });

// The expected bytes are split after \xF6 because a hex escape takes every hex digit that follows:
// in one literal the "be" of "bel" would become part of the number.
TEST(Writer, R2000KeepsTheCodePageAndEscapesTheRest) {
    Drawing d = testing::FullDrawing();
    std::string bytes = *WriteDxf(d, DxfVersion::R2000);
    // "Möbel ünd Tür €" in Windows-1252, "日本語" as escapes.
    EXPECT_NE(bytes.find("M\xF6"
                         "bel \xFC"
                         "nd T\xFCr \x80"),
              std::string::npos);
    EXPECT_NE(bytes.find("\\U+65E5\\U+672C\\U+8A9E"), std::string::npos);
    std::string utf8 = *WriteDxf(d, DxfVersion::R2018);
    EXPECT_NE(utf8.find("日本語"), std::string::npos);
}

TEST(Writer, OnlyR2000AndR2018) {
    Drawing d;
    // A version the writer does not support gives an empty optional, not bytes in a neighbouring
    // version.
    EXPECT_FALSE(WriteDxf(d, DxfVersion::R12));
    EXPECT_FALSE(WriteDxf(d, DxfVersion::R2010));
    // An empty drawing still becomes a complete file.
    ReadResult r = ReadDxf(*WriteDxf(d, DxfVersion::R2018));
    ASSERT_TRUE(r.Ok()) << U8(r.error->message);
    // Nothing was put into d, yet two layouts and layer 0 come back. The size is asserted first
    // because the next line indexes layout 1.
    ASSERT_EQ(r.drawing.layouts.size(), 2u);
    EXPECT_EQ(r.drawing.layouts[1].name, u"Layout1");
    EXPECT_NE(r.drawing.FindLayer(u"0"), nullptr);
}

// The first write must fail because its parent folder does not exist, the second must succeed in
// the same temporary folder.
TEST(Writer, FileErrorsAreReported) {
    contora::testing::TempFolder dir("drawing");
    std::u16string error;
    EXPECT_FALSE(WriteDxfFile(Drawing{}, DxfVersion::R2000,
                              dir.File("no/such/folder/x.dxf").string(), &error));
    EXPECT_NE(U8(error).find("cannot create"), std::string::npos) << U8(error);
    std::string path = dir.File("saved.dxf").string();
    ASSERT_TRUE(WriteDxfFile(testing::FullDrawing(), DxfVersion::R2018, path, &error));
    ReadResult r = ReadDxfFile(path);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(std::distance(dir.Path().begin(), dir.Path().end()) > 0, true);
    // Counts the entries after both writes, so 1 means that saved.dxf is alone: neither the failed
    // write nor the successful one left anything else.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST(Writer, EzdxfReadsOurFilesWithoutComplaint) {
    contora::testing::TempFolder dir("drawing");
    Drawing d = testing::FullDrawing();
    std::string r2000 = dir.File("ours_r2000.dxf").string(),
                r2018 = dir.File("ours_r2018.dxf").string();
    ASSERT_TRUE(WriteDxfFile(d, DxfVersion::R2000, r2000));
    ASSERT_TRUE(WriteDxfFile(d, DxfVersion::R2018, r2018));
    // 2>&1 puts the script's error output into the same pipe, so the failure message below can
    // show it.
    std::string command = "/usr/bin/python3 " DRAWING_TESTDATA_DIR "/check_with_ezdxf.py " + r2000 +
                          " " + r2018 + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[4096];
    // fread returns 0 at the end of the output, which ends the loop.
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) {
        output.append(buf, n);
    }
    // pclose waits for the script and returns its status, which is 0 only when it ran and exited
    // with 0.
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << output;
    // ezdxf sees our blocks with their entities and our layouts.
    for (const std::string& expected :
         {std::string("block\tChair\t2"), std::string("block\tTag\t2"),
          std::string("block\t*D1\t2"), std::string("layout\tSheet 2"),
          std::string("layer\tMöbel ünd Tür €"), std::string("entities\t18")}) {
        // The newline belongs to the search: without it "entities\t18" would also match a count of
        // 180. The second search starts one character after the first hit, so it needs a second
        // occurrence.
        size_t first = output.find(expected + "\n");
        EXPECT_NE(first, std::string::npos) << expected << "\n" << output;
        EXPECT_NE(output.find(expected + "\n", first + 1), std::string::npos)
            << "in both files: " << expected;
    }
    // ezdxf leaves the escapes of R2000 text as they are.
    EXPECT_NE(output.find("layer\t\\U+65E5\\U+672C\\U+8A9E\n"), std::string::npos);
    // The same layer name, unescaped, can only come from the R2018 file, which holds it as UTF-8.
    EXPECT_NE(output.find("layer\t日本語\n"), std::string::npos);
}

}  // namespace
}  // namespace drawing
