/*
 * Checks timers against a virtual clock, which moves only when a test advances it or when
 * GetMessageW waits for a timer. Each test creates a window, sets timers, moves the clock and
 * pumps the queue, then looks at the recorder's log or at the calls noted by RecordTimer. The pump
 * before a check drains the messages left over from creating the window.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class TimerTest : public WmTest {};

// Global because a TIMERPROC gets no context pointer; a test that uses it clears it first.
std::vector<std::pair<HWND, UINT_PTR>> g_timer_calls;

void RecordTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, WM_TIMER);
    g_timer_calls.emplace_back(hwnd, id);
}

TEST_F(TimerTest, WindowTimerFiresWhenDueOncePerPeriod) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    Keep({WM_TIMER});
    ASSERT_EQ(SetTimer(top, 2, 300, nullptr), 2u);
    // One millisecond short of the 300 ms period, so nothing may fire until the next step of 1.
    AdvanceTimeForTesting(299);
    input::PumpUntilIdle();
    EXPECT_TRUE(R().log.empty());
    AdvanceTimeForTesting(1);
    input::PumpUntilIdle();
    ExpectSequence(R().Of(), {{top, WM_TIMER, 2, 0}});
    // A long delay gives one WM_TIMER, not one per missed period.
    AdvanceTimeForTesting(1000);
    input::PumpUntilIdle();
    EXPECT_EQ(R().log.size(), 2u);
    // Setting it again restarts the period.
    AdvanceTimeForTesting(200);
    // The last WM_TIMER came at 1300, so the next was due at 1600. Setting the timer at 1500 moves
    // that to 1800, and the pump at 1700 finds nothing.
    SetTimer(top, 2, 300, nullptr);
    AdvanceTimeForTesting(200);
    input::PumpUntilIdle();
    EXPECT_EQ(R().log.size(), 2u);
    EXPECT_TRUE(KillTimer(top, 2));
    EXPECT_FALSE(KillTimer(top, 2));
    AdvanceTimeForTesting(1000);
    input::PumpUntilIdle();
    EXPECT_EQ(R().log.size(), 2u);
}

TEST_F(TimerTest, TimerProceduresAreCalledByDispatchAndThreadTimersGetIds) {
    g_timer_calls.clear();
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    SetTimer(top, 9, 50, RecordTimer);
    // With no window and no known id, the id asked for is ignored and a new one is handed out.
    UINT_PTR id = SetTimer(nullptr, 0, 70, RecordTimer);
    EXPECT_NE(id, 0u);
    EXPECT_NE(SetTimer(nullptr, 0, 70, RecordTimer), id);
    // At 100 both periods, 50 and 70, have run out; the earlier due time is served first.
    AdvanceTimeForTesting(100);
    input::PumpUntilIdle();
    ASSERT_GE(g_timer_calls.size(), 2u);
    EXPECT_EQ(g_timer_calls[0], std::make_pair(top, UINT_PTR{9}));  // due first
    EXPECT_EQ(g_timer_calls[1].first, nullptr);
    // A WM_TIMER with a procedure that no timer has is not called.
    MSG forged{top, WM_TIMER, 9, reinterpret_cast<LPARAM>(&RecordTimer) + 1, 0, POINT{}};
    std::size_t calls = g_timer_calls.size();
    DispatchMessageW(&forged);
    EXPECT_EQ(g_timer_calls.size(), calls);
}

TEST_F(TimerTest, GetMessageWaitsForTheNextTimerOnTheVirtualClock) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    SetTimer(top, 1, 5000, nullptr);
    DWORD before = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    // The wait itself moves the clock by the full period, with no real delay.
    EXPECT_EQ(GetTickCount() - before, 5000u);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), GetTickCount());
}

TEST_F(TimerTest, DestroyingTheWindowKillsItsTimers) {
    HWND top = Top(0, 0, 100, 100);
    SetTimer(top, 1, 10, nullptr);
    DestroyWindow(top);
    AdvanceTimeForTesting(100);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // The handle is no longer a window, so SetTimer refuses it.
    EXPECT_EQ(SetTimer(top, 1, 10, nullptr), 0u);
}

}  // namespace
}  // namespace win::testing
