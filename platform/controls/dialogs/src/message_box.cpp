// Message boxes: laid out in pixels when the dialog initialises, as a white message area
// (icon and text) over a band in the face colour with the buttons at its right.

#include "controls/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/static_control.h"
#include "dialog_create.h"
#include "dialog_info.h"
#include "dialog_navigation.h"
#include "modal_dialog_loop.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/focus.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/icon.h"
#include "win/message_queue.h"
#include "win/paint.h"
#include "win/surface_dc.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace controls {
namespace {

// Layout, in pixels at 96 dpi.
constexpr int kMargin = 20;  // around the icon and text
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;  // between the icon and the text
constexpr int kMinTextWidth = 120;
constexpr int kPreferredTextWidth = 420;  // lines wrap here unless one word is longer
constexpr int kBandPadding = 11;          // above, below and right of the buttons
constexpr int kButtonHeight = 23;
constexpr int kMinButtonWidth = 75;
// Added once to the label's width, so it covers both sides together: a 60 pixel label gives an 84
// pixel button, while labels of up to 51 pixels stay at kMinButtonWidth.
constexpr int kButtonTextPadding = 24;
constexpr int kButtonGap = 8;
constexpr int kCaptionAllowance = 80;  // close box and frame beside the caption text
constexpr int kMinClientWidth = 200;

// The label points to a string literal in ButtonsOf, so specs can be copied freely and nothing has
// to free it.
struct ButtonSpec {
    int id;
    const char16_t* label;
};

// Lives on the stack of MessageBoxW for the whole call. MessageBoxW fills it except for band_top,
// which LayOut works out. The dialog procedure reaches it through DWLP_USER and MessageBoxSource
// holds a reference to it, so it must outlive the box and stay at one address.
struct BoxSetup {
    std::u16string text;
    UINT type = 0;
    std::vector<ButtonSpec> buttons;
    int default_id = IDOK;
    int cancel_id = 0;  // the answer of Escape and the close box; 0: they do nothing
    int band_top = 0;   // where the button band starts (client coordinates)
};

// The order counts twice: LayOut places the buttons from left to right in it, and MB_DEFBUTTON2
// and its like are indexes into it. An empty result means an unknown set, which MessageBoxW turns
// into ERROR_INVALID_PARAMETER.
std::vector<ButtonSpec> ButtonsOf(UINT set) {
    switch (set) {
        case MB_OK:
            return {{IDOK, u"OK"}};
        case MB_OKCANCEL:
            return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
        default:
            return {};
    }
}

// Zero means no icon, and LayOut then neither reserves room for one nor creates its control.
// MB_ICONSTOP, MB_ICONWARNING and MB_ICONINFORMATION need no cases, being other names for the
// hand, exclamation and asterisk values.
WORD IconResourceOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return 32513;  // IDI_HAND
        case MB_ICONQUESTION:
            return 32514;  // IDI_QUESTION
        case MB_ICONEXCLAMATION:
            return 32515;  // IDI_EXCLAMATION
        case MB_ICONASTERISK:
            return 32516;  // IDI_ASTERISK
        default:
            return 0;
    }
}

SIZE MeasureText(HDC hdc, const std::u16string& text, int width, UINT flags) {
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing but adjusts the rectangle to the text. With DT_SINGLELINE the
    // width passed in is no limit, as the right edge moves to the end of the line.
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int TextWidth(HDC hdc, std::u16string_view text) {
    SIZE size;
    // The length is passed explicitly because the view may be a word inside a longer string, with
    // no terminator after it.
    GetTextExtentPoint32W(hdc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The widest word: lines wrap only at blanks, so the text is at least this wide.
int WidestWord(HDC hdc, const std::u16string& text) {
    int widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(u" \t\r\n", start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        // Two blanks in a row, or a blank at the start, give an empty word, which has nothing to
        // measure.
        if (end > start) {
            widest = std::max(widest,
                              TextWidth(hdc, std::u16string_view(text).substr(start, end - start)));
        }
        start = end + 1;
    }
    return widest;
}

// A word wider than the box can be (a long path) is broken into lines, after a backslash
// or a slash where one is near the end of the line, else between characters.
std::u16string BreakLongWords(HDC hdc, const std::u16string& text, int max_width) {
    std::u16string out;
    std::size_t start = 0;
    // The bound is inclusive: when the text ends in a blank, start equals the size once more and
    // an empty last word is handled harmlessly.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u" \t\r\n", start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::u16string_view word = std::u16string_view(text).substr(start, end - start);
        while (!word.empty() && TextWidth(hdc, word) > max_width) {
            // At least one character is taken even if it is wider than max_width; otherwise the
            // word would never shrink and the outer loop would not end.
            std::size_t fits = 1;
            while (fits < word.size() && TextWidth(hdc, word.substr(0, fits + 1)) <= max_width) {
                ++fits;
            }
            // A separator is used only if it lies past the middle of what fits. With fits at 40, a
            // backslash at index 30 cuts after 31 characters, but one at index 10 would leave the
            // line too short, so all 40 are taken.
            std::size_t cut = word.substr(0, fits).find_last_of(u"\\/");
            std::size_t take =
                cut != std::u16string_view::npos && cut + 1 > fits / 2 ? cut + 1 : fits;
            out.append(word.substr(0, take));
            out.push_back(u'\n');
            word.remove_prefix(take);
        }
        out.append(word);
        // The blank that ended the word is copied as it was, so tabs and line breaks of the caller
        // survive.
        if (end < text.size()) {
            out.push_back(text[end]);
        }
        start = end + 1;
    }
    return out;
}

HWND CreateChild(HWND box, LPCWSTR cls, LPCWSTR text, DWORD style, RECT r, int id, HFONT font) {
    HWND child =
        CreateWindowExW(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, r.left,
                        r.top, r.right - r.left, r.bottom - r.top, box,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (child) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return child;
}

// Centres the box on the owner, or on the work area if there is no visible owner, then moves it
// inside the work area.
RECT PlaceOver(HWND owner, int width, int height) {
    RECT work = gdi::GetWorkArea();
    RECT around = work;
    if (owner && IsWindowVisible(owner)) {
        GetWindowRect(owner, &around);
    }
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;
    // The left and top limits are applied last and so win when the box is larger than the work
    // area: 800 wide in a work area from 0 to 640, x goes from -80 to -160 and ends at 0, keeping
    // the caption's start in view.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    return RECT{x, y, x + width, y + height};
}

// Creates the controls and sizes the box around them.
void LayOut(HWND box, BoxSetup& setup) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HDC hdc = GetDC(box);
    HGDIOBJ old_font = SelectObject(hdc, font);
    RECT work = gdi::GetWorkArea();
    const UINT text_flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

    WORD icon = IconResourceOf(setup.type);
    // With an icon the text starts at 20 + 32 + 14 = 66, without one at 20.
    int text_left = kMargin + (icon ? kIconSize + kIconGap : 0);
    // Very long words widen the box up to two thirds of the work area, then they break.
    int widest_allowed = std::max(
        kMinTextWidth, static_cast<int>(work.right - work.left) * 2 / 3 - text_left - kMargin);
    int wrap_width = std::clamp(WidestWord(hdc, setup.text), kPreferredTextWidth, widest_allowed);
    std::u16string shown = BreakLongWords(hdc, setup.text, wrap_width);
    SIZE text = MeasureText(hdc, shown, wrap_width, text_flags);
    // An empty text may measure zero wide; the control still gets a width of one pixel.
    text.cx = std::max<LONG>(text.cx, 1);

    std::vector<int> widths;
    int buttons_width = 0;
    for (const ButtonSpec& b : setup.buttons) {
        // Without DT_NOPREFIX the ampersand counts as a mnemonic mark and adds no width. The
        // caption below is measured with the flag, since there an ampersand is shown.
        SIZE label = MeasureText(hdc, b.label, 1000, DT_SINGLELINE);
        widths.push_back(std::max<int>(kMinButtonWidth, label.cx + kButtonTextPadding));
        buttons_width += widths.back();
    }
    // Relies on at least one button, since the size is unsigned; MessageBoxW has already refused
    // empty sets. Three buttons of minimum width take 3 * 75 + 2 * 8 = 241.
    buttons_width += kButtonGap * static_cast<int>(setup.buttons.size() - 1);
    SIZE caption = MeasureText(hdc, WindowTextOf(box), 2000, DT_SINGLELINE | DT_NOPREFIX);
    // The font must leave the device context before the context is released, and the measuring is
    // finished here.
    SelectObject(hdc, old_font);
    ReleaseDC(box, hdc);

    int content_height = std::max<int>(icon ? kIconSize : 0, text.cy);
    int client_width =
        std::max({text_left + static_cast<int>(text.cx) + kMargin, buttons_width + 2 * kBandPadding,
                  static_cast<int>(caption.cx) + kCaptionAllowance});
    // Kept in the setup because OnEraseBackground needs it for the border between the two colours.
    // A 32 pixel icon beside a shorter text gives 20 + 32 + 20 = 72, and a client height of 117.
    setup.band_top = kMargin + content_height + kMargin;
    int client_height = setup.band_top + kBandPadding + kButtonHeight + kBandPadding;

    if (icon) {
        RECT r{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
        // For SS_ICON the window text names the icon resource, hence the number in place of a
        // string.
        CreateChild(box, u"Static", MAKEINTRESOURCEW(icon), SS_ICON, r, kMessageBoxIconId, font);
    }
    // Centres a text lower than the icon on it: 15 pixels of text beside 32 of icon start at 20 +
    // 17 / 2 = 28. A taller text sets content_height itself and starts at the margin.
    int text_top = kMargin + (content_height - static_cast<int>(text.cy)) / 2;
    RECT text_rect{text_left, text_top, text_left + text.cx, text_top + text.cy};
    DWORD align = (setup.type & MB_RIGHT) ? SS_RIGHT : SS_LEFT;
    CreateChild(box, u"Static", shown.c_str(), align | SS_NOPREFIX, text_rect, kMessageBoxTextId,
                font);

    int x = client_width - kBandPadding - buttons_width;
    int y = setup.band_top + kBandPadding;
    for (std::size_t i = 0; i < setup.buttons.size(); ++i) {
        const ButtonSpec& b = setup.buttons[i];
        // The controls are created in tab order. WS_GROUP on the first button alone puts the
        // buttons into one group for the arrow keys.
        DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (b.id == setup.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        CreateChild(box, u"Button", b.label, style, RECT{x, y, x + widths[i], y + kButtonHeight},
                    b.id, font);
        x += widths[i] + kButtonGap;
    }

    // The sizes so far are for the client area; this adds caption and frame. The left and top of
    // the result turn negative, so only its differences are used.
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    RECT place =
        PlaceOver(GetWindow(box, GW_OWNER), frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(box, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Null until OnInitDialog has stored the pointer, so handlers of messages that can arrive earlier
// have to check it.
BoxSetup* SetupOf(HWND box) {
    return reinterpret_cast<BoxSetup*>(GetWindowLongPtrW(box, DWLP_USER));
}

INT_PTR OnInitDialog(HWND box, BoxSetup* setup) {
    // Stored before LayOut, whose window calls can already send messages to the box. LayOut in
    // turn must come before the default button is set and looked up, as it creates the buttons.
    SetWindowLongPtrW(box, DWLP_USER, reinterpret_cast<LONG_PTR>(setup));
    LayOut(box, *setup);
    SendMessageW(box, DM_SETDEFID, static_cast<WPARAM>(setup->default_id), 0);
    // Without an icon the value is 0, which is still a valid sound, so each box beeps once.
    MessageBeep(setup->type & MB_ICONMASK);
    if (!(setup->type & MB_NOFOCUS)) {
        if (HWND button = GetDlgItem(box, setup->default_id)) {
            SetDialogFocus(box, button);
        }
    }
    return FALSE;  // the focus is set
}

INT_PTR OnCommand(HWND box, int id) {
    BoxSetup* setup = SetupOf(box);
    if (!setup) {
        return FALSE;
    }
    bool is_button = std::any_of(setup->buttons.begin(), setup->buttons.end(),
                                 [id](const ButtonSpec& b) { return b.id == id; });
    // Escape and the close box arrive as IDCANCEL even if no button has that id. MB_OK then
    // answers IDOK, while MB_YESNO has cancel_id 0 and stays open.
    if (id == IDCANCEL && !is_button) {
        if (setup->cancel_id) {
            EndDialog(box, setup->cancel_id);
        }
        return TRUE;
    }
    if (is_button) {
        EndDialog(box, id);
    }
    return TRUE;
}

INT_PTR OnEraseBackground(HWND box, HDC hdc) {
    BoxSetup* setup = SetupOf(box);
    RECT client;
    GetClientRect(box, &client);
    RECT message = client;
    RECT band = client;
    // Before the setup is stored the band is empty and the whole client area gets the window
    // colour.
    message.bottom = band.top = setup ? setup->band_top : client.bottom;
    FillRect(hdc, &message, GetSysColorBrush(COLOR_WINDOW));
    FillRect(hdc, &band, GetSysColorBrush(COLOR_BTNFACE));
    // A dialog procedure's return value only says that the message was handled; the real result,
    // nonzero for "erased", goes through DWLP_MSGRESULT.
    SetWindowLongPtrW(box, DWLP_MSGRESULT, 1);
    return TRUE;
}

// The brush itself is the return value, since dialogs pass the result of this message straight
// through. It is a system brush and must not be deleted.
INT_PTR OnCtlColorStatic(HDC hdc) {
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

INT_PTR MessageBoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG:
            return OnInitDialog(box, reinterpret_cast<BoxSetup*>(lp));
        case WM_COMMAND:
            return OnCommand(box, LOWORD(wp));
        case WM_ERASEBKGND:
            return OnEraseBackground(box, reinterpret_cast<HDC>(wp));
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(reinterpret_cast<HDC>(wp));
        default:
            return FALSE;
    }
}

// Describes the box to the modal loop. Text() gives the caller's text, without the line breaks
// LayOut may have put into the displayed copy.
class MessageBoxSource : public ModalSource {
public:
    MessageBoxSource(HWND owner, const BoxSetup& setup) : m_owner(owner), m_setup(setup) {}
    // Called after the box is created, because the session needs the source earlier; until then
    // Window() is null.
    void SetWindow(HWND box) { m_box = box; }
    HWND Window() const override { return m_box; }
    HWND Owner() const override { return m_owner; }
    std::u16string Text() const override { return m_setup.text; }
    UINT Icon() const override { return m_setup.type & MB_ICONMASK; }

private:
    HWND m_box = nullptr;
    HWND m_owner;
    const BoxSetup& m_setup;
};

win::DialogTemplate BoxTemplate(const std::u16string& caption, const BoxSetup& setup) {
    NONCLIENTMETRICSW metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    win::DialogTemplate t;
    // The close box appears only where closing has an answer. No size is set here, since LayOut
    // sizes the window once the font can be measured.
    t.style =
        WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | (setup.cancel_id ? WS_SYSMENU : 0);
    t.ex_style = (setup.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    t.title = caption;
    t.font_name = metrics.lfMessageFont.lfFaceName;
    // Converts the height from pixels at 96 dpi to points, so -12 becomes 9; the sign is dropped
    // because negative heights stand for character height.
    t.font_size = static_cast<WORD>(
        std::max(1, MulDivRound(std::abs(metrics.lfMessageFont.lfHeight), 72, 96)));
    return t;
}

// MB_TASKMODAL without an owner: every enabled top-level window is disabled meanwhile.
std::vector<HWND> DisableTopLevels() {
    std::vector<HWND> disabled;
    EnumWindows(
        [](HWND top, LPARAM lp) -> BOOL {
            // Windows that are already disabled stay off the list, so the caller does not enable
            // them by mistake afterwards. Hidden ones are left alone.
            if (IsWindowEnabled(top) && IsWindowVisible(top)) {
                reinterpret_cast<std::vector<HWND>*>(lp)->push_back(top);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    for (HWND top : disabled) {
        EnableWindow(top, FALSE);
    }
    return disabled;
}

}  // namespace
}  // namespace controls

// Checks the arguments, fills the setup, creates the box and runs it until EndDialog supplies the
// id of the answer. Returns 0 for an unknown button set, a bad owner handle or a box that could
// not be created.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    using namespace controls;
    BoxSetup setup;
    setup.text = text ? text : u"";
    setup.type = type;
    setup.buttons = ButtonsOf(type & MB_TYPEMASK);
    if (setup.buttons.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index beyond the set falls back to the first
    // button, so MB_YESNO with MB_DEFBUTTON4 defaults to Yes.
    std::size_t default_index = (type & MB_DEFMASK) >> 8;
    setup.default_id = setup.buttons[default_index < setup.buttons.size() ? default_index : 0].id;
    bool has_cancel = std::any_of(setup.buttons.begin(), setup.buttons.end(),
                                  [](const ButtonSpec& b) { return b.id == IDCANCEL; });
    setup.cancel_id = has_cancel ? IDCANCEL : (type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }

    // Read before any window is disabled and before the box takes the focus, so that it can be
    // given back later.
    HWND focus_before = GetFocus();
    HWND top_owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    std::vector<HWND> task_disabled;
    // Done before the box exists; otherwise the box would be among the disabled windows.
    if (!owner && (type & MB_MODEMASK) == MB_TASKMODAL) {
        task_disabled = DisableTopLevels();
    }
    MessageBoxSource source(top_owner, setup);
    ModalSession session(ModalKind::kMessageBox, source);
    win::DialogTemplate t = BoxTemplate(caption ? std::u16string(caption) : u"Error", setup);
    HWND box = CreateDialogFromTemplate(nullptr, t, top_owner, MessageBoxProc,
                                        reinterpret_cast<LPARAM>(&setup), DialogMode::kModal);
    int result = 0;
    if (box) {
        source.SetWindow(box);
        int default_id = setup.default_id;
        // The callback closes the box with the default button's answer and ignores its argument.
        // It captures copies, so it does not depend on this block's variables.
        result = static_cast<int>(RunModalDialog(
            box, session, focus_before, [box, default_id](int) { EndDialog(box, default_id); }));
    }
    // Also reached when the box could not be created, so the windows never stay disabled after a
    // failure.
    for (HWND top : task_disabled) {
        EnableWindow(top, TRUE);
    }
    return result;
}
