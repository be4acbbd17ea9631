// The folders tab's palette on real folders of the test drive: what a folder lists, the detail
// columns, the sort, the status text, showing items through TestExtension.dll and the
// existence checks.
#include <filesystem>

#include "com/com_ptr.h"
#include "locale/language_group.h"
#include "palette/status_bar.h"
#include "shell/persist_file.h"
#include "shell/shell_link.h"
#include "views/folders/desktop_palette_test_support.h"
#include "win/bitmap.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/gdi_objects.h"
#include "win/image_list.h"

namespace contora::testing {
namespace {

void SaveLink(const std::u16string& target, const std::u16string& link_path) {
    com::ComPtr<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               link.PutVoid()),
              S_OK);
    ASSERT_EQ(link->SetPath(target.c_str()), S_OK);
    com::ComPtr<IPersistFile> file;
    ASSERT_EQ(link.As(&file), S_OK);
    ASSERT_EQ(file->Save(link_path.c_str(), TRUE), S_OK);
}

using DesktopPaletteListing = DesktopPaletteTest;

TEST_F(DesktopPaletteListing, AFolderListsDrawingsRegisteredFilesAndLiveShortcutsOnly) {
    MakeDrawing("Job/plan.dwg");
    MakeFile("Job/readme.txt", "not registered");
    MakeFile("Job/part.tea", "registered without content types");
    MakeFolder("Job/Sub");
    MakeFolder("Job/.old");
    MakeFolder("Library");
    MakeDrawing("Gone/kept.dwg");
    std::ofstream(m_folder / "drive" / "Job" / "site.url", std::ios::binary)
        << "[InternetShortcut]\r\nURL=http://example.com/parts/bolt.dwg\r\n";
    SaveLink(OnTestDrive("Library"), OnTestDrive("Job/blocks.lnk"));
    SaveLink(OnTestDrive("Gone/kept.dwg"), OnTestDrive("Job/gone.lnk"));
    std::filesystem::remove_all(m_folder / "drive" / "Gone");

    for (bool hidden_shown : {false, true}) {
        SCOPED_TRACE(hidden_shown);
        ShowHiddenEntries(hidden_shown);
        VrCtDesktopView* view = ShowFolder("Job");
        ASSERT_NE(view, nullptr);
        std::vector<std::u16string> texts = ItemTexts(view);
        std::sort(texts.begin(), texts.end());
        std::vector<std::u16string> expected = {u"Sub", u"blocks", u"part.tea", u"plan.dwg",
                                                u"site"};
        if (hidden_shown)
            expected.insert(expected.begin(), u".old");
        EXPECT_EQ(texts, expected);

        // Shortcuts keep their file names and kinds; their text is the shell's display name.
        const int link = ItemNamed(view, u"blocks");
        ASSERT_GE(link, 0);
        EXPECT_EQ(ItemRecord(view, link)->name, CString(u"blocks.lnk"));
        EXPECT_EQ(ItemRecord(view, link)->shortcut_kind, VrCtDesktopView::kLinkShortcut);
        const int url = ItemNamed(view, u"site");
        ASSERT_GE(url, 0);
        EXPECT_EQ(ItemRecord(view, url)->shortcut_kind, VrCtDesktopView::kUrlShortcut);
        // The link to a folder has an image of its own (the folder with the arrow).
        const int folder = ItemNamed(view, u"Sub");
        ASSERT_GE(folder, 0);
        EXPECT_NE(view->GetList()->GetItemImage(link), view->GetList()->GetItemImage(folder));
        EXPECT_EQ(ItemRecord(view, folder)->kind, VrCtDesktopView::kFolderKind);
        DeleteBar();
    }
}

TEST_F(DesktopPaletteListing, TwoFilesOfOneTypeShareOneImage) {
    MakeDrawing("Job/a.dwg");
    MakeDrawing("Job/b.dwg");
    MakeFile("Job/one.tea", "1");
    MakeFile("Job/two.tea", "2");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    CListCtrl* list = view->GetList();
    const int a = ItemNamed(view, u"a.dwg");
    const int b = ItemNamed(view, u"b.dwg");
    const int one = ItemNamed(view, u"one.tea");
    const int two = ItemNamed(view, u"two.tea");
    ASSERT_TRUE(a >= 0 && b >= 0 && one >= 0 && two >= 0);
    EXPECT_EQ(list->GetItemImage(a), list->GetItemImage(b));
    EXPECT_EQ(list->GetItemImage(one), list->GetItemImage(two));
    EXPECT_NE(list->GetItemImage(a), list->GetItemImage(one));
    EXPECT_GE(list->GetItemImage(one), 0);
}

TEST_F(DesktopPaletteListing, SizeColumnCountsUnitsOf1028BytesWithTheUnit) {
    MakeFile("Sizes/empty.tea", "");
    MakeFile("Sizes/exact.tea", std::string(1028, 'x'));
    MakeFile("Sizes/over.tea", std::string(1029, 'x'));
    MakeFolder("Sizes/Folder");
    VrCtDesktopView* view = ShowFolder("Sizes");
    ASSERT_NE(view, nullptr);
    // Listed in icon mode, then switched to details: the columns are filled on the switch.
    view->SetPaletteViewMode(VrCtContentView::kDetails);
    struct Case {
        const char16_t* name;
        const char16_t* size;
        DWORD bytes;
    };
    for (const Case& c : {Case{u"empty.tea", u"0 KB", 0}, Case{u"exact.tea", u"1 KB", 1028},
                          Case{u"over.tea", u"2 KB", 1029}}) {
        SCOPED_TRACE(U8(c.name));
        const int item = ItemNamed(view, c.name);
        ASSERT_GE(item, 0);
        EXPECT_EQ(Column(view, item, 1), c.size);
        EXPECT_EQ(ItemRecord(view, item)->reserved, c.bytes);
        EXPECT_FALSE(Column(view, item, 2).empty());  // the shell's type name
        EXPECT_EQ(ItemRecord(view, item)->second_name.str(), Column(view, item, 2));
        EXPECT_FALSE(Column(view, item, 3).empty());
        EXPECT_NE(ItemRecord(view, item)->extra, 0u);
    }
    // Folders have no size, but a type and a date.
    const int folder = ItemNamed(view, u"Folder");
    ASSERT_GE(folder, 0);
    EXPECT_EQ(Column(view, folder, 1), u"");
    EXPECT_FALSE(Column(view, folder, 2).empty());
    EXPECT_FALSE(Column(view, folder, 3).empty());
}

TEST_F(DesktopPaletteListing, ColumnClicksSortAndTheNameFlagPutsFilesFirst) {
    MakeDrawing("Job/b.dwg");
    MakeDrawing("Job/A.dwg");
    MakeFolder("Job/Zeta");
    MakeFolder("Job/alpha");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ItemTexts(view),
              (std::vector<std::u16string>{u"alpha", u"Zeta", u"A.dwg", u"b.dwg"}));
    NMLISTVIEW click{};
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    LRESULT result = 0;
    view->OnPaletteColumnClick(&click.hdr, &result);  // the same column again: the flag
    EXPECT_TRUE(view->IsSortDescending());
    EXPECT_EQ(ItemTexts(view),
              (std::vector<std::u16string>{u"b.dwg", u"A.dwg", u"Zeta", u"alpha"}));
}

TEST_F(DesktopPaletteListing, StatusTextCarriesTheLeftToRightMarkWhereHebrewIsInstalled) {
    MakeDrawing("Job/a.dwg");
    MakeFolder("Job/Sub");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    CString text;
    setenv("VRELION_LANGUAGE_GROUPS", "", 1);
    view->GetStatusText(text);
    EXPECT_EQ(U8(text.str()), "T:\\Job  2 items");
    setenv("VRELION_LANGUAGE_GROUPS", "12", 1);
    ASSERT_TRUE(IsValidLanguageGroup(LGRPID_HEBREW, LGRPID_INSTALLED));
    view->GetStatusText(text);
    EXPECT_EQ(text.str(), u"T:\\Job\u200E  2 items");
}

TEST_F(DesktopPaletteListing, AnEmptyDriveIsShownEmptyNotSteppedBackFrom) {
    // The test drive holds nothing: no entry at all, not even ".".
    VrCtDesktopView* view = ShowFolder("");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTree()->GetSelectedItem(), DriveItem(view, kTestDrive));
    EXPECT_EQ(view->GetList()->GetItemCount(), 0);
    CString text;
    setenv("VRELION_LANGUAGE_GROUPS", "", 1);
    view->GetStatusText(text);
    EXPECT_EQ(U8(text.str()), "T:\\  0 items");
}

// The pixels of one image of an image list drawn on white.
std::vector<COLORREF> ImagePixels(HIMAGELIST list, int index, int size) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, size, size};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

// How many pixels of a quarter (0 top left, 1 top right, 2 bottom left, 3 bottom right)
// differ between two images.
int DifferingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int size,
                    int quarter) {
    const int half = size / 2;
    int count = 0;
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            const int at = (y + (quarter / 2) * half) * size + x + (quarter % 2) * half;
            count += a[at] != b[at];
        }
    }
    return count;
}

TEST_F(DesktopPaletteListing, ALinkToAFolderShowsTheFolderIconWithTheArrowInItsCorner) {
    MakeFolder("Job/Sub");
    MakeFolder("Library");
    SaveLink(OnTestDrive("Library"), OnTestDrive("Job/blocks.lnk"));
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    const int link = ItemNamed(view, u"blocks");
    const int folder = ItemNamed(view, u"Sub");
    ASSERT_TRUE(link >= 0 && folder >= 0);
    CVrCtContentFrame* frame = view->GetFrame();
    for (auto [list, size] : {std::pair{frame->LargeImages()->GetSafeHandle(), 32},
                              std::pair{frame->SmallImages()->GetSafeHandle(), 16}}) {
        SCOPED_TRACE(size);
        const auto linked = ImagePixels(list, view->GetList()->GetItemImage(link), size);
        const auto plain = ImagePixels(list, view->GetList()->GetItemImage(folder), size);
        // The arrow covers part of the bottom left quarter; the top right is the folder's.
        EXPECT_GT(DifferingPixels(linked, plain, size, 2), size * size / 32);
        EXPECT_EQ(DifferingPixels(linked, plain, size, 1), 0);
    }
}

using DesktopPaletteShowing = DesktopPaletteTest;

TEST_F(DesktopPaletteShowing, TheSameItemSelectedTwiceCallsTheExtensionOnce) {
    MakeFile("Job/one.tea", "1");
    MakeFile("Job/two.tea", "2");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    const int one = ItemNamed(view, u"one.tea");
    const int two = ItemNamed(view, u"two.tea");
    ASSERT_TRUE(one >= 0 && two >= 0);
    m_extension->calls.clear();
    SelectItem(view, one);
    view->OnPaletteItemSelected(one);  // a second notification for the same item
    EXPECT_EQ(m_extension->Count(u"PaletteItemSelected"), 1);
    EXPECT_EQ(view->CurrentItemName(), CString(u"T:\\Job\\one.tea"));
    SelectItem(view, two);
    SelectItem(view, one);
    ASSERT_EQ(m_extension->Count(u"PaletteItemSelected"), 3);
    std::vector<std::u16string> paths;
    for (const TestExtensionCall& call : m_extension->calls) {
        if (call.method == u"PaletteItemSelected")
            paths.push_back(call.path);
    }
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"T:\\Job\\one.tea", u"T:\\Job\\two.tea",
                                                  u"T:\\Job\\one.tea"}));
    // A click on no item forgets the current item: the same item is shown again after it.
    NMITEMACTIVATE nothing{};
    nothing.iItem = -1;
    LRESULT result = 0;
    view->OnPaletteClick(&nothing.hdr, &result);
    EXPECT_TRUE(view->CurrentItemName().IsEmpty());
    view->OnPaletteItemSelected(one);
    EXPECT_EQ(m_extension->Count(u"PaletteItemSelected"), 4);
}

TEST_F(DesktopPaletteShowing, AFileThatVanishedIsReportedAndLeavesThePalette) {
    MakeFile("Job/one.tea", "1");
    MakeFile("Job/two.tea", "2");
    VrCtDesktopView* view = ShowFolder("Job");
    ASSERT_NE(view, nullptr);
    std::filesystem::remove(m_folder / "drive" / "Job" / "one.tea");
    AnswerMessageBoxes(IDOK);
    m_extension->calls.clear();
    SelectItem(view, ItemNamed(view, u"one.tea"));
    EXPECT_EQ(ItemNamed(view, u"one.tea"), -1);
    EXPECT_GE(ItemNamed(view, u"two.tea"), 0);
    EXPECT_EQ(m_extension->Count(u"PaletteItemSelected"), 0);
    EXPECT_EQ(MessageTexts(), (std::vector<std::u16string>{u"T:\\Job\\one.tea no longer exists."}));
}

}  // namespace
}  // namespace contora::testing

namespace contora::testing {
namespace {

// A container type of the test extension: ".tcx" files with the content type "Parts" (class
// A), so a drawing-like file's content comes from TestExtension.dll.
class DesktopPaletteContent : public DesktopPaletteTest {
protected:
    void SetUp() override {
        DesktopPaletteTest::SetUp();
        if (HasFatalFailure())
            return;
        Import(R"([HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.tcx]
"Container"=dword:00000001
"Default_CLSID"="{5E2C7A14-93B1-4C6F-8D20-1A7F3E9B6C41}"

[HKEY_LOCAL_MACHINE\$P\NordwickApps\VrelCT\Extensions\.tcx\Parts]
"CLSID"="{5E2C7A14-93B1-4C6F-8D20-1A7F3E9B6C41}"
"LocalName"="Parts"
)");
    }
};

TEST_F(DesktopPaletteContent, AContentTypeIsListedByItsExtensionWhichThenShowsItsItems) {
    MakeFile("Job/kit.tcx", "content");
    MakeFolder("Job/Sub");
    // The drawing itself lists its content types, without the file columns.
    VrCtDesktopView* view = ShowFolder("Job/kit.tcx");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ItemTexts(view), (std::vector<std::u16string>{u"Parts"}));
    EXPECT_EQ(view->GetCurrentExtension(), nullptr);
    // The content type: the extension is asked with the content path and fills the palette.
    m_extension->calls.clear();
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Job/kit.tcx/Parts").c_str()));
    Pump();
    ASSERT_EQ(m_extension->Count(u"NavigatorNodeSelected"), 1);
    for (const TestExtensionCall& call : m_extension->calls) {
        if (call.method == u"NavigatorNodeSelected") {
            EXPECT_EQ(call.path, u"T:\\Job\\kit.tcx\\Parts");
        }
    }
    ASSERT_NE(view->GetCurrentExtension(), nullptr);
    std::vector<std::u16string> texts = ItemTexts(view);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    // Its items are the extension's: selecting one calls it with the item's content path.
    SelectItem(view, ItemNamed(view, u"Beta"));
    bool asked = false;
    for (const TestExtensionCall& call : m_extension->calls)
        asked |=
            call.method == u"PaletteItemSelected" && call.path == u"T:\\Job\\kit.tcx\\Parts\\Beta";
    EXPECT_TRUE(asked);
    // Back in the folder: no extension is current and the file columns are back.
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Job").c_str()));
    Pump();
    EXPECT_EQ(view->GetCurrentExtension(), nullptr);
    EXPECT_EQ(ItemTexts(view), (std::vector<std::u16string>{u"Sub", u"kit.tcx"}));
    LVCOLUMNW column{};
    WCHAR heading[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 64;
    ASSERT_TRUE(view->GetList()->GetColumn(1, &column));
    EXPECT_EQ(std::u16string(heading), u"Size");
}

// An extension that cannot show a content type leaves its report in the status area; the
// item count of the empty palette does not replace it.
TEST_F(DesktopPaletteContent, AnExtensionsFailureStaysInTheStatusArea) {
    MakeFile("Job/kit.tcx", "content");
    VrCtDesktopView* view = ShowFolder("Job/kit.tcx");
    ASSERT_NE(view, nullptr);
    m_extension->failing_method = u"NavigatorNodeSelected";
    m_extension->fail_result = E_FAIL;
    m_extension->fail_description = u"The parts list of kit.tcx cannot be read.";
    m_extension->fail_help_context = 4;
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Job/kit.tcx/Parts").c_str()));
    Pump();
    ASSERT_EQ(m_extension->Count(u"NavigatorNodeSelected"), 1);
    CString status;
    view->GetFrame()->StatusBar()->GetWindowText(status);
    EXPECT_NE(status.str().find(u"cannot be read"), std::u16string::npos) << U8(status.str());
}

// A drag of the extension's items, with either button, is the extension's: it is told the
// dragged item first and then runs the drag with the selection. A file no extension knows
// drags nothing.
TEST_F(DesktopPaletteContent, DraggingItemsHandsTheDragToTheirExtension) {
    MakeFile("Job/kit.tcx", "content");
    MakeFile("Job/notes.txt", "text");
    VrCtDesktopView* view = ShowFolder("Job/kit.tcx");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Job/kit.tcx/Parts").c_str()));
    Pump();
    ASSERT_NE(view->GetCurrentExtension(), nullptr);
    const int beta = ItemNamed(view, u"Beta");
    ASSERT_GE(beta, 0);
    SelectItem(view, beta);
    for (const UINT code : {LVN_BEGINDRAG, LVN_BEGINRDRAG}) {
        m_extension->calls.clear();
        NMLISTVIEW drag{};
        drag.hdr.hwndFrom = view->GetList()->m_hWnd;
        drag.hdr.code = code;
        drag.iItem = beta;
        drag.ptAction = POINT{12, 8};
        LRESULT result = 0;
        if (code == LVN_BEGINDRAG)
            view->OnPaletteBeginDrag(&drag.hdr, &result);
        else
            view->OnPaletteBeginRightDrag(&drag.hdr, &result);
        ASSERT_EQ(m_extension->Count(u"PaletteBeginDrag"), 1) << code;
        for (const TestExtensionCall& call : m_extension->calls) {
            if (call.method == u"PaletteBeginDrag") {
                EXPECT_EQ(call.node, VT_ARRAY);
            }
        }
    }
    // A file of no registered type in a folder: no extension, no drag.
    ASSERT_TRUE(view->GoToPath(OnTestDrive("Job").c_str()));
    Pump();
    const int notes = ItemNamed(view, u"notes.txt");
    m_extension->calls.clear();
    NMLISTVIEW drag{};
    drag.hdr.code = LVN_BEGINDRAG;
    drag.iItem = notes;
    LRESULT result = 0;
    view->OnPaletteBeginDrag(&drag.hdr, &result);
    EXPECT_EQ(m_extension->Count(u"PaletteBeginDrag"), 0);
}

}  // namespace
}  // namespace contora::testing
