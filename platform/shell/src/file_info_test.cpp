/*
 * Tests SHGetFileInfoW against real files, folders and drives made by the fixture. The two helpers
 * wrap the call: Icon reads the picture back as pixels along with its system index, and TypeName
 * returns the type text. The tests compare indices to see which items share an icon, and count or
 * compare pixels to see that something was really drawn. Paths, item lists, missing files, the
 * link overlay and damaged input are covered.
 */
#include "shell/file_info.h"

#include <set>
#include "shell/icons.h"
#include "shell/shell_folder.h"
#include "shell/special_folders.h"
#include "special_folders_test_support.h"
#include "win/image_list.h"

namespace shell::testing {
namespace {

// Both helpers return a value a test can recognise as failure: an empty image, or a text that is
// no type name.
class FileInfoTest : public NamespaceTest {
protected:
    // The icon of a path (or item list with SHGFI_PIDL) read back, and its system index.
    static IconImage Icon(LPCWSTR path, UINT flags, int* index = nullptr) {
        SHFILEINFOW info{};
        info.iIcon = -1;
        // On failure the caller's index keeps its starting value, so tests set it to a number no
        // real icon has.
        if (!SHGetFileInfoW(path, 0, &info, sizeof info, flags | SHGFI_ICON))
            return {};
        IconImage image = ReadIcon(info.hIcon);
        // The call hands over the icon, so it is destroyed here, after its pixels have been read.
        DestroyIcon(info.hIcon);
        if (index)
            *index = info.iIcon;
        return image;
    }
    static std::u16string TypeName(LPCWSTR path, DWORD attributes = 0, UINT flags = 0) {
        SHFILEINFOW info{};
        if (!SHGetFileInfoW(path, attributes, &info, sizeof info, flags | SHGFI_TYPENAME))
            return u"<failed>";
        return info.szTypeName;
    }
};

// Covers an extension in either case, a folder, an unknown extension, which gives its upper-case
// form plus "File", and a name with no dot that the database does not know, which gives plain
// "File".
TEST_F(FileInfoTest, TypeNamesComeFromTheMimeDatabase) {
    MakeFolder(u"Site");
    MakeFile(u"plan.dxf");
    MakeFile(u"plan.DXF");
    MakeFile(u"notes.txt");
    MakeFile(u"data.qqq");
    MakeFile(u"README");
    MakeFile(u"plan");
    struct Case {
        const char16_t* name;
        const char16_t* type_name;
    };
    const Case cases[] = {
        {u"Site", u"Folder"},
        {u"plan.dxf", u"DXF vector image"},
        {u"plan.DXF", u"DXF vector image"},
        {u"notes.txt", u"Plain text document"},
        {u"data.qqq", u"QQQ File"},
        {u"README", u"README document"},  // the database knows some names without a dot
        {u"plan", u"File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::Utf16ToUtf8(c.name));
        EXPECT_EQ(TypeName(Win(c.name).c_str()), c.type_name);
    }
}

// Without SHGFI_USEFILEATTRIBUTES a missing path fails because its attributes cannot be read. With
// it, the name and the attributes passed in decide the type, so the parent folder need not exist
// either.
TEST_F(FileInfoTest, PathsThatDoNotExistNeedFileAttributes) {
    const std::u16string missing = Win(u"gone\\plan.dxf");
    SHFILEINFOW info{};
    EXPECT_EQ(SHGetFileInfoW(missing.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
    EXPECT_EQ(TypeName(missing.c_str(), FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES),
              u"DXF vector image");
    EXPECT_EQ(
        TypeName(Win(u"gone\\Sub").c_str(), FILE_ATTRIBUTE_DIRECTORY, SHGFI_USEFILEATTRIBUTES),
        u"Folder");
    // Only the name counts: an extension alone works too, as callers ask for a type's icon.
    int index = -1;
    const IconImage icon = Icon(u".dxf", SHGFI_USEFILEATTRIBUTES | SHGFI_SMALLICON, &index);
    EXPECT_EQ(icon.size, 16);
    EXPECT_GT(icon.OpaqueCount(), 30);
    // Starts at -2 while index starts at -1, so two failed lookups cannot pass as equal.
    int file_index = -2;
    MakeFile(u"real.dxf");
    Icon(Win(u"real.dxf").c_str(), SHGFI_SMALLICON, &file_index);
    EXPECT_EQ(index, file_index);
}

// Checks the index shared by both sizes, then that indices follow the type and not the file, and
// finally that the system lists hold the same pictures as the icons handed out.
TEST_F(FileInfoTest, IconsHavePixelsAndOneIndexPerType) {
    MakeFolder(u"Site");
    MakeFile(u"a.txt");
    MakeFile(u"b.txt");
    MakeFile(u"plan.dxf");
    MakeFile(u"data.qqq");
    std::map<std::u16string, int> indices;
    std::map<std::u16string, IconImage> large;
    for (const char16_t* name : {u"Site", u"a.txt", u"b.txt", u"plan.dxf", u"data.qqq"}) {
        SCOPED_TRACE(base::Utf16ToUtf8(name));
        int index = -1;
        const IconImage big = Icon(Win(name).c_str(), SHGFI_LARGEICON, &index);
        int small_index = -1;
        const IconImage small = Icon(Win(name).c_str(), SHGFI_SMALLICON, &small_index);
        EXPECT_EQ(big.size, 32);
        EXPECT_EQ(small.size, 16);
        // A real drawing covers a good part of the square, not a pixel or two.
        EXPECT_GT(big.OpaqueCount(), 32 * 32 / 4);
        // The bounds are a quarter of the square: more than 256 of 1024 pixels for the large icon
        // and more than 64 of 256 for the small one.
        EXPECT_GT(small.OpaqueCount(), 16 * 16 / 4);
        EXPECT_GE(index, 0);
        EXPECT_EQ(index, small_index);
        indices[name] = index;
        large[name] = big;
    }
    // Two text files share an index, while another type, a folder and an unknown extension each
    // differ from them.
    EXPECT_EQ(indices[u"a.txt"], indices[u"b.txt"]);
    EXPECT_NE(indices[u"a.txt"], indices[u"plan.dxf"]);
    EXPECT_NE(indices[u"Site"], indices[u"a.txt"]);
    EXPECT_NE(indices[u"data.qqq"], indices[u"a.txt"]);
    // Different indices could still hold the same drawing, so the pixels are compared as well.
    EXPECT_NE(large[u"Site"].pixels, large[u"a.txt"].pixels);
    EXPECT_NE(large[u"plan.dxf"].pixels, large[u"a.txt"].pixels);

    // The system lists: one handle per size, the same every time, holding the same images.
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the list handle itself, not 1. The drive must
    // exist, since its attributes are read.
    const auto small_list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(u"T:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    const auto large_list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(u"T:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    ASSERT_NE(small_list, nullptr);
    ASSERT_NE(large_list, nullptr);
    EXPECT_NE(small_list, large_list);
    EXPECT_EQ(small_list, SystemImageList(true));
    // One index has to mean the same icon in both lists, so they must hold the same number of
    // images.
    EXPECT_EQ(ImageList_GetImageCount(small_list), ImageList_GetImageCount(large_list));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(small_list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    // ImageList_GetIcon makes a new icon that the test has to destroy.
    HICON from_list = ImageList_GetIcon(large_list, indices[u"plan.dxf"], ILD_NORMAL);
    EXPECT_EQ(ReadIcon(from_list).pixels, large[u"plan.dxf"].pixels);
    DestroyIcon(from_list);
}

// Compares the same file with and without SHGFI_LINKOVERLAY, pixel by pixel, at both sizes.
TEST_F(FileInfoTest, TheLinkOverlayMarksTheBottomLeftCorner) {
    MakeFile(u"plan.dxf");
    for (UINT size_flag : {SHGFI_LARGEICON, SHGFI_SMALLICON}) {
        int plain_index = -1;
        int linked_index = -1;
        const IconImage plain = Icon(Win(u"plan.dxf").c_str(), size_flag, &plain_index);
        const IconImage linked =
            Icon(Win(u"plan.dxf").c_str(), size_flag | SHGFI_LINKOVERLAY, &linked_index);
        // Stops the test on a mismatch, because the loops below read both images with one size.
        ASSERT_EQ(plain.size, linked.size);
        // The overlay is part of the icon key, so the marked icon has an index of its own.
        EXPECT_NE(plain_index, linked_index);
        const int n = plain.size;
        int corner_changes = 0;
        int elsewhere_changes = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The corner is the lower left quarter: at size 32, x from 0 to 15 and y from 16
                // to 31.
                const bool corner = x < n / 2 && y >= n / 2;
                (corner ? corner_changes : elsewhere_changes) += plain.At(x, y) != linked.At(x, y);
            }
        // At size 32 more than 64 of the corner's 256 pixels must change, at size 16 more than 16
        // of 64, and none outside it.
        EXPECT_GT(corner_changes, n * n / 16);
        EXPECT_EQ(elsewhere_changes, 0);
        // The box's bottom-left pixel is the arrow box's frame: opaque and dark.
        EXPECT_EQ(linked.At(0, n - 1) >> 24, 0xFFu);
    }
}

TEST_F(FileInfoTest, SpecialFoldersHaveAllThreeIcons) {
    // What the folders tab asks at start-up: large, small and small open icons of each root.
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_DESKTOP, CSIDL_DRIVES, CSIDL_NETWORK}) {
        SCOPED_TRACE(csidl);
        IdListPtr pidl;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, pidl.Out()), S_OK);
        // SHGFI_PIDL tells the call to take this pointer as an item list, so the cast changes only
        // the type.
        const auto path = reinterpret_cast<LPCWSTR>(pidl.Get());
        int closed = -1, open = -1;
        EXPECT_EQ(Icon(path, SHGFI_PIDL).size, 32);
        EXPECT_EQ(Icon(path, SHGFI_PIDL | SHGFI_SMALLICON, &closed).size, 16);
        EXPECT_GT(Icon(path, SHGFI_PIDL | SHGFI_SMALLICON | SHGFI_OPENICON, &open).OpaqueCount(),
                  16 * 16 / 4);
        // The desktop directory is an ordinary folder and has an open form. The other three are
        // given the same icon names whether or not SHGFI_OPENICON is set.
        if (csidl == CSIDL_DESKTOPDIRECTORY) {
            EXPECT_NE(closed, open);
        }
    }
    int desktop = -1, computer = -1;
    IdListPtr pidl;
    SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, pidl.Out());
    Icon(reinterpret_cast<LPCWSTR>(pidl.Get()), SHGFI_PIDL, &desktop);
    SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, pidl.Out());
    Icon(reinterpret_cast<LPCWSTR>(pidl.Get()), SHGFI_PIDL, &computer);
    EXPECT_NE(desktop, computer);
}

// Adds one drive of each kind and expects four different icons, then feeds in two items that
// cannot be described.
TEST_F(FileInfoTest, DrivesLookLikeTheirKind) {
    // Starts from the current map so that the drives already there stay when the new map is set.
    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    const std::pair<char16_t, UINT> drives[] = {
        {u'D', DRIVE_CDROM}, {u'E', DRIVE_REMOVABLE}, {u'F', DRIVE_REMOTE}, {u'G', DRIVE_FIXED}};
    for (const auto& [letter, type] : drives) {
        const std::u16string folder = std::u16string(u"drive ") + letter;
        MakeFolder(folder);
        map.push_back({letter, Host(folder).string(), type, u""});
    }
    // The new letters must be mapped before the lookups below, which read the attributes and type
    // of each root.
    fs::SetDriveMap(map);
    std::set<int> indices;
    for (const auto& [letter, type] : drives) {
        const std::u16string root{letter, u':', u'\\'};
        int index = -1;
        EXPECT_GT(Icon(root.c_str(), 0, &index).OpaqueCount(), 32 * 32 / 8);
        indices.insert(index);
        SHFILEINFOW info{};
        ASSERT_NE(SHGetFileInfoW(root.c_str(), 0, &info, sizeof info, SHGFI_ATTRIBUTES), 0u);
        EXPECT_TRUE(info.dwAttributes & SFGAO_FOLDER);
    }
    // A set drops duplicates, so four entries prove that no two kinds share an index.
    EXPECT_EQ(indices.size(), 4u);
    // Unknown items fail cleanly.
    SHFILEINFOW info{};
    const BYTE damaged[] = {0x05, 0x00, 0x77, 0x01, 0x02, 0x00, 0x00};
    EXPECT_EQ(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(damaged), 0, &info, sizeof info,
                             SHGFI_PIDL | SHGFI_ICON),
              0u);
    // An empty path is refused before the disk is asked.
    EXPECT_EQ(SHGetFileInfoW(u"", 0, &info, sizeof info, SHGFI_ICON), 0u);
}

}  // namespace
}  // namespace shell::testing
