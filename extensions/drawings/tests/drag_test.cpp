// Dragging blocks out of the drawing extension onto the host program's real drawing view (a
// headless vrelion::app::Application: its main frame, view, point mapper and drop target),
// driven by queued mouse and key input: the block lands at the drop point, survives SAVEAS
// and a reopen, U takes it back, Esc changes nothing; what the drag's data holds. Also where
// the keyboard is when an activated block asks for its point.
#include "item_drag.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "application.h"
#include "com/activation.h"
#include "com/safearray.h"
#include "com/server.h"
#include "com/variant.h"
#include "command_line_bar.h"
#include "content/contract/vrct_contract.h"
#include "drawing/color.h"
#include "drawing_view.h"
#include "drawings/content_classes.h"
#include "item_commands.h"
#include "main_frame.h"
#include "model_space.h"
#include "ole/data_object_helpers.h"
#include "ole/drag_drop.h"
#include "registry/hives.h"
#include "registry/reg_file.h"
#include "sample_drawings.h"
#include "shell/dropped_files.h"
#include "testing/temp_folder.h"
#include "testing/text.h"
#include "testing/windows_paths.h"
#include "vrelion/api.h"
#include "vrelion/block_drag.h"
#include "vrelion/core/command_line.h"
#include "win/bitmap.h"
#include "win/draw.h"
#include "win/focus.h"
#include "win/input.h"
#include "win/keys.h"
#include "win/paint.h"
#include "win/testing.h"
#include "win/user.h"
#include "win/window_pos.h"

namespace drawings {
namespace {

namespace stdfs = std::filesystem;
using contora::testing::U8;
using contora::testing::WindowsPathOf;
using testing::SamplePath;

// Each test gets its own registry hives, a fresh headless application and one current document.
// Input is queued before the drag is started, because the drag call returns only with its outcome,
// DRAGDROP_S_DROP or DRAGDROP_S_CANCEL; the moves, the release or Escape have to be waiting for it
// by then.
class DrawingDragTest : public ::testing::Test {
protected:
    // The hives are set up first, since the import writes the extension's registration into them,
    // and both come before the application starts. A failed ASSERT here skips the test's body, but
    // TearDown still runs.
    void SetUp() override {
        ASSERT_FALSE(m_folder.Path().empty());
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
        // The extension's registration, as the program's machine hive has it.
        const std::string reg = contora::testing::ReadFile(DRAWINGS_REG_FILE);
        ASSERT_FALSE(reg.empty()) << "cannot read " << DRAWINGS_REG_FILE;
        ASSERT_TRUE(registry::ImportRegText(base::Utf8ToUtf16(reg)).ok());
        unsetenv("VRELION_MODULE_PATH");  // the module is found in the program folder
        win::ResetWindowSystemForTesting();
        m_app =
            std::make_unique<vrelion::app::Application>(vrelion::app::Application::Mode::kHeadless);
        m_app->SetEchoOutput(false);
        ASSERT_TRUE(m_app->Start(WindowsPathOf(VRELION_PROGRAM_DIR)));
        m_app->Line().SetLineSource(&m_answers);
        // A drawing with something in it: the view maps points through the fit to its extents.
        m_app->Line().Submit(u"NEW");
        m_app->PumpUntilIdle();
        m_document = vrDocManagerPtr()->curDocument();
        ASSERT_NE(m_document, nullptr);
        VrDbDatabase* database = m_document->database();
        // The line goes in unrecorded, so the undo history starts empty: a single U then takes
        // back the drop and nothing else, and the Escape test can expect exactly 0 undo steps.
        database->undoController()->disableUndoRecording(true);
        database->modify(u"set-up", [](drawing::Drawing& d) {
            drawing::Entity line;
            line.kind = drawing::EntityKind::Line;
            // The diagonal gives extents of 4000 by 3000 units for the view to fit.
            line.data = drawing::Line{{0, 0, 0}, {4000, 3000, 0}};
            d.EnsureModelSpace().entities.push_back(line);
        });
        database->undoController()->disableUndoRecording(false);
        m_app->PumpUntilIdle();
    }
    void TearDown() override {
        // The application goes first, while the line source it was given, m_answers, is still
        // alive. If SetUp stopped early, m_app is null and the reset does nothing.
        m_app.reset();
        win::ResetWindowSystemForTesting();
        registry::ConfigureHives(m_folder.File("machine.db").string(),
                                 m_folder.File("user.db").string());
    }

    vrelion::app::CDrawingView* View() { return m_app->Frame()->DrawingView(); }
    // A point on the command line bar, in screen coordinates.
    POINT BarPoint() {
        RECT bar;
        GetWindowRect(m_app->Frame()->CommandLineBar()->GetSafeHwnd(), &bar);
        return {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    }
    // The point is taken by value, so converting it in place leaves the caller's client point
    // unchanged.
    POINT ScreenOf(HWND window, POINT client) {
        ClientToScreen(window, &client);
        return client;
    }
    // Presses `button` on the command line bar (where a drag out of a palette would start),
    // then queues the moves onto the view's client point `to` and the release there.
    void QueueDragOnto(POINT to, win::MouseButton button = win::MouseButton::kLeft) {
        const POINT start = BarPoint();
        win::QueueMouseMove(start);
        win::QueueMouseButton(button, true, start);
        // Only the move and the press are handled here, so that the button is already down when
        // the drag begins. What is queued below must stay unpumped for the drag itself; pumped
        // here, the release would be gone before the drag could see it.
        m_app->PumpUntilIdle();
        const POINT drop = ScreenOf(View()->GetSafeHwnd(), to);
        win::QueueMouseMove({(start.x + drop.x) / 2, (start.y + drop.y) / 2});
        win::QueueMouseMove(drop);
        win::QueueMouseButton(button, false, drop);
    }
    // How many of the view's pixels have the colour (0xRRGGBB), as it paints now.
    int PixelsOf(uint32_t rgb) {
        HWND view = View()->GetSafeHwnd();
        // Pending painting is done first; otherwise the copy could show the view as it was before
        // the last change.
        UpdateWindow(view);
        RECT client{};
        GetClientRect(view, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the rows run from the top down. The count does not depend on the
        // row order.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows have no padding, so the bits can be walked as one array of
        // width times height values.
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = GetDC(view);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC copy = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(view, dc);
        int count = 0;
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        // The mask drops the unused high byte, leaving 0xRRGGBB: a pixel read as 0xFF102030 would
        // count for the colour 0x102030.
        for (int i = 0; i < client.right * client.bottom; ++i)
            count += (pixels[i] & 0xFFFFFF) == rgb;
        // The bitmap must be out of the device context before it is deleted, so the old one is
        // selected back first.
        SelectObject(copy, old);
        DeleteDC(copy);
        DeleteObject(bitmap);
        return count;
    }
    // The result is a copy taken at the time of the call, so a test asks again after each change
    // or reopening.
    std::vector<drawing::Insert> Inserts(const VrApDocument* document) const {
        return testing::ModelSpaceInserts(document->database()->drawing());
    }

    contora::testing::WindowsTempFolder m_folder{"drawing-drag"};
    std::unique_ptr<vrelion::app::Application> m_app;
    // Answers the command line's prompts in place of a user; SetUp hands its address to the
    // application.
    vrelion::QueuedLineSource m_answers;
    // The document SetUp created, not owned here. Once a test has closed it the pointer must not
    // be used; the SAVEAS test goes on with the reopened document instead.
    VrApDocument* m_document = nullptr;
};

TEST_F(DrawingDragTest, ADraggedBlockLandsAtTheDropPointAndSurvivesSaveAsAndReopening) {
    const POINT client{150, 120};
    // None of the layer's colour is there beforehand, so the pixels counted after the drop can
    // only come from the block.
    EXPECT_EQ(PixelsOf(drawing::AciToRgb(30)), 0);
    double expected[3];
    // Worked out before the drop, with the mapping the drop itself goes through: the inserted
    // block may change the extents that the view is fitted to.
    ASSERT_TRUE(View()->ClientToWorld(client, expected));
    QueueDragOnto(client);
    // The layer comes first in the selection but is passed over: the one insert that results is of
    // the block.
    ASSERT_EQ(BeginItemDrag({{SamplePath("Furniture"), ContentKind::kLayers, u"F-FURN"},
                             {SamplePath("Furniture"), ContentKind::kBlocks, u"Table 4 Chairs"}}),
              DRAGDROP_S_DROP);
    std::vector<drawing::Insert> inserts = Inserts(m_document);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, u"Table 4 Chairs");
    EXPECT_DOUBLE_EQ(inserts[0].insert.x, expected[0]);
    EXPECT_DOUBLE_EQ(inserts[0].insert.y, expected[1]);
    EXPECT_NE(m_document->database()->drawing().FindBlock(u"Chair"), nullptr)
        << "the table's nested block came along";
    // The view shows it at once, in the colour of its layer F-FURN (30).
    m_app->PumpUntilIdle();
    // A lower bound is enough, as the exact number of pixels depends on the scale at which the
    // block is drawn.
    EXPECT_GT(PixelsOf(drawing::AciToRgb(30)), 50);

    const std::u16string saved = m_folder.Windows("dragged.dxf");
    m_app->Line().Submit(u"SAVEAS " + saved);
    m_app->PumpUntilIdle();
    ASSERT_TRUE(stdfs::exists(m_folder.File("dragged.dxf"))) << U8(m_app->Line().Output());
    // The document is closed so that opening the path again has to read the saved file, not find
    // the drawing still in memory.
    m_app->Line().Submit(u"CLOSE");
    m_app->PumpUntilIdle();
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 0);
    VrApDocument* reopened = vrDocManagerPtr()->openDocument(saved.c_str());
    ASSERT_NE(reopened, nullptr);
    inserts = Inserts(reopened);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, u"Table 4 Chairs");
    // The coordinates have been written to the file and read back, so a small tolerance replaces
    // the near-exact comparison made before saving.
    EXPECT_NEAR(inserts[0].insert.x, expected[0], 1e-9);
    EXPECT_NEAR(inserts[0].insert.y, expected[1], 1e-9);
    EXPECT_NE(reopened->database()->drawing().FindBlock(u"Chair"), nullptr);
}

TEST_F(DrawingDragTest, ARightButtonDragDropsWhenThatButtonGoesUpAndUTakesItBack) {
    // A copy of the whole drawing, not just its inserts: U must also remove the block definition
    // that the drop brought in for the comparison to hold.
    const drawing::Drawing before = m_document->database()->drawing();
    QueueDragOnto({60, 200}, win::MouseButton::kRight);
    // The left button is never pressed here, so the drag has to end on the release of the button
    // that was down when it started.
    ASSERT_EQ(BeginItemDrag({{SamplePath("Electrical"), ContentKind::kBlocks, u"Switch"}}),
              DRAGDROP_S_DROP);
    // Shows that the drop did change the drawing; without this the comparison after U would also
    // pass if nothing had been inserted.
    ASSERT_EQ(Inserts(m_document).size(), 1u);
    m_app->Line().Submit(u"U");
    m_app->PumpUntilIdle();
    EXPECT_TRUE(m_document->database()->drawing() == before);
}

TEST_F(DrawingDragTest, EscapeDuringTheDragChangesNothing) {
    const drawing::Drawing before = m_document->database()->drawing();
    const POINT start = BarPoint();
    win::QueueMouseMove(start);
    win::QueueMouseButton(win::MouseButton::kLeft, true, start);
    m_app->PumpUntilIdle();
    const POINT over = ScreenOf(View()->GetSafeHwnd(), {100, 100});
    win::QueueMouseMove(over);
    // Escape comes before the release, with the pointer already over the view. In the other order
    // the release would drop the block.
    win::QueueKey(VK_ESCAPE, true);
    win::QueueMouseButton(win::MouseButton::kLeft, false, over);
    EXPECT_EQ(BeginItemDrag({{SamplePath("Furniture"), ContentKind::kBlocks, u"Chair"}}),
              DRAGDROP_S_CANCEL);
    // Whatever the cancelled drag left in the queue is handled before the drawing is compared, so
    // a late insertion would be noticed.
    m_app->PumpUntilIdle();
    EXPECT_TRUE(m_document->database()->drawing() == before);
    // Equal drawings alone would not reveal an empty undo step left behind by the cancelled drag.
    EXPECT_EQ(m_document->database()->undoController()->undoStepCount(), 0);
}

TEST_F(DrawingDragTest, ABlockOfAnOpenDrawingComesWithItsUnsavedChanges) {
    const std::u16string furniture = SamplePath("Furniture");
    VrApDocument* open = vrDocManagerPtr()->openDocument(furniture.c_str());
    ASSERT_NE(open, nullptr);
    // The stool is added only in memory and never saved. It can therefore reach the other drawing
    // only if the drag takes the block from the open document and not from the file on disk.
    ASSERT_EQ(open->database()->modify(u"stool",
                                       [](drawing::Drawing& d) {
                                           // Copied by value, because push_back may move the
                                           // blocks and leave a pointer into them dangling.
                                           drawing::Block stool = *d.FindBlock(u"Chair");
                                           stool.name = u"Stool";
                                           d.blocks.push_back(stool);
                                       }),
              Vr::eOk);
    // The test's own drawing is made current again, so that the drop goes there and not into the
    // drawing the block comes from.
    ASSERT_EQ(vrDocManagerPtr()->setCurDocument(m_document, VrAp::kNone, true), Vr::eOk);
    m_app->PumpUntilIdle();
    QueueDragOnto({100, 100});
    ASSERT_EQ(BeginItemDrag({{furniture, ContentKind::kBlocks, u"Stool"}}), DRAGDROP_S_DROP);
    const std::vector<drawing::Insert> inserts = Inserts(m_document);
    ASSERT_EQ(inserts.size(), 1u) << U8(m_app->Line().Output());
    EXPECT_EQ(inserts[0].block, u"Stool");
}

// The drag as the palette starts it: PaletteBeginDrag of the module's blocks object, made by
// CoCreateInstance from the registration, with the selection the folders tab passes.
TEST_F(DrawingDragTest, TheModulesObjectRunsTheDragOntoTheView) {
    // S_FALSE, for a thread already initialized, passes as well; either success is balanced by the
    // CoUninitialize below.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IVrCtContentView* view = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VrCtDrawingBlocks, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&view)),
              S_OK);
    const std::u16string electrical = SamplePath("Electrical");
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    // An item's path is the drawing's path, the content type's folder and the item's name, here
    // ending in \Blocks\Switch.
    BSTR path = SysAllocString((electrical + u"\\Blocks\\Switch").c_str());
    ASSERT_EQ(SafeArrayPutElement(array, &index, path), S_OK);
    // SafeArrayPutElement stored its own copy of the string, so this one is freed here.
    SysFreeString(path);
    com::Variant selection = com::Variant::Array(array, VT_BSTR);
    // This leaves vt without an element type, so the extension cannot learn from it that the
    // elements are BSTRs.
    selection.Get()->vt = VT_ARRAY;  // as the folders tab marks it

    const POINT client{200, 80};
    double expected[3];
    ASSERT_TRUE(View()->ClientToWorld(client, expected));
    QueueDragOnto(client);
    EXPECT_EQ(view->PaletteBeginDrag(*selection.Get(), *com::Variant::I4(0).Get(),
                                     *com::Variant::I4(0).Get()),
              DRAGDROP_S_DROP);
    // Released before CoUninitialize, after which the object's module may no longer be loaded.
    view->Release();
    CoUninitialize();
    const std::vector<drawing::Insert> inserts = Inserts(m_document);
    ASSERT_EQ(inserts.size(), 1u) << U8(m_app->Line().Output());
    EXPECT_EQ(inserts[0].block, u"Switch");
    EXPECT_DOUBLE_EQ(inserts[0].insert.x, expected[0]);
    EXPECT_DOUBLE_EQ(inserts[0].insert.y, expected[1]);
}

// The window that has the keyboard when the insertion point is asked, and then the answer.
class FocusRecordingSource : public vrelion::LineSource {
public:
    // Runs when the command line wants input: it notes the focus at that moment, then queues the
    // point as if typed, with the newline that ends the entry. Returning true reports that there
    // is input to read.
    bool WaitForInput(vrelion::CommandLine& line, const vrelion::Prompt&) override {
        focus = GetFocus();
        line.QueueInput(u"25,35\n", false);
        return true;
    }
    // Null until a prompt has come, so comparing it with the bar's window also shows that the
    // point was really asked for.
    HWND focus = nullptr;
};

TEST_F(DrawingDragTest, AnActivatedBlockAsksItsPointWithTheKeyboardAtTheCommandLine) {
    SetFocus(View()->GetSafeHwnd());  // where a palette would have it
    FocusRecordingSource source;
    m_app->Line().SetLineSource(&source);
    ASSERT_EQ(ActivateItem({SamplePath("Furniture"), ContentKind::kBlocks, u"Desk"}), S_OK);
    EXPECT_EQ(source.focus, m_app->Frame()->CommandLineBar()->GetSafeHwnd());
    ASSERT_EQ(Inserts(m_document).size(), 1u);
    // The typed 25,35 has no third coordinate, which gives a z of 0.
    EXPECT_EQ(Inserts(m_document)[0].insert, (drawing::Point3{25, 35, 0}));
    // The fixture's source is put back because the local one ends with this test, while the
    // application lives on until TearDown.
    m_app->Line().SetLineSource(&m_answers);
}

// Records what a drop brought.
class RecordingTarget final : public com::Object<RecordingTarget, IDropTarget> {
public:
    // Keeps only copying out of the effects the source allows; if copying is not among them, the
    // result is 0, which refuses the drop.
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragLeave() override { return S_OK; }
    // Both forms of the data are read out and kept as values during the call, so the test can look
    // at them after the drag is over.
    HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        block = vrelion::ReadBlockDragData(data);
        FORMATETC format = ole::GlobalFormat(CF_HDROP);
        STGMEDIUM medium;
        if (data->GetData(&format, &medium) == S_OK) {
            HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
            WCHAR path[MAX_PATH] = {};
            // With the index 0xFFFFFFFF the function returns the number of files. The path is
            // taken only if there is exactly one, so a drag with two files would leave it empty.
            if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1 &&
                DragQueryFileW(drop, 0, path, MAX_PATH) > 0)
                file = path;
            // The path has been copied by now; the handle inside the medium is not valid after
            // this.
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    std::optional<vrelion::BlockDragData> block;
    std::u16string file;

private:
    // Private, so that the object cannot live on the stack or be deleted directly; its reference
    // count decides when it goes.
    ~RecordingTarget() override = default;
};

TEST_F(DrawingDragTest, TheDragCarriesTheFirstBlockAndTheDrawingFile) {
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"DragTestTarget";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    // The window covers x from 10 to 130 and y from 10 to 90 on the screen, so the release at (60,
    // 50) falls inside it. Being topmost, it receives the drop even where the main frame lies
    // under it.
    HWND target = CreateWindowExW(WS_EX_TOPMOST, u"DragTestTarget", u"", WS_POPUP | WS_VISIBLE, 10,
                                  10, 120, 80, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    com::ComPtr<RecordingTarget> recorder(new RecordingTarget());
    ASSERT_EQ(RegisterDragDrop(target, recorder.Get()), S_OK);

    const POINT start = BarPoint();
    win::QueueMouseMove(start);
    win::QueueMouseButton(win::MouseButton::kLeft, true, start);
    m_app->PumpUntilIdle();
    win::QueueMouseMove({60, 50});
    win::QueueMouseButton(win::MouseButton::kLeft, false, {60, 50});
    const std::u16string furniture = SamplePath("Furniture");
    ASSERT_EQ(BeginItemDrag({{furniture, ContentKind::kBlocks, u"Desk"},
                             {furniture, ContentKind::kBlocks, u"Chair"}}),
              DRAGDROP_S_DROP);
    ASSERT_TRUE(recorder->block);
    EXPECT_EQ(U8(recorder->block->source_path), U8(furniture));
    // Two blocks were selected, and only the first is carried.
    EXPECT_EQ(recorder->block->block_name, u"Desk");
    EXPECT_EQ(U8(recorder->file), U8(furniture));
    // Inserting is the drop target's work: with another window as the target, the current drawing
    // stays as it was.
    EXPECT_TRUE(Inserts(m_document).empty());
    RevokeDragDrop(target);

    // Nothing to drag without a block.
    EXPECT_EQ(BeginItemDrag({{furniture, ContentKind::kLayers, u"F-FURN"}}), E_NOTIMPL);
    // An empty selection gives the same answer. No input is queued for it, so the call has to
    // return without waiting for a drag to end.
    EXPECT_EQ(BeginItemDrag({}), E_NOTIMPL);
}

}  // namespace
}  // namespace drawings
