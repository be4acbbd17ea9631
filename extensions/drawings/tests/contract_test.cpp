// The extension's other calls through the palette: the preview of the single selected item,
// a drawing file's icon, refreshing, the context menu's commands and activation.
#include <sys/stat.h>
#include <utime.h>

#include "com/safearray.h"
#include "extension_test_support.h"
#include "palette/preview.h"
#include "vrelion/ap_document.h"
#include "vrelion/db_database.h"
#include "win/bitmap.h"
#include "win/gdi_objects.h"
#include "win/menu.h"

namespace drawings::testing {
namespace {

class ContractTest : public DrawingExtensionTest {
protected:
    // A VT_ARRAY (alone, as the folders tab marks it) of BSTR paths.
    static com::Variant Selection(const std::vector<std::u16string>& paths) {
        return PathSelection(paths, VT_EMPTY);
    }
    // The file's last-write time a minute on, so that the cache cannot take it for the same.
    void MoveLastWriteTime(const std::string& name) {
        struct stat now {};
        ASSERT_EQ(stat(HostPathOf(name).c_str(), &now), 0);
        struct utimbuf later {
            now.st_atime, now.st_mtime + 60
        };
        ASSERT_EQ(utime(HostPathOf(name).c_str(), &later), 0);
    }
    static std::vector<std::u16string> MenuTexts(HMENU menu) {
        std::vector<std::u16string> texts;
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            WCHAR text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
            texts.emplace_back(text);
        }
        return texts;
    }
};

// The preview pane draws the one selected item; an item the drawing no longer holds is
// reported in the status area.
TEST_F(ContractTest, ThePreviewDrawsTheSelectedItemAndReportsAVanishedOne) {
    const std::u16string drawing = EzdxfDrawing("R2000.dxf");
    Show(drawing, ContentKind::kBlocks);
    ASSERT_TRUE(m_tab->SelectItem(u"Chair"));
    // The test tab's panes are not laid out: give the preview a size to draw into.
    ::SetWindowPos(m_tab->GetPreview()->m_hWnd, nullptr, 0, 0, 200, 150,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    const std::u16string before = StatusText();
    m_tab->DrawPreview();
    EXPECT_TRUE(controls::ModalLog().empty());
    EXPECT_EQ(StatusText(), before);

    // The drawing loses the block (a later last-write time: read again).
    std::string bytes = ReadBytes(HostPathOf("R2000.dxf"));
    for (std::size_t at = bytes.find("\nChair\n"); at != std::string::npos;
         at = bytes.find("\nChair\n", at))
        bytes.replace(at, 7, "\nChain\n");
    std::ofstream(HostPathOf("R2000.dxf"), std::ios::binary | std::ios::trunc) << bytes;
    MoveLastWriteTime("R2000.dxf");
    com::Bstr chair(drawing + u"\\Blocks\\Chair");
    com::Variant window = com::Variant::I8(
        static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(m_tab->GetPreview()->m_hWnd)));
    const HRESULT drawn = Extension()->DrawPreview(chair.Get(), *window.Get());
    EXPECT_TRUE(FAILED(drawn));
    m_tab->DrawPreview();
    EXPECT_NE(StatusText(), before);
    EXPECT_NE(StatusText().find(u"Chair"), std::u16string::npos) << U8(StatusText());
    EXPECT_TRUE(controls::ModalLog().empty());
}

TEST_F(ContractTest, ADrawingsIconIsItsThumbnailAndAnUnreadableOneKeepsTheDefault) {
    Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    IVrCtContentView* extension = Extension();
    ASSERT_NE(extension, nullptr);
    com::Bstr path(EzdxfDrawing("R2018.dxf"));
    VARIANT bitmap;
    ASSERT_EQ(extension->GetItemBitmap(path.Get(), &bitmap), S_OK);
    ASSERT_EQ(bitmap.vt, VT_I8);
    HBITMAP handle = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(bitmap.llVal));
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(handle, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 32);
    DeleteObject(handle);

    com::Bstr damaged(WriteDrawing("Damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n"));
    EXPECT_EQ(extension->GetItemBitmap(damaged.Get(), &bitmap), S_FALSE);
    EXPECT_EQ(bitmap.vt, VT_EMPTY);
}

// Refresh lists the node again, from the drawing as it is now.
TEST_F(ContractTest, RefreshListsTheChangedDrawing) {
    Show(EzdxfDrawing("R2000.dxf"), ContentKind::kLayers);
    EXPECT_EQ(PaletteText(u"Walls", 0), u"Walls");
    std::string bytes = ReadBytes(HostPathOf("R2000.dxf"));
    const std::size_t at = bytes.find("\nWalls\n");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 7, "\nFloors\n");
    std::ofstream(HostPathOf("R2000.dxf"), std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(Extension()->Refresh(), S_OK);
    EXPECT_EQ(PaletteText(u"Floors", 0), u"Floors");
    EXPECT_EQ(PaletteText(u"Walls", 0), u"");

    // A node that failed is tried again: the drawing was repaired in the meantime.
    const std::string good = ReadBytes(HostPathOf("R2000.dxf"));
    const std::u16string broken = WriteDrawing("Broken.dxf", good.substr(0, good.size() / 3));
    Show(broken, ContentKind::kLayers);
    EXPECT_TRUE(PaletteColumn().empty());
    ASSERT_NE(Extension(), nullptr);
    WriteDrawing("Broken.dxf", good);
    EXPECT_EQ(Extension()->Refresh(), S_OK);
    EXPECT_EQ(PaletteText(u"Floors", 0), u"Floors");
}

// The folders tab's menu of a selection gets the commands that apply; layouts have none.
TEST_F(ContractTest, QueryContextMenuAddsTheSelectionsCommands) {
    const std::u16string drawing = EzdxfDrawing("R2018.dxf");
    Show(drawing, ContentKind::kLayers);
    IVrCtContentView* extension = Extension();
    ASSERT_NE(extension, nullptr);
    HMENU menu = CreatePopupMenu();
    com::Variant handle =
        com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(menu)));
    com::Variant index = com::Variant::I4(0);
    com::Variant first = com::Variant::I4(40401);
    com::Variant last = com::Variant::I4(40425);
    com::Variant layers = Selection({drawing + u"\\Layers\\Walls", drawing + u"\\Layers\\Frozen"});
    EXPECT_EQ(extension->QueryContextMenu(*handle.Get(), *index.Get(), *first.Get(), *last.Get(),
                                          *layers.Get()),
              S_OK);
    EXPECT_EQ(MenuTexts(menu).size(), 1u);
    EXPECT_NE(GetMenuState(menu, 40401, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyMenu(menu);

    menu = CreatePopupMenu();
    handle = com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(menu)));
    com::Variant layouts = Selection({drawing + u"\\Layouts\\Sheet 1"});
    EXPECT_EQ(extension->QueryContextMenu(*handle.Get(), *index.Get(), *first.Get(), *last.Get(),
                                          *layouts.Get()),
              E_NOTIMPL);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    // Drawing files themselves are no items of a content type.
    com::Variant files = Selection({drawing, EzdxfDrawing("R2000.dxf")});
    EXPECT_EQ(extension->QueryContextMenu(*handle.Get(), *index.Get(), *first.Get(), *last.Get(),
                                          *files.Get()),
              E_NOTIMPL);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    DestroyMenu(menu);
    // An id it did not add.
    com::Variant command = com::Variant::I4(40425);
    EXPECT_EQ(extension->InvokeContextMenuCommand(*command.Get()), E_INVALIDARG);
}

// Double-clicking a layer adds it to the current drawing.
TEST_F(ContractTest, ActivatingALayerAddsItToTheCurrentDrawing) {
    VrApDocument* current = vrDocManagerPtr()->newDocument();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->database()->drawing().FindLayer(u"Walls"), nullptr);
    Show(EzdxfDrawing("R2018.dxf"), ContentKind::kLayers);
    const int walls = m_tab->ItemIndex(u"Walls");
    ASSERT_GE(walls, 0);
    m_tab->OnPaletteItemActivated(walls);
    const drawing::Layer* added = current->database()->drawing().FindLayer(u"Walls");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->color.index, 1);
    EXPECT_TRUE(controls::ModalLog().empty());
}

// A right-click on palette items shows their commands at the pointer; the one chosen runs.
TEST_F(ContractTest, ThePalettesContextMenuRunsTheChosenCommand) {
    VrApDocument* current = vrDocManagerPtr()->newDocument();
    ASSERT_NE(current, nullptr);
    const std::u16string drawing = EzdxfDrawing("R2018.dxf");
    Show(drawing, ContentKind::kLayers);
    std::vector<std::u16string> offered;
    ChooseMenuItemByText(u"Add Layer(s)", &offered);
    com::Variant button = com::Variant::I4(2);
    com::Variant layers = Selection({drawing + u"\\Layers\\Walls", drawing + u"\\Layers\\Locked"});
    com::Variant x = com::Variant::I4(20);
    com::Variant y = com::Variant::I4(10);
    EXPECT_EQ(Extension()->PaletteContextMenu(*button.Get(), *layers.Get(), *x.Get(), *y.Get()),
              S_OK);
    controls::SetModalAnswerer(nullptr);
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Add Layer(s)"}));
    EXPECT_NE(current->database()->drawing().FindLayer(u"Walls"), nullptr);
    EXPECT_NE(current->database()->drawing().FindLayer(u"Locked"), nullptr);
    // Nothing chosen: nothing runs.
    controls::SetModalAnswerer([](controls::ModalContext& context) {
        context.DismissMenu();
        return true;
    });
    com::Variant frozen = Selection({drawing + u"\\Layers\\Frozen"});
    EXPECT_EQ(Extension()->PaletteContextMenu(*button.Get(), *frozen.Get(), *x.Get(), *y.Get()),
              S_FALSE);
    controls::SetModalAnswerer(nullptr);
    EXPECT_EQ(current->database()->drawing().FindLayer(u"Frozen"), nullptr);
}

}  // namespace
}  // namespace drawings::testing
