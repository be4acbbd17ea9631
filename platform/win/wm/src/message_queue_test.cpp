/*
 * Drives the queue through its public calls and checks either what the window procedures recorded
 * or what PeekMessageW and GetMessageW hand back. Tests that depend on queue order create their
 * windows and pump until idle first, so that the first paint does not mix with the messages under
 * test. Nested loops, key peeking and waiting are played through whole, with the order of delivery
 * as the main thing checked. Waiting is tested both without a display host and with a scripted
 * one.
 */
#include "test_support.h"

namespace win::testing {
namespace {

class MessageQueueTest : public WmTest {};

TEST_F(MessageQueueTest, SentMessagesRunAtOncePostedOnesWhenPumped) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();  // the first paint
    Keep({WM_USER, WM_USER + 1, WM_USER + 2});
    PostMessageW(top, WM_USER, 1, 0);
    SendMessageW(top, WM_USER + 1, 2, 0);
    PostMessageW(top, WM_USER + 2, 3, 0);
    // Only the sent message has run, although WM_USER was posted before it.
    ExpectSequence(R().Of(), {{top, WM_USER + 1, 2}});
    // The count is of the two posted messages; the sent one never entered the queue.
    EXPECT_EQ(input::PumpUntilIdle(), 2);
    ExpectSequence(R().Of(), {{top, WM_USER + 1, 2}, {top, WM_USER, 1}, {top, WM_USER + 2, 3}});
}

TEST_F(MessageQueueTest, SendingNestsInsideAProcedure) {
    HWND top = Top(0, 0, 100, 100);
    HWND child = Child(top, 1, 0, 0, 10, 10);
    R().handler = [child](HWND hwnd, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER && wp < 3) {
            // The call bounces between the windows with wp 0 at the top, 1 at the child, 2 at the
            // top and 3 at the child. The last answers 100 and each of the three outer calls adds
            // 1, giving 103.
            return 1 + SendMessageW(hwnd == child ? GetParent(child) : child, WM_USER, wp + 1, 0);
        }
        if (msg == WM_USER) {
            return 100;
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageW(top, WM_USER, 0, 0), 103);
}

TEST_F(MessageQueueTest, PeekFiltersByMessageRangeAndWindowAndCanLeaveMessages) {
    HWND one = Top(0, 0, 100, 100);
    HWND two = Top(0, 0, 100, 100);
    HWND child = Child(one, 1, 0, 0, 10, 10);
    input::PumpUntilIdle();
    PostMessageW(two, WM_USER, 0, 0);
    PostMessageW(child, WM_USER + 5, 0, 0);
    PostMessageW(nullptr, WM_APP, 0, 0);
    MSG msg;
    // The message for `two` is older but fails the window filter, so the scan passes over it.
    ASSERT_TRUE(PeekMessageW(&msg, one, 0, 0, PM_NOREMOVE));  // a child counts for its parent
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    // A filter of -1 matches only messages posted with a null window.
    EXPECT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    // With no filter the oldest message left comes first. PM_NOYIELD must not disturb the test for
    // the PM_REMOVE bit.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, MessagesForDestroyedWindowsAreDropped) {
    HWND top = Top(0, 0, 100, 100);
    HWND other = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    PostMessageW(top, WM_USER, 0, 0);
    PostMessageW(other, WM_USER, 0, 0);
    DestroyWindow(top);
    MSG msg;
    // The range of a single message keeps paints and other traffic out of the result.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesAndGetMessageAnswersZero) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    // Quit is requested first on purpose: the posted message must still come out ahead of it.
    PostQuitMessage(7);
    PostMessageW(top, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
}

// A modal loop inside a window procedure: it ends on WM_QUIT and posts it again for the loop
// outside, as Windows' modal loops do.
TEST_F(MessageQueueTest, NestedLoopEndsOnQuitAndTheOuterLoopSeesIt) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    std::vector<std::string> trace;
    R().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            trace.push_back("inner start");
            PostMessageW(hwnd, WM_USER + 1, 0, 0);
            MSG m;
            // This loop's GetMessageW clears the quit flag when it returns WM_QUIT, so without the
            // PostQuitMessage below the outer loop would never end.
            while (GetMessageW(&m, nullptr, 0, 0)) {
                DispatchMessageW(&m);
            }
            trace.push_back("inner quit " + std::to_string(m.wParam));
            PostQuitMessage(static_cast<int>(m.wParam));
            return 0;
        }
        if (msg == WM_USER + 1) {
            trace.push_back("inner work");
            PostQuitMessage(3);
            PostMessageW(hwnd, WM_USER + 2, 0, 0);  // still ahead of the quit
            return 0;
        }
        if (msg == WM_USER + 2) {
            trace.push_back("before quit");
            return 0;
        }
        return std::nullopt;
    };
    PostMessageW(top, WM_USER, 0, 0);
    MSG m;
    int outer_dispatched = 0;
    while (GetMessageW(&m, nullptr, 0, 0)) {
        DispatchMessageW(&m);
        ++outer_dispatched;
    }
    trace.push_back("outer quit " + std::to_string(m.wParam));
    EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner work", "before quit",
                                               "inner quit 3", "outer quit 3"}));
    // The outer loop dispatches only WM_USER; the two later messages were dispatched by the inner
    // loop while that call was still running.
    EXPECT_EQ(outer_dispatched, 1);
}

// The thumbnail pass's pump: look at the key messages waiting (without removing them), remove
// the navigation keys, stop at Escape, and let the pump process anything else.
TEST_F(MessageQueueTest, KeyPeekingPumpRemovesNavigationKeysAndStopsAtEscape) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    input::KeyPress(VK_DOWN);
    input::KeyPress('A');
    input::KeyPress(VK_ESCAPE);
    input::KeyPress('B');
    Keep({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    bool cancelled = false;
    MSG msg;
    // The peek leaves the message queued, so each branch has to remove one itself, or the loop
    // would look at the same message for ever.
    while (!cancelled && PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) {
        UINT vkey = static_cast<UINT>(msg.wParam);
        if (msg.message == WM_KEYDOWN && vkey == VK_ESCAPE) {
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
            cancelled = true;
        } else if (vkey == VK_DOWN || vkey == VK_UP || vkey == VK_HOME) {
            // Narrowing the range to the kind just seen removes that very message. The branch does
            // not test for WM_KEYDOWN, so the release of the Down key is swallowed here as well.
            PeekMessageW(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
        } else if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    EXPECT_TRUE(cancelled);
    // The WM_CHAR made by TranslateMessage arrives before the key's release, and is lower case
    // because Shift is not down. Neither the Down key nor Escape reaches the window.
    ExpectSequence(R().Of(), {{top, WM_KEYDOWN, 'A'}, {top, WM_CHAR, 'a'}, {top, WM_KEYUP, 'A'}});
    // What follows Escape stays queued.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    // The loop removed only Escape's press, so its release is next, followed by the press of B.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(msg.message, WM_KEYUP);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('B'));
}

TEST_F(MessageQueueTest, HeadlessGetMessageWithNothingToWaitForAnswersNull) {
    MSG msg;
    // A value the call must overwrite, proving that the empty message is really written.
    msg.message = 12345;
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_NULL);
    EXPECT_EQ(msg.hwnd, nullptr);
}

// Plays a host whose first wait is interrupted by a new message and whose later waits find
// nothing. `target` must be set before the first wait, and `timeouts` keeps what the queue asked
// for.
class WaitingHost : public DisplayHost {
public:
    WaitResult Wait(DWORD timeout_ms) override {
        timeouts.push_back(timeout_ms);
        if (timeouts.size() == 1) {
            PostMessageW(target, WM_USER, 0, 0);  // something arrives while waiting
            return WaitResult::kWoke;
        }
        return WaitResult::kNothingToWaitFor;
    }
    HWND target = nullptr;
    std::vector<DWORD> timeouts;
};

TEST_F(MessageQueueTest, TheDisplayHostWaitsWhenNothingIsPending) {
    HWND top = Top(0, 0, 100, 100);
    input::PumpUntilIdle();
    WaitingHost host;
    host.target = top;
    SetDisplayHost(&host);
    SetTimer(top, 1, 250, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // One wait, bounded by the 250 ms timer: the message posted during it is found on the next
    // look, so no second wait follows.
    EXPECT_EQ(host.timeouts, (std::vector<DWORD>{250}));
    // The host is a local of this test, and the registered pointer must not outlive it.
    SetDisplayHost(nullptr);
}

}  // namespace
}  // namespace win::testing
