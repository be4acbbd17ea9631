// The keyboard focus between the tab strip, the navigator tree and the item list, and the
// frame's own focus going to the right pane.
#include "content/content_view.h"
#include "palette/content_frame_test_support.h"
#include "palette/list_ctrl.h"
#include "palette/tab_ctrl.h"
#include "palette/tree_ctrl.h"
#include "win/keys.h"

namespace contora::testing {
namespace {

using ContoraFrameFocusTest = ContoraFrameTest;

TEST_F(ContoraFrameFocusTest, TabAndShiftTabLeaveTheTabStripForTheTreeAndTheList) {
    CVrCtContentFrame* frame = ShowFrame("");
    ASSERT_NE(frame, nullptr);
    const HWND tabs = frame->TabStrip()->GetSafeHwnd();
    const HWND tree = frame->CurrentView()->GetTree()->GetSafeHwnd();
    const HWND list = frame->CurrentView()->GetList()->GetSafeHwnd();

    ::SetFocus(tabs);
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), tree);

    ::SetFocus(tabs);
    Press(VK_TAB, win::input::kShift);
    EXPECT_EQ(::GetFocus(), list);

    // From the list Tab leaves the panes for the tab strip again (through the frame).
    ::SetFocus(list);
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), tabs);

    // The frame itself hands the focus to the pane that had it last.
    ::SetFocus(list);
    ::SetFocus(tabs);
    frame->SetFocus();
    EXPECT_EQ(::GetFocus(), list);
}

TEST_F(ContoraFrameFocusTest, WithTheTreeHiddenTabGoesToTheList) {
    CVrCtContentFrame* frame = ShowFrame("\"Navigator\"=dword:00000000\n");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsTreeShown());
    ::SetFocus(frame->TabStrip()->GetSafeHwnd());
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), frame->CurrentView()->GetList()->GetSafeHwnd());
}

TEST_F(ContoraFrameFocusTest, OnTheHistoryTabTabGoesToTheTreeEitherWay) {
    CVrCtContentFrame* frame = ShowFrame("\"Mode\"=dword:00000003\n\"Navigator\"=dword:00000000\n");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->CurrentTab(), CVrCtContentFrame::kHistoryView);
    const HWND tree = frame->CurrentView()->GetTree()->GetSafeHwnd();
    for (unsigned modifiers : {win::input::kNoModifier, win::input::kShift}) {
        ::SetFocus(frame->TabStrip()->GetSafeHwnd());
        Press(VK_TAB, modifiers);
        EXPECT_EQ(::GetFocus(), tree);
    }
    // With no pane remembered the history tree gets the frame's focus too.
    frame->SetFocus();
    EXPECT_EQ(::GetFocus(), tree);
}

}  // namespace
}  // namespace contora::testing
