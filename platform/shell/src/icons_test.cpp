/*
 * Tests icon extraction from a resource module and draws a sheet of the shell's icons through the
 * file information call. The extraction test compares icons by their pixels, since two loads of
 * one icon give different handles. The sheet test sets up extra drives, folders and files, gathers
 * the items to show, and then draws each at both sizes into one surface that is saved as a PNG.
 * Besides giving people something to look at, it checks that every cell received some drawing.
 */
#include "shell/icons.h"

#include <filesystem>

#include "shell/file_info.h"
#include "shell/special_folders.h"
#include "special_folders_test_support.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/load_image.h"
#include "win/surface_dc.h"

namespace shell::testing {
namespace {

class IconsTest : public NamespaceTest {
protected:
    static std::u16string ResourceModule() {
        // The module's host path is fixed at build time. A path that no drive maps to becomes an
        // empty string, which the test checks before going on.
        return fs::HostPathToWindows(SHELL_TEST_RESOURCE_MODULE).value_or(u"");
    }
};

TEST_F(IconsTest, ExtractsIconGroupsByIndexAndById) {
    const std::u16string module = ResourceModule();
    ASSERT_FALSE(module.empty());
    // Index -1 without output arrays asks for the number of groups and loads no icon.
    EXPECT_EQ(ExtractIconExW(module.c_str(), -1, nullptr, nullptr, 0), 1u);

    HICON large[2] = {};
    HICON small[2] = {};
    ASSERT_EQ(ExtractIconExW(module.c_str(), 0, large, small, 2), 1u);  // only one group
    // Room for two was offered, but the second slot keeps the null it was initialised with.
    EXPECT_EQ(large[1], nullptr);
    const IconImage big = ReadIcon(large[0]);
    const IconImage little = ReadIcon(small[0]);
    EXPECT_EQ(big.size, 32);
    EXPECT_EQ(little.size, 16);

    // The same icon as the resource loader gives for id 210, and by id as a negative index.
    HMODULE loaded = LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(loaded, nullptr);
    HICON direct = static_cast<HICON>(
        LoadImageW(loaded, MAKEINTRESOURCEW(210), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    EXPECT_EQ(ReadIcon(direct).pixels, big.pixels);
    DestroyIcon(direct);
    FreeLibrary(loaded);
    HICON by_id = nullptr;
    // A negative index names a group by its id, so -210 must give the same pixels as loading id
    // 210 directly.
    ASSERT_EQ(ExtractIconExW(module.c_str(), -210, &by_id, nullptr, 1), 1u);
    EXPECT_EQ(ReadIcon(by_id).pixels, big.pixels);
    DestroyIcon(by_id);
    for (HICON icon : {large[0], small[0]})
        DestroyIcon(icon);

    HICON none = nullptr;
    // Index 1 is just past the only group, and id 211 does not exist. Both report no icons and
    // leave the output untouched.
    EXPECT_EQ(ExtractIconExW(module.c_str(), 1, &none, nullptr, 1), 0u);
    EXPECT_EQ(ExtractIconExW(module.c_str(), -211, &none, nullptr, 1), 0u);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ExtractIconExW(Win(u"missing.dll").c_str(), 0, &none, nullptr, 1), 0u);
    // The file exists but is no module, so even the count is 0.
    MakeFile(u"not a module.dll", "plain text");
    EXPECT_EQ(ExtractIconExW(Win(u"not a module.dll").c_str(), -1, nullptr, nullptr, 0), 0u);
}

// A sheet of the shell's icons at 32 and 16 pixels, written for people to look at.
TEST_F(IconsTest, WritesASheetOfIcons) {
    // Starts from the drives already mapped and adds to them, so the test's existing paths keep
    // working.
    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    const std::pair<char16_t, UINT> drives[] = {
        {u'D', DRIVE_CDROM}, {u'E', DRIVE_REMOVABLE}, {u'F', DRIVE_REMOTE}, {u'G', DRIVE_RAMDISK}};
    for (const auto& [letter, type] : drives) {
        const std::u16string folder = std::u16string(u"drive ") + letter;
        MakeFolder(folder);
        // Each new drive points at its own empty folder and differs from the others in the
        // reported type.
        map.push_back({letter, Host(folder).string(), type, u""});
    }
    fs::SetDriveMap(map);
    MakeFolder(u"Site");
    MakeFile(u"plan.dxf");
    MakeFile(u"plan.dwg");
    MakeFile(u"notes.txt");
    // An extension chosen to be unknown, next to the known kinds above.
    MakeFile(u"data.qqq");

    struct Entry {
        // Holds either a path or the raw bytes of an id list; the flags tell SHGetFileInfoW which
        // of the two it is given.
        std::u16string path;
        UINT flags;
    };
    std::vector<Entry> entries;
    for (int csidl : {CSIDL_DESKTOP, CSIDL_DRIVES, CSIDL_NETWORK}) {
        IdListPtr pidl;
        ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, csidl, pidl.Out()), S_OK);
        // With SHGFI_PIDL the path argument points at an id list, so the list's bytes are carried
        // in the string as 16-bit units. The copy outlives pidl, which is released at the end of
        // each round.
        const auto* bytes = reinterpret_cast<const char16_t*>(pidl.Get());
        entries.push_back({std::u16string(bytes, (ILGetSize(pidl.Get()) + 1) / 2), SHGFI_PIDL});
    }
    for (const char16_t* path : {u"T:\\", u"D:\\", u"E:\\", u"F:\\", u"G:\\"})
        entries.push_back({path, 0});
    entries.push_back({Win(u"Site"), 0});
    entries.push_back({Win(u"Site"), SHGFI_OPENICON});
    for (const char16_t* name : {u"plan.dxf", u"plan.dwg", u"notes.txt", u"data.qqq"})
        entries.push_back({Win(name), 0});
    entries.push_back({Win(u"plan.dxf"), SHGFI_LINKOVERLAY});
    entries.push_back({Win(u"Site"), SHGFI_LINKOVERLAY});

    const int cell = 40;
    const int width = cell * static_cast<int>(entries.size());
    // Two rows of cells, the large icons above the small ones.
    cairo_surface_t* surface = gdi::CreateWindowSurface(width, cell * 2);
    const RECT area{0, 0, width, cell * 2};
    HDC dc = gdi::CreateSurfaceDC(surface, {0, 0}, area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (int row = 0; row < 2; ++row) {
            SHFILEINFOW info{};
            const UINT flags = entries[i].flags | SHGFI_ICON | (row ? SHGFI_SMALLICON : 0);
            ASSERT_NE(SHGetFileInfoW(entries[i].path.c_str(), 0, &info, sizeof info, flags), 0u)
                << i;
            const int size = row ? 16 : 32;
            // Centres the icon in its cell: a 32 pixel icon starts 4 pixels in, a 16 pixel one 12.
            // The small icons therefore start at y = 52.
            const int x = static_cast<int>(i) * cell + (cell - size) / 2;
            const int y = row * cell + (cell - size) / 2;
            // Zero width and height with DI_NORMAL draw the icon at its own size, so an icon of
            // the wrong size would not be stretched to fit.
            EXPECT_TRUE(DrawIconEx(dc, x, y, info.hIcon, 0, 0, 0, nullptr, DI_NORMAL));
            // Something was drawn in the middle of the cell.
            EXPECT_NE(GetPixel(dc, x + size / 2, y + size / 2) & 0xFFFFFF, 0xFFFFFFu) << i;
            // With SHGFI_ICON the caller owns the returned icon, so each one is destroyed once it
            // is drawn.
            DestroyIcon(info.hIcon);
        }
    }
    std::filesystem::create_directories(SHELL_TEST_OUTPUT_DIR);
    EXPECT_TRUE(gdi::WriteSurfacePng(surface, area, SHELL_TEST_OUTPUT_DIR "/icons.png"));
    // The DC draws into the surface, so it is deleted first.
    gdi::DeleteSurfaceDC(dc);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace shell::testing
