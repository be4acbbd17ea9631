/*
 * Plays whole drags through DoDragDrop and checks what the drop target, the drop source and the
 * caller each see. A test typically registers a recording target, queues presses, moves, keys and
 * releases, and then starts the drag, whose modal loop consumes that queue; the recorded calls are
 * compared afterwards. Events needed in mid-drag are triggered from the target's callback, a
 * window handler or a scripted display, because the test gets no control back until the loop ends.
 * The result carries the source's decision or failure, or a cancel by the loop, while the effect
 * tells whether a target took the drop.
 */
#include <gtest/gtest.h>

#include "drag_test_support.h"

namespace ole::testing {
namespace {

using Kind = TargetCall::Kind;
using Kinds = std::vector<Kind>;

// Two top-level windows side by side: the source covers x 0 to 199 and the target x 300 to 499.
// Points between them, such as (250, 20), fall on the desktop, where the search for a target
// stops.
class DoDragDropTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        m_from = Top(0, 0, 200, 200);
        m_to = Top(300, 0, 200, 200);
    }

    HWND m_from = nullptr;
    HWND m_to = nullptr;
};

TEST_F(DoDragDropTest, DropOnATargetDeliversTheFilesAndTheChosenEffect) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    EXPECT_EQ(References(target.Get()), 2u);  // ours and the registration's
    target->answer = DROPEFFECT_MOVE;

    Press({50, 50});
    Move({320, 20});
    Move({350, 50});
    // A key change is drag input too, so it produces a DragOver of its own although the pointer
    // has not moved.
    win::QueueKey(VK_SHIFT, true);
    Move({360, 60});
    Release({360, 60});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_MOVE);

    ASSERT_EQ(target->Kinds(),
              (Kinds{Kind::kEnter, Kind::kOver, Kind::kOver, Kind::kOver, Kind::kDrop}));
    const auto& calls = target->calls;
    EXPECT_TRUE(target->enter_saw_hdrop);
    EXPECT_EQ(calls[0].point.x, 320);
    EXPECT_EQ(calls[0].point.y, 20);
    EXPECT_EQ(calls[0].keys, MK_LBUTTON);
    EXPECT_EQ(calls[0].effect_in, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(calls[1].point.x, 350);
    EXPECT_EQ(calls[2].keys, MK_LBUTTON | MK_SHIFT);  // the Shift press itself
    EXPECT_EQ(calls[3].point.x, 360);
    EXPECT_EQ(calls[3].keys, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(calls[4].keys, MK_SHIFT);  // the button is up at the drop
    EXPECT_EQ(calls[4].point.y, 60);
    EXPECT_EQ(target->dropped_files,
              (std::vector<std::u16string>{u"C:\\Data\\plan.dxf", u"C:\\Data\\site.dxf"}));

    // The source heard about every change: the start over the source window (no target),
    // the three moves and the Shift press over the target, then the release.
    EXPECT_EQ(m_source->feedback,
              (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_MOVE,
                                  DROPEFFECT_MOVE, DROPEFFECT_MOVE}));
    // The first feedback comes from the start over the source window, where no target means no
    // effect and the refusing cursor; the MOVE answers later show the plain arrow.
    EXPECT_EQ(m_source->cursors.front(), gdi::CursorShape::kNo);
    EXPECT_EQ(m_source->cursors.back(), gdi::CursorShape::kArrow);
    EXPECT_EQ(m_source->queried_keys.back(), MK_SHIFT);

    // The loop let go of the mouse and of its own window; nothing holds extra references.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(FindWindowW(u"OleDragTracker", nullptr), nullptr);
    EXPECT_EQ(References(target.Get()), 2u);
    EXPECT_EQ(References(m_data.Get()), 1u);
    EXPECT_EQ(References(m_source.Get()), 1u);
    // The registration must go before our pointer is cleared: it holds one of the two references
    // and would keep the target alive.
    EXPECT_EQ(RevokeDragDrop(m_to), S_OK);
    target = nullptr;
    m_source = nullptr;
    EXPECT_EQ(m_targets_gone, 1);
    EXPECT_EQ(m_sources_gone, 1);
}

TEST_F(DoDragDropTest, EscapeCancelsWithDragLeave) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    Move({320, 20});
    win::QueueKey(VK_ESCAPE, true);
    Move({330, 30});  // after the cancel: left in the queue
    Release({330, 30});
    EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
    EXPECT_EQ(GetCapture(), nullptr);
    // Draining the leftover move and release shows that, with the drag over, they no longer reach
    // the target, though it is still registered.
    win::input::PumpUntilIdle();
    EXPECT_EQ(target->calls.size(), 2u);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, LeavingTheTargetAndDroppingOutsideTakesNothing) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    Move({320, 20});
    Move({250, 20});   // between the windows: the desktop
    Move({330, 20});   // back in
    Move({100, 100});  // over the source window, which has no target
    Release({100, 100});
    // DRAGDROP_S_DROP repeats the source's decision at the release; that nobody took the data
    // shows only in the effect.
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave, Kind::kEnter, Kind::kLeave}));
    EXPECT_TRUE(target->dropped_files.empty());
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, TargetThatRefusesGetsNoDrop) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    // A target that answers NONE has still been entered, so it goes on hearing DragOver and gets
    // DragLeave at the release in place of Drop.
    target->answer = DROPEFFECT_NONE;
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    Move({320, 20});
    Move({330, 30});
    Release({330, 30});
    EXPECT_EQ(Drag(DROPEFFECT_COPY), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kOver, Kind::kLeave}));
    EXPECT_EQ(m_source->cursors.back(), gdi::CursorShape::kNo);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, SourceThatSetsItsOwnCursorKeepsIt) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    m_source->feedback_answer = S_OK;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    Press({50, 50});
    SetCursor(LoadCursorW(nullptr, IDC_HAND));  // the press's WM_SETCURSOR chose the class's
    Move({250, 20});                            // nowhere: the default would be "no"
    Move({320, 20});
    Release({320, 20});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    // One entry for each step that asks for feedback: the start, the move over the desktop and the
    // move onto the target. The release asks for none.
    EXPECT_EQ(m_source->cursors,
              (std::vector<gdi::CursorShape>{gdi::CursorShape::kHand, gdi::CursorShape::kHand,
                                             gdi::CursorShape::kHand}));
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, EffectsOutsideTheAllowedOnesAreDropped) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    // MOVE | LINK masked with the allowed COPY leaves no bits, so the loop treats the answer as a
    // refusal.
    target->answer = DROPEFFECT_MOVE | DROPEFFECT_LINK;
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    Move({320, 20});
    Release({320, 20});
    // Only copying is allowed: a target that wants to move or link does not get the drop.
    EXPECT_EQ(Drag(DROPEFFECT_COPY), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(m_source->feedback.back(), DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, ChildWithoutTargetUsesTheParentsAndAChildWithOneItsOwn) {
    // In screen points plain covers (310, 10) to (390, 90), inner (320, 20) to (350, 50) and own
    // (400, 10) to (480, 90), which decides the points used below.
    HWND plain = Child(m_to, 10, 10, 80, 80);
    HWND inner = Child(plain, 10, 10, 30, 30);  // a grandchild without a target either
    HWND own = Child(m_to, 100, 10, 80, 80);
    com::ComPtr<RecordingTarget> parent_target = MakeTarget();
    com::ComPtr<RecordingTarget> child_target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, parent_target.Get()), S_OK);
    ASSERT_EQ(RegisterDragDrop(own, child_target.Get()), S_OK);
    ASSERT_EQ(WindowFromPoint(POINT{325, 25}), inner);

    Press({50, 50});
    Move({325, 25});  // the grandchild: the parent's target
    Move({315, 15});  // the plain child: still the parent's, no new DragEnter
    Move({420, 20});  // the child with its own target
    Release({420, 20});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    // TargetAt walks up to the registered ancestor, so both plain and inner resolve to m_to with
    // the same target, and Track sees no change between them.
    EXPECT_EQ(parent_target->Kinds(), (Kinds{Kind::kEnter, Kind::kOver, Kind::kLeave}));
    EXPECT_EQ(child_target->Kinds(), (Kinds{Kind::kEnter, Kind::kDrop}));
    EXPECT_EQ(child_target->dropped_files.size(), 2u);
    RevokeDragDrop(m_to);
    RevokeDragDrop(own);
}

TEST_F(DoDragDropTest, TargetWindowDestroyedInsideItsOwnCallIsLeft) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    HWND to = m_to;
    // The callback runs inside the target's method. Track checks the window again after the call
    // returns, finds it gone and sends DragLeave through the reference it still holds.
    target->during = [to](Kind kind) {
        if (kind == Kind::kOver)
            DestroyWindow(to);  // without RevokeDragDrop
    };
    Press({50, 50});
    Move({320, 20});
    Move({330, 30});  // the window goes here; the release follows at once, where it was
    Release({330, 30});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kOver, Kind::kLeave}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The registration went with the window: only our reference is left.
    EXPECT_EQ(References(target.Get()), 1u);
    target = nullptr;
    EXPECT_EQ(m_targets_gone, 1);
}

TEST_F(DoDragDropTest, TargetWindowDestroyedByAPostedMessageIsLeftAndRevoked) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    constexpr UINT kCloseTarget = WM_APP + 1;
    HWND to = m_to;
    HWND from = m_from;
    bool revoked = false;
    // The palette's way: the window revokes its target while it is being destroyed.
    Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) {
        if (hwnd == from && msg == kCloseTarget) {
            DestroyWindow(to);
            return true;
        }
        // The registration still exists while WM_DESTROY is handled, so the revoke succeeds; the
        // loop notices once DispatchMessageW returns and sends DragLeave.
        if (hwnd == to && msg == WM_DESTROY)
            revoked = RevokeDragDrop(to) == S_OK;
        return false;
    };
    target->during = [from](Kind kind) {
        if (kind == Kind::kEnter)
            PostMessageW(from, kCloseTarget, 0, 0);
    };
    Press({50, 50});
    Move({320, 20});
    Release({320, 20});  // the posted message is dispatched before the release comes
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_TRUE(revoked);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
    // The handler already revoked the registration and the loop dropped its reference on leaving,
    // so no RevokeDragDrop is needed here.
    EXPECT_EQ(References(target.Get()), 1u);
}

TEST_F(DoDragDropTest, SourceWindowDestroyedMidDragKeepsTheDragGoing) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    HWND from = m_from;
    target->during = [from](Kind kind) {
        if (kind == Kind::kEnter)
            DestroyWindow(from);
    };
    Press({50, 50});
    Move({320, 20});
    Move({330, 30});
    Release({330, 30});
    // The drag's own window holds the capture, so the rest of the drag still reaches it.
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_FALSE(IsWindow(from));
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kOver, Kind::kDrop}));
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, DragStartedFromTheButtonPressRunsOnTheQueuedInput) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    HWND from = m_from;
    HRESULT result = E_FAIL;
    bool button_up_seen_by_source = false;
    Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) {
        // Drag runs nested inside the dispatch of the press: its loop takes the queued moves and
        // the release, and only then does this handler return.
        if (hwnd == from && msg == WM_LBUTTONDOWN)
            result = Drag();
        if (hwnd == from && msg == WM_LBUTTONUP)
            button_up_seen_by_source = true;
        return false;
    };
    // A press in the source window and a drag into the target (client points of the source).
    ASSERT_TRUE(win::input::Drag(m_from, {20, 20}, {350, 40}, 3));
    win::input::PumpUntilIdle();
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    // Only the ends are checked, since the number of DragOver calls depends on how the input
    // helper spaces its steps.
    EXPECT_EQ(target->Kinds().front(), Kind::kEnter);
    EXPECT_EQ(target->Kinds().back(), Kind::kDrop);
    EXPECT_EQ(target->calls.back().point.x, 350);
    EXPECT_FALSE(button_up_seen_by_source);  // the release belonged to the drag
    EXPECT_EQ(GetCapture(), nullptr);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, InputThatRunsOutCancelsTheDrag) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    // An empty queue makes the loop ask the display for more; with no display it cancels, and the
    // entered target hears DragLeave.
    Move({320, 20});  // and no release: headless, nothing more can come
    EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
    EXPECT_EQ(GetCapture(), nullptr);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, TargetWhoseDragEnterFailsHearsNothingMore) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    // A failed DragEnter leaves the window and target recorded but not entered, so later moves
    // over it match the current target and call nothing, and the release ends without DragLeave.
    target->enter_result = E_FAIL;
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    Move({320, 20});
    Move({330, 30});
    Release({330, 30});
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(m_effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter}));
    EXPECT_EQ(m_source->feedback.back(), DROPEFFECT_NONE);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, LosingTheCaptureOrAQuitMessageCancels) {
    // Both rounds use the same windows, so each must revoke its target and empty the queue before
    // the next one registers again.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "capture");
        com::ComPtr<RecordingTarget> target = MakeTarget();
        ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
        HWND from = m_from;
        target->during = [from, quit](Kind kind) {
            if (kind != Kind::kEnter)
                return;
            if (quit) {
                // The quit message is taken before the queued mouse input, as the missing DragOver
                // shows; the loop posts it again with the same exit code.
                PostQuitMessage(3);
            } else {
                // The loop compares the capture with its tracker before it takes another message,
                // so it cancels before the queued move is seen.
                SetCapture(from);
            }
        };
        Press({50, 50});
        Move({320, 20});
        Move({330, 30});
        Release({330, 30});
        EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
        EXPECT_EQ(m_effect, DROPEFFECT_NONE);
        EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
        if (quit) {
            // The quit message is there again for the real loop.
            MSG msg;
            bool found_quit = false;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    found_quit = true;
                    EXPECT_EQ(msg.wParam, 3u);
                }
            }
            EXPECT_TRUE(found_quit);
        } else {
            EXPECT_EQ(GetCapture(), from);  // the drag did not take it back or release it
            ReleaseCapture();
        }
        win::input::PumpUntilIdle();
        RevokeDragDrop(m_to);
    }
}

// A display that brings the next piece of input each time the loop waits, then has nothing.
class ScriptedDisplay : public win::DisplayHost {
public:
    void Script(std::vector<std::function<void()>> steps) {
        m_steps = std::move(steps);
        // The position and the count both start over, so that one display can serve several drags
        // in a test.
        m_next = 0;
        waits = 0;
    }
    int waits = 0;

    WaitResult Wait(DWORD) override {
        ++waits;
        // Past the last step the loop is told that nothing can come, and cancels the drag;
        // answering kWoke here would keep it waiting again and again.
        if (m_next >= m_steps.size())
            return WaitResult::kNothingToWaitFor;
        // The step queues its input from within the wait, and the loop looks at the queue again
        // after kWoke whether or not anything arrived.
        m_steps[m_next++]();
        return WaitResult::kWoke;
    }

private:
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
};

TEST_F(DoDragDropTest, WaitsForTheDisplayToBringInput) {
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    Press({50, 50});
    ScriptedDisplay display;
    auto move_in = [] { Move({320, 20}); };
    auto nothing = [] {};  // a wait that brought nothing
    auto release = [] { Release({320, 20}); };
    // Wait 1 brings the move and with it DragEnter, wait 2 brings nothing and causes no call, wait
    // 3 brings the release and the drop, which makes three waits.
    display.Script({move_in, nothing, release});
    win::SetDisplayHost(&display);
    EXPECT_EQ(Drag(), DRAGDROP_S_DROP);
    EXPECT_EQ(display.waits, 3);
    EXPECT_EQ(m_effect, DROPEFFECT_COPY);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kDrop}));

    // Once the display has nothing to wait for, the drag ends.
    Press({50, 50});
    display.Script({});
    EXPECT_EQ(Drag(), DRAGDROP_S_CANCEL);
    EXPECT_EQ(display.waits, 1);
    // The display is a local object, so the host pointer has to be cleared before it goes out of
    // scope.
    win::SetDisplayHost(nullptr);
    RevokeDragDrop(m_to);
}

TEST_F(DoDragDropTest, SourceFailureEndsTheDragWithItsResult) {
    class FailingSource final : public com::Object<FailingSource, IDropSource> {
    public:
        HRESULT QueryContinueDrag(BOOL, DWORD keys) override {
            // The first call is the start and the second the move to (320, 20), which enters the
            // target. The third, for the move to (330, 20), fails, so that move brings DragLeave
            // and not DragOver.
            return ++m_calls > 2 ? E_UNEXPECTED : S_OK;
        }
        HRESULT GiveFeedback(DWORD) override { return S_OK; }

    private:
        ~FailingSource() override = default;
        int m_calls = 0;
    };
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(m_to, target.Get()), S_OK);
    com::ComPtr<FailingSource> source(new FailingSource());
    Press({50, 50});
    Move({320, 20});
    Move({330, 20});
    Release({330, 20});
    DWORD effect = 0xBAD;
    EXPECT_EQ(DoDragDrop(m_data.Get(), source.Get(), DROPEFFECT_COPY, &effect), E_UNEXPECTED);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(target->Kinds(), (Kinds{Kind::kEnter, Kind::kLeave}));
    // Null arguments are refused before a session exists, so neither the source nor the target is
    // called.
    EXPECT_EQ(DoDragDrop(nullptr, source.Get(), DROPEFFECT_COPY, &effect), E_INVALIDARG);
    EXPECT_EQ(DoDragDrop(m_data.Get(), nullptr, DROPEFFECT_COPY, &effect), E_INVALIDARG);
    EXPECT_EQ(DoDragDrop(m_data.Get(), source.Get(), DROPEFFECT_COPY, nullptr), E_INVALIDARG);
    RevokeDragDrop(m_to);
}

}  // namespace
}  // namespace ole::testing
