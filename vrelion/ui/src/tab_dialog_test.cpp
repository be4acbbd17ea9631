// Tab dialogs: three pages added, switched by the mouse, by Ctrl+Tab and by calls, one
// destroyed; a page that fails its check keeps its tab; pages follow the dialog's size; the
// default button moves and Enter in a page presses it.
#include "vrelion/ui/tab_dialog.h"

#include <gtest/gtest.h>

#include "controls/button.h"
#include "controls/dialog_codes.h"
#include "controls/tab_control.h"
#include "dialog_test_support.h"
#include "framework/app.h"
#include "framework/data_exchange.h"
#include "win/keys.h"

namespace vrui::testing {
namespace {

// The date page checks that its days field holds a number.
class CDatePage : public CVrUiTabChildDialog {
public:
    int m_days = 1;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kDaysEdit, m_days); }
};

class CSearchDialog : public CVrUiTabMainDialog {
public:
    CSearchDialog() : CVrUiTabMainDialog(kSearchDialog, nullptr, TestResources()) {}
    int m_stops = 0;
    int m_selection_changes = 0;

protected:
    void OnStop() { ++m_stops; }
    void OnTabChanged(NMHDR*, LRESULT*) { ++m_selection_changes; }
    CONTORA_DECLARE_MESSAGE_MAP()
};

CONTORA_BEGIN_MESSAGE_MAP(CSearchDialog, CVrUiTabMainDialog)
CONTORA_ON_COMMAND(kStop, OnStop)
CONTORA_ON_NOTIFY(TCN_SELCHANGE, kTabControl, OnTabChanged)
CONTORA_END_MESSAGE_MAP()

class UiTabDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(m_dialog.Create());
        m_dialog.ShowWindow(SW_SHOW);
        ASSERT_NE(m_dialog.GetTab().m_hWnd, nullptr);
        ASSERT_TRUE(m_dialog.AddTab(0, u"Drawings", kNamePage, &m_name));
        ASSERT_TRUE(m_dialog.AddTab(1, u"Date Modified", kDatePage, &m_date));
        ASSERT_TRUE(m_dialog.AddTab(2, u"Advanced", kAdvancedPage, &m_advanced));
        Pump();
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        DialogTest::TearDown();
    }

    // Only the page of index is shown and enabled.
    void ExpectShown(int index) {
        EXPECT_EQ(m_dialog.GetActiveTab(), index);
        EXPECT_EQ(m_dialog.GetTab().GetCurSel(), index);
        for (int i = 0; i < m_dialog.GetTab().GetTabCount(); ++i) {
            CWnd* page = m_dialog.GetTab().GetTabChild(i);
            EXPECT_EQ(page->IsWindowVisible() != FALSE, i == index) << "page " << i;
            EXPECT_EQ(page->IsWindowEnabled() != FALSE, i == index) << "page " << i;
        }
    }
    // Runs the application's pump (PreTranslateMessage included) until nothing is pending.
    static void PumpWithPreTranslate() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!AfxPumpMessage()) {
                break;
            }
        }
    }
    RECT DisplayArea() {
        RECT area = PlaceOf(m_dialog.GetTab().m_hWnd);
        m_dialog.GetTab().AdjustRect(FALSE, &area);
        return area;
    }
    void ClickTab(int index) {
        RECT item;
        ASSERT_TRUE(m_dialog.GetTab().GetItemRect(index, &item));
        win::input::Click(m_dialog.GetTab().m_hWnd,
                          {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
        Pump();
    }

    CSearchDialog m_dialog;
    CVrUiTabChildDialog m_name;
    CDatePage m_date;
    CVrUiTabChildDialog m_advanced;
};

TEST_F(UiTabDialogTest, ThreePagesSwitchKeepTheirDataAndOneIsDestroyed) {
    EXPECT_EQ(m_dialog.GetTab().GetItemCount(), 3);
    ExpectShown(0);
    // Pages are children of the dialog over the tab's display area, without a frame.
    EXPECT_EQ(::GetParent(m_name.m_hWnd), m_dialog.m_hWnd);
    EXPECT_EQ(PlaceOf(m_name.m_hWnd), DisplayArea());
    EXPECT_EQ(m_name.GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_POPUP), 0u);

    m_name.SetDlgItemText(kPatternEdit, u"*.dwg");
    ASSERT_TRUE(m_dialog.SetActiveTab(2));
    ExpectShown(2);
    ClickTab(1);
    ExpectShown(1);
    EXPECT_EQ(m_dialog.m_selection_changes, 1);  // the dialog hears the user's switch too
    ClickTab(0);
    ExpectShown(0);
    CString pattern;
    m_name.GetDlgItemText(kPatternEdit, pattern);
    EXPECT_EQ(pattern, u"*.dwg");

    // Destroying the active page shows the one now at its place; others keep their order.
    ClickTab(1);
    HWND date_window = m_date.m_hWnd;
    ASSERT_TRUE(m_dialog.DestroyTab(1));
    EXPECT_FALSE(::IsWindow(date_window));
    EXPECT_EQ(m_date.m_hWnd, nullptr);
    EXPECT_EQ(m_dialog.GetTab().GetItemCount(), 2);
    EXPECT_EQ(m_dialog.GetTab().GetTabChild(1), &m_advanced);
    ExpectShown(1);
    ASSERT_TRUE(m_dialog.DestroyTab(0));
    ExpectShown(0);
    ASSERT_TRUE(m_dialog.DestroyTab(0));
    EXPECT_EQ(m_dialog.GetActiveTab(), -1);
    EXPECT_FALSE(m_dialog.DestroyTab(0));
    EXPECT_FALSE(m_dialog.SetActiveTab(0));
}

TEST_F(UiTabDialogTest, APageThatFailsItsCheckKeepsItsTab) {
    ClickTab(1);
    m_date.SetDlgItemText(kDaysEdit, u"soon");
    ClickTab(2);  // the check warns with a message box, answered by its default
    ExpectShown(1);
    ASSERT_FALSE(controls::ModalLog().empty());
    EXPECT_EQ(controls::ModalLog().back().kind, controls::ModalKind::kMessageBox);
    EXPECT_EQ(::GetFocus(), m_date.GetDlgItem(kDaysEdit)->m_hWnd);

    m_date.SetDlgItemText(kDaysEdit, u"14");
    ClickTab(2);
    ExpectShown(2);
    EXPECT_EQ(m_date.m_days, 14);
}

TEST_F(UiTabDialogTest, CtrlTabSwitchesPagesFromInsideAPage) {
    ASSERT_TRUE(m_dialog.SetChildFocus());
    EXPECT_EQ(::GetFocus(), m_name.GetDlgItem(kPatternEdit)->m_hWnd);
    win::input::KeyPress(VK_TAB, win::input::kControl);
    PumpWithPreTranslate();
    ExpectShown(1);
    EXPECT_TRUE(::IsChild(m_date.m_hWnd, ::GetFocus()));
    win::input::KeyPress(VK_TAB, win::input::kControl | win::input::kShift);
    PumpWithPreTranslate();
    ExpectShown(0);
    win::input::KeyPress(VK_TAB, win::input::kControl | win::input::kShift);
    PumpWithPreTranslate();
    ExpectShown(2);  // wrapping around
    // A plain Tab moves the focus and leaves the page.
    win::input::KeyPress(VK_TAB);
    PumpWithPreTranslate();
    ExpectShown(2);
}

TEST_F(UiTabDialogTest, PagesAndTheirControlsFollowTheDialogsSize) {
    const RECT edit_before = PlaceOf(m_name.GetDlgItem(kPatternEdit)->m_hWnd);
    const RECT days_before = PlaceOf(m_date.GetDlgItem(kDaysEdit)->m_hWnd);
    RECT window;
    m_dialog.GetWindowRect(&window);
    m_dialog.SetWindowPos(nullptr, 0, 0, window.right - window.left + 120,
                          window.bottom - window.top + 80, SWP_NOMOVE | SWP_NOZORDER);
    const RECT area = DisplayArea();
    for (CWnd* page : {static_cast<CWnd*>(&m_name), static_cast<CWnd*>(&m_date),
                       static_cast<CWnd*>(&m_advanced)}) {
        EXPECT_EQ(PlaceOf(page->m_hWnd), area);
    }
    const RECT edit_after = PlaceOf(m_name.GetDlgItem(kPatternEdit)->m_hWnd);
    EXPECT_EQ(edit_after.left, edit_before.left);
    EXPECT_EQ(edit_after.right, edit_before.right + 120);
    // The days edit of the date page has no rule and stays.
    EXPECT_EQ(PlaceOf(m_date.GetDlgItem(kDaysEdit)->m_hWnd), days_before);
}

TEST_F(UiTabDialogTest, TheDefaultButtonMovesAndEnterInAPagePressesIt) {
    auto is_default = [this](int id) {
        return (m_dialog.GetDlgItem(id)->SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON) != 0;
    };
    EXPECT_TRUE(is_default(kSearchNow));
    m_dialog.SetDefaultButton(kStop);
    EXPECT_TRUE(is_default(kStop));
    EXPECT_FALSE(is_default(kSearchNow));
    EXPECT_EQ(LOWORD(m_dialog.GetDefID()), kStop);

    ASSERT_TRUE(m_dialog.SetChildFocus());
    win::input::KeyPress(VK_RETURN);
    PumpWithPreTranslate();
    EXPECT_EQ(m_dialog.m_stops, 1);
    EXPECT_TRUE(m_dialog.IsWindowVisible());  // the page did not end anything
}

TEST_F(UiTabDialogTest, F1InAPageAsksTheMainDialogForTheControlsTopic) {
    m_dialog.SetContextHelpPrefix(u"VCTT");
    m_dialog.SetDialogHelpTag(u"SearchDialog");
    ASSERT_TRUE(m_dialog.SetChildFocus());
    win::input::KeyPress(VK_F1);
    PumpWithPreTranslate();
    // A page with a prefix of its own answers for its controls itself.
    m_name.SetContextHelpPrefix(u"PAGE");
    win::input::KeyPress(VK_F1);
    PumpWithPreTranslate();
    m_dialog.SendMessage(WM_COMMAND, IDHELP);
    EXPECT_EQ(m_help_topics,
              (std::vector<std::u16string>{u"VCTT1110", u"PAGE1110", u"SearchDialog"}));
}

// The same dialog run modally, its pages added in OnInitDialog as the search dialog does.
class CModalSearchDialog : public CVrUiTabMainDialog {
public:
    CModalSearchDialog() : CVrUiTabMainDialog(kSearchDialog, nullptr, TestResources()) {}
    CVrUiTabChildDialog m_name;
    CVrUiTabChildDialog m_date;

protected:
    BOOL OnInitDialog() override {
        CVrUiTabMainDialog::OnInitDialog();
        AddTab(0, u"Drawings", kNamePage, &m_name);
        AddTab(1, u"Date Modified", kDatePage, &m_date);
        SetChildFocus();
        return FALSE;  // the focus is set
    }
};

class UiModalTabDialogTest : public DialogTest {};

TEST_F(UiModalTabDialogTest, CtrlTabSwitchesPagesInAModalDialogToo) {
    CModalSearchDialog dialog;
    std::vector<int> active;
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
            return false;
        }
        auto record = [&] { active.push_back(dialog.GetActiveTab()); };
        ctx.Run(record);
        ctx.PressKey(VK_TAB, win::input::kControl);
        ctx.Run(record);
        ctx.Run([&] { active.push_back(::IsChild(dialog.m_date.m_hWnd, ::GetFocus()) ? 1 : 0); });
        ctx.PressKey(VK_TAB, win::input::kControl | win::input::kShift);
        ctx.Run(record);
        ctx.ClickButton(IDCANCEL);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(active, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(UiTabDialogTest, Snapshot) {
    m_name.SetDlgItemText(kPatternEdit, u"chair*");
    ASSERT_TRUE(win::SnapshotWindow(m_dialog.m_hWnd, SnapshotPath("tab_dialog.png")));
    ClickTab(1);
    m_date.CheckDlgButton(kModifiedCheck, BST_CHECKED);
    ASSERT_TRUE(win::SnapshotWindow(m_dialog.m_hWnd, SnapshotPath("tab_dialog_date_page.png")));
}

}  // namespace
}  // namespace vrui::testing
