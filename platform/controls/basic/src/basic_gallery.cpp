/*
 * Draws sample pages of the basic controls and saves them as PNG snapshots in a folder. Each page
 * function builds a pop-up window, fills it with controls, puts them into the states to be shown
 * by messages and simulated pointer moves, and then snapshots it. Pending messages are pumped
 * before each snapshot, so that the picture shows the finished state. The page window is destroyed
 * when its function returns, and a failed snapshot makes the whole run answer false without
 * stopping the later pages.
 */
#include "controls/basic_gallery.h"

#include <filesystem>

#include "controls/animation.h"
#include "controls/basic_controls.h"
#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/progress.h"
#include "controls/static_control.h"
#include "controls/status_bar.h"
#include "controls/tooltip.h"
#include "controls/up_down.h"
#include "win/user.h"

namespace controls {
namespace {

constexpr LPCWSTR kPageClass = u"ContoraBasicGalleryPage";

LRESULT PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Owns the page window: the destructor destroys it, and its child controls go with it. Copying is
// deleted because two owners would destroy the same window.
class Page {
public:
    Page(int width, int height) {
        WNDCLASSEXW wc;
        // The class outlives the page, so only the first page has to register it.
        if (!GetClassInfoExW(nullptr, kPageClass, &wc)) {
            wc = WNDCLASSEXW{};
            wc.lpfnWndProc = PageProc;
            // A class background may be a system colour index plus one instead of a real brush;
            // the one keeps index 0 apart from "no brush".
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
            wc.lpszClassName = kPageClass;
            RegisterClassExW(&wc);
        }
        m_hwnd = CreateWindowExW(0, kPageClass, u"gallery", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, nullptr, nullptr);
    }
    ~Page() {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    HWND hwnd() const { return m_hwnd; }
    // Creates a visible child control. For a child window the menu argument carries the control
    // id; ids count up from 101 in the order of creation, labels included.
    HWND Add(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int cx, int cy, DWORD ex = 0) {
        return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_hwnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(++m_next_id)), nullptr,
                               nullptr);
    }
    void Label(LPCWSTR text, int x, int y, int cx = 110) {
        Add(WC_STATICW, text, SS_LEFT, x, y, cx, 16);
    }

private:
    HWND m_hwnd = nullptr;
    int m_next_id = 100;
};

void Settle() {
    win::input::PumpUntilIdle();
}

// Pumps first, since state changes only invalidate the controls and the painting comes with later
// messages. Answers whether the snapshot was written.
bool Write(HWND hwnd, const std::string& folder, const char* name) {
    Settle();
    return win::SnapshotWindow(hwnd, (std::filesystem::path(folder) / name).string());
}

// Buttons: push buttons in each state, check boxes, radio buttons, a group box.
bool Buttons(const std::string& folder) {
    Page page(520, 250);
    HWND p = page.hwnd();
    // The distance between the two rows of push buttons: the second one starts at 30 + 34 = 64.
    const int row = 34;
    page.Label(u"Push buttons", 10, 10);
    HWND normal = page.Add(WC_BUTTONW, u"Normal", BS_PUSHBUTTON, 10, 30, 90, 26);
    HWND hot = page.Add(WC_BUTTONW, u"Hot", BS_PUSHBUTTON, 110, 30, 90, 26);
    HWND pressed = page.Add(WC_BUTTONW, u"Pressed", BS_PUSHBUTTON, 210, 30, 90, 26);
    page.Add(WC_BUTTONW, u"Disabled", BS_PUSHBUTTON | WS_DISABLED, 310, 30, 90, 26);
    HWND focused = page.Add(WC_BUTTONW, u"Focused", BS_PUSHBUTTON, 10, 30 + row, 90, 26);
    page.Add(WC_BUTTONW, u"Default", BS_DEFPUSHBUTTON, 110, 30 + row, 90, 26);
    page.Add(WC_BUTTONW, u"Flat", BS_PUSHBUTTON | BS_FLAT, 210, 30 + row, 90, 26);
    HWND flat_hot =
        page.Add(WC_BUTTONW, u"Flat hot", BS_PUSHBUTTON | BS_FLAT, 310, 30 + row, 90, 26);
    (void)normal;
    page.Add(WC_BUTTONW, u"Look in", BS_GROUPBOX, 10, 110, 250, 130);
    HWND checked = page.Add(WC_BUTTONW, u"Checked", BS_AUTOCHECKBOX, 20, 130, 110, 20);
    page.Add(WC_BUTTONW, u"Unchecked", BS_AUTOCHECKBOX, 20, 155, 110, 20);
    HWND third = page.Add(WC_BUTTONW, u"Indeterminate", BS_AUTO3STATE, 20, 180, 110, 20);
    page.Add(WC_BUTTONW, u"Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 20, 205, 110, 20);
    HWND radio = page.Add(WC_BUTTONW, u"All", BS_AUTORADIOBUTTON | WS_GROUP, 140, 130, 110, 20);
    page.Add(WC_BUTTONW, u"Modified", BS_AUTORADIOBUTTON, 140, 155, 110, 20);
    HWND disabled_radio =
        page.Add(WC_BUTTONW, u"Disabled", BS_AUTORADIOBUTTON | WS_DISABLED, 140, 180, 110, 20);
    page.Add(WC_BUTTONW, u"Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT, 280, 130, 110, 20);
    HWND pushlike =
        page.Add(WC_BUTTONW, u"Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE, 280, 160, 110, 26);
    SendMessageW(checked, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(third, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(disabled_radio, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(pushlike, BM_SETCHECK, BST_CHECKED, 0);
    // Shows the pressed look without the capture and without a click, so no release has to follow.
    SendMessageW(pressed, BM_SETSTATE, TRUE, 0);
    SetFocus(focused);
    Settle();
    // Hot: the pointer over the buttons (the last move wins the look of one of them only, so
    // each is hovered and then left hot while the clock stands still).
    win::input::MoveMouse(hot, POINT{20, 10});
    Settle();
    win::input::MoveMouse(flat_hot, POINT{20, 10});
    Settle();
    // Sent straight to the button, this makes it hot although the pointer rests on the flat one.
    // Its leave-check timer would take the look away again at the next tick.
    SendMessageW(hot, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    (void)p;
    return Write(page.hwnd(), folder, "basic-buttons.png");
}

// Edits, statics and the combo boxes, closed.
bool Fields(const std::string& folder) {
    Page page(520, 260);
    page.Label(u"Edit", 10, 12, 80);
    HWND edit =
        page.Add(WC_EDITW, u"Selected text", ES_AUTOHSCROLL, 100, 10, 180, 22, WS_EX_CLIENTEDGE);
    page.Add(WC_EDITW, u"Read-only", ES_AUTOHSCROLL | ES_READONLY, 290, 10, 110, 22,
             WS_EX_CLIENTEDGE);
    page.Add(WC_EDITW, u"Disabled", ES_AUTOHSCROLL | WS_DISABLED, 410, 10, 100, 22,
             WS_EX_CLIENTEDGE);
    page.Label(u"Password", 10, 42, 80);
    page.Add(WC_EDITW, u"secret", ES_AUTOHSCROLL | ES_PASSWORD, 100, 40, 180, 22, WS_EX_CLIENTEDGE);
    page.Label(u"Multi-line", 10, 72, 80);
    page.Add(WC_EDITW,
             u"Symbol libraries are listed here, one a line, and the text wraps at the "
             u"edge.\r\nSecond paragraph.\r\nThird.\r\nFourth, below the fold.",
             ES_MULTILINE | WS_VSCROLL, 100, 70, 300, 64, WS_EX_CLIENTEDGE);
    page.Label(u"Look for", 10, 150, 80);
    // The height of 200 includes the room for the drop-down list; the closed box is much lower.
    HWND list_combo = page.Add(WC_COMBOBOXW, u"", CBS_DROPDOWNLIST, 100, 148, 180, 200);
    for (LPCWSTR s : {u"Drawings", u"Blocks", u"Layers"}) {
        SendMessageW(list_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageW(list_combo, CB_SETCURSEL, 0, 0);
    page.Label(u"Named", 10, 182, 80);
    HWND edit_combo =
        page.Add(WC_COMBOBOXW, u"", CBS_DROPDOWN | CBS_AUTOHSCROLL, 100, 180, 180, 200);
    SendMessageW(edit_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"*.dwg"));
    SetWindowTextW(edit_combo, u"plan*.dwg");
    page.Add(WC_COMBOBOXW, u"", CBS_DROPDOWNLIST | WS_DISABLED, 300, 148, 150, 200);
    page.Add(WC_STATICW, u"Centred static text", SS_CENTER, 100, 215, 180, 18);
    page.Add(WC_STATICW, u"", SS_ETCHEDHORZ, 300, 224, 200, 2);
    // The focus comes first because an edit without ES_NOHIDESEL shows its selection only while
    // focused. Characters 0 to 8 are the word "Selected".
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 8);
    return Write(page.hwnd(), folder, "basic-fields.png");
}

// The open list of a combo box: the combo and its list, each snapshotted.
bool OpenCombo(const std::string& folder) {
    Page page(240, 60);
    HWND combo = page.Add(WC_COMBOBOXW, u"", CBS_DROPDOWNLIST, 10, 10, 200, 200);
    // More drives than the list shows: its scroll bar appears.
    for (LPCWSTR s : {u"All drives", u"Local hard drives (C:)", u"C: (System)", u"D: (Data)",
                      u"E: (Backup)", u"F: (Removable)", u"Network drives"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // Asks for five visible rows, fewer than the seven entries added above.
    SendMessageW(combo, CB_SETMINVISIBLE, 5, 0);
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageW(combo, WM_KEYDOWN, VK_DOWN, 0);
    Settle();
    // The open list is a top-level window, not a child of the page, so it is looked up by class
    // and gets a snapshot of its own.
    HWND list = FindWindowW(WC_COMBOLBOXW, nullptr);
    bool ok = Write(page.hwnd(), folder, "basic-combo.png");
    // A list that was not found counts as a failure. The list is written even when the page's own
    // snapshot failed, because "&& ok" comes last.
    ok = list && Write(list, folder, "basic-combo-list.png") && ok;
    // Closes the list while the combo box still exists; the page is destroyed on return.
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return ok;
}

// List boxes (focused and not), up-down, progress, animation, status bar.
bool Common(const std::string& folder) {
    Page page(520, 300);
    HWND focused =
        page.Add(WC_LISTBOXW, u"", LBS_NOTIFY | WS_VSCROLL, 10, 10, 150, 100, WS_EX_CLIENTEDGE);
    HWND unfocused =
        page.Add(WC_LISTBOXW, u"", LBS_EXTENDEDSEL, 170, 10, 150, 100, WS_EX_CLIENTEDGE);
    for (HWND list : {focused, unfocused}) {
        for (LPCWSTR s : {u"Architecture", u"Structure", u"Electrical", u"Plumbing", u"Survey"}) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        }
    }
    // The focused list has more rows than fit, and its scroll bar.
    for (LPCWSTR s : {u"Landscape", u"Interiors", u"Fire safety"}) {
        SendMessageW(focused, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // A single-selection list takes its choice through LB_SETCURSEL. The extended one below takes
    // LB_SETSEL per row, which allows rows 0 and 2 to be selected together.
    SendMessageW(focused, LB_SETCURSEL, 1, 0);
    SendMessageW(unfocused, LB_SETSEL, TRUE, 0);
    SendMessageW(unfocused, LB_SETSEL, TRUE, 2);
    HWND buddy =
        page.Add(WC_EDITW, u"", ES_AUTOHSCROLL | ES_NUMBER, 340, 10, 80, 22, WS_EX_CLIENTEDGE);
    HWND spin = page.Add(UPDOWN_CLASSW, u"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0,
                         16, 10);
    // The buddy is joined before the position is set, so that UDS_SETBUDDYINT has an edit to write
    // the number into.
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageW(spin, UDM_SETRANGE32, 0, 32767);
    SendMessageW(spin, UDM_SETPOS32, 0, 1024);
    HWND smooth = page.Add(PROGRESS_CLASSW, u"", PBS_SMOOTH, 10, 125, 240, 16);
    HWND blocks = page.Add(PROGRESS_CLASSW, u"", 0, 260, 125, 240, 16);
    for (HWND bar : {smooth, blocks}) {
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        SendMessageW(bar, PBM_SETPOS, 60, 0);
    }
    HWND anim = page.Add(ANIMATE_CLASSW, u"", ACS_CENTER, 10, 155, 60, 40);
    // If the strip can't be opened, the control stays empty and the page is still written.
    if (SendMessageW(anim, ACM_OPENW, reinterpret_cast<WPARAM>(GetModuleHandleW(nullptr)),
                     reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(129)))) {
        // Equal first and last frames make this a seek: frame 1 is shown and no timer starts, so
        // the picture does not depend on time.
        SendMessageW(anim, ACM_PLAY, 1, MAKELONG(1, 1));
    }
    // Created with no size or position because a status bar places itself at the bottom of its
    // parent.
    HWND status = page.Add(STATUSCLASSNAMEW, u"Ready", SBARS_SIZEGRIP, 0, 0, 0, 0);
    // Right edges, not widths: pane 0 ends at 200, pane 1 at 330 (130 wide), and -1 lets the last
    // pane run to the right end of the bar.
    int edges[] = {200, 330, -1};
    SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"12 items"));
    SendMessageW(status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"C:\\Drawings"));
    SetFocus(focused);
    return Write(page.hwnd(), folder, "basic-common.png");
}

// A tooltip shown over a button.
bool Tooltip(const std::string& folder) {
    Page page(240, 80);
    HWND button = page.Add(WC_BUTTONW, u"Search", BS_PUSHBUTTON, 10, 10, 90, 26);
    HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               page.hwnd(), nullptr, nullptr, nullptr);
    TOOLINFOW ti;
    // The first flag says that uId is a window handle, here the button's. The second lets the
    // tooltip watch that window's mouse messages itself, so nothing has to be relayed to it.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = page.hwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = const_cast<LPWSTR>(u"Search for content");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    win::input::MoveMouse(button, POINT{20, 10});
    Settle();
    // Asks for the tip now, instead of advancing the clock past the initial delay.
    SendMessageW(tip, TTM_POPUP, 0, 0);
    bool ok = Write(tip, folder, "basic-tooltip.png");
    DestroyWindow(tip);
    return ok;
}

}  // namespace

// The classes must exist before a page creates its controls, so a failed registration ends the run
// at once. After that each page call stands before "&& ok", which lets later pages be written
// after a failure.
bool RenderBasicGallery(const std::string& folder) {
    if (!RegisterBasicControls())
        return false;
    bool ok = Buttons(folder);
    ok = Fields(folder) && ok;
    ok = OpenCombo(folder) && ok;
    ok = Common(folder) && ok;
    ok = Tooltip(folder) && ok;
    // Handles the messages still pending after the last page was destroyed.
    Settle();
    return ok;
}

}  // namespace controls
