// The calls on a dialog's items by control id.

#include <climits>
#include <optional>
#include <string>

#include "base/error.h"
#include "controls/button.h"
#include "controls/dialog.h"
#include "modal_session.h"
#include "win/message_queue.h"
#include "win/window.h"

namespace controls {
namespace {

// Finds a dialog's controls by id and reads or changes their text, number or check state. The
// calls for a single item share this lookup, which sets ERROR_CONTROL_ID_NOT_FOUND when the dialog
// exists but the item does not; they then return 0 or FALSE. Numbers travel as text: SetDlgItemInt
// formats the value and hands it to SetDlgItemTextW, and GetDlgItemInt parses the window text.
// CheckRadioButton walks the dialog's direct children instead, because it changes a range of ids.
HWND ItemOrError(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item && IsWindow(dialog)) {
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    }
    return item;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The leading decimal number of a text, after blanks; nothing when there is none or it does
// not fit (a 32-bit signed or unsigned value).
std::optional<long long> LeadingDecimal(std::u16string_view text, bool is_signed) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    // A sign is taken only for signed reads. In an unsigned read "-5" stops at the minus and gives
    // nothing.
    if (is_signed && i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') {
        return std::nullopt;
    }
    // The limit applies to the magnitude, so a negative number may reach 2147483648, one more than
    // a positive one. INT_MIN is widened before it is negated, because its negation does not fit
    // an int.
    long long limit = is_signed ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX)
                                : static_cast<long long>(UINT_MAX);
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Checking after each digit keeps the value far below overflow of long long, however many
        // digits follow. Unsigned "4294967296" fails at its last digit, while "12abc" gives 12
        // because the loop just stops at the letter.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return negative ? -value : value;
}

}  // namespace
}  // namespace controls

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND item = controls::ItemOrError(dialog, id);
    return item ? SendMessageW(item, msg, wp, lp) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = controls::ItemOrError(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max_count) {
    HWND item = controls::ItemOrError(dialog, id);
    if (!item) {
        // A missing item leaves an empty string instead of the buffer's old content.
        if (buffer && max_count > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, max_count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    std::string digits =
        is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// A return of 0 can be a real zero or a failure, and only the translated flag tells them apart. It
// is cleared first, so each early return reports failure.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated) {
        *translated = FALSE;
    }
    HWND item = controls::ItemOrError(dialog, id);
    if (!item) {
        return 0;
    }
    std::optional<long long> value =
        controls::LeadingDecimal(controls::WindowTextOf(item), is_signed != FALSE);
    if (!value) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    // A negative number comes back as its 32-bit pattern: -5 returns 4294967291, which the caller
    // casts to int.
    return static_cast<UINT>(*value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = controls::ItemOrError(dialog, id);
    if (!item) {
        return FALSE;
    }
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing item gives 0, the same value as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = controls::ItemOrError(dialog, id);
    return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

// Sets each direct child whose id lies in first..last, so the previous choice is cleared in the
// same pass. If no child in the range has the wanted id, the range ends up unchecked and the
// result is FALSE.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool found = false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        if (id < first || id > last) {
            continue;
        }
        SendMessageW(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == check;
    }
    return found ? TRUE : FALSE;
}
