// Snapshots of a pane group with its navigator, item palette (each view mode), preview and
// description into out/contora/panes_*.png, to be looked at.
#include "framework/dc.h"
#include "palette/view_frame_test_support.h"

namespace contora::testing {
namespace {

class PaneSnapshotTest : public PaneGroupTest {
protected:
    // Fills the panes with sample content. It needs the group from MakeGroup, whose controls it
    // reaches through Frame().
    void Fill() {
        ASSERT_TRUE(m_small.Create(141, 16, 1, RGB(255, 0, 255)));
        ASSERT_TRUE(m_large.Create(142, 32, 1, RGB(255, 0, 255)));
        CVrCtTreeCtrl& tree = Frame().NavigatorPane()->GetTreeCtrl();
        CVrCtListCtrl& list = Frame().PalettePane()->GetListCtrl();
        tree.SetImageList(&m_small, TVSIL_NORMAL);
        ASSERT_TRUE(m_view.SetPaletteImageList(&m_small, FALSE));
        ASSERT_TRUE(m_view.SetPaletteImageList(&m_large, TRUE));
        HTREEITEM root = tree.InsertItem(u"C:\\", 0, 0);
        HTREEITEM data = tree.InsertItem(u"C:\\Data", 1, 1, root);
        for (const char16_t* name : {u"Plans", u"Sections", u"Details"})
            tree.InsertItem(name, 2, 2, data);
        // Expanded after the children are in, because a tree item without children does not
        // expand.
        tree.Expand(root, TVE_EXPAND);
        tree.Expand(data, TVE_EXPAND);
        tree.SelectItem(data);
        Frame().NavigatorPane()->SetTitleForTab(VrCtContentView::kFoldersTab);
        // Columns come first, since the texts set below for columns 1 to 3 need them.
        ASSERT_TRUE(m_view.InsertColumns());
        const char16_t* names[] = {u"ground floor.dxf", u"roof.dxf", u"site.dxf", u"stairs.dxf",
                                   u"tower.dxf"};
        // The tree uses images 0 to 2, so the five drawings take 3 to 7.
        int image = 3;
        for (const char16_t* name : names) {
            const int at = list.InsertItem(list.GetItemCount(), name, image++);
            m_view.SetPaletteItemText(at, 1, u"24 KB");
            m_view.SetPaletteItemText(at, 2, u"Drawing");
            m_view.SetPaletteItemText(at, 3, u"22/12/2026 21:30");
        }
        list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Set before FitOptionalPanes, which sizes just the panes marked as shown.
        Frame().m_previewShown = Frame().m_descriptionShown = 1;
        Frame().m_navigatorWidth = 200;
        // A height of 470 gives preview and description 94 each and the palette 282, which add up
        // to 470.
        m_group->FitOptionalPanes(470);
        Frame().ApplyLayout();
        CVrCtPreview* preview = Frame().PreviewPane();
        // Runs later, whenever the preview asks the view to draw, so the pointer is captured by
        // value.
        m_view.draw = [preview] {
            CClientDC dc(preview);
            CRect client;
            preview->GetClientRect(&client);
            dc.FillSolidRect(&client, RGB(250, 250, 245));
            CRect plan(client.left + 20, client.top + 10, client.left + 120, client.bottom - 10);
            dc.Draw3dRect(&plan, RGB(30, 60, 120), RGB(30, 60, 120));
            dc.MoveTo(plan.left, plan.top);
            dc.LineTo(plan.right, plan.bottom);
        };
        Frame().DescriptionPane()->GetEditCtrl().SetWindowText(
            u"roof.dxf: 3 layouts, 12 blocks, 8 layers.");
        Pump();
    }

    // Kept in the fixture because the controls use the lists after Fill returns; TearDown destroys
    // the windows before these members go.
    CImageList m_small;
    CImageList m_large;
};

TEST_F(PaneSnapshotTest, EachViewMode) {
    ASSERT_NE(MakeGroup(), nullptr);
    Fill();
    const char* names[] = {"panes_large_icons.png", "panes_small_icons.png", "panes_list.png",
                           "panes_details.png"};
    // File names are picked by mode, so the order of the loop does not matter to them. Mode 0
    // comes last and stays in force for the picture with the tree hidden.
    for (int mode : {1, 2, 3, 0}) {
        m_view.SetPaletteViewMode(mode);
        // Sent rather than posted, so it is handled before the snapshot is taken.
        Frame().PreviewPane()->SendMessage(CVrCtPreview::kShowFirstOverlay);
        Snapshot(m_host->GetSafeHwnd(), names[mode]);
    }
    Frame().ShowTree(0);
    Snapshot(m_host->GetSafeHwnd(), "panes_tree_hidden.png");
}

}  // namespace
}  // namespace contora::testing
