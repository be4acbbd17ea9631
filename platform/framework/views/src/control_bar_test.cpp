// CControlBar: the layout answers of the base bar and of a bar with a size of its own, the
// modes a frame asks in, and the split of bar styles from window styles.

#include "framework/control_bar.h"

#include <vector>

#include "framework/app.h"

#include "framework/frame_wnd.h"
#include "views_test_support.h"

namespace framework::testing {
namespace {

// A bar that is `thickness` thick across its side and `length` long along it when not
// stretched, like a toolbar; it records the modes it is asked in.
class SizedBar : public CControlBar {
public:
    // The tests use 50 by 16, or 60 by 20 and 60 by 30, so that a swapped length and thickness
    // shows up in the result.
    SizedBar(int length, int thickness) : m_length(length), m_thickness(thickness) {}
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override {
        int along = bStretch ? kControlBarStretchLength : m_length;
        return bHorz ? CSize(along, m_thickness) : CSize(m_thickness, along);
    }
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override {
        // Recorded before the base class works on it, so the tests see the query just as the frame
        // made it.
        m_asked.push_back({nLength, nMode});
        return CControlBar::CalcDynamicLayout(nLength, nMode);
    }
    struct Ask {
        int length;
        DWORD mode;
    };
    std::vector<Ask> m_asked;
    // Records the call instead of updating anything; the idle test counts the entries.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
        m_updates.push_back({pTarget, bDisableIfNoHndler});
    }
    struct Update {
        CFrameWnd* target;
        BOOL disable_if_no_handler;
    };
    std::vector<Update> m_updates;

private:
    int m_length;
    int m_thickness;
};

class FwViewsControlBarTest : public ViewsTest {};

// The base bar has no thickness, and its length is the stretch length or 0. The four cases cover
// both flags in each state.
TEST_F(FwViewsControlBarTest, TheBaseBarAnswersItsFixedLayout) {
    struct Case {
        BOOL stretch;
        BOOL horizontal;
        CSize expected;
    };
    const Case cases[] = {
        {FALSE, FALSE, CSize(0, 0)},
        {FALSE, TRUE, CSize(0, 0)},
        {TRUE, TRUE, CSize(kControlBarStretchLength, 0)},
        {TRUE, FALSE, CSize(0, kControlBarStretchLength)},
    };
    // No window is created, since the layout answers depend on the arguments alone.
    CControlBar bar;
    for (const Case& c : cases) {
        EXPECT_EQ(bar.CalcFixedLayout(c.stretch, c.horizontal), c.expected)
            << "stretch " << c.stretch << " horizontal " << c.horizontal;
    }
}

TEST_F(FwViewsControlBarTest, DynamicLayoutFollowsTheDockedSideOrTheHorizontalFlag) {
    // A docked query (length -1, neither MRU nor commit) takes the orientation from
    // LM_HORZDOCK; every other query from LM_HORZ.
    struct Case {
        int length;
        DWORD mode;
        CSize expected;
    };
    // The expected sizes come from a bar 50 long and 16 thick. Length -1 with LM_HORZDOCK and
    // LM_COMMIT is no docked query, so the clear LM_HORZ makes it vertical: 16 wide and stretched
    // in height. Length 120 rules a docked query out in the same way, and the 120 appears in no
    // result.
    const Case cases[] = {
        {-1, LM_STRETCH | LM_HORZ | LM_HORZDOCK, CSize(kControlBarStretchLength, 16)},
        {-1, LM_HORZ | LM_HORZDOCK, CSize(50, 16)},
        {-1, LM_STRETCH | LM_VERTDOCK, CSize(16, kControlBarStretchLength)},
        {-1, LM_VERTDOCK, CSize(16, 50)},
        {-1, LM_HORZ | LM_VERTDOCK, CSize(16, 50)},  // docked vertically whatever LM_HORZ says
        {-1, LM_HORZ | LM_MRUWIDTH, CSize(50, 16)},
        {-1, LM_STRETCH | LM_HORZDOCK | LM_COMMIT, CSize(16, kControlBarStretchLength)},
        {120, LM_HORZ, CSize(50, 16)},
        {120, LM_STRETCH, CSize(16, kControlBarStretchLength)},
        {120, LM_HORZ | LM_HORZDOCK, CSize(50, 16)},
        {0, LM_VERTDOCK, CSize(16, 50)},  // not a docked query: LM_HORZ is clear
    };
    SizedBar bar(50, 16);
    // CalcDynamicLayout keeps no state that would carry over, so one bar serves all the cases.
    for (const Case& c : cases) {
        EXPECT_EQ(bar.CalcDynamicLayout(c.length, c.mode), c.expected)
            << "length " << c.length << " mode 0x" << std::hex << c.mode;
    }
}

TEST_F(FwViewsControlBarTest, CreatingMovesTheBarStylesOffTheWindowStyle) {
    // The frame is made with new and ended by DestroyWindow. The bar is a local: its window goes
    // with the frame, the object at the end of the test.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CControlBar bar;
    // The palette's toolbar style: child, visible, aligned top, bottom border, tooltips.
    ASSERT_TRUE(bar.Create(frame, 0x50002810, AFX_IDW_TOOLBAR));
    // The value splits in two: 0x2810 becomes the bar style, and 0x50000000 stays with the window.
    EXPECT_EQ(bar.GetBarStyle(), CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS);
    // WS_CLIPSIBLINGS is masked out because PreCreateWindow adds it to the style asked for.
    EXPECT_EQ(bar.GetStyle() & ~WS_CLIPSIBLINGS, WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(bar.GetDlgCtrlID(), 59392);

    // 0x2810 joined with 0xF034 gives 0xF834. All of these are bar bits, so none is dropped.
    bar.SetBarStyle(bar.GetBarStyle() | 0xF034);
    EXPECT_EQ(bar.GetBarStyle(),
              CBRS_ALIGN_ANY | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC | CBRS_BORDER_BOTTOM);
    bar.SetBarStyle(0xFFFFFFFF);
    EXPECT_EQ(bar.GetBarStyle(), CBRS_ALL) << "only bar styles are kept";

    // 0x5000 is the left and right alignment bits together.
    bar.EnableDocking(0x5000);
    EXPECT_EQ(bar.GetDockStyle(), CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    // The second call replaces the first value, and WS_VISIBLE is dropped because it is no docking
    // bit.
    bar.EnableDocking(CBRS_ALIGN_ANY | WS_VISIBLE);
    EXPECT_EQ(bar.GetDockStyle(), CBRS_ALIGN_ANY);
    frame->DestroyWindow();
}

// The recorded queries show what OnSizeParent passes on: length -1, and a mode made from the bar's
// side and the stretch flag.
TEST_F(FwViewsControlBarTest, TheFrameAsksForTheDockedSizeOfEachSide) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    SizedBar top(60, 20);
    SizedBar left(60, 30);
    ASSERT_TRUE(top.Create(frame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 1));
    ASSERT_TRUE(left.Create(frame, WS_VISIBLE | CBRS_LEFT, AFX_IDW_CONTROLBAR_FIRST + 2));
    // Creating the bars may already have caused layouts, so the lists are emptied and only the
    // RecalcLayout below is counted.
    top.m_asked.clear();
    left.m_asked.clear();
    frame->RecalcLayout();
    ASSERT_EQ(top.m_asked.size(), 1u);
    EXPECT_EQ(top.m_asked[0].length, -1);
    // The top side counts as horizontal and sets both LM_HORZ and LM_HORZDOCK; the left side below
    // sets LM_VERTDOCK alone.
    EXPECT_EQ(top.m_asked[0].mode, LM_STRETCH | LM_HORZ | LM_HORZDOCK);
    ASSERT_EQ(left.m_asked.size(), 1u);
    EXPECT_EQ(left.m_asked[0].length, -1);
    EXPECT_EQ(left.m_asked[0].mode, LM_STRETCH | LM_VERTDOCK);

    // A bar with every alignment bit docks on the first of top, bottom, left, right.
    left.SetBarStyle(CBRS_ALIGN_ANY);
    left.m_asked.clear();
    // SetBarStyle does not lay out by itself, so the new side shows only after this call.
    frame->RecalcLayout();
    ASSERT_EQ(left.m_asked.size(), 1u);
    EXPECT_EQ(left.m_asked[0].mode, LM_STRETCH | LM_HORZ | LM_HORZDOCK);

    // Hidden and floating bars are not asked.
    left.SetBarStyle(CBRS_ALIGN_LEFT | CBRS_FLOATING);
    // Each bar is left out for its own reason: the left one still has WS_VISIBLE but floats, the
    // top one has a side but is hidden.
    top.ShowWindow(SW_HIDE);
    top.m_asked.clear();
    left.m_asked.clear();
    frame->RecalcLayout();
    EXPECT_TRUE(top.m_asked.empty());
    EXPECT_TRUE(left.m_asked.empty());
    frame->DestroyWindow();
}

TEST_F(FwViewsControlBarTest, IsVisibleCountsADelayedShowOrHide) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    SizedBar bar(60, 20);
    ASSERT_TRUE(bar.Create(frame, WS_VISIBLE | CBRS_TOP));
    EXPECT_TRUE(bar.IsVisible());
    // The last argument asks for a delay: the bar notes the hide, and its window keeps WS_VISIBLE
    // until the messages are pumped.
    frame->ShowControlBar(&bar, FALSE, TRUE);
    EXPECT_FALSE(bar.IsVisible()) << "the hide is pending";
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE) << "but the window is still shown";
    Pump();
    // The pending state is used up by now, so this answer comes from the window style.
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.GetStyle() & WS_VISIBLE);
    frame->ShowControlBar(&bar, TRUE, TRUE);
    // The other direction: IsVisible is already TRUE here because of the pending show alone.
    EXPECT_TRUE(bar.IsVisible());
    Pump();
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE);
    frame->DestroyWindow();
}

// Follows an idle call from the app to the bars' OnUpdateCmdUI, which OnIdleUpdateCmdUI makes only
// for a bar with WS_VISIBLE.
TEST_F(FwViewsControlBarTest, IdleTimeAsksVisibleBarsToUpdateTheirItems) {
    CWinApp app(u"FwViews");
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(
        frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    // The frame is made the app's main window so that OnIdle can reach its bars.
    app.m_pMainWnd = frame;
    SizedBar shown(60, 20), hidden(60, 20);
    ASSERT_TRUE(shown.Create(frame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST));
    // Created without WS_VISIBLE, so it has to stay out of the update.
    ASSERT_TRUE(hidden.Create(frame, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 1));
    app.OnIdle(0);
    ASSERT_EQ(shown.m_updates.size(), 1u);
    // The target is the frame the bar is docked in, found through GetDockingFrame.
    EXPECT_EQ(shown.m_updates[0].target, frame);
    EXPECT_TRUE(shown.m_updates[0].disable_if_no_handler);
    EXPECT_TRUE(hidden.m_updates.empty());
    // Cleared first, so that the app holds no pointer to the frame once it is destroyed.
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

}  // namespace
}  // namespace framework::testing
