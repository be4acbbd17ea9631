// Dialogs from templates: modal and modeless, the dialog manager's keys, the default button,
// the item calls, child pages, nested modal loops and the headless answers.

#include "controls/dialog.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "controls/button.h"
#include "controls/edit.h"
#include "controls/message_box.h"
#include "controls/static_control.h"
#include "dialogs_test_support.h"

namespace controls::testing {
namespace {

// Exercises dialogs built from in-memory templates end to end: a template goes to the modal or
// modeless creation call, keys or an answerer drive it, and the test then reads focus, button
// styles, results and the modal log. One dialog procedure serves the dialogs and keeps what it saw
// in a shared static script, which the fixture resets around each test. Script switches must
// therefore be set before the dialog is created. Modeless tests queue input and pump it through
// the dialog manager, while modal tests supply their answers before the blocking call starts.
constexpr int kNameEdit = 100;
constexpr int kRemember = 101;
constexpr int kSmall = 110;
constexpr int kMedium = 111;
constexpr int kLarge = 112;
constexpr int kPageEdit = 300;
constexpr int kPageCheck = 301;

// Appends one child to the template. The order of the calls matters: it becomes the order Tab and
// the arrow keys follow, and tests also index the list by it. Position and size are in dialog
// units, not pixels, and the child and visible styles are added here so callers pass only what
// differs.
void AddControl(win::DialogTemplate& t, std::u16string cls, std::u16string text, int id,
                DWORD style, int x, int y, int cx, int cy) {
    win::DialogControl c;
    c.class_name = std::move(cls);
    c.text = std::move(text);
    c.id = id;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    t.controls.push_back(std::move(c));
}

// Builds the eight-control dialog most tests share. Tests rely on the indices (1 is the edit, 6 is
// OK), on the tab stops and on the group bounds, so adding or moving a control changes their
// expected orders. The extra style bits let a caller ask for things like WS_VISIBLE or DS_CENTER.
win::DialogTemplate ConnectTemplate(DWORD extra_style = 0) {
    win::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | extra_style;
    t.x = 10;
    t.y = 10;
    t.cx = 220;
    t.cy = 120;
    t.title = u"Connect";
    t.font_name = u"MS Shell Dlg";
    t.font_size = 8;
    AddControl(t, u"Static", u"&Name:", -1, SS_LEFT, 7, 9, 40, 8);
    AddControl(t, u"Edit", u"", kNameEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 7, 100, 14);
    AddControl(t, u"Button", u"&Remember", kRemember, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 28, 80, 10);
    // WS_GROUP opens the radio group here and the one on OK closes it, so the arrows cycle through
    // these three buttons. Only this first radio button has WS_TABSTOP, so Tab stops once in the
    // group.
    AddControl(t, u"Button", u"&Small", kSmall, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 44,
               60, 10);
    AddControl(t, u"Button", u"M&edium", kMedium, BS_AUTORADIOBUTTON, 7, 56, 60, 10);
    AddControl(t, u"Button", u"&Large", kLarge, BS_AUTORADIOBUTTON, 7, 68, 60, 10);
    AddControl(t, u"Button", u"OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 110, 99, 50,
               14);
    AddControl(t, u"Button", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 163, 99, 50, 14);
    // Index 1 is the name edit. It is the one control with a resize rule, 100 for its right edge,
    // and the test of the kept template compares it with OK, which has none.
    t.controls[1].resize = win::ResizeRule{0, 0, 100, 0};
    return t;
}

// What the test dialog procedure saw and does.
struct DialogScript {
    std::vector<int> commands;    // ids of the BN_CLICKED commands, in order
    // Returned as it stands from WM_INITDIALOG: TRUE lets the dialog manager place the first
    // focus, FALSE keeps whatever focus the procedure set.
    BOOL init_answer = TRUE;      // WM_INITDIALOG's answer
    int init_focus = 0;           // with init_answer FALSE: the control focused by hand
    bool hide_on_cancel = false;  // a modeless dialog hides instead of ending
    // Makes the procedure swallow Cancel without calling EndDialog, so a test can see whether the
    // modal loop ends without the dialog's cooperation.
    bool ignore_cancel = false;
    // When set, replaces the built-in OK and Cancel handling altogether. The id is still recorded
    // first, but the dialog stays open unless this function ends it, and the result fields below
    // are not filled.
    std::function<void(HWND, int)> on_command;
    // Read at IDOK.
    std::u16string name;
    UINT remember = 0;
    UINT medium = 0;

    // A single static instance, because the dialog procedure is a plain function and the tests
    // pass it no context of their own. Dialogs open at the same time, such as a page inside
    // another dialog, write to the same record.
    static DialogScript& Get() {
        static DialogScript script;
        return script;
    }
};

// Follows the dialog procedure contract: TRUE means the message was handled, FALSE leaves it to
// the default dialog handling. Commands are logged before anything acts on them, so the log also
// shows those that are refused.
INT_PTR TestDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    DialogScript& s = DialogScript::Get();
    switch (msg) {
        case WM_INITDIALOG:
            if (!s.init_answer && s.init_focus) {
                SetFocus(GetDlgItem(dialog, s.init_focus));
            }
            return s.init_answer;
        case WM_COMMAND: {
            // The notification code is in the high word. Enter and Escape arrive with 0 there,
            // which equals BN_CLICKED, so keyboard commands pass this test just as clicks do,
            // while an edit's change notifications are dropped.
            if (HIWORD(wp) != BN_CLICKED) {
                return FALSE;  // the edits' notifications
            }
            int id = LOWORD(wp);
            s.commands.push_back(id);
            if (s.on_command) {
                s.on_command(dialog, id);
                return TRUE;
            }
            if (id == IDOK) {
                // The controls are read before EndDialog, while the dialog is still up, since the
                // caller of a modal dialog gets control back only after the window is gone.
                WCHAR text[64];
                GetDlgItemTextW(dialog, kNameEdit, text, 64);
                s.name = text;
                s.remember = IsDlgButtonChecked(dialog, kRemember);
                s.medium = IsDlgButtonChecked(dialog, kMedium);
                EndDialog(dialog, IDOK);
            } else if (id == IDCANCEL && !s.ignore_cancel) {
                if (s.hide_on_cancel) {
                    ShowWindow(dialog, SW_HIDE);
                } else {
                    EndDialog(dialog, IDCANCEL);
                }
            }
            return TRUE;
        }
        case WM_USER + 5:
            // A dialog procedure's return value only says whether it handled the message. The
            // value the sender receives has to be stored in DWLP_MSGRESULT, and TRUE must follow
            // for it to be used.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 77);
            return TRUE;
        default:
            return FALSE;
    }
}

class DialogTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        // The script outlives a single test, so it is put back to its defaults here and again in
        // TearDown. The second reset also drops any on_command function whose captures would refer
        // to a finished test's locals.
        DialogScript::Get() = DialogScript{};
    }
    void TearDown() override {
        DialogScript::Get() = DialogScript{};
        ModalTest::TearDown();
    }

    // Creates the dialog and pumps once, so that messages queued by its creation are handled
    // before the test looks at it. The template need only live for the call, and callers pass
    // temporaries.
    HWND Modeless(const win::DialogTemplate& t) {
        HWND dialog = CreateDialogIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0);
        EXPECT_NE(dialog, nullptr);
        PumpDialog(dialog);
        return dialog;
    }

    // The caller's loop of a modeless dialog.
    static void PumpDialog(HWND dialog) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageW translates and dispatches what it accepts, so the normal path runs
            // only when it returns FALSE; doing both would deliver a message twice. The IsWindow
            // check comes first because an earlier message in this same loop may have destroyed
            // the dialog.
            if (!IsWindow(dialog) || !IsDialogMessageW(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    // Queues the key and drains the queue at once, so focus and commands are settled when the call
    // returns and the next line can check them.
    void Press(HWND dialog, UINT vkey, unsigned modifiers = 0) {
        win::input::KeyPress(vkey, modifiers);
        PumpDialog(dialog);
    }

    static int FocusId() { return GetDlgCtrlID(GetFocus()); }

    static DWORD ButtonType(HWND dialog, int id) {
        // The button type is a number in the low style bits, not a set of flags, so it is masked
        // out and compared whole. BS_PUSHBUTTON is 0 and could not be tested as a bit.
        return static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE)) & BS_TYPEMASK;
    }
};

TEST_F(DialogTest, AModalDialogIsAnsweredThroughItsControls) {
    win::DialogTemplate t = ConnectTemplate();
    bool owner_enabled_meanwhile = true;
    SetModalAnswerer(Rounds({[&](ModalContext& c) {
        EXPECT_EQ(c.kind(), ModalKind::kDialog);
        EXPECT_EQ(c.caption(), u"Connect");
        EXPECT_EQ(c.owner(), Owner());
        // Sampled while the modal loop runs, because the owner is enabled again by the time the
        // blocking call returns. The variable starts as true so that an answerer that never ran
        // would fail the later check.
        owner_enabled_meanwhile = IsWindowEnabled(Owner()) != FALSE;
        std::vector<ControlView> controls = c.controls();
        ASSERT_EQ(controls.size(), 8u);
        EXPECT_EQ(controls[1].class_name, u"Edit");
        EXPECT_EQ(controls[6].text, u"OK");
        EXPECT_EQ(c.default_button(), IDOK);
        // These steps only change the controls. The script's name, remember and medium fields are
        // filled when the OK click at the end reaches the dialog procedure.
        c.TypeInto(kNameEdit, u"srv\\docs");
        c.ClickButton(kRemember);
        c.ClickButton(kMedium);
        HWND window = c.window();
        c.Run([this, window] { Snapshot(window, "dialog_connect.png"); });
        c.ClickButton(IDOK);
    }}));
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0);
    EXPECT_EQ(result, IDOK);
    const DialogScript& s = DialogScript::Get();
    EXPECT_EQ(s.name, u"srv\\docs");
    EXPECT_EQ(s.remember, BST_CHECKED);
    EXPECT_EQ(s.medium, BST_CHECKED);
    EXPECT_FALSE(owner_enabled_meanwhile);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].kind, ModalKind::kDialog);
    EXPECT_EQ(ModalLog()[0].caption, u"Connect");
    EXPECT_EQ(ModalLog()[0].result, IDOK);
    EXPECT_EQ(ModalLog()[0].source, ModalAnswerSource::kAnswerer);
    // The owner heard that it was disabled and enabled again, in that order.
    auto enables = HeardOf({WM_ENABLE});
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wp, FALSE);
    EXPECT_EQ(enables[1].wp, TRUE);
}

TEST_F(DialogTest, HeadlessWithoutAnAnswererTheDialogIsCancelled) {
    win::DialogTemplate t = ConnectTemplate();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), IDCANCEL);
    // The fallback answer reaches the procedure as an ordinary Cancel command rather than just
    // tearing the window down, so a dialog's own cancel handling still runs.
    EXPECT_EQ(DialogScript::Get().commands, std::vector<int>{IDCANCEL});
    ASSERT_EQ(ModalLog().size(), 1u);
    EXPECT_EQ(ModalLog()[0].source, ModalAnswerSource::kDefault);

    // A dialog that refuses Cancel still ends.
    DialogScript::Get() = DialogScript{};
    DialogScript::Get().ignore_cancel = true;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

TEST_F(DialogTest, ATimerInTheDialogDoesNotKeepTheHeadlessLoopGoing) {
    // A repeating timer (a caret blink, an animation) never lets the queue run dry; with
    // nobody to answer the dialog still ends.
    int ticks = 0;
    // Ends with the id of whatever command comes, so the result shows which button the loop chose.
    DialogScript::Get().on_command = [](HWND dialog, int id) { EndDialog(dialog, id); };
    win::DialogTemplate t = ConnectTemplate();
    SetOwnerHandler([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // WM_ENTERIDLE tells the owner that the modal loop found its queue empty. Starting the
        // timer at that moment puts it in the middle of the wait, and the counter keeps further
        // idle messages from starting more timers.
        if (msg == WM_ENTERIDLE && ticks == 0) {
            SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {});
            ++ticks;
        }
        return std::nullopt;
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), IDCANCEL);
    EXPECT_EQ(ModalLog().back().source, ModalAnswerSource::kDefault);
}

// A display whose wait brings one key press, as a person at a real screen would, and then
// says that nothing more will come.
class OneKeyDisplay : public win::DisplayHost {
public:
    explicit OneKeyDisplay(UINT vkey) : m_vkey(vkey) {}
    // Counts the calls and also selects the behaviour: only a call that finds 0 here queues the
    // key. A test can preset it to 1 to get a display that brings nothing.
    int waits = 0;
    WaitResult Wait(DWORD) override {
        if (waits++ == 0) {
            // Both the press and the release are queued before reporting kWoke, so the loop finds
            // a complete keystroke when it looks at the queue again.
            win::QueueKey(m_vkey, true);
            win::QueueKey(m_vkey, false);
            return WaitResult::kWoke;
        }
        return WaitResult::kNothingToWaitFor;
    }

private:
    UINT m_vkey;
};

TEST_F(DialogTest, WithADisplayTheLoopWaitsForThePerson) {
    DialogScript::Get().on_command = [](HWND dialog, int id) { EndDialog(dialog, id); };
    win::DialogTemplate t = ConnectTemplate();
    OneKeyDisplay display(VK_RETURN);
    win::SetDisplayHost(&display);
    INT_PTR result = DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0);
    // The host is a local object registered by address, so it is unregistered before the checks
    // and before it goes out of scope.
    win::SetDisplayHost(nullptr);
    EXPECT_EQ(result, IDOK);
    // One wait is enough: the first brings Enter, which presses OK and ends the dialog, so the
    // loop has no reason to wait again.
    EXPECT_EQ(display.waits, 1);
    EXPECT_EQ(ModalLog().back().source, ModalAnswerSource::kInput);

    // A display that can bring nothing: the default answer, as headless.
    OneKeyDisplay idle(0);
    // With the count already at 1 the first wait reports kNothingToWaitFor, and the key code 0
    // given to the constructor is never queued.
    idle.waits = 1;
    win::SetDisplayHost(&idle);
    result = DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0);
    win::SetDisplayHost(nullptr);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(ModalLog().back().source, ModalAnswerSource::kDefault);
}

TEST_F(DialogTest, AnAnswererThatNeverClosesTheDialogGivesWayToTheDefault) {
    int rounds = 0;
    // Cancel is ignored as well, so neither the answerer, which only moves the focus, nor the
    // fallback's Cancel command can close the dialog. The loop has to stop by its round limit and
    // still return IDCANCEL.
    DialogScript::Get().ignore_cancel = true;
    SetModalAnswerer([&](ModalContext& c) {
        ++rounds;
        c.PressKey(VK_TAB);
        return true;
    });
    win::DialogTemplate t = ConnectTemplate();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), IDCANCEL);
    EXPECT_EQ(rounds, kMaxAnswerRounds);
    EXPECT_EQ(ModalLog().back().source, ModalAnswerSource::kDefault);
}

TEST_F(DialogTest, TabAndShiftTabFollowTheTabStopsInOrder) {
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    EXPECT_EQ(FocusId(), kNameEdit);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        Press(dialog, VK_TAB);
        order.push_back(FocusId());
    }
    // Starting from the edit, Tab skips Medium and Large, which have no WS_TABSTOP, and the fifth
    // press wraps from Cancel to the edit. Shift+Tab then wraps the other way.
    EXPECT_EQ(order, (std::vector<int>{kRemember, kSmall, IDOK, IDCANCEL, kNameEdit}));
    Press(dialog, VK_TAB, win::input::kShift);
    EXPECT_EQ(FocusId(), IDCANCEL);
    // With no starting control, the forward search gives the first tab stop and the backward
    // search the last one.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, kNameEdit));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, TRUE), GetDlgItem(dialog, IDCANCEL));
    // Disabled and hidden controls are passed over.
    EnableWindow(GetDlgItem(dialog, kRemember), FALSE);
    ShowWindow(GetDlgItem(dialog, kSmall), SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, kNameEdit), FALSE),
              GetDlgItem(dialog, IDOK));
}

TEST_F(DialogTest, TabSelectsTheTextOfAnEdit) {
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    SetDlgItemTextW(dialog, kNameEdit, u"old text");
    // Backwards from the first tab stop wraps to Cancel, so the next Tab enters the edit by
    // keyboard. That selects its text, and typing replaces it; without the selection some of \"old
    // text\" would remain.
    Press(dialog, VK_TAB, win::input::kShift);
    Press(dialog, VK_TAB);  // back into the edit
    ASSERT_EQ(FocusId(), kNameEdit);
    win::input::TypeText(u"new");
    PumpDialog(dialog);
    WCHAR text[32];
    GetDlgItemTextW(dialog, kNameEdit, text, 32);
    EXPECT_EQ(std::u16string(text), u"new");
}

TEST_F(DialogTest, ArrowKeysMoveWithinTheRadioGroupAndCheckTheButton) {
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    // lParam TRUE means wParam holds the control's window handle; FALSE would make it a direction.
    // Going through this message rather than SetFocus lets the dialog manager also update the
    // default button.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kSmall)), TRUE);
    std::vector<int> focus;
    for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
        Press(dialog, key);
        focus.push_back(FocusId());
    }
    // From Small, two presses down reach Large, the third wraps to Small, and up wraps back to
    // Large. The focus never leaves for OK, whose WS_GROUP starts the next group.
    EXPECT_EQ(focus, (std::vector<int>{kMedium, kLarge, kSmall, kLarge}));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kSmall), BST_UNCHECKED);
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, kLarge), FALSE),
              GetDlgItem(dialog, kSmall));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, kSmall), TRUE),
              GetDlgItem(dialog, kLarge));
    // OK starts its own group with Cancel.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, IDOK), FALSE),
              GetDlgItem(dialog, IDCANCEL));
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOneAndEscapeCancels) {
    // An empty handler keeps the dialog open through OK and Cancel, so several commands can be
    // collected from one dialog.
    DialogScript::Get().on_command = [](HWND, int) {};
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    Press(dialog, VK_RETURN);  // in the edit
    EXPECT_EQ(DialogScript::Get().commands, std::vector<int>{IDOK});

    // Tab to Cancel: it looks like the default now, and Enter presses it.
    for (int i = 0; i < 4; ++i) {
        Press(dialog, VK_TAB);
    }
    // Four tabs from the edit pass Remember, Small and OK and land on Cancel. The focused push
    // button then takes over the default look, and OK must lose it so that only one button shows
    // it.
    ASSERT_EQ(FocusId(), IDCANCEL);
    EXPECT_EQ(ButtonType(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(dialog, IDOK), BS_PUSHBUTTON);
    Press(dialog, VK_RETURN);
    EXPECT_EQ(DialogScript::Get().commands.back(), IDCANCEL);

    // Back in the edit the dialog's default button looks so again.
    Press(dialog, VK_TAB);
    // The fifth Tab wrapped to the edit, which is no push button. The look returns to OK because
    // the dialog's stored default id was not changed by moving the focus.
    EXPECT_EQ(ButtonType(dialog, IDOK), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(dialog, IDCANCEL), BS_PUSHBUTTON);

    DialogScript::Get().commands.clear();
    Press(dialog, VK_ESCAPE);
    EXPECT_EQ(DialogScript::Get().commands, std::vector<int>{IDCANCEL});
}

TEST_F(DialogTest, SetDefIdMovesTheDefaultLook) {
    DialogScript::Get().on_command = [](HWND, int) {};
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    // The low word is the default button's id and the high word is DC_HASDEFID, which tells a real
    // id from no answer.
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_TRUE(SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0));
    EXPECT_EQ(ButtonType(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
    EXPECT_EQ(ButtonType(dialog, IDOK), BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    // The focus is still in the edit, so Enter goes to the stored default id, now Cancel, and not
    // to a focused button.
    Press(dialog, VK_RETURN);
    EXPECT_EQ(DialogScript::Get().commands, std::vector<int>{IDCANCEL});
    // Not a button: refused, nothing changes.
    EXPECT_FALSE(SendMessageW(dialog, DM_SETDEFID, kNameEdit, 0));
    EXPECT_EQ(ButtonType(dialog, IDCANCEL), BS_DEFPUSHBUTTON);
}

TEST_F(DialogTest, MnemonicsFocusAfterLabelsAndClickButtons) {
    DialogScript::Get().on_command = [](HWND, int) {};
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    // A letter typed into the edit is text, not a mnemonic.
    win::input::TypeText(u"r");
    PumpDialog(dialog);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), BST_UNCHECKED);
    // Alt+R clicks the check box, Alt+L the radio button, Alt+N goes to the edit after its
    // label.
    Press(dialog, 'R', win::input::kAlt);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), BST_CHECKED);
    EXPECT_EQ(FocusId(), kRemember);
    Press(dialog, 'L', win::input::kAlt);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), BST_CHECKED);
    EXPECT_EQ(FocusId(), kLarge);
    Press(dialog, 'N', win::input::kAlt);
    EXPECT_EQ(FocusId(), kNameEdit);
    // From a button, the plain letter works too.
    Press(dialog, VK_TAB);
    // The Tab before moved the focus to the Remember check box, which takes no text, so a letter
    // without Alt is treated as a mnemonic and finds M&edium.
    Press(dialog, 'E');
    EXPECT_EQ(FocusId(), kMedium);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kMedium), BST_CHECKED);
}

TEST_F(DialogTest, EndDialogEndsTheLoopAfterTheCurrentMessageWithItsResult) {
    DialogScript::Get().on_command = [](HWND dialog, int id) {
        if (id == IDOK) {
            // EndDialog only records the result, here 42, and hides the window; the modal loop
            // destroys it after the message returns. Code after this call in a handler can
            // therefore still use the dialog.
            EndDialog(dialog, 42);
            // Still inside the message: the dialog exists until the loop ends.
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_FALSE(IsWindowVisible(dialog));
        }
    };
    win::DialogTemplate t = ConnectTemplate();
    SetModalAnswerer(Rounds({[](ModalContext& c) { c.PressKey(VK_RETURN); }}));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), 42);
}

TEST_F(DialogTest, GetDlgItemIntTakesTheLeadingDecimalNumber) {
    HWND dialog = Modeless(ConnectTemplate());
    // The value is kept as UINT because that is what GetDlgItemInt returns, also for signed reads:
    // \"-5\" comes back as 4294967291. Each range is tried at its limit and one past it, for
    // example 4294967295 and 4294967296 unsigned.
    struct Case {
        const char16_t* text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {u"42", FALSE, 42, TRUE},
        {u"  17 files", FALSE, 17, TRUE},
        {u"12abc", TRUE, 12, TRUE},
        {u"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {u"+8", TRUE, 8, TRUE},
        {u"-5", FALSE, 0, FALSE},
        {u"abc", TRUE, 0, FALSE},
        {u"", FALSE, 0, FALSE},
        {u"4294967295", FALSE, 4294967295u, TRUE},
        {u"4294967296", FALSE, 0, FALSE},
        {u"2147483648", TRUE, 0, FALSE},
        {u"-2147483648", TRUE, 0x80000000u, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        SetDlgItemTextW(dialog, kNameEdit, c.text);
        // Starts at 2, neither TRUE nor FALSE, so the comparison below fails if the call leaves
        // the flag untouched. The flag matters because a returned 0 may be a real number or a
        // failure.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &translated, c.is_signed), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
}

TEST_F(DialogTest, TheItemCallsReachTheControls) {
    HWND dialog = Modeless(ConnectTemplate());
    EXPECT_TRUE(SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-12), TRUE));
    WCHAR text[32];
    EXPECT_EQ(GetDlgItemTextW(dialog, kNameEdit, text, 32), 3u);
    EXPECT_EQ(std::u16string(text), u"-12");
    // The same 32 bits read as unsigned: 4294967296 - 12 = 4294967284. This ten-character text
    // stays in the edit, and the WM_GETTEXTLENGTH check further down counts it.
    SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-12), FALSE);
    GetDlgItemTextW(dialog, kNameEdit, text, 32);
    EXPECT_EQ(std::u16string(text), u"4294967284");
    EXPECT_TRUE(CheckRadioButton(dialog, kSmall, kLarge, kMedium));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kMedium), BST_CHECKED);
    EXPECT_TRUE(CheckRadioButton(dialog, kSmall, kLarge, kLarge));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kMedium), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kLarge), BST_CHECKED);
    EXPECT_TRUE(CheckDlgButton(dialog, kRemember, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, kRemember), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kNameEdit, WM_GETTEXTLENGTH, 0, 0), 10);
    // A leftover character shows whether the call for a missing id still terminates the buffer: it
    // must return 0 and write an empty string, so callers can read the text without checking the
    // result.
    text[0] = u'x';
    EXPECT_EQ(GetDlgItemTextW(dialog, 999, text, 32), 0u);
    EXPECT_EQ(text[0], 0);
}

TEST_F(DialogTest, AModelessDialogHiddenAndShownAgainKeepsItsFocus) {
    DialogScript::Get().hide_on_cancel = true;
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    EXPECT_TRUE(IsWindowEnabled(Owner()));  // modeless: the owner stays usable
    Press(dialog, VK_TAB);
    ASSERT_EQ(FocusId(), kRemember);
    // The close box (WM_CLOSE) is a Cancel command; this dialog hides itself on Cancel.
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    PumpDialog(dialog);
    EXPECT_EQ(DialogScript::Get().commands, std::vector<int>{IDCANCEL});
    EXPECT_FALSE(IsWindowVisible(dialog));
    // Hiding the active dialog must pass activation to its owner; otherwise no window of the
    // program would receive keys.
    EXPECT_EQ(GetActiveWindow(), Owner());
    ShowWindow(dialog, SW_SHOW);
    PumpDialog(dialog);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRemember));
    // Deactivated and activated again, the focus comes back too.
    SetActiveWindow(Owner());
    // The owner takes the focus for itself here, so the check after reactivation can pass only if
    // the dialog remembered which control had it.
    EXPECT_EQ(GetFocus(), Owner());
    SetActiveWindow(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRemember));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, AChildPageWithTheControlParentStyleIsEnteredByTab) {
    DialogScript::Get().on_command = [](HWND, int) {};
    win::DialogTemplate outer = ConnectTemplate(WS_VISIBLE);
    HWND dialog = Modeless(outer);
    win::DialogTemplate page;
    // WS_CAPTION is asked for on purpose: DS_CONTROL must strip it and add WS_EX_CONTROLPARENT,
    // which is what lets Tab walk into the page.
    page.style = DS_CONTROL | WS_CHILD | WS_VISIBLE | DS_SETFONT | WS_CAPTION;
    page.x = 90;
    page.y = 30;
    page.cx = 110;
    page.cy = 50;
    page.font_name = u"MS Shell Dlg";
    page.font_size = 8;
    AddControl(page, u"Edit", u"", kPageEdit, WS_BORDER | WS_TABSTOP, 4, 4, 100, 14);
    AddControl(page, u"Button", u"&Whole words", kPageCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 24,
               100, 10);
    HWND child = CreateDialogIndirectParamW(nullptr, &page, dialog, TestDialogProc, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked value is compared with the
    // whole constant; a plain bit test would also be true for a page with just a border.
    EXPECT_FALSE((GetWindowLongW(child, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);
    // The page sits after the check box in the tab order.
    SetWindowPos(child, GetDlgItem(dialog, kRemember), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpDialog(dialog);
    // A page created visible takes the focus, as its WM_INITDIALOG asked.
    EXPECT_EQ(FocusId(), kPageEdit);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kNameEdit)),
                 TRUE);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        Press(dialog, VK_TAB);
        order.push_back(FocusId());
    }
    // The walk goes from Remember into the page's two controls and out again to Small, as if they
    // stood in the outer dialog's own list. They remain children of the page, as the next check
    // shows.
    EXPECT_EQ(order, (std::vector<int>{kRemember, kPageEdit, kPageCheck, kSmall}));
    EXPECT_EQ(GetParent(GetDlgItem(child, kPageEdit)), child);

    // Keys in the page are the outer dialog's: Enter presses its default button, also when
    // the caller asks the page.
    Press(dialog, VK_TAB, win::input::kShift);
    ASSERT_EQ(FocusId(), kPageCheck);
    win::input::KeyPress(VK_RETURN);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The page is passed here instead of the outer dialog. The key still has to be handled by
        // the outermost dialog, because that is the one with the default button.
        if (!IsDialogMessageW(child, &msg)) {
            DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(DialogScript::Get().commands.back(), IDOK);

    // A hidden page is passed over.
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, kRemember), FALSE),
              GetDlgItem(dialog, kSmall));
}

TEST_F(DialogTest, AMessageBoxInsideAModalDialogRunsItsOwnLoop) {
    // The box is opened from inside the dialog's command handler, so its loop runs nested in the
    // dialog's loop, and the handler resumes only when the box has closed.
    DialogScript::Get().on_command = [](HWND dialog, int id) {
        if (id == IDOK) {
            if (MessageBoxW(dialog, u"Connect now?", u"Confirm", MB_YESNO | MB_ICONQUESTION) ==
                IDYES) {
                EndDialog(dialog, IDOK);
            }
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
    };
    int boxes = 0;
    bool dialog_disabled_under_box = false;
    SetModalAnswerer([&](ModalContext& c) {
        if (c.kind() == ModalKind::kMessageBox) {
            dialog_disabled_under_box = !IsWindowEnabled(c.owner());
            // The first box is answered No, which leaves the dialog open, so the answerer is asked
            // about the dialog again and clicks OK a second time. The second box gets Yes and the
            // dialog ends.
            c.ClickButton(boxes++ == 0 ? IDNO : IDYES);
        } else {
            c.ClickButton(IDOK);
        }
        return true;
    });
    win::DialogTemplate t = ConnectTemplate();
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), IDOK);
    EXPECT_TRUE(dialog_disabled_under_box);
    // Entries are added as each modal loop finishes, so the inner boxes come first, No and then
    // Yes, and the dialog that contained them comes last.
    ASSERT_EQ(ModalLog().size(), 3u);
    EXPECT_EQ(ModalLog()[0].kind, ModalKind::kMessageBox);
    EXPECT_EQ(ModalLog()[0].result, IDNO);
    EXPECT_EQ(ModalLog()[1].result, IDYES);
    EXPECT_EQ(ModalLog()[2].kind, ModalKind::kDialog);
    EXPECT_EQ(ModalLog()[2].result, IDOK);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
}

TEST_F(DialogTest, InitDialogAnsweringFalseKeepsTheFocusItChose) {
    DialogScript::Get().init_answer = FALSE;
    DialogScript::Get().init_focus = IDCANCEL;
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    // Cancel is not the first tab stop, so this holds only if the dialog manager leaves the focus
    // alone after a FALSE answer.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
}

TEST_F(DialogTest, AControlOfAnUnknownClassFailsTheDialog) {
    win::DialogTemplate t = ConnectTemplate();
    AddControl(t, u"NoSuchClass", u"", 500, 0, 0, 0, 10, 10);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // The modal call reports a failed creation as -1. The owner must be left enabled, and nothing
    // is logged because no modal loop ever ran.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(Owner()));
    EXPECT_TRUE(ModalLog().empty());
    // DS_NOFAILCREATE leaves the control out.
    t.style |= DS_NOFAILCREATE;
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, Owner(), TestDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 500), nullptr);
    EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr);
}

TEST_F(DialogTest, DialogUnitsComeFromTheTemplateFont) {
    HWND dialog = Modeless(ConnectTemplate());
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // The base units measured here from the font the dialog uses.
    HDC hdc = CreateCompatibleDC(nullptr);
    SelectObject(hdc, font);
    SIZE letters;
    GetTextExtentPoint32W(hdc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    TEXTMETRICW metrics;
    GetTextMetricsW(hdc, &metrics);
    DeleteDC(hdc);
    // Average letter width rounded half up in integers. For a total width of 325 pixels, 325 / 26
    // = 12, and (12 + 1) / 2 = 6, where the true average is 6.25. It must match the formula in
    // DialogBaseUnitsOfFont.
    int cx = (letters.cx / 26 + 1) / 2;
    int cy = metrics.tmHeight;
    EXPECT_GE(cx, 5);
    EXPECT_LE(cx, 8);

    // Four horizontal units are one average character width and eight vertical units one character
    // height, so this rectangle must map to exactly one and two base units on each axis.
    RECT r{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &r));
    EXPECT_EQ(r.left, cx);
    EXPECT_EQ(r.top, cy);
    EXPECT_EQ(r.right, 2 * cx);
    EXPECT_EQ(r.bottom, 2 * cy);
    // The system font is the same face and size here.
    LONG units = GetDialogBaseUnits();
    EXPECT_EQ(LOWORD(units), cx);
    EXPECT_EQ(HIWORD(units), cy);

    // The client area and the controls are placed in those units.
    RECT client;
    GetClientRect(dialog, &client);
    // The template's 220 by 120 size describes the client area, so caption and frame are added
    // outside it.
    RECT expected{0, 0, 220, 120};
    MapDialogRect(dialog, &expected);
    EXPECT_EQ(client, expected);
    HWND edit = GetDlgItem(dialog, kNameEdit);
    RECT edit_rect;
    GetWindowRect(edit, &edit_rect);
    // A RECT is laid out as two POINTs, hence the count of 2. The window rectangle is in screen
    // coordinates and has to be made relative to the dialog's client area before comparing.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit_rect), 2);
    // The edit's template entry is at 50, 7 with size 100 by 14, which gives right 150 and bottom
    // 21. The corners are mapped as edges, not as a position and a size.
    RECT edit_expected{50, 7, 150, 21};
    MapDialogRect(dialog, &edit_expected);
    EXPECT_EQ(edit_rect, edit_expected);

    // A bigger font makes bigger units.
    win::DialogTemplate big = ConnectTemplate();
    big.font_size = 12;
    HWND large = Modeless(big);
    RECT big_rect{4, 8, 0, 0};
    MapDialogRect(large, &big_rect);
    EXPECT_GT(big_rect.left, cx);
    EXPECT_GT(big_rect.top, cy);
    EXPECT_FALSE(MapDialogRect(Owner(), &big_rect));
}

TEST_F(DialogTest, PlacementStylesAndTheTemplateKeptForResizing) {
    HWND centred = Modeless(ConnectTemplate(DS_CENTER));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r;
    GetWindowRect(centred, &r);
    // Halving odd sums in integers can put the two centres one pixel apart, so a difference of 1
    // is accepted.
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (work.left + work.right) / 2), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (work.top + work.bottom) / 2), 1);
    EXPECT_TRUE(GetWindowLongW(centred, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

    // Without DS_CENTER the client area is placed relative to the owner's client area.
    HWND placed = Modeless(ConnectTemplate());
    // The template's x and y of 10 are dialog units. They are mapped to pixels first and only then
    // taken from the owner's client origin to the screen.
    RECT client_origin{10, 10, 0, 0};
    MapDialogRect(placed, &client_origin);
    POINT origin{client_origin.left, client_origin.top};
    ClientToScreen(Owner(), &origin);
    POINT dialog_client{0, 0};
    ClientToScreen(placed, &dialog_client);
    EXPECT_EQ(dialog_client, origin);

    // DM_REPOSITION brings a dialog moved off the screen back into the work area.
    SetWindowPos(placed, nullptr, work.right - 20, work.bottom - 20, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    SendMessageW(placed, DM_REPOSITION, 0, 0);
    GetWindowRect(placed, &r);
    // Only 20 pixels of the dialog were left inside the work area on each axis. It is moved back
    // just far enough for its right and bottom edges to meet the area's edges.
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);

    // The template passed at creation was a temporary and is gone by now, so the dialog must hold
    // its own copy. The pointer belongs to the dialog and is not freed here.
    const win::DialogTemplate* kept = GetDialogTemplate(placed);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->title, u"Connect");
    auto rule = GetDialogItemResizeRule(placed, GetDlgItem(placed, kNameEdit));
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->right, 100);
    // A control without a rule in the template still yields one, a fixed one. An empty result is
    // kept for windows that are not items of this dialog, as the owner shows next.
    EXPECT_TRUE(GetDialogItemResizeRule(placed, GetDlgItem(placed, IDOK))->IsFixed());
    EXPECT_FALSE(GetDialogItemResizeRule(placed, Owner()).has_value());
    EXPECT_EQ(GetDialogTemplate(Owner()), nullptr);
}

TEST_F(DialogTest, TheDialogProcedureAnswersThroughMsgResult) {
    HWND dialog = Modeless(ConnectTemplate(WS_VISIBLE));
    // The procedure itself returns TRUE for this message, so getting 77 shows that the sender
    // receives the DWLP_MSGRESULT value and not the handled flag.
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 5, 0, 0), 77);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(TestDialogProc));
    SetWindowLongPtrW(dialog, DWLP_USER, 1234);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 1234);
    WCHAR name[16];
    GetClassNameW(dialog, name, 16);
    // #32770 is the window class name Windows gives to dialogs, and programs look for dialogs by
    // it, so it has to match exactly.
    EXPECT_EQ(std::u16string(name), u"#32770");
    // The background comes from WM_CTLCOLORDLG: the face colour by default.
    Pump();
    EXPECT_EQ(Pixel(dialog, 2, 2), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace controls::testing
