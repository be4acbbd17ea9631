// The dialog page: a modal credentials dialog being filled in, the same dialog refusing an
// empty user name with a warning over it, and a modeless search dialog with a tab page, a
// result list and a status bar, each over the host frame.

#include <string>

#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/dialog.h"
#include "controls/edit.h"
#include "controls/list_view.h"
#include "controls/message_box.h"
#include "controls/modal_answer.h"
#include "controls/static_control.h"
#include "controls/status_bar.h"
#include "controls/tab_control.h"
#include "gallery.h"
#include "win/user.h"

namespace gallery {
namespace {

// The template, the dialog procedure and the scripted input all find the controls by these ids, so
// they must agree.
constexpr int kUserEdit = 16000;
constexpr int kPasswordEdit = 16043;
constexpr int kRemember = 16044;

// Appends one control. Position and size are in dialog units, which scale with the dialog's font.
// The order of the calls matters: it sets the tab order, and a label's access key goes to the
// control added after it.
void Add(win::DialogTemplate& t, std::u16string cls, std::u16string text, int id, DWORD style,
         int x, int y, int cx, int cy) {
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

// DS_SETFONT is what makes the font name and size in the template count. The caller supplies the
// window kind, such as WS_POPUP or WS_CHILD.
win::DialogTemplate BaseTemplate(DWORD style, int cx, int cy, std::u16string title) {
    win::DialogTemplate t;
    t.style = style | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.title = std::move(title);
    t.font_name = u"MS Shell Dlg";
    t.font_size = 8;
    return t;
}

// The layout keeps a margin of 10 units in a width of 230: the edits end at 64 + 156 = 220 and
// Cancel at 170 + 50 = 220. The labels share id -1 because nothing looks them up.
win::DialogTemplate CredentialsTemplate() {
    win::DialogTemplate t =
        BaseTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 230, 104,
                     u"Connect to \\\\srv\\docs");
    Add(t, u"Static", u"Enter a user name and a password for this share.", -1, SS_LEFT, 10, 8, 210,
        10);
    Add(t, u"Static", u"&User name:", -1, SS_LEFT, 10, 27, 50, 8);
    Add(t, u"Edit", u"", kUserEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 25, 156, 13);
    Add(t, u"Static", u"&Password:", -1, SS_LEFT, 10, 45, 50, 8);
    Add(t, u"Edit", u"", kPasswordEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, 64,
        43, 156, 13);
    Add(t, u"Button", u"&Remember my credentials", kRemember, BS_AUTOCHECKBOX | WS_TABSTOP, 64, 62,
        156, 10);
    Add(t, u"Button", u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 116, 84, 50, 14);
    Add(t, u"Button", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 170, 84, 50, 14);
    return t;
}

INT_PTR CredentialsProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    // BN_CLICKED is 0, so the IDCANCEL command that the dialog manager sends for Escape passes
    // this test just like a click on the button.
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (LOWORD(wp) == IDOK) {
            // An empty name keeps the dialog open: the warning runs its own modal loop, then the
            // focus returns to the edit and EndDialog is not reached.
            if (GetWindowTextLengthW(GetDlgItem(dialog, kUserEdit)) == 0) {
                MessageBoxW(dialog, u"Enter a user name.", u"Connect", MB_OK | MB_ICONEXCLAMATION);
                // With TRUE as the last argument the message takes a window handle. Unlike a plain
                // SetFocus it also keeps the default button up to date.
                SendMessageW(dialog, WM_NEXTDLGCTL,
                             reinterpret_cast<WPARAM>(GetDlgItem(dialog, kUserEdit)), TRUE);
                return TRUE;
            }
            EndDialog(dialog, IDOK);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets the dialog manager give the focus to the first control that can
    // take it.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// The credentials dialog typed into, and the warning an empty user name brings.
void RenderCredentials(HWND frame, const std::string& folder, std::vector<std::string>& written) {
    win::DialogTemplate t = CredentialsTemplate();
    // Taken once from the frame, so both pictures show the same part of the screen.
    RECT area = AreaAround(frame, 24);
    std::string filled = PathIn(folder, "dialog_credentials.png");
    // DialogBoxIndirectParamW does not return until the dialog ends, so the input has to be
    // arranged before the call.
    controls::SetModalAnswerer([&](controls::ModalContext& c) {
        if (c.round() > 0) {
            return false;
        }
        c.TypeInto(kUserEdit, u"NORDWICK\\jsmith");
        c.TypeInto(kPasswordEdit, u"secret");
        c.ClickButton(kRemember);
        c.PressKey(VK_TAB);
        // The picture has to be taken before Escape, which ends the dialog.
        c.Run([&] { Record(ComposeScreen(area, filled), filled, written); });
        c.PressKey(VK_ESCAPE);
        return true;
    });
    DialogBoxIndirectParamW(nullptr, &t, frame, CredentialsProc, 0);

    std::string refused = PathIn(folder, "dialog_validation.png");
    // This run goes through three stages: OK is clicked with the name still empty, the warning
    // that follows is recorded and closed with Enter, and the dialog, back in control, is
    // cancelled with Escape. The message box is recognised by its kind, so that test comes before
    // the round is looked at.
    controls::SetModalAnswerer([&](controls::ModalContext& c) {
        if (c.kind() == controls::ModalKind::kMessageBox) {
            c.Run([&] { Record(ComposeScreen(area, refused), refused, written); });
            c.PressKey(VK_RETURN);
        } else if (c.round() == 0) {
            c.ClickButton(IDOK);
        } else {
            c.PressKey(VK_ESCAPE);
        }
        return c.round() < 2;
    });
    DialogBoxIndirectParamW(nullptr, &t, frame, CredentialsProc, 0);
    // The answerer holds references to this function's locals, so it must not stay installed after
    // the return.
    controls::SetModalAnswerer(nullptr);
}

constexpr int kLookFor = 1001;
constexpr int kLookIn = 1002;
constexpr int kTabs = 1005;
constexpr int kStop = 1006;
constexpr int kResults = 1008;
constexpr int kStatus = 1009;
constexpr int kWords = 2001;
constexpr int kField = 2002;

// The right edge is common to the button column, 266 + 57 = 323, and the result list, 7 + 316 =
// 323. WS_VISIBLE is left out, so the dialog stays hidden until RenderSearch has filled it.
win::DialogTemplate SearchTemplate() {
    win::DialogTemplate t =
        BaseTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 330, 236, u"Search");
    Add(t, u"Static", u"Look &for:", -1, SS_LEFT, 7, 9, 38, 8);
    // The height of a combo box in a template includes its drop-down list, hence 100 units for a
    // control that shows a single line.
    Add(t, u"ComboBox", u"", kLookFor, CBS_DROPDOWNLIST | WS_TABSTOP, 46, 7, 110, 100);
    Add(t, u"Static", u"&In:", -1, SS_LEFT, 164, 9, 14, 8);
    Add(t, u"ComboBox", u"", kLookIn, CBS_DROPDOWN | WS_TABSTOP, 180, 7, 92, 100);
    Add(t, u"Button", u"&Browse...", 1003, BS_PUSHBUTTON | WS_TABSTOP, 276, 6, 47, 14);
    // RenderSearch ticks this box by the same literal id, 1004, so the two must change together.
    Add(t, u"Button", u"Search su&bfolders", 1004, BS_AUTOCHECKBOX | WS_TABSTOP, 180, 25, 90, 10);
    Add(t, u"SysTabControl32", u"", kTabs, WS_TABSTOP, 7, 40, 252, 80);
    Add(t, u"Button", u"Search &Now", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 266, 48, 57, 14);
    Add(t, u"Button", u"&Stop", kStop, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 266, 66, 57, 14);
    Add(t, u"Button", u"Ne&w Search", 1007, BS_PUSHBUTTON | WS_TABSTOP, 266, 84, 57, 14);
    Add(t, u"Button", u"Help", IDHELP, BS_PUSHBUTTON | WS_TABSTOP, 266, 102, 57, 14);
    Add(t, u"SysListView32", u"", kResults, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
        7, 126, 316, 88);
    // Position and size are zero because a status bar places itself along the bottom of its
    // parent.
    Add(t, u"msctls_statusbar32", u"", kStatus, 0, 0, 0, 0, 0);
    return t;
}

win::DialogTemplate WordsPageTemplate() {
    // DS_CONTROL makes the page work as part of the dialog around it, so Tab moves through the
    // controls of both. The size given here is replaced when RenderSearch fits the page into the
    // tab.
    win::DialogTemplate t = BaseTemplate(DS_CONTROL | WS_CHILD | WS_VISIBLE, 236, 52, u"");
    Add(t, u"Static", u"Search for the &words:", -1, SS_LEFT, 6, 9, 80, 8);
    Add(t, u"ComboBox", u"", kWords, CBS_DROPDOWN | WS_TABSTOP, 90, 7, 140, 80);
    Add(t, u"Static", u"In the fi&eld(s):", -1, SS_LEFT, 6, 29, 80, 8);
    Add(t, u"ComboBox", u"", kField, CBS_DROPDOWNLIST | WS_TABSTOP, 90, 27, 140, 80);
    return t;
}

// The buttons of this dialog do nothing; it is filled from outside and shown for its picture.
INT_PTR SearchProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// FALSE for WM_INITDIALOG as well, so creating the page does not set the focus; RenderSearch does
// that once the dialog is visible.
INT_PTR PageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) {
    return FALSE;
}

void AddString(HWND combo, LPCWSTR text) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void AddColumn(HWND list, int index, LPCWSTR text, int width, int format = LVCFMT_LEFT) {
    LVCOLUMNW column;
    // The mask names the fields that are to be read. The text pointer is non-const in the
    // structure, but inserting a column just reads it.
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(text);
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

// The first cell inserts the row and the others set text in it, so the order of the cells is the
// order of the columns. Rows have to be added in ascending order, since an index beyond the end is
// brought back to the end.
void AddRow(HWND list, int row, std::initializer_list<LPCWSTR> cells) {
    int sub = 0;
    for (LPCWSTR text : cells) {
        LVITEMW item;
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = sub;
        item.pszText = const_cast<LPWSTR>(text);
        SendMessageW(list, sub == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW,
                     sub == 0 ? 0 : static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        ++sub;
    }
}

// The modeless search dialog as it looks after a search: the words page in the tab, three
// rows found, the second selected.
void RenderSearch(HWND frame, const std::string& folder, std::vector<std::string>& written) {
    win::DialogTemplate t = SearchTemplate();
    HWND dialog = CreateDialogIndirectParamW(nullptr, &t, frame, SearchProc, 0);
    if (!dialog) {
        return;
    }
    RECT place;
    GetWindowRect(frame, &place);
    // Moves the dialog 40 pixels in from the frame's corner; the zero size is ignored because of
    // SWP_NOSIZE.
    SetWindowPos(dialog, nullptr, place.left + 40, place.top + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND look_for = GetDlgItem(dialog, kLookFor);
    AddString(look_for, u"Drawings");
    AddString(look_for, u"Blocks");
    SendMessageW(look_for, CB_SETCURSEL, 0, 0);
    HWND look_in = GetDlgItem(dialog, kLookIn);
    AddString(look_in, u"Local Hard Drives (C:)");
    SendMessageW(look_in, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, 1004, BST_CHECKED);

    HWND tabs = GetDlgItem(dialog, kTabs);
    int index = 0;
    for (LPCWSTR title : {u"Drawings", u"Date Modified", u"Advanced"}) {
        TCITEMW item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(title);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index++),
                     reinterpret_cast<LPARAM>(&item));
    }
    win::DialogTemplate page_template = WordsPageTemplate();
    // The page is a child of the dialog and a sibling of the tab control, so its position must be
    // worked out in the dialog's coordinates.
    HWND page = CreateDialogIndirectParamW(nullptr, &page_template, dialog, PageProc, 0);
    if (page) {
        RECT display;
        GetWindowRect(tabs, &display);
        // Turns both corners of the rectangle from screen into dialog coordinates. TCM_ADJUSTRECT
        // with FALSE then shrinks the tab control's outer rectangle to the area below the tabs.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&display), 2);
        SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        // Puts the page directly after the tab control in z-order, which is also the order Tab
        // follows.
        SetWindowPos(page, tabs, display.left, display.top, display.right - display.left,
                     display.bottom - display.top, SWP_NOACTIVATE);
        HWND words = GetDlgItem(page, kWords);
        AddString(words, u"door*");
        // This combo box has an edit field, so its text can be set directly; the list-only one
        // below needs a selection, and index 1 picks the second string.
        SetWindowTextW(words, u"door*");
        HWND field = GetDlgItem(page, kField);
        AddString(field, u"File Name");
        AddString(field, u"Block Name");
        SendMessageW(field, CB_SETCURSEL, 1, 0);
    }

    HWND list = GetDlgItem(dialog, kResults);
    // The columns must exist before the rows, as the second and third cells are stored under them.
    AddColumn(list, 0, u"Name", 130);
    AddColumn(list, 1, u"In Folder", 210);
    AddColumn(list, 2, u"Size", 70, LVCFMT_RIGHT);
    AddRow(list, 0, {u"door_single", u"C:\\Data\\Sample\\Contora\\Doors.dxf", u"12 KB"});
    AddRow(list, 1, {u"door_double", u"C:\\Data\\Sample\\Contora\\Doors.dxf", u"18 KB"});
    AddRow(list, 2, {u"door_sliding", u"C:\\Data\\Projects\\Office.dxf", u"9 KB"});
    LVITEMW selected;
    // stateMask tells which bits of state to change. The message gets row index 1, the second row,
    // and LVS_SHOWSELALWAYS keeps it marked although the focus goes to the words box.
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    SendDlgItemMessageW(dialog, kStatus, SB_SETTEXTW, 0,
                        reinterpret_cast<LPARAM>(u"3 items found"));

    ShowWindow(dialog, SW_SHOW);
    if (page) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page, kWords)),
                     TRUE);
    }
    // Handles the pending messages, painting among them, so that the picture shows the finished
    // dialog.
    win::input::PumpUntilIdle();
    std::string path = PathIn(folder, "dialog_search.png");
    Record(ComposeScreen(AreaAround(frame, 24), path), path, written);
    // The page is a child of the dialog and is destroyed along with it.
    DestroyWindow(dialog);
}

}  // namespace

std::vector<std::string> RenderDialogPage(const std::string& folder) {
    std::vector<std::string> written;
    // The frame owns the dialogs and fixes the area of their pictures, so it must outlive both
    // calls. Without it the result is an empty list.
    HWND frame = CreateHostFrame(CentredRect(720, 520), u"Contora - Folders", u"");
    if (!frame) {
        return written;
    }
    RenderCredentials(frame, folder, written);
    RenderSearch(frame, folder, written);
    DestroyWindow(frame);
    return written;
}

}  // namespace gallery
