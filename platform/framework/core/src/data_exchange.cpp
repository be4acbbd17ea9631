/*
 * Moves values between dialog controls and variables in one pass, in the direction given by
 * m_bSaveAndValidate: control to variable when set, variable to control otherwise. Each DDX
 * function gets its control through PrepareCtrl or PrepareEditCtrl, which also record it as the
 * last one used. Fail and DDV_MaxChars act on that record, so a check has to follow the exchange
 * of the field it checks. The first failure sets a flag that makes all later calls return at once,
 * so the user gets one message and later variables keep their values.
 */
#include "framework/data_exchange.h"

#include <climits>
#include <optional>

#include "base/text.h"
#include "controls/button.h"
#include "controls/combo_box.h"
#include "controls/dialog_codes.h"
#include "controls/edit.h"
#include "controls/list_box.h"
#include "controls/message_box.h"
#include "framework/app.h"
#include "framework/wnd.h"
#include "win/focus.h"

namespace {

bool HasClass(HWND hwnd, std::u16string_view name) {
    WCHAR buffer[64];
    int length = GetClassNameW(hwnd, buffer, 64);
    // A length of 0 means the call failed, which counts as no match. Window class names ignore
    // case, so the comparison does too.
    return length > 0 && base::EqualsNoCase(std::u16string_view(buffer, length), name);
}

CString WindowText(HWND hwnd) {
    CString text;
    CWnd::FromHandle(hwnd)->GetWindowText(text);
    return text;
}

// The resource chain's text of `id`, or the built-in one.
CString Message(UINT id, LPCWSTR fallback) {
    CString text;
    // The built-in text keeps the message readable when no module supplies the string.
    if (!text.LoadString(id)) {
        text = fallback;
    }
    return text;
}

// The leading decimal number after blanks, with an optional sign; nothing when the text
// does not start with digits or the number does not fit.
std::optional<long long> LeadingNumber(const CString& text) {
    int i = 0;
    int n = text.GetLength();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // A sign alone, such as "-", or an empty text ends here without a number.
    if (i >= n || text[i] < u'0' || text[i] > u'9') {
        return std::nullopt;
    }
    long long value = 0;
    // Stops at the first character that is not a digit and ignores the rest: " -12abc" gives -12.
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Testing after each digit keeps `value` far below the long long limit, however many
        // digits follow. The bound is wider than either target type, so the callers still check
        // their own range.
        if (value > static_cast<long long>(UINT_MAX) + 1) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

void FailWith(CDataExchange* dx, const CString& message) {
    // The box takes the focus while it is open, so Fail has to come afterwards to put the focus on
    // the control at fault.
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

void ParseFailure(CDataExchange* dx) {
    FailWith(dx, Message(AFX_IDP_PARSE_INT, u"Please enter a whole number."));
}

}  // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL save_and_validate)
    : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

// A missing control fails the whole exchange, and the caller must stop on null. Success also
// clears the edit mark, so a check box after an edit field is not treated as text.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!control) {
        m_bFailed = TRUE;
        return nullptr;
    }
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Has to come after PrepareCtrl, which resets this mark.
    m_bEditLastControl = control != nullptr;
    return control;
}

void CDataExchange::Fail() {
    // Focus moves only when saving, since the user has then typed something to correct. IsWindow
    // matters because messages are handled while the error box is open, and the control may be
    // gone by then.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) {
            // Selects the whole text so that typing replaces it. A combo box needs its own
            // message, with the start and end packed into one parameter.
            if (HasClass(m_hWndLastControl, u"ComboBox")) {
                ::SendMessageW(m_hWndLastControl, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
            } else {
                ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
            }
        }
    }
    m_bFailed = TRUE;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control object that already has a window is left alone, so running the exchange again does
    // not attach it twice. The direction plays no part here.
    if (dx->Failed() || control.m_hWnd) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (hwnd && !control.SubclassWindow(hwnd)) {
        dx->Fail();
    }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = WindowText(hwnd);
    } else {
        ::SetWindowTextW(hwnd, value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        std::optional<long long> number = LeadingNumber(WindowText(hwnd));
        // "2147483647" is accepted and "2147483648" is refused. On refusal `value` keeps its old
        // content.
        if (!number || *number < INT_MIN || *number > INT_MAX) {
            ParseFailure(dx);
            return;
        }
        value = static_cast<int>(*number);
    } else {
        ::SetWindowTextW(hwnd, base::Format(u"%d", value).c_str());
    }
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        std::optional<long long> number = LeadingNumber(WindowText(hwnd));
        // "-5" parses as a number but is refused here, as is 4294967296, which LeadingNumber still
        // lets through.
        if (!number || *number < 0 || *number > UINT_MAX) {
            ParseFailure(dx);
            return;
        }
        value = static_cast<UINT>(*number);
    } else {
        ::SetWindowTextW(hwnd, base::Format(u"%u", value).c_str());
    }
}

// Differs from the int version of DDX_Text only when saving: unreadable or out-of-range text
// stores 0, with no message and no failure.
void DDX_TextLenient(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        std::optional<long long> number = LeadingNumber(WindowText(hwnd));
        value = number && *number >= INT_MIN && *number <= INT_MAX ? static_cast<int>(*number) : 0;
    } else {
        ::SetWindowTextW(hwnd, base::Format(u"%d", value).c_str());
    }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        // The raw check state is stored, so a three-state box can give 2 as well as 0 and 1.
        value = static_cast<int>(::SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// `id` must name the first button of the group. The value is the position of the checked button
// among the group's radio buttons, counted from 0.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        // Stays -1 when no button in the group is checked.
        value = -1;
    }
    int index = 0;
    do {
        // Other controls between the buttons, such as labels, are skipped and do not use up an
        // index.
        if (::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (dx->m_bSaveAndValidate) {
                if (::SendMessageW(hwnd, BM_GETCHECK, 0, 0) != BST_UNCHECKED) {
                    value = index;
                }
            } else {
                ::SendMessageW(hwnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        // Follows the sibling order until a control with WS_GROUP starts the next group. The test
        // comes after the step because the first button usually has that style itself and would
        // otherwise end the loop at once.
        hwnd = ::GetWindow(hwnd, GW_HWNDNEXT);
    } while (hwnd && !(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_GROUP));
}

namespace {

CString SelectedComboText(HWND hwnd) {
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
    // The drop-down list style is made of both bits used by the simple and drop-down styles, so
    // the full mask must match; a plain bit test would also accept those two. They have an edit
    // field, and its text is taken as typed.
    if ((style & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
        return WindowText(hwnd);
    }
    auto index = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    // Nothing is selected, which reads as an empty string.
    if (index < 0) {
        return CString();
    }
    auto length = static_cast<int>(::SendMessageW(hwnd, CB_GETLBTEXTLEN, index, 0));
    if (length <= 0) {
        return CString();
    }
    CString text;
    ::SendMessageW(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer(length);
    return text;
}

}  // namespace

// When loading, CB_SELECTSTRING takes the first item that begins with the value, ignoring case, so
// "Al" can select "Alpha". If none does, the value is written as the window text.
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = SelectedComboText(hwnd);
    } else if (::SendMessageW(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ::SetWindowTextW(hwnd, value);
    }
}

// Loads like DDX_CBString, except that an item must match the whole value and not just its
// beginning. Use it where one item is the start of another.
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = SelectedComboText(hwnd);
        return;
    }
    LRESULT index = ::SendMessageW(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(value.GetString()));
    if (index != CB_ERR) {
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    } else {
        ::SetWindowTextW(hwnd, value);
    }
}

// The index is -1 when nothing is selected, and loading -1 clears the selection.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    } else {
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        index = static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
    } else {
        ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        // Emptied first, so no selection, an empty item or an error all leave an empty string.
        value.Empty();
        auto index = static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
        if (index >= 0) {
            auto length = static_cast<int>(::SendMessageW(hwnd, LB_GETTEXTLEN, index, 0));
            if (length > 0) {
                ::SendMessageW(hwnd, LB_GETTEXT, index,
                               reinterpret_cast<LPARAM>(value.GetBuffer(length + 1)));
                value.ReleaseBuffer(length);
            }
        }
    } else if (::SendMessageW(hwnd, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(value.GetString())) == LB_ERR) {
        ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

// Call this directly after the DDX call for the same field: both the limit and the focus after a
// failure go to the control used last.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max_chars) {
    if (dx->Failed()) {
        return;
    }
    if (dx->m_bSaveAndValidate) {
        // Length is counted in UTF-16 units, and a value of exactly `max_chars` passes. With a
        // limit of 5, "drawing" has 7 and fails.
        if (value.GetLength() > max_chars) {
            // A replacement text from the resources must also take a single integer, since it is
            // used as the format below.
            CString format =
                Message(AFX_IDP_PARSE_STRING_SIZE, u"Enter no more than %d characters.");
            CString message;
            message.Format(format.GetString(), max_chars);
            FailWith(dx, message);
        }
        return;
    }
    // When loading, the control itself is told to stop typing at the limit. The edit mark keeps
    // the message from going to a control that was not prepared as a text field.
    if (HWND hwnd = dx->m_hWndLastControl; hwnd && dx->m_bEditLastControl) {
        UINT limit_message = HasClass(hwnd, u"ComboBox") ? CB_LIMITTEXT : EM_LIMITTEXT;
        ::SendMessageW(hwnd, limit_message, static_cast<WPARAM>(max_chars), 0);
    }
}
