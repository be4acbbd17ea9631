// The folders tab's palette order: every column in both directions, folders and files apart.
#include "views/folders/desktop_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/text.h"

namespace contora::views {
namespace {

using contora::testing::U8;

struct Item {
    DWORD kind;
    const char16_t* name;
    ULONGLONG size;
    const char16_t* type;
    ULONGLONG time;
};

constexpr DWORD kFolder = 3;
constexpr DWORD kFile = 4;

// The names in the order a stable sort with the comparison gives.
std::string Sorted(const std::vector<Item>& items, int column, bool descending) {
    std::vector<_ItemInfo> records(items.size());
    std::vector<SortEntry> entries;
    for (std::size_t i = 0; i < items.size(); ++i) {
        records[i].kind = items[i].kind;
        records[i].name = items[i].name;
        records[i].second_name = items[i].type;
        records[i].extra = items[i].time;
        records[i].reserved = static_cast<DWORD>(items[i].size);
        entries.push_back(SortEntry{&records[i], items[i].size});
    }
    const VrCtSortInfo sort{column, descending};
    std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        return CompareSortEntries(a, b, &sort) < 0;
    });
    std::string names;
    for (const SortEntry& entry : entries)
        names += (names.empty() ? "" : " ") + U8(entry.record->name.str());
    return names;
}

const std::vector<Item> kItems = {
    {kFile, u"plan.dxf", 2000, u"DXF vector image", 300},
    {kFolder, u"Beta", 0, u"Folder", 100},
    {kFile, u"Anchor.dwg", 5ULL << 30, u"DWG image", 200},
    {kFolder, u"alpha", 0, u"Folder", 400},
    {kFile, u"notes.pat", 2000, u"AutoCAD hatch pattern", 50},
};

TEST(DesktopPaletteSort, EachColumnInBothDirections) {
    struct Case {
        int column;
        bool descending;
        const char* order;
    };
    const Case cases[] = {
        // Name: folders first, each group by name ignoring case; the flag reverses all.
        {0, false, "alpha Beta Anchor.dwg notes.pat plan.dxf"},
        {0, true, "plan.dxf notes.pat Anchor.dwg Beta alpha"},
        // Size: the 5 GB file is the largest (its low 32 bits are 1 GB); equal-sized files
        // keep their order; equal-sized folders go by name in both directions.
        {1, false, "Anchor.dwg plan.dxf notes.pat alpha Beta"},
        {1, true, "alpha Beta plan.dxf notes.pat Anchor.dwg"},
        // Type: folders first by name, then files by type name.
        {2, false, "alpha Beta notes.pat Anchor.dwg plan.dxf"},
        {2, true, "plan.dxf Anchor.dwg notes.pat Beta alpha"},
        // Date: newer first.
        {3, false, "alpha plan.dxf Anchor.dwg Beta notes.pat"},
        {3, true, "notes.pat Beta Anchor.dwg plan.dxf alpha"},
        // Another column: by kind, higher first; equal kinds keep their order.
        {7, false, "plan.dxf Anchor.dwg notes.pat Beta alpha"},
        {7, true, "Beta alpha plan.dxf Anchor.dwg notes.pat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.descending);
        EXPECT_EQ(Sorted(kItems, c.column, c.descending), c.order);
    }
}

TEST(DesktopPaletteSort, NameSortWithTheFlagPutsFilesBeforeFoldersAndOtherKindsByKind) {
    const std::vector<Item> items = {
        {kFolder, u"Work", 0, u"Folder", 0},
        {kFile, u"a.dwg", 1, u"DWG image", 0},
        {u'C', u"Local Disk (C:)", 0, u"", 0},  // a drive: its letter as the kind
        {0, u"Computer", 0, u"", 0},
    };
    EXPECT_EQ(Sorted(items, 0, false), "Computer Work a.dwg Local Disk (C:)");
    EXPECT_EQ(Sorted(items, 0, true), "Local Disk (C:) a.dwg Work Computer");
}

TEST(DesktopPaletteSort, MissingRecordsOrDescriptorCompareEqual) {
    _ItemInfo folder;
    folder.kind = kFolder;
    folder.name = u"a";
    _ItemInfo file;
    file.kind = kFile;
    file.name = u"b";
    const VrCtSortInfo sort{0, false};
    EXPECT_LT(CompareSortEntries({&folder, 0}, {&file, 0}, &sort), 0);
    EXPECT_EQ(CompareSortEntries({nullptr, 0}, {&file, 0}, &sort), 0);
    EXPECT_EQ(CompareSortEntries({&folder, 0}, {nullptr, 0}, &sort), 0);
    EXPECT_EQ(CompareSortEntries({&folder, 0}, {&file, 0}, nullptr), 0);
}

}  // namespace
}  // namespace contora::views
