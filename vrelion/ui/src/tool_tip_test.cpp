// The host's tooltip: made with the always-tip style and a maximum width, so that a tool of a
// window that is not active shows its tip after the delay, and long texts wrap.
#include "vrelion/ui/tool_tip.h"

#include <gtest/gtest.h>

#include "controls/common_controls.h"
#include "framework/button.h"
#include "framework/temp_maps.h"
#include "win/clock.h"
#include "win/input.h"
#include "win/testing.h"
#include "win/user.h"

namespace {

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        LPCWSTR window_class = AfxRegisterWndClass(0);
        ASSERT_TRUE(m_frame.CreateEx(0, window_class, u"Palette",
                                     WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(100, 100, 500, 300),
                                     nullptr, 0));
        ASSERT_TRUE(m_button.Create(u"Search", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                    CRect(10, 10, 110, 40), &m_frame, 5200));
        ASSERT_TRUE(m_other.CreateEx(0, window_class, u"Other", WS_POPUP | WS_VISIBLE,
                                     CRect(600, 100, 700, 200), nullptr, 0));
        m_other.SetActiveWindow();
    }
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
    }
    // The pointer over the button, then the initial delay.
    void Hover() {
        win::input::MoveMouse(m_button.m_hWnd, {20, 12});
        win::input::PumpUntilIdle();
        win::AdvanceTimeForTesting(static_cast<DWORD>(m_tip.GetDelayTime(TTDT_INITIAL)));
        win::input::PumpUntilIdle();
    }

    CWnd m_frame;
    CButton m_button;
    CWnd m_other;
    CNwToolTipCtrl m_tip;
};

TEST_F(ToolTipTest, TipsShowForAnInactiveWindowAndLongTextsWrap) {
    ASSERT_TRUE(m_tip.Create(&m_frame));
    EXPECT_NE(m_tip.GetStyle() & TTS_ALWAYSTIP, 0u);
    EXPECT_EQ(m_tip.SendMessage(TTM_GETMAXTIPWIDTH), CNwToolTipCtrl::kMaxTipWidth);
    ASSERT_NE(CWnd::GetActiveWindow(), &m_frame);
    ASSERT_TRUE(m_tip.AddTool(&m_button, u"Nordwick Tarvo design content"));
    m_tip.Activate(TRUE);
    Hover();
    ASSERT_TRUE(m_tip.IsWindowVisible());
    CString shown;
    m_tip.GetWindowText(shown);
    CRect one_line;
    m_tip.GetWindowRect(&one_line);

    // A text too long for one line comes out narrower than the limit and taller.
    m_tip.Pop();
    win::input::MoveMouse(m_frame.m_hWnd, {300, 150});
    win::input::PumpUntilIdle();
    m_tip.UpdateTipText(
        u"Search for design content in the folders, drawings and libraries that "
        u"are registered for this profile, and insert what you find",
        &m_button);
    win::AdvanceTimeForTesting(1000);
    win::input::PumpUntilIdle();
    Hover();
    ASSERT_TRUE(m_tip.IsWindowVisible());
    CRect wrapped;
    m_tip.GetWindowRect(&wrapped);
    EXPECT_LE(wrapped.Width(), CNwToolTipCtrl::kMaxTipWidth + 16);
    EXPECT_GT(wrapped.Height(), one_line.Height());
}

TEST_F(ToolTipTest, WithoutAlwaysTipTheInactiveWindowGetsNone) {
    ASSERT_TRUE(m_tip.Create(&m_frame, 0));
    ASSERT_TRUE(m_tip.AddTool(&m_button, u"Nordwick Tarvo design content"));
    Hover();
    EXPECT_FALSE(m_tip.IsWindowVisible());
}

}  // namespace
