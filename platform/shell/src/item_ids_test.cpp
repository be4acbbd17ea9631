/*
 * Checks identifier lists from the outside: paths are turned into lists and back, root lists are
 * told apart, and lists are cut and joined again. The last test compares the list a shortcut gives
 * with the one the desktop folder parses from the same path. Lists are held in IdListPtr.
 */
#include "shell/item_ids.h"

#include <cstring>

#include "com/com_ptr.h"
#include "shell/file_info.h"
#include "shell/shell_folder.h"
#include "shell/shell_link.h"
#include "shell/special_folders.h"
#include "special_folders_test_support.h"

namespace shell::testing {
namespace {

class ItemIdsTest : public ShellTest {};

TEST_F(ItemIdsTest, PathsRoundTripThroughItemLists) {
    MakeFile(u"Projekte 2026\\Grundriß\\plan v2.dxf");
    MakeFolder(u"empty");
    // Covers an existing file, existing folders, a path whose parts do not exist and a bare drive,
    // since lists must also work for missing targets.
    for (const std::u16string& path :
         {Win(u"Projekte 2026\\Grundriß\\plan v2.dxf"), Win(u"Projekte 2026"), Win(u"empty"),
          Win(u"not there\\either.txt"), std::u16string(u"T:\\")}) {
        SCOPED_TRACE(base::Utf16ToUtf8(path));
        IdListPtr pidl(CreateIdListForPath(path));
        ASSERT_TRUE(pidl);
        WCHAR back[MAX_PATH];
        ASSERT_TRUE(SHGetPathFromIDListW(pidl.Get(), back));
        EXPECT_EQ(std::u16string(back), path);
        // Only the drive root is three characters long.
        EXPECT_EQ(DescribeIdList(pidl.Get()).kind,
                  path.size() == 3 ? ItemKind::kDrive : ItemKind::kFileSystem);
    }
    // Neither a UNC path nor a relative one starts at a drive letter, so no list is made.
    EXPECT_FALSE(IdListPtr(CreateIdListForPath(u"\\\\server\\share\\x")));
    EXPECT_FALSE(IdListPtr(CreateIdListForPath(u"relative\\x")));
}

TEST_F(ItemIdsTest, RootsAreToldApart) {
    IdListPtr desktop(CreateDesktopIdList());
    IdListPtr computer(CreateComputerIdList());
    IdListPtr network(CreateNetworkIdList());
    EXPECT_EQ(DescribeIdList(desktop.Get()).kind, ItemKind::kDesktop);
    EXPECT_EQ(DescribeIdList(computer.Get()).kind, ItemKind::kComputer);
    EXPECT_EQ(DescribeIdList(network.Get()).kind, ItemKind::kNetwork);
    // The terminator is not an item.
    EXPECT_EQ(IdListItemCount(desktop.Get()), 0u);
    EXPECT_EQ(IdListItemCount(computer.Get()), 1u);

    // A root item with a class id nobody knows, and a list with a drive item first.
    std::vector<BYTE> odd(ILGetSize(computer.Get()));
    std::memcpy(odd.data(), computer.Get(), odd.size());
    // Byte 5 lies inside the class id, which starts at 4. The size, the type and the terminator
    // stay intact, so only the id makes the list unknown.
    odd[5] ^= 0xFF;
    EXPECT_EQ(DescribeIdList(reinterpret_cast<PCIDLIST_ABSOLUTE>(odd.data())).kind,
              ItemKind::kUnknown);
    EXPECT_EQ(DescribeIdList(nullptr).kind, ItemKind::kUnknown);
}

TEST_F(ItemIdsTest, TailsAndCombinationsRebuildTheList) {
    MakeFile(u"a\\b\\c.txt");
    IdListPtr folder(CreateIdListForPath(Win(u"a")));
    IdListPtr file(CreateIdListForPath(Win(u"a\\b\\c.txt")));
    ASSERT_EQ(IdListItemCount(file.Get()), 5u);  // computer, drive, a, b, c.txt
    // The folder's list has three items (computer, drive, a), so skipping three of five leaves b
    // and c.txt.
    IdListPtr tail(CopyIdListTail(file.Get(), IdListItemCount(folder.Get())));
    EXPECT_EQ(IdListItemCount(tail.Get()), 2u);
    IdListPtr again(CombineIdLists(folder.Get(), tail.Get()));
    EXPECT_EQ(DescribeIdList(again.Get()).path, Win(u"a\\b\\c.txt"));
    // Skipping 9 of 5 items is allowed and gives the empty list, which is 2 bytes long.
    IdListPtr nothing(CopyIdListTail(file.Get(), 9));
    EXPECT_EQ(ILGetSize(nothing.Get()), 2u);
}

// Both ways of making a list must agree on path and item count, so that lists can pass freely
// between shortcuts and folders.
TEST_F(ItemIdsTest, ShortcutListsAndParsedListsDescribeTheSameItem) {
    MakeFile(u"Drawings\\plan.dxf");
    com::ComPtr<IShellLinkW> link;
    ASSERT_EQ(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link.Put())),
        S_OK);
    ASSERT_EQ(link->SetPath(Win(u"Drawings\\plan.dxf").c_str()), S_OK);
    IdListPtr from_link;
    ASSERT_EQ(link->GetIDList(from_link.Out()), S_OK);

    com::ComPtr<IShellFolder> desktop;
    ASSERT_EQ(SHGetDesktopFolder(desktop.Put()), S_OK);
    // A writable copy, because ParseDisplayName takes a non-const string.
    std::u16string typed = Win(u"Drawings\\plan.dxf");
    IdListPtr parsed;
    ASSERT_EQ(
        desktop->ParseDisplayName(nullptr, nullptr, typed.data(), nullptr, parsed.Out(), nullptr),
        S_OK);
    EXPECT_EQ(DescribeIdList(from_link.Get()).path, DescribeIdList(parsed.Get()).path);
    EXPECT_EQ(IdListItemCount(from_link.Get()), IdListItemCount(parsed.Get()));

    // The shell answers for the shortcut's own list as for the parsed one.
    SHFILEINFOW info{};
    // With SHGFI_PIDL the first argument is a list and not a path, hence the cast.
    ASSERT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(from_link.Get()), 0, &info, sizeof info,
                             SHGFI_PIDL | SHGFI_DISPLAYNAME),
              0u);
    EXPECT_EQ(std::u16string(info.szDisplayName), u"plan.dxf");
    // And a list set from the parsed one is what the link hands back.
    ASSERT_EQ(link->SetIDList(parsed.Get()), S_OK);
    // GetPath has to name the target again after SetIDList, showing that the link can find its
    // path from a list alone.
    WCHAR path[MAX_PATH];
    ASSERT_EQ(link->GetPath(path, MAX_PATH, nullptr, 0), S_OK);
    EXPECT_EQ(std::u16string(path), Win(u"Drawings\\plan.dxf"));
}

}  // namespace
}  // namespace shell::testing
