// VrCtContentView with the real content frame: creating the pane group, the image strips into
// the frame's shared image lists, merging an image list, the column headings.
#include <memory>

#include "content/content_view.h"
#include "palette/content_frame_test_support.h"
#include "palette/descr_view.h"
#include "palette/navigator_view.h"
#include "palette/palette_view.h"
#include "palette/preview.h"
#include "palette/splitter_frame.h"
#include "palette/view_frame.h"
#include "vrelion/ap_document.h"
#include "vrelion/db_database.h"
#include "vrelion/db_host_services.h"
#include "win/gdi_objects.h"

namespace contora::testing {
namespace {

// A view with a chosen number of strip images. Bitmap 141 is the strip of 16 pixel images and 142
// that of 32 pixel ones. Set image_count before AttachToFrame, which hands it to CreatePanes.
class StripView : public VrCtContentView {
public:
    BOOL AttachToFrame(CVrCtContentFrame* frame) override {
        return CreatePanes(frame, image_count, 141, 142);
    }
    int image_count = 0;
};

// Notes whether the working database records undo steps while the panes call it.
class UndoNotingView : public StripView {
public:
    // The state is noted before the base handler runs, so it is the one the pane set up for the
    // call and not one the handler might leave.
    void OnNavigatorSelChanged(NMHDR* header, LRESULT* result) override {
        selection_recording.push_back(Recording());
        StripView::OnNavigatorSelChanged(header, result);
    }
    // Notes the state and draws nothing.
    void DrawPreview() override { preview_recording.push_back(Recording()); }
    // Needs a working database: the pointers are followed without a check, so a test makes a
    // document before calling this.
    static bool Recording() {
        return vrdbHostApplicationServices()->workingDatabase()->undoController()->undoRecording();
    }
    std::vector<bool> selection_recording;
    std::vector<bool> preview_recording;
};

class ContentViewPanesTest : public ContoraFrameTest {
protected:
    // Outlive the windows, which go in TearDown.
    StripView m_strips;
    UndoNotingView m_noting;
};

TEST_F(ContentViewPanesTest, CreatePanesBuildsTheGroupOverTheFrame) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Puts the resource module of the frame first in lookups until the test ends, so that the
    // forms and bitmaps are found there.
    CTemporaryResourceOverride resources(Pointers().resources);
    // A missing frame, a negative image count and a negative bitmap id are each refused, and none
    // of them leaves a pane group behind.
    EXPECT_FALSE(m_strips.CreatePanes(nullptr, 0, 141, 142));
    EXPECT_FALSE(m_strips.CreatePanes(frame, -1, 141, 142));
    EXPECT_FALSE(m_strips.CreatePanes(frame, 0, 141, -142));
    EXPECT_EQ(m_strips.GetPaneGroup(), nullptr);
    ASSERT_TRUE(m_strips.AttachToFrame(frame));
    CVrCtViewFrame* group = m_strips.GetPaneGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(::GetParent(group->GetSafeHwnd()), frame->GetSafeHwnd());
    CRect client;
    frame->GetClientRect(&client);
    // Both rectangles are in the frame's client coordinates, so equality means the group fills the
    // client area.
    EXPECT_EQ(ChildRect(group), client);
    EXPECT_EQ(group->GetContentView(), &m_strips);
    CVrCtSplitterFrame* panes = group->GetSplitterFrame();
    // The view's pointers must be the very controls inside the panes, hence the comparison of
    // addresses.
    EXPECT_EQ(m_strips.GetTree(), &panes->NavigatorPane()->GetTreeCtrl());
    EXPECT_EQ(m_strips.GetList(), &panes->PalettePane()->GetListCtrl());
    EXPECT_EQ(m_strips.GetPreview(), panes->PreviewPane());
    EXPECT_EQ(m_strips.GetDescription(), &panes->DescriptionPane()->GetEditCtrl());
    EXPECT_EQ(m_strips.GetFavoritesFolder(), frame->FavoritesFolder());
    const HGDIOBJ gui_font = GetStockObject(DEFAULT_GUI_FONT);
    EXPECT_EQ(m_strips.GetTree()->GetFont()->GetSafeHandle(), gui_font);
    EXPECT_EQ(m_strips.GetList()->GetFont()->GetSafeHandle(), gui_font);
    // Name, then the base's detail columns, each 40 wider than its heading.
    CVrCtListCtrl& list = *m_strips.GetList();
    const char16_t* headings[] = {u"Name", u"Size", u"Type", u"Date Modified"};
    for (int column = 0; column < 4; ++column) {
        WCHAR text[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.pszText = text;
        info.cchTextMax = 64;
        ASSERT_TRUE(list.GetColumn(column, &info)) << column;
        EXPECT_EQ(std::u16string(text), headings[column]);
        EXPECT_EQ(info.cx, list.GetStringWidth(headings[column]) + 40);
    }
}

TEST_F(ContentViewPanesTest, AViewDeletedBeforeItsPanesIsNotCalledAgain) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CTemporaryResourceOverride resources(Pointers().resources);
    // Held on the heap so that the test can delete the view while the windows still exist, the
    // reverse of the fixture's views.
    auto view = std::make_unique<StripView>();
    ASSERT_TRUE(view->AttachToFrame(frame));
    CVrCtViewFrame* group = view->GetPaneGroup();
    CVrCtTreeCtrl* tree = view->GetTree();
    tree->InsertItem(u"C:\\");
    // Deleting the view must clear the group's pointer to it; the group tests that pointer before
    // it calls ForgetPanes.
    view.reset();
    EXPECT_EQ(group->GetContentView(), nullptr);
    // Events of the panes and their destruction find no view (the sanitizer build reports a
    // use after free otherwise).
    tree->SelectItem(tree->GetRootItem());
    // Runs PostNcDestroy with no view set, the path on which ForgetPanes must be skipped.
    group->DestroyWindow();
}

TEST_F(ContentViewPanesTest, AnEmptyStripStillAttachesTheSharedLists) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CTemporaryResourceOverride resources(Pointers().resources);
    ASSERT_TRUE(m_strips.AttachToFrame(frame));
    // Counted after attaching, so the comparison below covers the two load calls alone.
    const int small_before = frame->SmallImages()->GetImageCount();
    const int large_before = frame->LargeImages()->GetImageCount();
    // With image_count 0 there is nothing to append, yet both calls must succeed and hand the
    // shared lists to the controls.
    EXPECT_TRUE(m_strips.LoadSmallImages());
    EXPECT_TRUE(m_strips.LoadLargeImages());
    EXPECT_EQ(frame->SmallImages()->GetImageCount(), small_before);
    EXPECT_EQ(frame->LargeImages()->GetImageCount(), large_before);
    EXPECT_TRUE(m_strips.GetImageMap().empty());
    // Equal handles show that the tree uses the frame's list itself and not a copy.
    EXPECT_EQ(m_strips.GetTree()->GetImageList(TVSIL_NORMAL)->GetSafeHandle(),
              frame->SmallImages()->GetSafeHandle());
    EXPECT_EQ(m_strips.GetList()->GetImageListHandle(LVSIL_SMALL),
              frame->SmallImages()->GetSafeHandle());
    EXPECT_EQ(m_strips.GetList()->GetImageListHandle(LVSIL_NORMAL),
              frame->LargeImages()->GetSafeHandle());
}

TEST_F(ContentViewPanesTest, StripImagesAreAppendedAndMapped) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CTemporaryResourceOverride resources(Pointers().resources);
    m_strips.image_count = 3;
    ASSERT_TRUE(m_strips.AttachToFrame(frame));
    // Strip images go behind those already shared: if the list held 5, strip images 0, 1 and 2
    // would get the shared indexes 5, 6 and 7.
    const int before = frame->SmallImages()->GetImageCount();
    ASSERT_TRUE(m_strips.LoadSmallImages());
    EXPECT_EQ(frame->SmallImages()->GetImageCount(), before + 3);
    ASSERT_EQ(m_strips.GetImageMap().size(), 3u);
    for (int image = 0; image < 3; ++image) {
        EXPECT_EQ(m_strips.GetImageMap()[image]->image, image);
        EXPECT_EQ(m_strips.GetImageMap()[image]->shared_index, before + image);
    }
    // Merging: two more images into the tree's and the palette's lists, from the old count on.
    CImageList extra;
    ASSERT_TRUE(extra.Create(141, 16, 1, RGB(255, 0, 255)));
    // Cuts the strip down from its end, leaving its first two images as a small list to merge.
    while (extra.GetImageCount() > 2)
        extra.Remove(extra.GetImageCount() - 1);
    // Loaded before the counts are taken, so that the growth measured afterwards comes from the
    // merge alone.
    ASSERT_TRUE(m_strips.LoadLargeImages());
    const int tree_before = m_strips.GetTree()->GetImageList(TVSIL_NORMAL)->GetImageCount();
    const int large_before = frame->LargeImages()->GetImageCount();
    int first = -1;
    ASSERT_TRUE(m_strips.MergeImageList(&extra, &first));
    EXPECT_EQ(first, tree_before);
    EXPECT_EQ(m_strips.GetTree()->GetImageList(TVSIL_NORMAL)->GetImageCount(), tree_before + 2);
    EXPECT_EQ(frame->LargeImages()->GetImageCount(), large_before + 2);
    // A 32 by 32 image, handed over as an icon.
    HICON icon = frame->LargeImages()->ExtractIcon(0);
    int index = -1;
    EXPECT_TRUE(m_strips.AddLargeImage(icon, VrCtContentView::kIconHandle, &index));
    // The merge has already added two images, so the icon lands right behind them.
    EXPECT_EQ(index, large_before + 2);
    // ExtractIcon makes a new icon that the caller must destroy.
    DestroyIcon(icon);
    EXPECT_FALSE(m_strips.AddLargeImage(icon, 2, &index));
}

TEST_F(ContentViewPanesTest, UndoRecordingIsOffWhileTheViewReactsToTheTreeAndDraws) {
    CVrCtContentFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // The new document supplies the working database whose undo recording is observed.
    ASSERT_NE(vrDocManagerPtr()->newDocument(), nullptr);
    // Recording must be on at the start; otherwise the false values below would prove nothing.
    ASSERT_TRUE(UndoNotingView::Recording());
    CTemporaryResourceOverride resources(Pointers().resources);
    ASSERT_TRUE(m_noting.AttachToFrame(frame));
    CVrCtTreeCtrl& tree = *m_noting.GetTree();
    HTREEITEM root = tree.InsertItem(u"C:\\");
    tree.SelectItem(root);
    // Comparing the whole vector checks two things: selecting the root called the handler exactly
    // once, inserting it did not, and recording was off during that call.
    EXPECT_EQ(m_noting.selection_recording, (std::vector<bool>{false}));
    CVrCtSplitterFrame& panes = *m_noting.GetPaneGroup()->GetSplitterFrame();
    // The sizes are written straight into the splitter frame's fields, and ApplyLayout then puts
    // them into effect.
    panes.m_previewShown = 1;
    panes.m_previewHeight = 60;
    panes.m_paletteHeight = 100;
    panes.ApplyLayout();
    // The palette set is made hidden, as the show command makes it before showing it.
    for (HWND window = m_noting.GetPaneGroup()->GetSafeHwnd(); window; window = ::GetParent(window))
        ::ShowWindow(window, SW_SHOW);
    Pump();
    m_noting.GetPreview()->RequestRedraw();
    // Paints at once instead of waiting for the queue, so that the draw is noted before the
    // checks.
    m_noting.GetPreview()->UpdateWindow();
    // Without this, a preview that never drew would pass the loop below unchecked.
    ASSERT_FALSE(m_noting.preview_recording.empty());
    for (bool recording : m_noting.preview_recording)
        EXPECT_FALSE(recording);
    // Recording must be back on once the panes have finished.
    EXPECT_TRUE(UndoNotingView::Recording());
}

}  // namespace
}  // namespace contora::testing
