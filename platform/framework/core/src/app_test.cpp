// The application object: PumpMessage and WM_QUIT, Run with idle processing, the main
// window, AfxMessageBox, and the wait cursor's nesting.
#include "framework/app.h"

#include <gtest/gtest.h>

#include "framework/wait_cursor.h"
#include "framework/wnd.h"
#include "test_support.h"
#include "win/load_image.h"

namespace framework::testing {
namespace {

constexpr UINT kPing = WM_APP + 1;

// Counts the pings it receives. A ping with a nonzero wParam also posts WM_QUIT with that value as
// the exit code, which lets a test end the loop from inside a handler.
class CPingWnd : public CWnd {
public:
    int pings = 0;
    WPARAM quit_code = 0;

protected:
    LRESULT OnPing(WPARAM wp, LPARAM) {
        ++pings;
        if (wp) {
            ::PostQuitMessage(static_cast<int>(wp));
        }
        return 0;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CPingWnd, CWnd)
CONTORA_ON_MESSAGE(kPing, OnPing)
CONTORA_END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"Framework Test") {}
    std::vector<LONG> idle_counts;
    int wait_calls = 0;
    CPingWnd main;

    BOOL InitInstance() override {
        if (!main.CreateEx(0, nullptr, u"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr)) {
            return FALSE;
        }
        // The main window must be registered before Run starts idling, since OnIdle below checks
        // m_pMainWnd. The ping carries 0, so it is counted without ending the loop.
        m_pMainWnd = &main;
        main.PostMessage(kPing, 0);
        return TRUE;
    }
    // The first idle phase asks the main window to end the loop.
    BOOL OnIdle(LONG count) override {
        idle_counts.push_back(count);
        // Count 1 is the last call of an idle phase, as the base class then returns FALSE. The 7
        // travels as wParam into PostQuitMessage and comes back as the result of Run.
        if (count == 1 && m_pMainWnd) {
            main.PostMessage(kPing, 7);
        }
        return CWinApp::OnIdle(count);
    }
    // Counts the calls that arrive through the virtual method, then lets the base class do the
    // real work.
    void DoWaitCursor(int code) override {
        ++wait_calls;
        CWinApp::DoWaitCursor(code);
    }
};

using FwCoreAppTest = FrameworkTest;

TEST_F(FwCoreAppTest, PumpMessageDispatchesOneMessageAndAnswersFalseOnQuit) {
    CWinApp app;
    CPingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.PostMessage(kPing, 0);
    ::PostQuitMessage(3);
    // WM_QUIT is delivered only once no posted message is left, so the first pump dispatches the
    // ping and the second one finds the quit.
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_EQ(wnd.pings, 1);
    EXPECT_FALSE(app.PumpMessage());
    EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(app.m_exit_code, 3);
}

TEST_F(FwCoreAppTest, RunInitialisesIdlesPumpsAndEndsWithTheQuitCode) {
    CTestApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.Run(), 7);
    // One ping comes from InitInstance and one from OnIdle. The second restarts the idle count,
    // but WM_QUIT is already waiting, so OnIdle is not called again and the counts stay at 0 and
    // 1.
    EXPECT_EQ(app.main.pings, 2);
    EXPECT_EQ(app.idle_counts, (std::vector<LONG>{0, 1}));
    EXPECT_EQ(AfxGetMainWnd(), &app.main);
}

TEST_F(FwCoreAppTest, DestroyingTheMainWindowForgetsItAndEndsTheLoop) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    // Nothing else posts a quit here, so destroying the window must do it; otherwise the
    // PumpMessage below would block.
    main.DestroyWindow();
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_FALSE(app.PumpMessage());
}

TEST_F(FwCoreAppTest, WithoutAnApplicationThereIsNoMainWindowAndThePumpStillWorks) {
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(std::u16string(AfxGetAppName()), u"Contora");
    CPingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.PostMessage(kPing, 0);
    // With no application object the pump uses a local MSG and pre-translates without a main
    // window, yet still dispatches.
    EXPECT_TRUE(AfxPumpMessage());
    EXPECT_EQ(wnd.pings, 1);
    ::PostQuitMessage(0);
    EXPECT_FALSE(AfxPumpMessage());
}

TEST_F(FwCoreAppTest, AfxMessageBoxAddsTheIconAndTheApplicationsName) {
    CWinApp app(u"Palette");
    EXPECT_EQ(AfxMessageBox(u"Nothing found."), IDOK);  // headless: the default button
    // MB_DEFBUTTON2 makes No the default button, which is why the headless answer is IDNO.
    EXPECT_EQ(AfxMessageBox(u"Go on?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(controls::ModalLog().size(), 2u);
    EXPECT_EQ(controls::ModalLog()[0].caption, u"Palette");
    EXPECT_EQ(controls::ModalLog()[0].text, u"Nothing found.");
    EXPECT_EQ(controls::ModalLog()[0].icon, MB_ICONEXCLAMATION);
    EXPECT_EQ(controls::ModalLog()[1].icon, MB_ICONQUESTION);
    // The text comes from string resource 101, and the caller's own icon must survive instead of
    // the exclamation mark that plain MB_OK would get.
    EXPECT_EQ(AfxMessageBox(101u, MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(controls::ModalLog()[2].text, u"Application only");
    EXPECT_EQ(controls::ModalLog()[2].icon, MB_ICONINFORMATION);
}

class FwCoreWaitCursorTest : public FrameworkTest {
protected:
    HCURSOR Arrow() const { return LoadCursorW(nullptr, IDC_ARROW); }
    HCURSOR Wait() const { return LoadCursorW(nullptr, IDC_WAIT); }
};

TEST_F(FwCoreWaitCursorTest, NestedWaitsKeepTheCursorUntilTheOutermostEnds) {
    ::SetCursor(Arrow());
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), Wait());
        {
            CWaitCursor inner;
            EXPECT_EQ(framework::WaitCursorCount(), 2);
        }
        EXPECT_EQ(::GetCursor(), Wait());
        EXPECT_EQ(framework::WaitCursorCount(), 1);
        ::SetCursor(Arrow());  // a message box changed it
        // Restore shows the wait cursor again but must leave the nesting alone: the single end of
        // outer still brings the count to 0.
        outer.Restore();
        EXPECT_EQ(::GetCursor(), Wait());
    }
    EXPECT_EQ(framework::WaitCursorCount(), 0);
    EXPECT_EQ(::GetCursor(), Arrow());
}

TEST_F(FwCoreWaitCursorTest, CommandTargetsAndTheApplicationShareOneCount) {
    CTestApp app;
    CCmdTarget target;
    ::SetCursor(Arrow());
    target.BeginWaitCursor();
    target.BeginWaitCursor();
    target.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), Wait());
    target.EndWaitCursor();
    EXPECT_EQ(::GetCursor(), Arrow());
    // Two begins and two ends make four calls, each routed through the application's override.
    // RestoreWaitCursor comes after this check and is not part of the count.
    EXPECT_EQ(app.wait_calls, 4);
    target.RestoreWaitCursor();  // not waiting: nothing changes
    EXPECT_EQ(::GetCursor(), Arrow());
}

TEST_F(FwCoreWaitCursorTest, MovingThePointerOverAFrameworkWindowKeepsTheWaitCursor) {
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    win::input::MoveMouse(wnd.m_hWnd, {10, 10});
    win::input::PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), Arrow());  // the class cursor
    {
        CWaitCursor wait;
        // Each move goes to a new point, so the window gets a fresh chance to set its cursor.
        // While a wait is active it must not fall back to the class cursor.
        win::input::MoveMouse(wnd.m_hWnd, {50, 50});
        win::input::PumpUntilIdle();
        EXPECT_EQ(::GetCursor(), Wait());
    }
    // This further move shows that the class cursor applies again once the wait has ended.
    win::input::MoveMouse(wnd.m_hWnd, {20, 20});
    win::input::PumpUntilIdle();
    EXPECT_EQ(::GetCursor(), Arrow());
}

}  // namespace
}  // namespace framework::testing
