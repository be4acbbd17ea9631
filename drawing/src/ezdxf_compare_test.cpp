// Reads drawings that ezdxf wrote (every release, ASCII and binary, several code pages) and
// compares what we find with what ezdxf finds in the same files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/color.h"
#include "drawing/dxf_reader.h"
#include "test_support.h"

namespace drawing {
namespace {

using testing::U8;
using Fields = std::vector<std::string>;

// The records of one drawing, each split into fields with its kind first. A multiset makes the
// order of the records irrelevant but still counts duplicates, so an entry read twice shows up as
// a difference.
struct Expected {
    std::string file;
    std::multiset<Fields> records;  // every line but "file"
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) {
        out.push_back(field);
    }
    // The loop yields no field after a final tab, so an empty last value is added by hand:
    // "style", a tab, "A" and a tab must give three fields, the last one empty.
    if (!line.empty() && line.back() == '\t') {
        out.emplace_back();
    }
    return out;
}

const std::vector<Expected>& LoadExpected() {
    // The file is parsed once, on the first call, and the list is shared by all the tests. If the
    // file cannot be opened the list is empty, and each test over a drawing ends in its FAIL.
    static std::vector<Expected> all = [] {
        std::vector<Expected> out;
        std::ifstream in(std::string(DRAWING_EZDXF_DIR) + "/expected.txt");
        std::string line;
        while (std::getline(in, line)) {
            Fields f = Split(line);
            if (f.empty()) {
                continue;
            }
            // A "file" line opens a drawing and the lines after it belong to that one, up to the
            // next "file" line. Records ahead of the first are dropped, and so is the colour
            // table, which AciLine reads.
            if (f[0] == "file") {
                out.push_back({f[1], {}});
            } else if (!out.empty() && f[0] != "aci") {
                out.back().records.insert(f);
            }
        }
        return out;
    }();
    return all;
}

Fields AciLine() {
    std::ifstream in(std::string(DRAWING_EZDXF_DIR) + "/expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Asking for a match at position 0 only makes this a test of how the line starts. Field 0
        // of the result is the word itself, so colour i sits in field i.
        if (line.rfind("aci\t", 0) == 0) {
            return Split(line);
        }
    }
    return {};
}

std::string Num(double v) {
    char buf[64];
    // Six significant digits hide rounding noise in the last places; the expected file has to
    // write its numbers in the same form, as they are compared as text.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What we read, in the records' own form, for the kinds given.
std::multiset<Fields> Describe(const Drawing& d, bool entities) {
    std::multiset<Fields> out;
    out.insert({"acadver", U8(d.header.acadver)});
    out.insert({"insunits", std::to_string(d.header.insunits)});
    for (const Layer& l : d.layers) {
        // DXF marks a layer that is off by a negative colour, so colour 7 on a layer that is off
        // is described as -7.
        int color = l.on ? l.color.index : -l.color.index;
        out.insert({"layer", U8(l.name), std::to_string(color), std::to_string(l.on),
                    std::to_string(l.frozen), std::to_string(l.locked), U8(l.linetype)});
    }
    for (const Linetype& lt : d.linetypes) {
        out.insert({"linetype", U8(lt.name)});
    }
    for (const TextStyle& st : d.text_styles) {
        out.insert({"style", U8(st.name), U8(st.font)});
    }
    for (const DimStyle& ds : d.dim_styles) {
        out.insert({"dimstyle", U8(ds.name)});
    }
    for (const Layout& l : d.layouts) {
        out.insert({"layout", U8(l.name)});
    }
    for (const TableStyle& t : d.table_styles) {
        out.insert({"tablestyle", U8(t.name)});
    }
    for (const auto& [k, v] : d.properties.custom) {
        out.insert({"custom", U8(k), U8(v)});
    }
    for (const Block& b : d.blocks) {
        bool layout = IsLayoutBlockName(b.name);
        // Blocks that hold a layout's contents are not listed as definitions; the layouts have
        // their own records above.
        if (!layout) {
            out.insert({"block", U8(b.name), U8(b.description), U8(b.xref_path),
                        std::to_string(b.flags), Num(b.base.x) + "," + Num(b.base.y)});
        }
        // Entities are counted for model space and for ordinary blocks, while the other layout
        // blocks are passed over.
        if (!entities || (layout && b.name != kModelSpace)) {
            continue;
        }
        std::map<std::string, int> counts;
        for (const Entity& e : b.entities) {
            ++counts[std::string(DxfTypeName(e.kind))];
            // Inside ordinary blocks the entities are only counted; their contents are described
            // for model space alone.
            if (b.name != kModelSpace) {
                continue;
            }
            if (e.kind == EntityKind::Text) {
                out.insert({"text", U8(e.As<Text>().text)});
            } else if (e.kind == EntityKind::MText) {
                out.insert({"text", U8(e.As<MText>().text)});
            } else if (e.kind == EntityKind::LwPolyline) {
                // The data of a lightweight polyline is held as a Polyline, so the type asked for
                // differs from the kind.
                out.insert({"vertices", std::to_string(e.As<Polyline>().vertices.size())});
            } else if (e.kind == EntityKind::Hatch) {
                const Hatch& h = e.As<Hatch>();
                // A solid hatch has no pattern lines to compare, so it is always described with 0,
                // whatever its pattern list holds.
                out.insert({"hatch", std::to_string(h.paths.size()), U8(h.pattern_name),
                            std::to_string(h.solid ? 0 : h.pattern.size())});
            } else if (e.kind == EntityKind::Insert) {
                const Insert& i = e.As<Insert>();
                out.insert({"attribs", U8(i.block), std::to_string(i.attributes.size())});
            }
        }
        // A block without entities gives no count record at all, rather than one with 0.
        for (const auto& [type, n] : counts) {
            out.insert({"count", U8(b.name), type, std::to_string(n)});
        }
    }
    return out;
}

// Drops the kinds of record that Describe adds only when `entities` is true. The two must stay in
// step: a new entity record there needs its name in this list, or the test without entities
// reports it as missing.
std::multiset<Fields> WithoutEntityRecords(const std::multiset<Fields>& in) {
    std::multiset<Fields> out;
    for (const Fields& f : in) {
        if (f[0] != "count" && f[0] != "text" && f[0] != "vertices" && f[0] != "hatch" &&
            f[0] != "attribs") {
            out.insert(f);
        }
    }
    return out;
}

std::string Show(const std::multiset<Fields>& s) {
    std::string out;
    for (const Fields& f : s) {
        for (size_t i = 0; i < f.size(); ++i) {
            out += (i ? " | " : "") + f[i];
        }
        out += "\n";
    }
    return out;
}

void ExpectSame(const std::multiset<Fields>& expected, const std::multiset<Fields>& actual) {
    std::multiset<Fields> missing, extra;
    // Both ranges must be sorted alike, which a multiset guarantees. Duplicates are matched one by
    // one: two equal records against one leave one in the difference.
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::inserter(extra, extra.end()));
    // Both directions are checked in one expectation, so that a changed value shows its expected
    // and its actual form together in a single failure.
    EXPECT_TRUE(missing.empty() && extra.empty())
        << "ezdxf found and we did not:\n"
        << Show(missing) << "we found and ezdxf did not:\n"
        << Show(extra);
}

// The parameter is a file name, which must match a "file" line of the expected records.
class EzdxfDrawings : public ::testing::TestWithParam<std::string> {};

TEST_P(EzdxfDrawings, SameContentAsEzdxf) {
    for (const Expected& e : LoadExpected()) {
        if (e.file != GetParam()) {
            continue;
        }
        ReadResult r = ReadDxfFile(std::string(DRAWING_EZDXF_DIR) + "/" + e.file);
        // A failed read stops the test here, before an incomplete drawing could be compared.
        ASSERT_TRUE(r.Ok()) << U8(r.error->message);
        ExpectSame(e.records, Describe(r.drawing, true));
        return;
    }
    // Reached only when no record carries the name; without it a misspelt parameter would pass
    // with nothing compared.
    FAIL() << "no reference drawing " << GetParam();
}

TEST_P(EzdxfDrawings, NamesWithoutEntitiesAreTheSame) {
    for (const Expected& e : LoadExpected()) {
        if (e.file != GetParam()) {
            continue;
        }
        ReadResult r = ReadDxfFile(std::string(DRAWING_EZDXF_DIR) + "/" + e.file, {false});
        ASSERT_TRUE(r.Ok()) << U8(r.error->message);
        // Both sides are cut down to header, tables, layouts, properties and block definitions, so
        // these must be the same as in a full read. What the reader does with the entities is not
        // compared here.
        ExpectSame(WithoutEntityRecords(e.records), Describe(r.drawing, false));
        return;
    }
    FAIL() << "no reference drawing " << GetParam();
}

// Each file runs through both tests above. A drawing added here also needs its records in
// expected.txt.
INSTANTIATE_TEST_SUITE_P(AllReleases, EzdxfDrawings,
                         ::testing::Values("R12.dxf", "R2000.dxf", "R2004.dxf", "R2007.dxf",
                                           "R2010.dxf", "R2013.dxf", "R2018.dxf",
                                           "R2000_binary.dxf", "R2018_binary.dxf", "R12_binary.dxf",
                                           "R2000_cp1251.dxf", "R2004_cp932.dxf",
                                           "R2000_escapes.dxf", "R2013_utf8.dxf"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // four characters of ".dxf" are cut off: "R2000_cp1251.dxf" becomes
                             // "R2000_cp1251".
                             std::string n = info.param.substr(0, info.param.size() - 4);
                             return n;
                         });

TEST(EzdxfColors, IndexPaletteMatchesEzdxf) {
    Fields aci = AciLine();
    // The word "aci" and the colours 1 to 255; a missing line gives no fields and stops the test
    // here.
    ASSERT_EQ(aci.size(), 256u);
    // ezdxf's table has misprints in the darkest steps (88 for 38, 126 for 76): a channel that
    // is more than 2 away is one of them. Its greys 250-255 are not the standard ones.
    int compared = 0;
    for (int i = 1; i < 250; ++i) {
        uint32_t theirs = std::stoul(aci[static_cast<size_t>(i)], nullptr, 16);
        uint32_t ours = AciToRgb(i);
        bool misprint = false;
        for (int shift : {0, 8, 16}) {
            int a = (theirs >> shift) & 0xFF, b = (ours >> shift) & 0xFF;
            // One channel that is too far off marks the whole colour as a misprint. A difference
            // of 1 or 2 does not, so it still fails the comparison below.
            misprint |= std::abs(a - b) > 2;
        }
        if (!misprint) {
            EXPECT_EQ(theirs, ours) << "index " << i;
            ++compared;
        }
    }
    // Keeps the misprint rule from hiding a wrong palette: of the 249 colours at least 221 must
    // really be compared, so at most 28 may be skipped.
    EXPECT_GT(compared, 220);
}

}  // namespace
}  // namespace drawing
