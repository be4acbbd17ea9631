// The pane group's layout: creation sizes, opening and closing the navigator and the two
// optional panes, the owed gaps and fitting the optional panes to a height.
#include "palette/view_frame_test_support.h"

namespace contora::testing {
namespace {

using SplitterFrameTest = PaneGroupTest;

// Host height whose inner splitter has 508 pixels of rows: 500 for the panes and two gaps.
constexpr int kRoomFor500 = PaneGroupTest::kTabHeight + 518;

// The group is 480 pixels high here: 470 for the rows and 10 for the borders and edge that the
// resize test below spells out. Both optional heights are set although neither pane is shown, so a
// later opening has a size to start from.
TEST_F(SplitterFrameTest, CreationGivesHalfTheWidthAndAFifthOfTheHeight) {
    ASSERT_NE(MakeGroup(), nullptr);
    EXPECT_EQ(Frame().m_navigatorWidth, 300);
    EXPECT_EQ(Frame().m_initialNavigatorWidth, 300);
    EXPECT_EQ(Frame().m_previewHeight, 96);  // truncate(0.2 x 480)
    EXPECT_EQ(Frame().m_descriptionHeight, 96);
    EXPECT_TRUE(Frame().m_treeShown);
    EXPECT_FALSE(Frame().m_previewShown);
    EXPECT_FALSE(Frame().m_descriptionShown);
    EXPECT_EQ(Outer().ColumnWidth(0), 300);
    // Neither optional pane shown: the palette has the whole column.
    EXPECT_EQ(Rows(), (std::vector<int>{470, 0, 0}));
    // The inner splitter is itself a pane of the outer one, so it has to carry the id of cell (0,
    // 1).
    EXPECT_EQ(Outer().GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(Inner().GetDlgCtrlID(), Outer().IdFromRowCol(0, 1));
    CString name;
    Frame().GetWindowText(name);
    EXPECT_EQ(name, CString(u"SplitterFrame"));
}

// Each optional pane gets a fifth of the 500 and the palette takes what is left: 500 - 100 - 100 =
// 300. It starts at 200, so the result shows that its height is recalculated rather than kept.
TEST_F(SplitterFrameTest, FitOptionalPanes500WithBothShown) {
    ASSERT_NE(MakeGroup(20, 20, kRoomFor500), nullptr);
    Frame().m_previewShown = Frame().m_descriptionShown = 1;
    Frame().m_paletteHeight = 200;
    Frame().ApplyLayout();
    m_group->FitOptionalPanes(500);
    EXPECT_EQ(Frame().m_previewHeight, 100);
    EXPECT_EQ(Frame().m_descriptionHeight, 100);
    EXPECT_EQ(Frame().m_paletteHeight, 300);
    EXPECT_EQ(Rows(), (std::vector<int>{300, 100, 100}));
}

// One optional pane takes 100 and leaves the palette 400, whichever of the two it is. With neither
// shown the palette height stays as set; 123 differs from the fitted values, so a needless fit
// would show.
TEST_F(SplitterFrameTest, FitOptionalPanesByThePanesShown) {
    struct Case {
        BYTE preview, description;
        int palette;  // expected palette height after fitting 500
    } cases[] = {{1, 0, 400}, {0, 1, 400}, {0, 0, 123}};
    // Each pass builds a new group and destroys the host at its end, so heights and flags of one
    // case do not reach the next.
    for (const Case& c : cases) {
        ASSERT_NE(MakeGroup(20, 20, kRoomFor500), nullptr);
        Frame().m_previewShown = c.preview;
        Frame().m_descriptionShown = c.description;
        Frame().m_paletteHeight = 123;
        Frame().ApplyLayout();
        m_group->FitOptionalPanes(500);
        // The flags are BYTEs, which a stream would print as characters, hence the casts in the
        // message.
        EXPECT_EQ(Frame().m_paletteHeight, c.palette) << int(c.preview) << int(c.description);
        m_host->DestroyWindow();
    }
}

// Rows and gaps add up to 470: 362 + 100 + 0 and two gaps of 4. Closing gives the palette the
// preview's 100 pixels and one gap, and the owed flag records that gap so that reopening takes it
// back: 466 - 100 - 4 = 362.
TEST_F(SplitterFrameTest, ClosingThePreviewWithTheDescriptionHiddenOwesTheGap) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = 1;
    Frame().m_paletteHeight = 362;
    Frame().m_previewHeight = 100;
    Frame().ApplyLayout();
    ASSERT_EQ(Rows(), (std::vector<int>{362, 100, 0}));
    Frame().ShowPreview(0);
    EXPECT_EQ(Rows(), (std::vector<int>{466, 0, 0}));  // 362 + 100 + 4
    EXPECT_TRUE(Frame().m_previewGapOwed);
    EXPECT_FALSE(Frame().m_previewShown);
    EXPECT_EQ(Frame().m_previewHeight, 100);
    // Closing what is closed changes nothing.
    Frame().ShowPreview(0);
    EXPECT_EQ(Rows(), (std::vector<int>{466, 0, 0}));
    Frame().ShowPreview(1);
    EXPECT_EQ(Rows(), (std::vector<int>{362, 100, 0}));
    EXPECT_FALSE(Frame().m_previewGapOwed);
    EXPECT_TRUE(Frame().m_previewShown);
}

// Row 0 grows by the preview's 100 alone. Both gaps stay in use, 362 + 0 + 100 + 8 = 470, so there
// is none to take back later.
TEST_F(SplitterFrameTest, ClosingThePreviewWithTheDescriptionShownOwesNothing) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = Frame().m_descriptionShown = 1;
    Frame().m_paletteHeight = 262;
    Frame().m_previewHeight = Frame().m_descriptionHeight = 100;
    Frame().ApplyLayout();
    ASSERT_EQ(Rows(), (std::vector<int>{262, 100, 100}));
    Frame().ShowPreview(0);
    EXPECT_EQ(Inner().RowHeight(0), 362);
    EXPECT_EQ(Inner().RowHeight(1), 0);
    EXPECT_FALSE(Frame().m_previewGapOwed);
}

// Closing the description frees its gap even with the preview open: 366 + 100 + 4 = 470. Reopening
// takes 100 + 4 from the palette again, which brings it back to 262.
TEST_F(SplitterFrameTest, ClosingAndReopeningTheDescription) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = Frame().m_descriptionShown = 1;
    Frame().m_paletteHeight = 262;
    Frame().m_previewHeight = Frame().m_descriptionHeight = 100;
    Frame().ApplyLayout();
    Frame().ShowDescription(0);
    EXPECT_EQ(Rows(), (std::vector<int>{366, 100, 0}));  // 262 + 100 + 4
    EXPECT_TRUE(Frame().m_descriptionGapOwed);
    EXPECT_FALSE(Frame().m_descriptionShown);
    Frame().ShowDescription(1);
    EXPECT_EQ(Rows(), (std::vector<int>{262, 100, 100}));
    EXPECT_FALSE(Frame().m_descriptionGapOwed);
    EXPECT_TRUE(Frame().m_descriptionShown);
}

// A reopened pane is otherwise paid for by the palette, but 50 pixels cannot cover the
// description's 96. The rows are shared out anew instead, and the description gets 470 - 282 - 94
// - 8 = 86, not its remembered 96.
TEST_F(SplitterFrameTest, OpeningTheDescriptionOverALowPaletteRedistributes) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = 1;
    Frame().m_paletteHeight = 50;
    Frame().m_previewHeight = 412;
    Frame().m_descriptionHeight = 96;
    Frame().ApplyLayout();
    ASSERT_EQ(Rows(), (std::vector<int>{50, 412, 0}));
    Frame().ShowDescription(1);
    // total = 50 + 412 + 0 + 8 = 470: preview 20 %, palette 60 %, the description the rest.
    EXPECT_EQ(Rows(), (std::vector<int>{282, 94, 86}));
    EXPECT_TRUE(Frame().m_descriptionShown);
}

TEST_F(SplitterFrameTest, SettingThePreviewHeightKeepsAHiddenDescriptionClosed) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = 1;
    Frame().m_paletteHeight = 362;
    Frame().m_previewHeight = 100;
    Frame().ApplyLayout();
    // Row 0 first becomes 362 - 60 = 302, then takes 100 + 4 and ends at 406. The total holds, as
    // 406 + 60 + 4 = 470.
    Frame().SetPreviewHeight(60);
    EXPECT_EQ(Frame().m_previewHeight, 60);
    EXPECT_EQ(Inner().RowHeight(1), 60);
    // Row 0 gives up the new height (362 - 60); the 100 pixels left below the preview go
    // back to the palette with their gap, and the description stays closed at the height it
    // reopens with.
    EXPECT_EQ(Rows(), (std::vector<int>{406, 60, 0}));
    EXPECT_EQ(Frame().m_descriptionHeight, 96);
    EXPECT_TRUE(Frame().m_descriptionGapOwed);
}

TEST_F(SplitterFrameTest, SetDescriptionHeightResizesOnlyAShownDescription) {
    ASSERT_NE(MakeGroup(), nullptr);
    Frame().m_previewShown = Frame().m_descriptionShown = 1;
    Frame().m_paletteHeight = 262;
    Frame().m_previewHeight = Frame().m_descriptionHeight = 100;
    Frame().ApplyLayout();
    // The remembered height and the row differ after this call: 60 is remembered, while the last
    // row fills what is left, 470 - 202 - 100 - 8 = 160.
    Frame().SetDescriptionHeight(60);
    EXPECT_EQ(Frame().m_descriptionHeight, 60);
    EXPECT_EQ(Rows(), (std::vector<int>{202, 100, 160}));  // row 0 gives up 60, row 2 the rest
    Frame().ShowDescription(0);
    const std::vector<int> closed = Rows();
    // With the description hidden the new height is stored without moving a row.
    Frame().SetDescriptionHeight(80);
    EXPECT_EQ(Frame().m_descriptionHeight, 80);
    EXPECT_EQ(Rows(), closed);
}

TEST_F(SplitterFrameTest, WithBothOptionalPanesHiddenThePaletteFillsOnEveryResize) {
    ASSERT_NE(MakeGroup(), nullptr);
    // From 480 the heights go down, up and down again, so the palette has to follow both shrinking
    // and growing.
    for (int height : {300, 420, 200}) {
        m_group->MoveWindow(0, kTabHeight, kHostWidth, height);
        Pump();
        // The inner splitter loses 4 pixels to the outer's borders, 2 to its own edge and 4
        // to its borders.
        EXPECT_EQ(Rows(), (std::vector<int>{height - 10, 0, 0})) << height;
    }
}

TEST_F(SplitterFrameTest, ShowTreeClosesAndReopensTheNavigatorColumn) {
    ASSERT_NE(MakeGroup(), nullptr);
    // 180 differs from the 300 given at creation, so reopening at 180 shows that the remembered
    // width is used and not the initial one.
    Frame().m_navigatorWidth = 180;
    Frame().ApplyLayout();
    ASSERT_EQ(Outer().ColumnWidth(0), 180);
    Frame().ShowTree(0);
    EXPECT_EQ(Outer().ColumnWidth(0), 0);
    EXPECT_EQ(Frame().m_navigatorWidth, 180);
    EXPECT_FALSE(Frame().m_treeShown);
    // Closed twice: the remembered width stays.
    Frame().ShowTree(0);
    // Saving the column's current width on the second close would have stored 0, and the navigator
    // would reopen with no width.
    EXPECT_EQ(Frame().m_navigatorWidth, 180);
    Frame().ShowTree(1);
    EXPECT_EQ(Outer().ColumnWidth(0), 180);
    EXPECT_TRUE(Frame().m_treeShown);
}

TEST_F(SplitterFrameTest, HistoryLayoutGivesTheNavigatorTheWholeWidth) {
    ASSERT_NE(MakeGroup(), nullptr);
    // Taken before the switch, while both columns still have their widths.
    const int both = Outer().ColumnWidth(0) + Outer().ColumnWidth(1);
    Frame().HistoryLayout();
    EXPECT_EQ(Outer().ColumnWidth(0), both);
    EXPECT_EQ(Outer().ColumnWidth(1), 0);
}

TEST_F(SplitterFrameTest, ViewModesSetTheListStyle) {
    ASSERT_NE(MakeGroup(), nullptr);
    CVrCtListCtrl& list = Frame().PalettePane()->GetListCtrl();
    // Indexed by view mode, so the order matters: mode 0 is icons and mode 3 is the report style.
    const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    for (int mode : {3, 1, 2, 0}) {
        m_view.SetPaletteViewMode(mode);
        EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, styles[mode]) << mode;
        EXPECT_EQ(m_view.GetPaletteViewMode(), mode);
    }
}

TEST_F(SplitterFrameTest, SwitchingToDetailsAsksForColumnsUntilTheViewRefuses) {
    ASSERT_NE(MakeGroup(), nullptr);
    for (int i = 0; i < 4; ++i)
        m_view.AddPaletteItem(u"item", i);
    m_view.SetDetailColumnsFilled(false);
    m_view.refuse_item = 2;
    m_view.SetPaletteViewMode(VrCtContentView::kDetails);
    // Item 2 is listed because the view is asked before it can refuse; item 3 exists to show that
    // no further item is asked after a refusal.
    EXPECT_EQ(m_view.filled, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace contora::testing
