// F1 on a focused control of a dialog: the control leaves the key to the default window
// procedure, which sends WM_HELP to the control; the control's default procedure passes it on
// to the dialog, with the control's id and window in HELPINFO.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/dialog.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/list_view.h"
#include "controls/tab_control.h"
#include "controls/tree_view.h"
#include "controls/up_down.h"
#include "dialogs_test_support.h"
#include "win/keys.h"

namespace controls::testing {
namespace {

struct HelpAsked {
    int context_type = 0;
    int control_id = 0;
    HANDLE item = nullptr;
};

std::vector<HelpAsked>& HelpLog() {
    static std::vector<HelpAsked> log;
    return log;
}

INT_PTR HelpDialogProc(HWND, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        return TRUE;
    }
    if (msg == WM_HELP) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lp);
        HelpLog().push_back(HelpAsked{info->iContextType, info->iCtrlId, info->hItemHandle});
        return TRUE;
    }
    return FALSE;
}

struct ControlCase {
    const char* what;
    std::u16string class_name;
    DWORD style;
    int id;
};

// One control of each class that takes the keyboard focus, in the styles dialogs use.
const std::vector<ControlCase>& Cases() {
    static const std::vector<ControlCase> cases = {
        {"push button", u"Button", BS_PUSHBUTTON, 201},
        {"check box", u"Button", BS_AUTOCHECKBOX, 202},
        {"radio button", u"Button", BS_AUTORADIOBUTTON, 203},
        {"edit", u"Edit", ES_AUTOHSCROLL | WS_BORDER, 204},
        {"multi-line edit", u"Edit", ES_MULTILINE | ES_WANTRETURN | WS_BORDER, 205},
        {"list box", u"ListBox", LBS_NOTIFY | WS_BORDER, 206},
        {"drop-down list", u"ComboBox", CBS_DROPDOWNLIST, 207},
        {"list view", u"SysListView32", LVS_REPORT, 208},
        {"tree view", u"SysTreeView32", TVS_HASLINES, 209},
        {"tab control", u"SysTabControl32", 0, 210},
        {"up-down", u"msctls_updown32", UDS_ARROWKEYS, 211},
    };
    return cases;
}

constexpr int kEditableCombo = 220;

win::DialogTemplate HelpTemplate() {
    win::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 300;
    t.cy = 200;
    t.title = u"Help keys";
    t.font_name = u"MS Shell Dlg";
    t.font_size = 8;
    int y = 4;
    auto add = [&](const std::u16string& cls, DWORD style, int id) {
        win::DialogControl c;
        c.class_name = cls;
        c.id = id;
        c.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
        c.x = 4;
        c.y = y;
        c.cx = 120;
        c.cy = 14;
        y += 16;
        t.controls.push_back(std::move(c));
    };
    for (const ControlCase& c : Cases()) {
        add(c.class_name, c.style, c.id);
    }
    add(u"ComboBox", CBS_DROPDOWN, kEditableCombo);
    return t;
}

class ControlHelpKeyTest : public ModalTest {
protected:
    void SetUp() override {
        ModalTest::SetUp();
        HelpLog().clear();
        const win::DialogTemplate t = HelpTemplate();
        m_dialog = CreateDialogIndirectParamW(nullptr, &t, Owner(), HelpDialogProc, 0);
        ASSERT_NE(m_dialog, nullptr);
        ShowWindow(m_dialog, SW_SHOW);
        PumpDialog();
    }
    void TearDown() override {
        HelpLog().clear();
        ModalTest::TearDown();
    }

    // The loop of a modeless dialog, so that the dialog manager sees the keys first.
    void PumpDialog() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(m_dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    // Focuses the control as Tab would, clears the log and presses a key.
    void PressOn(HWND control, UINT vkey) {
        SendMessageW(m_dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        PumpDialog();
        HelpLog().clear();
        win::input::KeyPress(vkey);
        PumpDialog();
    }

    HWND m_dialog = nullptr;
};

TEST_F(ControlHelpKeyTest, F1OnAFocusedControlAsksTheDialogForHelpWithTheControlsId) {
    for (const ControlCase& c : Cases()) {
        HWND control = GetDlgItem(m_dialog, c.id);
        ASSERT_NE(control, nullptr) << c.what;
        PressOn(control, VK_F1);
        ASSERT_EQ(GetFocus(), control) << c.what;
        EXPECT_EQ(HelpLog().size(), 1u) << c.what;
        if (HelpLog().size() == 1) {
            EXPECT_EQ(HelpLog()[0].context_type, HELPINFO_WINDOW) << c.what;
            EXPECT_EQ(HelpLog()[0].control_id, c.id) << c.what;
            EXPECT_EQ(HelpLog()[0].item, control) << c.what;
        }
    }
}

TEST_F(ControlHelpKeyTest, F1InAnEditableComboNamesItsEditAsWindowsDoes) {
    // The focus is in the combo box's edit, a child of the combo: the edit's id and window
    // reach the dialog, through the combo box's default procedure.
    HWND combo = GetDlgItem(m_dialog, kEditableCombo);
    ASSERT_NE(combo, nullptr);
    PressOn(combo, VK_F1);
    HWND edit = GetFocus();
    ASSERT_NE(edit, combo);
    ASSERT_EQ(GetParent(edit), combo);
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].control_id, kComboEditId);
    EXPECT_EQ(HelpLog()[0].item, edit);
}

}  // namespace
}  // namespace controls::testing
