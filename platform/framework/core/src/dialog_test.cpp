// CDialog: modal dialogs from a resource module's templates answered through the controls
// layer's headless answerer, data exchange both ways, a failing check that keeps the focus
// in its field, subclassing a dialog's button, and a modeless dialog's keyboard.
#include "framework/dialog.h"

#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/button.h"
#include "framework/combo_box.h"
#include "framework/data_exchange.h"
#include "framework/list_box.h"
#include "test_support.h"

namespace framework::testing {
namespace {

// The IDs have to match the controls in templates 102 and 200 of the resource module.
constexpr int kUserName = 16000;
constexpr int kPassword = 16043;
constexpr int kName = 1001;
constexpr int kCount = 1002;
constexpr int kCheck = 1003;
// The radio buttons are numbered from here, so index 2 is control 1006, just below kCombo.
constexpr int kFirstRadio = 1004;
constexpr int kCombo = 1007;
constexpr int kList = 1008;
constexpr int kAction = 1009;

// The credentials dialog: two strings.
class CAuthorizationDlg : public CDialog {
public:
    CAuthorizationDlg() : CDialog(102) {}
    CString m_password;
    CString m_user;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, kPassword, m_password);
        DDX_Text(dx, kUserName, m_user);
    }
};

// Dialog 200: one value of every kind.
class CDataDlg : public CDialog {
public:
    CDataDlg() : CDialog(200) {}
    CString m_name;
    int m_count = 0;
    int m_check = BST_UNCHECKED;
    int m_radio = -1;
    CString m_combo_text;
    int m_combo_index = -1;
    int m_list_index = -1;
    // High enough to stay out of the way until a test lowers it.
    int m_max_name = 100;
    int exchanges = 0;

protected:
    // The lists are filled before the base call because that runs UpdateData(FALSE), which needs
    // the entries in place to select one.
    BOOL OnInitDialog() override {
        for (LPCWSTR text : {u"Apple", u"Banana", u"Cherry"}) {
            SendDlgItemMessage(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        return CDialog::OnInitDialog();
    }
    // Order matters. The length check follows the transfer of the value it checks, and a failure
    // there stops the fields below it. When loading, the combo text comes after the index, so a
    // text that matches an entry decides the selection.
    void DoDataExchange(CDataExchange* dx) override {
        ++exchanges;
        DDX_Text(dx, kName, m_name);
        DDV_MaxChars(dx, m_name, m_max_name);
        DDX_Text(dx, kCount, m_count);
        DDX_Check(dx, kCheck, m_check);
        DDX_Radio(dx, kFirstRadio, m_radio);
        DDX_CBIndex(dx, kCombo, m_combo_index);
        DDX_CBString(dx, kCombo, m_combo_text);
        DDX_LBIndex(dx, kList, m_list_index);
    }
};

class FwCoreDialogTest : public FrameworkTest {
protected:
    // The base fixture is set up first and torn down last. In between, the extra library puts
    // ModuleB's templates within reach of the resource lookup that DoModal and Create use.
    void SetUp() override {
        FrameworkTest::SetUp();
        m_resources = new CDynLinkLibrary(ModuleB(), ModuleB());
    }
    void TearDown() override {
        delete m_resources;
        FrameworkTest::TearDown();
    }
    static CString ControlText(controls::ModalContext& ctx, int id) {
        for (const controls::ControlView& view : ctx.controls()) {
            if (view.id == id) {
                return CString(view.text);
            }
        }
        // The marker text tells an absent control from one whose text is empty.
        return CString(u"(missing)");
    }

    CDynLinkLibrary* m_resources = nullptr;
};

TEST_F(FwCoreDialogTest, DoModalFillsTheControlsAndReadsThemBackOnOK) {
    CAuthorizationDlg dialog;
    dialog.m_user = u"bob";
    CString shown_user;
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        // Answers the first round of the dialog and declines any other call, so a surprise message
        // box is not clicked away.
        if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
            return false;
        }
        // Read before typing, this shows that OnInitDialog had already copied m_user into the
        // control.
        shown_user = ControlText(ctx, kUserName);
        ctx.TypeInto(kUserName, u"alice");
        ctx.TypeInto(kPassword, u"s3cret");
        ctx.ClickButton(IDOK);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown_user, u"bob");
    EXPECT_EQ(dialog.m_user, u"alice");
    EXPECT_EQ(dialog.m_password, u"s3cret");
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    ASSERT_EQ(controls::ModalLog().size(), 1u);
    EXPECT_EQ(controls::ModalLog()[0].caption, u"Connect");
}

// OnCancel skips UpdateData(TRUE), so the typed name never gets from the control to m_user.
TEST_F(FwCoreDialogTest, CancelLeavesTheMembersAsTheyWere) {
    CAuthorizationDlg dialog;
    dialog.m_user = u"bob";
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        ctx.TypeInto(kUserName, u"mallory");
        ctx.ClickButton(IDCANCEL);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_user, u"bob");
}

// The object has a template name and no window, so -1 comes from the failed creation and not from
// the early return in DoModal.
TEST_F(FwCoreDialogTest, AMissingTemplateAnswersMinusOne) {
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(FwCoreDialogTest, ATextWithoutANumberFailsWithAWarningAndKeepsTheFocusInTheField) {
    CDataDlg dialog;
    dialog.m_count = 5;
    bool focus_in_count = false;
    CString count_text_after_failure;
    int boxes = 0;
    // Called for three situations in turn: the opened dialog, the warning box raised by the failed
    // OK, and the dialog again, because OnOK returned without ending it.
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        if (ctx.kind() == controls::ModalKind::kMessageBox) {
            ++boxes;
            EXPECT_EQ(ctx.icon(), MB_ICONEXCLAMATION);
            ctx.ClickButton(IDOK);
            return true;
        }
        if (ctx.round() == 0) {
            EXPECT_EQ(ControlText(ctx, kCount), u"5");
            ctx.TypeInto(kCount, u"many");
            ctx.ClickButton(IDOK);
            return true;
        }
        // Back after the failed OK: the dialog is still open with the focus in the field.
        focus_in_count = ::GetFocus() == ::GetDlgItem(ctx.window(), kCount);
        count_text_after_failure = ControlText(ctx, kCount);
        // Leading blanks are skipped and reading stops at the first character that is not a digit,
        // which gives 12.
        ctx.TypeInto(kCount, u"  12 apples");
        ctx.ClickButton(IDOK);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(focus_in_count);
    EXPECT_EQ(count_text_after_failure, u"many");
    EXPECT_EQ(dialog.m_count, 12);  // the leading number of the text
}

TEST_F(FwCoreDialogTest, DataExchangeBothWaysOnAModelessDialog) {
    CDataDlg dialog;
    dialog.m_name = u"plan";
    dialog.m_count = -7;
    dialog.m_check = BST_CHECKED;
    dialog.m_radio = 2;
    dialog.m_combo_text = u"Ban";  // selects the first entry that starts with it
    dialog.m_list_index = 2;
    // Create runs OnInitDialog before it returns, so the controls can be checked at once without a
    // message loop.
    ASSERT_TRUE(dialog.Create(200));
    CString text;
    dialog.GetDlgItemText(kName, text);
    EXPECT_EQ(text, u"plan");
    dialog.GetDlgItemText(kCount, text);
    EXPECT_EQ(text, u"-7");
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kFirstRadio + 2), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kFirstRadio), BST_UNCHECKED);
    // The text matches Banana at index 1 and overrides the -1 that m_combo_index applied first.
    EXPECT_EQ(dialog.SendDlgItemMessage(kCombo, CB_GETCURSEL), 1);
    EXPECT_EQ(dialog.SendDlgItemMessage(kList, LB_GETCURSEL), 2);

    // The user changes everything; reading takes it all back.
    dialog.SetDlgItemText(kName, u"drawing");
    dialog.SetDlgItemText(kCount, u"+40");
    dialog.CheckDlgButton(kCheck, BST_UNCHECKED);
    // The first button must read back as 0, since m_radio counts from kFirstRadio and does not
    // hold a control ID.
    dialog.CheckRadioButton(kFirstRadio, kFirstRadio + 2, kFirstRadio);
    dialog.SendDlgItemMessage(kCombo, CB_SETCURSEL, 2);
    dialog.SendDlgItemMessage(kList, LB_SETCURSEL, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_name, u"drawing");
    EXPECT_EQ(dialog.m_count, 40);
    EXPECT_EQ(dialog.m_check, BST_UNCHECKED);
    EXPECT_EQ(dialog.m_radio, 0);
    EXPECT_EQ(dialog.m_combo_text, u"Cherry");
    EXPECT_EQ(dialog.m_combo_index, 2);
    EXPECT_EQ(dialog.m_list_index, 0);

    // A name longer than the limit fails at the name: the values after it stay unread.
    dialog.m_max_name = 3;
    dialog.SetDlgItemText(kCount, u"99");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_count, 40);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kName));
    ASSERT_FALSE(controls::ModalLog().empty());
    EXPECT_EQ(controls::ModalLog().back().kind, controls::ModalKind::kMessageBox);
    EXPECT_EQ(controls::ModalLog().back().text, u"Enter no more than 3 characters.");
    dialog.DestroyWindow();
}

// A button of the template subclassed by the dialog's object: its clicks come to it.
class CCountingButton : public CButton {
public:
    int clicks = 0;

protected:
    void OnClicked() { ++clicks; }
    CONTORA_DECLARE_MESSAGE_MAP()
};
// A button's click notification is sent to its parent, and reflection offers it to the button's
// own map. Handling it here uses it up, so the dialog's entry for kAction does not run.
CONTORA_BEGIN_MESSAGE_MAP(CCountingButton, CButton)
CONTORA_ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
CONTORA_END_MESSAGE_MAP()

class CSubclassingDlg : public CDialog {
public:
    CSubclassingDlg() : CDialog(200) {}
    CCountingButton m_action;
    bool subclassed = false;
    int parent_heard = 0;

protected:
    BOOL OnInitDialog() override {
        // The button object is a member of the dialog object, so it outlasts the window it
        // subclasses during DoModal.
        subclassed = m_action.SubclassDlgItem(kAction, this);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange*) override {}
    void OnAction() { ++parent_heard; }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_BEGIN_MESSAGE_MAP(CSubclassingDlg, CDialog)
CONTORA_ON_BN_CLICKED(kAction, OnAction)
CONTORA_END_MESSAGE_MAP()

TEST_F(FwCoreDialogTest, SubclassDlgItemGivesTheDialogsButtonToItsObject) {
    CSubclassingDlg dialog;
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        if (ctx.round() == 0) {
            ctx.ClickButton(kAction);
            ctx.ClickButton(kAction);
            ctx.ClickButton(IDCANCEL);
        }
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.subclassed);
    EXPECT_EQ(dialog.m_action.clicks, 2);
    EXPECT_EQ(dialog.parent_heard, 0);           // the reflected entry took them
    EXPECT_EQ(dialog.m_action.m_hWnd, nullptr);  // detached when the dialog went away
}

TEST_F(FwCoreDialogTest, AModelessDialogGetsTheDialogKeyboardThroughThePump) {
    CDataDlg dialog;
    ASSERT_TRUE(dialog.Create(200));
    // Shown explicitly, so that the invisibility checked at the end is a result of Escape.
    dialog.ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(dialog.m_hWnd, kName));
    win::input::KeyPress(VK_TAB);
    MSG msg;
    // Peeking leaves the message queued for AfxPumpMessage, which retrieves it and lets
    // PreTranslateMessage see it; there IsDialogMessageW turns Tab into a focus change.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AfxPumpMessage()) {
            break;
        }
    }
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, kCount));
    // IsDialogMessageW turns Escape into IDCANCEL, which the message map sends to OnCancel.
    win::input::KeyPress(VK_ESCAPE);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AfxPumpMessage()) {
            break;
        }
    }
    EXPECT_FALSE(dialog.IsWindowVisible());  // OnCancel ended (hid) the modeless dialog
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace framework::testing
