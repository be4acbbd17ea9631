// The drawing view's drop target in a running host: blocks dragged with DoDragDrop from one
// window onto a view registered with RegisterDrawingViewDropTarget, driven by mouse input;
// dropped ".dxf" files; data the view refuses. The test's own mapper turns screen points
// into drawing coordinates.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/global_memory.h"
#include "block_drop_target.h"
#include "block_insert_test_support.h"
#include "com/server.h"
#include "ole/data_object_helpers.h"
#include "ole/drag_drop.h"
#include "shell/dropped_files.h"
#include "vrelion/block_drag.h"
#include "vrelion/core/ui_hooks.h"
#include "win/clipboard_formats.h"
#include "win/input.h"
#include "win/testing.h"
#include "win/user.h"

namespace vrelion {
namespace {

using testing::BlockInsertTest;
using testing::SamplePath;
using testing::U8;

// Drops when the left button goes up, cancels on Esc.
class ButtonSource final : public com::Object<ButtonSource, IDropSource> {
public:
    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        // Esc is looked at first, so it cancels even while the button is still down.
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD effect) override {
        // Keeps the target's latest answer during the drag, which the tests compare separately
        // from the final effect of the drop.
        last_feedback = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    DWORD last_feedback = 0xBAD;

private:
    // Private because the reference count ends the object's life; it cannot be made on the stack.
    ~ButtonSource() override = default;
};

com::ComPtr<IDataObject> DropFiles(const std::vector<std::u16string>& paths) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    EXPECT_EQ(ole::SetGlobalData(data.Get(), CF_HDROP, shell::MakeDropFiles(paths)), S_OK);
    return data;
}

// A data object holding `bytes` as `format`.
com::ComPtr<IDataObject> RawData(CLIPFORMAT format, std::u16string_view text) {
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    // Exactly the given units are stored, with no terminator added, so that a case can leave one
    // out on purpose.
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, text.size() * sizeof(char16_t));
    std::copy(text.begin(), text.end(), static_cast<char16_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    EXPECT_EQ(ole::SetGlobalData(data.Get(), format, memory), S_OK);
    return data;
}

class BlockDropTest : public BlockInsertTest {
protected:
    static constexpr WCHAR kClass[] = u"BlockDropTestWindow";
    // The view's screen rectangle: (300, 0) to (500, 200).
    static constexpr LONG kViewLeft = 300, kViewBottom = 200;

    void SetUp() override {
        BlockInsertTest::SetUp();
        // Each test registers kClass anew, and RegisterClassExW refuses a name that is already
        // taken.
        win::ResetWindowSystemForTesting();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
        // The source window covers (0, 0) to (200, 200), which leaves a gap of 100 pixels before
        // the view. A press at (50, 50) can therefore never land on the view.
        m_source_window = Top(0, 0, 200, 200);
        m_view = Top(kViewLeft, 0, 200, 200);
        ASSERT_EQ(RegisterDrawingViewDropTarget(m_view), S_OK);
        // Ten drawing units a pixel, y up from the view's bottom; nothing right of x = 480.
        SetDrawingViewPointMapper([](POINT screen, double world[3]) {
            if (screen.x >= 480)
                return false;
            // The screen point (340, 150) becomes (40 * 10, 50 * 10), that is (400, 500).
            world[0] = (screen.x - kViewLeft) * 10.0;
            world[1] = (kViewBottom - screen.y) * 10.0;
            world[2] = 0;
            return true;
        });
        m_drag_source = com::ComPtr<ButtonSource>(new ButtonSource());
    }
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        BlockInsertTest::TearDown();
    }

    HWND Top(int x, int y, int w, int h) {
        // A popup without a border or parent puts the window exactly at the given screen
        // rectangle, which the mapper's arithmetic counts on.
        return CreateWindowExW(0, kClass, u"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    }
    // Presses in the source window, moves onto the view to `to` and releases there.
    HRESULT DragTo(IDataObject* data, POINT to) {
        // DoDragDrop does not return until the drag ends, so the whole gesture is queued
        // beforehand. The press is pumped first: were the button not yet down when the drag
        // begins, ButtonSource would answer with a drop at once.
        win::QueueMouseMove({50, 50});
        win::QueueMouseButton(win::MouseButton::kLeft, true, {50, 50});
        win::input::PumpUntilIdle();
        // Enters the view at (305, 100), a point the fixture's mapper accepts, before going on to
        // the target point. A block released at x = 490 is thus first accepted and then refused,
        // which shows that the answer follows the movement.
        win::QueueMouseMove({kViewLeft + 5, 100});
        win::QueueMouseMove(to);
        win::QueueMouseButton(win::MouseButton::kLeft, false, to);
        // A value that is none of the expected effects, so a drag that never writes its result
        // fails the comparison.
        m_effect = 0xBAD;
        return DoDragDrop(data, m_drag_source.Get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &m_effect);
    }

    HWND m_source_window = nullptr;
    HWND m_view = nullptr;
    com::ComPtr<ButtonSource> m_drag_source;
    DWORD m_effect = 0;
};

TEST_F(BlockDropTest, ABlockDraggedOntoTheViewIsInsertedAtTheMappedPoint) {
    com::ComPtr<IDataObject> data = MakeBlockDragData(SamplePath("Electrical").c_str(), u"Switch");
    ASSERT_TRUE(data);
    ASSERT_EQ(DragTo(data.Get(), {kViewLeft + 40, 150}), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    // The feedback comes from the answer over the view, the effect from the finished drop; both
    // have to be a copy.
    EXPECT_EQ(m_drag_source->last_feedback, DROPEFFECT_COPY);

    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0].block, u"Switch");
    EXPECT_EQ(Inserts()[0].insert, (drawing::Point3{400, 500, 0}));
    EXPECT_NE(Drawing().FindBlock(u"Switch"), nullptr);
    // The drop is heard as a single modification of the insert; bringing in the block's definition
    // adds no event to the record.
    EXPECT_EQ(m_reactor.events, (std::vector<std::string>{"modified INSERT Switch"}));
    EXPECT_EQ(NewOutput(), "");

    // A second drag of the same block reuses its definition; U takes the drops back one by one.
    const std::size_t blocks = Drawing().blocks.size();
    // The point (301, 199) is 1 pixel from the left and 1 from the bottom, hence (10, 10).
    ASSERT_EQ(DragTo(data.Get(), {kViewLeft + 1, 199}), DRAGDROP_S_DROP);
    ASSERT_EQ(Inserts().size(), 2u);
    EXPECT_EQ(Inserts()[1].insert, (drawing::Point3{10, 10, 0}));
    EXPECT_EQ(Drawing().blocks.size(), blocks);
    // Each drop is an undo step of its own. Taking back the first one also removes the definition
    // it brought in, so the block is gone as well as both inserts.
    Line().Submit(u"U");
    Line().Submit(u"U");
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(Drawing().FindBlock(u"Switch"), nullptr);
}

TEST_F(BlockDropTest, DroppedDrawingFilesOpenAsDocuments) {
    const std::u16string plumbing = SamplePath("Plumbing");
    const std::u16string notes = m_folder.Windows("notes.txt");
    testing::WriteFile(m_folder.File("notes.txt"), "not a drawing");
    // The text file comes first in the list, so the drop is accepted only if the search goes on
    // past it to the drawing.
    com::ComPtr<IDataObject> data = DropFiles({notes, plumbing});
    ASSERT_EQ(DragTo(data.Get(), {kViewLeft + 190, 50}), DRAGDROP_S_DROP);  // unmapped: fine
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    // The fixture's document and the opened one; the refused text file adds none.
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 2);
    VrApDocument* opened = vrDocManagerPtr()->curDocument();
    ASSERT_NE(opened, m_document);
    EXPECT_EQ(std::u16string(opened->fileName()), plumbing);
    EXPECT_NE(opened->database()->drawing().FindBlock(u"Basin"), nullptr);
    // The message comes from the drop itself. The text file exists, so it is its ending that gets
    // it refused.
    EXPECT_EQ(NewOutput(), U8(notes) + " is not a DXF drawing; it was not opened.\n");
    EXPECT_TRUE(Inserts().empty());  // the first document is as it was
}

TEST_F(BlockDropTest, TheViewRefusesWhatItCannotTake) {
    const std::u16string furniture = SamplePath("Furniture");
    const CLIPFORMAT block_format = BlockDragFormat();
    struct Case {
        const char* what;
        com::ComPtr<IDataObject> data;
        POINT at;
    };
    // The cases fail at different places: text offers neither format, ".dwg" is not the accepted
    // ending, the reference without a name lacks its second terminator, the empty one lacks even
    // the first, and x = 490 lies beyond the mapper's limit of 480.
    const Case cases[] = {
        {"text", RawData(CF_UNICODETEXT, u"Chair"), {kViewLeft + 40, 100}},
        {"files without a drawing", DropFiles({m_folder.Windows("a.dwg")}), {kViewLeft + 40, 100}},
        {"a block reference without its name",
         RawData(block_format, furniture + u'\0'),
         {kViewLeft + 40, 100}},
        {"an empty block reference", RawData(block_format, u""), {kViewLeft + 40, 100}},
        {"a block where the view maps no point",
         MakeBlockDragData(furniture.c_str(), u"Chair"),
         {kViewLeft + 190, 100}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.data) << c.what;
        // The source still reports a drop, because letting go of the button ends the drag whatever
        // the view thinks of it. The refusal shows only in the effect.
        EXPECT_EQ(DragTo(c.data.Get(), c.at), DRAGDROP_S_DROP) << c.what;
        EXPECT_EQ(m_effect, DROPEFFECT_NONE) << c.what;
        EXPECT_EQ(m_drag_source->last_feedback, DROPEFFECT_NONE) << c.what;
    }
    // Without a mapper no point can be had anywhere over the view.
    SetDrawingViewPointMapper(nullptr);
    // The same point took a block while the mapper was there, so only its absence can cause this
    // refusal. The temporary data object lives until the whole call is over.
    EXPECT_EQ(DragTo(MakeBlockDragData(furniture.c_str(), u"Chair").Get(), {kViewLeft + 40, 100}),
              DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_TRUE(m_reactor.events.empty());
    // Refusing over the view is silent; messages come only from a drop that was carried out.
    EXPECT_EQ(NewOutput(), "");
}

TEST_F(BlockDropTest, ADropWhoseInsertionFailsReportsAndAnswersNone) {
    // The drawing goes away between the start of the drag and the drop.
    std::filesystem::copy_file(
        std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / "Furniture.dxf",
        m_folder.File("gone.dxf"));
    com::ComPtr<IDataObject> data =
        MakeBlockDragData(m_folder.Windows("gone.dxf").c_str(), u"Chair");
    // The data holds just the path and the block's name, so it outlives the file. The view still
    // accepts the drag, and the loss is noticed only when the insertion tries to read the drawing.
    std::filesystem::remove(m_folder.File("gone.dxf"));
    EXPECT_EQ(DragTo(data.Get(), {kViewLeft + 40, 100}), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(NewOutput(), "Cannot insert from " + U8(m_folder.Windows("gone.dxf")) +
                               ": the file does not exist.\n");
    EXPECT_TRUE(Inserts().empty());
    // Without a current drawing a block is refused over the view.
    Database()->removeReactor(&m_reactor);
    // This was the only document, so there is no current one afterwards and the answer is none at
    // a point that still maps.
    ASSERT_EQ(vrDocManagerPtr()->closeDocument(m_document), Vr::eOk);
    EXPECT_EQ(DragTo(MakeBlockDragData(SamplePath("Furniture").c_str(), u"Chair").Get(),
                     {kViewLeft + 40, 100}),
              DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
}

// Built on the plain host fixture so that the test itself chooses when the host starts, after the
// mapper has been set.
class BlockDropMapperTest : public testing::HostTest {};

TEST_F(BlockDropMapperTest, AMapperPluggedInBeforeTheHostStartsIsUsed) {
    SetDrawingViewPointMapper([](POINT screen, double world[3]) {
        world[0] = screen.x + 0.5;
        world[1] = screen.y;
        world[2] = 7;
        return true;
    });
    StartHost();
    VrApDocument* document = vrDocManagerPtr()->newDocument();
    ASSERT_NE(document, nullptr);
    // The target is called directly, without a window or a drag loop, which lets the test choose
    // the allowed effects for each call.
    com::ComPtr<DrawingViewDropTarget> target(new DrawingViewDropTarget());
    com::ComPtr<IDataObject> data = MakeBlockDragData(SamplePath("Plumbing").c_str(), u"Basin");
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, POINTL{10, 20}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The effect has to be set again before each call, since the previous one replaced it with its
    // answer.
    effect = DROPEFFECT_MOVE;  // a source that allows no copy
    EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{10, 20}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    // The drop succeeds although the last move was refused, because it goes by the effects allowed
    // in its own call and sorts the data anew.
    EXPECT_EQ(target->Drop(data.Get(), 0, POINTL{10, 20}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    const drawing::Block* model = document->database()->drawing().FindBlock(drawing::kModelSpace);
    ASSERT_EQ(model->entities.size(), 1u);
    // The screen point (10, 20) gives 10 + 0.5, 20 and 7. The half and the height show that the
    // mapper's values arrive unrounded and with all three coordinates.
    EXPECT_EQ(model->entities[0].As<drawing::Insert>().insert, (drawing::Point3{10.5, 20, 7}));
}

TEST(BlockDropData, TheReferenceReadsBackAsMade) {
    com::ComPtr<IDataObject> data = MakeBlockDragData(u"C:\\Blocks\\Doors.dxf", u"Door 900");
    ASSERT_TRUE(data);
    const std::optional<BlockDragData> read = ReadBlockDragData(data.Get());
    ASSERT_TRUE(read);
    // The path was already complete, so making it a full path leaves it unchanged.
    EXPECT_EQ(read->source_path, u"C:\\Blocks\\Doors.dxf");
    EXPECT_EQ(read->block_name, u"Door 900");
    EXPECT_EQ(BlockDragFormat(), RegisterClipboardFormatW(u"vrelion block reference"));
    EXPECT_FALSE(MakeBlockDragData(u"", u"Door"));
    EXPECT_FALSE(MakeBlockDragData(u"C:\\a.dxf", nullptr));
    EXPECT_FALSE(ReadBlockDragData(nullptr));
    // Later fields after the two texts are ignored.
    const std::optional<BlockDragData> longer = ReadBlockDragData(
        RawData(BlockDragFormat(), std::u16string(u"C:\\a.dxf\0B\0more\0", 16)).Get());
    // The explicit length of 16 counts 8 + 1 + 1 + 1 + 4 + 1 units; without it the string would
    // stop at the first null and hold only the path.
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->block_name, u"B");
}

}  // namespace
}  // namespace vrelion
