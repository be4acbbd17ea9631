// The drawing extension's commands, activation and drag through the palette: the extension
// registered from its real .reg and created by the palette's registry, a drawing's content
// type selected on a tab, then an item activated by the tab's handler (a block at a point
// answered on the command line), the extension's context menu with a command chosen, the
// menu commands the folders tab asks for, and a block dragged out of the palette onto a
// window registered as the host's drawing view.
#include "com/safearray.h"
#include "com/variant.h"
#include "controls/modal_answer.h"
#include "extension_test_support.h"
#include "model_space.h"
#include "ole/drag_drop.h"
#include "sample_drawings.h"
#include "vrelion/ap_document.h"
#include "vrelion/core/command_line.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/db_database.h"
#include "win/input.h"
#include "win/menu.h"
#include "win/user.h"
#include "win/window_pos.h"

namespace drawings::testing {
namespace {

// The selection as the palette passes it: the item paths as BSTRs in a VT_ARRAY.
com::Variant Selection(const std::vector<ItemRef>& items, VARTYPE tag = VT_BSTR) {
    std::vector<std::u16string> paths;
    for (const ItemRef& item : items)
        paths.push_back(ItemPath(item));
    return PathSelection(paths, tag);
}

class PaletteCommandsTest : public DrawingExtensionTest {
protected:
    void SetUp() override {
        DrawingExtensionTest::SetUp();
        if (HasFatalFailure())
            return;
        m_host->GetCommandLine().SetLineSource(&m_answers);
        m_document = vrDocManagerPtr()->newDocument();
        ASSERT_NE(m_document, nullptr);
    }
    void TearDown() override {
        controls::SetModalAnswerer(nullptr);
        DrawingExtensionTest::TearDown();
    }

    const drawing::Drawing& Target() const { return m_document->database()->drawing(); }
    std::vector<drawing::Insert> Inserts() const { return ModelSpaceInserts(Target()); }

    vrelion::QueuedLineSource m_answers;
    VrApDocument* m_document = nullptr;
};

TEST_F(PaletteCommandsTest, ABlockActivatedInThePaletteGoesAtThePointAnsweredAndUTakesItBack) {
    Show(SamplePath("Furniture"), ContentKind::kBlocks);
    const int chair = m_tab->ItemIndex(u"Chair");
    ASSERT_GE(chair, 0);
    ASSERT_TRUE(m_tab->SelectItem(u"Chair"));
    m_answers.Add(u"300,-20");
    m_tab->OnPaletteItemActivated(chair);
    ASSERT_EQ(Inserts().size(), 1u) << U8(m_host->GetCommandLine().Output());
    EXPECT_EQ(Inserts()[0].block, u"Chair");
    EXPECT_EQ(Inserts()[0].insert, (drawing::Point3{300, -20, 0}));
    EXPECT_TRUE(controls::ModalLog().empty()) << "nothing to report";

    m_host->GetCommandLine().Submit(u"U");
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(Target().FindBlock(u"Chair"), nullptr);

    // Esc at the prompt: nothing changes and nothing is reported.
    m_tab->OnPaletteItemActivated(chair);
    EXPECT_TRUE(Inserts().empty());
    EXPECT_TRUE(controls::ModalLog().empty());
    EXPECT_EQ(StatusText().find(u"not inserted"), std::u16string::npos);
}

TEST_F(PaletteCommandsTest, LayersAddedThroughTheExtensionsContextMenu) {
    const std::u16string drawing = EzdxfDrawing("R2018.dxf");
    Show(drawing, ContentKind::kLayers);
    ASSERT_NE(Extension(), nullptr);
    std::vector<std::u16string> offered;
    ChooseMenuItemByText(u"Add Layer(s)", &offered);
    const com::Variant selection = Selection(
        {{drawing, ContentKind::kLayers, u"Walls"}, {drawing, ContentKind::kLayers, u"Locked"}});
    ASSERT_EQ(
        Extension()->PaletteContextMenu(*com::Variant::I4(2).Get(), *selection.Get(),
                                        *com::Variant::I4(20).Get(), *com::Variant::I4(10).Get()),
        S_OK);
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"Add Layer(s)"}));
    ASSERT_NE(Target().FindLayer(u"Walls"), nullptr);
    EXPECT_EQ(Target().FindLayer(u"Walls")->linetype, u"DASHDOT2");
    EXPECT_NE(Target().FindLinetype(u"DASHDOT2"), nullptr);
    ASSERT_NE(Target().FindLayer(u"Locked"), nullptr);
    EXPECT_TRUE(Target().FindLayer(u"Locked")->locked);
    EXPECT_EQ(m_document->database()->undoController()->undoStepCount(), 1);
}

TEST_F(PaletteCommandsTest, TheFolderTabsMenuGetsTheCommandsItsIdsAsk) {
    const std::u16string furniture = SamplePath("Furniture");
    Show(furniture, ContentKind::kBlocks);
    ASSERT_NE(Extension(), nullptr);
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"Open"));
    // The folders tab marks the array VT_ARRAY alone.
    const com::Variant selection = Selection(
        {{furniture, ContentKind::kBlocks, u"Desk"}, {furniture, ContentKind::kBlocks, u"Chair"}},
        VT_EMPTY);
    ASSERT_EQ(
        Extension()->QueryContextMenu(
            *com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(menu))).Get(),
            *com::Variant::I4(0).Get(), *com::Variant::I4(40401).Get(),
            *com::Variant::I4(40425).Get(), *selection.Get()),
        S_OK);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    WCHAR text[64] = {};
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_EQ(U8(text), "Insert Block...");
    EXPECT_EQ(GetMenuItemID(menu, 0), 40401u);
    DestroyMenu(menu);

    // Both blocks, each at the point answered for it.
    m_answers.Add(u"7,8");
    m_answers.Add(u"-1,2.5");
    ASSERT_EQ(Extension()->InvokeContextMenuCommand(*com::Variant::I4(40401).Get()), S_OK);
    const std::vector<drawing::Insert> inserts = Inserts();
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].block, u"Desk");
    EXPECT_EQ(inserts[0].insert, (drawing::Point3{7, 8, 0}));
    EXPECT_EQ(inserts[1].block, u"Chair");
    EXPECT_EQ(inserts[1].insert, (drawing::Point3{-1, 2.5, 0}));
    EXPECT_EQ(Extension()->InvokeContextMenuCommand(*com::Variant::I4(40425).Get()), E_INVALIDARG);
}

TEST_F(PaletteCommandsTest, ABlockDraggedOutOfThePaletteLandsAtTheDropPoint) {
    // A window beside the main frame as the host's drawing view: the host's drop target and a
    // mapper of ten drawing units a pixel from its bottom left.
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"PaletteDragTestView";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND view = CreateWindowExW(0, u"PaletteDragTestView", u"", WS_POPUP | WS_VISIBLE, 1100, 0, 300,
                                300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(vrelion::RegisterDrawingViewDropTarget(view), S_OK);
    vrelion::SetDrawingViewPointMapper([view](POINT screen, double world[3]) {
        ScreenToClient(view, &screen);
        world[0] = screen.x * 10.0;
        world[1] = (300 - screen.y) * 10.0;
        world[2] = 0;
        return true;
    });
    const std::u16string electrical = SamplePath("Electrical");
    Show(electrical, ContentKind::kBlocks);
    ASSERT_NE(Extension(), nullptr);

    POINT start{10, 10};
    ClientToScreen(m_frame->GetSafeHwnd(), &start);
    win::QueueMouseMove(start);
    win::QueueMouseButton(win::MouseButton::kLeft, true, start);
    win::input::PumpUntilIdle();
    POINT drop{40, 250};
    ClientToScreen(view, &drop);
    win::QueueMouseMove({start.x + 5, start.y + 5});
    win::QueueMouseMove(drop);
    win::QueueMouseButton(win::MouseButton::kLeft, false, drop);
    const com::Variant selection = Selection({{electrical, ContentKind::kBlocks, u"Switch"}});
    ASSERT_EQ(Extension()->PaletteBeginDrag(*selection.Get(), *com::Variant::I4(start.x).Get(),
                                            *com::Variant::I4(start.y).Get()),
              DRAGDROP_S_DROP);
    ASSERT_EQ(Inserts().size(), 1u) << U8(m_host->GetCommandLine().Output());
    EXPECT_EQ(Inserts()[0].block, u"Switch");
    EXPECT_EQ(Inserts()[0].insert, (drawing::Point3{400, 500, 0}));
    RevokeDragDrop(view);
}

}  // namespace
}  // namespace drawings::testing
