// The up-down control ("msctls_updown32").
//
// Pressing an arrow steps at once, then again every kRepeatMs after kFirstRepeatMs while the
// pointer stays on that arrow (the window system's timers: tests move the clock). Each step
// asks the parent first (UDN_DELTAPOS; non-zero refuses), moves the position within the range
// (or around it with UDS_WRAP), writes a buddy integer (UDS_SETBUDDYINT) and then tells the
// parent with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION, refused or not; the
// release sends SB_ENDSCROLL. The up (right) arrow moves towards the range's maximum, which
// may be below its minimum: the default range is minimum 100, maximum 0.
//
// Left out: hot tracking of the arrows (UDS_HOTTRACK), and thousands separators other than
// the comma.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "control_util.h"
#include "controls/control_paint.h"
#include "controls/scroll_codes.h"
#include "controls/up_down.h"
#include "procs.h"

namespace controls::detail {
namespace {

// Timer id shared by both waits: OnLButtonDown starts it with the long one, and OnTimer replaces
// that with the short one.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
// Both properties are set on the buddy window: one keeps the window procedure that BuddyProc
// replaced, the other the up-down that receives its arrow keys.
constexpr LPCWSTR kBuddyProcProp = u"ContoraUpDownBuddyProc";
constexpr LPCWSTR kBuddyOwnerProp = u"ContoraUpDownOwner";

enum class Arrow { kNone, kUp, kDown };

// One control's state. minimum and maximum are kept as given, in either order, so range checks go
// through Low and High.
struct UpDownState {
    HWND hwnd = nullptr;
    // Value.
    int minimum = 100;
    int maximum = 0;
    int pos = 0;
    int base = 10;
    std::vector<UDACCEL> accel{UDACCEL{0, 1}};
    // Buddy.
    HWND buddy = nullptr;
    // Interaction.
    Arrow pressed = Arrow::kNone;
    // False while the button is held but the pointer has left the arrow: the timer keeps running
    // and OnTimer skips the step.
    bool pressed_inside = false;
    DWORD pressed_at = 0;
};

bool Horizontal(const UpDownState& s) {
    return (Style(s.hwnd) & UDS_HORZ) != 0;
}

// Puts the range in ascending order, which std::clamp and the comparisons in Step and ReadBuddy
// need: with minimum 100 and maximum 0, Low is 0 and High is 100.
int Low(const UpDownState& s) {
    return std::min(s.minimum, s.maximum);
}
int High(const UpDownState& s) {
    return std::max(s.minimum, s.maximum);
}

// Halves the client area at mid. With a height of 21, mid is 10, so up gets rows 0 to 9 and down
// the 11 rows from 10 to 20.
RECT ArrowRect(const UpDownState& s, Arrow arrow) {
    RECT r = ClientRect(s.hwnd);
    if (Horizontal(s)) {
        int mid = (r.left + r.right) / 2;
        // Right is "up" (towards the maximum), left is "down".
        if (arrow == Arrow::kUp)
            r.left = mid;
        else
            r.right = mid;
    } else {
        int mid = (r.top + r.bottom) / 2;
        if (arrow == Arrow::kUp)
            r.bottom = mid;
        else
            r.top = mid;
    }
    return r;
}

// PtInRect leaves out the right and bottom edges, so a point on the dividing line belongs to just
// one arrow.
Arrow ArrowAt(const UpDownState& s, POINT pt) {
    for (Arrow a : {Arrow::kUp, Arrow::kDown}) {
        RECT r = ArrowRect(s, a);
        if (PtInRect(&r, pt))
            return a;
    }
    return Arrow::kNone;
}

// --- the buddy's text ---

std::u16string FormatValue(const UpDownState& s, int value) {
    std::u16string digits;
    bool negative = value < 0;
    // Subtracting in unsigned arithmetic gives the magnitude even of the smallest int, whose
    // negation would overflow as an int.
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(static_cast<long>(value))
                                       : static_cast<unsigned long>(value);
    if (s.base == 16) {
        const char16_t* hex = u"0123456789ABCDEF";
        do {
            digits.insert(digits.begin(), hex[magnitude % 16]);
            magnitude /= 16;
        } while (magnitude);
        return u"0x" + digits;
    }
    int count = 0;
    bool separators = !(Style(s.hwnd) & UDS_NOTHOUSANDS);
    do {
        // Digits arrive from the right, so a comma goes in before the fourth, the seventh and so
        // on: 32767 yields 767, then a comma, then 32. Testing count keeps a comma from trailing
        // the number.
        if (separators && count && count % 3 == 0)
            digits.insert(digits.begin(), u',');
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
        ++count;
    } while (magnitude);
    return negative ? u"-" + digits : digits;
}

// The buddy's number, ignoring thousands separators; nothing when it is not one.
std::optional<int> ParseValue(const UpDownState& s, const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = s.base;
    if (base == 16 && i + 1 < text.size() && text[i] == u'0' &&
        (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        i += 2;
    }
    long value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        int digit = -1;
        // In base 10 commas are skipped wherever they stand, so 32,767 reads as 32767. A space
        // ends the number and what follows it is ignored; any other character rejects the whole
        // text.
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c == u',' && base == 10)
            continue;
        else if (c == u' ')
            break;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > 0x7FFFFFFFL)
            return std::nullopt;
        any = true;
    }
    // Reached without a digit by an empty text, a lone sign or a bare 0x.
    if (!any)
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

bool BuddyInt(const UpDownState& s) {
    return s.buddy && (Style(s.hwnd) & UDS_SETBUDDYINT);
}

void WriteBuddy(UpDownState& s) {
    if (BuddyInt(s)) {
        SetWindowTextW(s.buddy, FormatValue(s, s.pos).c_str());
    }
}

// Takes the buddy's number as the position; answers false when the text is not a number in
// the range.
bool ReadBuddy(UpDownState& s) {
    if (!BuddyInt(s))
        return true;
    auto value = ParseValue(s, WindowText(s.buddy));
    // A failure leaves pos as it was: after 251, typing 5000 in a range of 0 to 999 keeps 251.
    if (!value || *value < Low(s) || *value > High(s))
        return false;
    s.pos = *value;
    return true;
}

// --- stepping ---

int StepSize(const UpDownState& s) {
    // Unsigned subtraction keeps the difference right when the tick counter wraps past zero. Whole
    // seconds count, so 999 ms is still 0.
    DWORD held_s = (GetTickCount() - s.pressed_at) / 1000;
    int inc = 1;
    // The last entry whose time has been reached wins, so the table is expected in ascending order
    // of nSec. With {0, 1} and {1, 10}, 900 ms gives 1 and 1500 ms gives 10.
    for (const UDACCEL& a : s.accel) {
        if (held_s >= a.nSec)
            inc = static_cast<int>(a.nInc);
    }
    return inc;
}

void Step(UpDownState& s, Arrow arrow) {
    // Comes first so that the step starts from what the user typed; if that can't be used, the
    // last good position stands.
    ReadBuddy(s);
    int delta = StepSize(s);
    if (arrow == Arrow::kDown)
        delta = -delta;
    // Up means towards the maximum, so a reversed range flips the sign: from 50 with minimum 100
    // and maximum 0, up has delta -1 and gives 49.
    if (s.minimum > s.maximum)
        delta = -delta;
    NMUPDOWN nm;
    nm.iPos = s.pos;
    nm.iDelta = delta;
    bool refused = SendNotify(s.hwnd, &nm.hdr, UDN_DELTAPOS) != 0;
    if (!IsWindow(s.hwnd))
        return;
    if (!refused) {
        // iDelta is taken back from nm, so a parent that changed it in its handler sets the size
        // and direction of the step.
        long target = static_cast<long>(s.pos) + nm.iDelta;
        // Passing an end lands exactly on an end and drops the excess: in 0 to 999, 995 plus 10
        // becomes 0 with UDS_WRAP and 999 without.
        if (target > High(s)) {
            target = (Style(s.hwnd) & UDS_WRAP) ? Low(s) : High(s);
        } else if (target < Low(s)) {
            target = (Style(s.hwnd) & UDS_WRAP) ? High(s) : Low(s);
        }
        if (target != s.pos) {
            s.pos = static_cast<int>(target);
            WriteBuddy(s);
        }
    }
    // The message has room for 16 bits of position, so 70000 arrives as 4464; UDM_GETPOS32 gives
    // the full value.
    if (HWND parent = GetParent(s.hwnd)) {
        SendMessageW(parent, Horizontal(s) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(s.pos)),
                     reinterpret_cast<LPARAM>(s.hwnd));
    }
}

void SendEndScroll(UpDownState& s) {
    if (HWND parent = GetParent(s.hwnd)) {
        SendMessageW(parent, Horizontal(s) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(s.pos)),
                     reinterpret_cast<LPARAM>(s.hwnd));
    }
}

// --- the buddy ---

LRESULT BuddyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kBuddyProcProp));
    auto owner = static_cast<HWND>(GetPropW(hwnd, kBuddyOwnerProp));
    // The arrow keys go to the up-down instead of the buddy's own procedure. When the owner is
    // forgotten or already destroyed, the key takes the normal path.
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && owner && IsWindow(owner)) {
        return SendMessageW(owner, WM_KEYDOWN, wp, lp);
    }
    // Last message the buddy gets. The previous procedure was fetched above, so the call below
    // still works once the properties are gone.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(hwnd, kBuddyProcProp);
        RemovePropW(hwnd, kBuddyOwnerProp);
    }
    return CallWindowProcW(previous, hwnd, msg, wp, lp);
}

void Unsubclass(UpDownState& s) {
    if (!s.buddy || !IsWindow(s.buddy) || !GetPropW(s.buddy, kBuddyProcProp))
        return;
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(s.buddy, kBuddyProcProp));
    // The old procedure can be put back only while BuddyProc is the outermost one; otherwise
    // whoever came later would be cut out. In that case kBuddyProcProp has to stay, because
    // BuddyProc still calls through it.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(s.buddy, GWLP_WNDPROC)) == BuddyProc) {
        SetWindowLongPtrW(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(s.buddy, kBuddyProcProp);
        RemovePropW(s.buddy, kBuddyOwnerProp);
    } else {
        // Someone subclassed after us: stay in the chain but forget the owner.
        RemovePropW(s.buddy, kBuddyOwnerProp);
    }
}

void AlignToBuddy(UpDownState& s) {
    DWORD style = Style(s.hwnd);
    if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || !s.buddy)
        return;
    HWND parent = GetParent(s.hwnd);
    RECT buddy;
    GetWindowRect(s.buddy, &buddy);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
    RECT own;
    GetWindowRect(s.hwnd, &own);
    int width = std::max(1, static_cast<int>(own.right - own.left));
    constexpr int kOverlap = 2;  // the arrows cover the buddy's border
    int x;
    // The pair keeps the buddy's former outer width. For a buddy from 10 to 90 and a width of 16,
    // right alignment ends the buddy at 76 and puts the arrows at 74 to 90; left alignment puts
    // them at 10 to 26 and starts the buddy at 24. Left wins when both styles are set.
    if (style & UDS_ALIGNLEFT) {
        x = buddy.left;
        buddy.left += width - kOverlap;
    } else {
        buddy.right -= width - kOverlap;
        x = buddy.right - kOverlap;
    }
    MoveWindow(s.buddy, buddy.left, buddy.top, buddy.right - buddy.left, buddy.bottom - buddy.top,
               TRUE);
    MoveWindow(s.hwnd, x, buddy.top, width, buddy.bottom - buddy.top, TRUE);
}

HWND SetBuddy(UpDownState& s, HWND buddy) {
    HWND previous = s.buddy;
    Unsubclass(s);
    s.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!s.buddy)
        return previous;
    // A property still present means BuddyProc remains in the chain. Subclassing again would
    // overwrite the saved procedure with one that leads back to BuddyProc, and the calls would
    // never end.
    if ((Style(s.hwnd) & UDS_ARROWKEYS) && !GetPropW(s.buddy, kBuddyProcProp)) {
        auto old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(s.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyProc)));
        SetPropW(s.buddy, kBuddyProcProp, reinterpret_cast<HANDLE>(old));
    }
    if (GetPropW(s.buddy, kBuddyProcProp))
        SetPropW(s.buddy, kBuddyOwnerProp, s.hwnd);
    AlignToBuddy(s);
    WriteBuddy(s);
    return previous;
}

// --- painting and input ---

LRESULT OnPaint(UpDownState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    for (Arrow a : {Arrow::kUp, Arrow::kDown}) {
        RECT r = ArrowRect(s, a);
        PushButtonFace face;
        face.state = !enabled                               ? FaceState::kDisabled
                     : (s.pressed == a && s.pressed_inside) ? FaceState::kPressed
                                                            : FaceState::kNormal;
        RECT content = DrawPushButtonFace(paint.dc(), r, face);
        ArrowDirection dir =
            Horizontal(s) ? (a == Arrow::kUp ? ArrowDirection::kRight : ArrowDirection::kLeft)
                          : (a == Arrow::kUp ? ArrowDirection::kUp : ArrowDirection::kDown);
        DrawArrow(paint.dc(), content, dir, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    return 0;
}

LRESULT OnLButtonDown(UpDownState& s, POINT pt) {
    Arrow a = ArrowAt(s, pt);
    if (a == Arrow::kNone || !IsWindowEnabled(s.hwnd))
        return 0;
    if (s.buddy && GetFocus() != s.buddy)
        SetFocus(s.buddy);
    // The press is recorded before Step, which measures the holding time from pressed_at; a stale
    // value could pick a faster table entry for the first step.
    s.pressed = a;
    s.pressed_inside = true;
    s.pressed_at = GetTickCount();
    SetCapture(s.hwnd);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    Step(s, a);
    if (IsWindow(s.hwnd))
        SetTimer(s.hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    return 0;
}

LRESULT OnMouseMove(UpDownState& s, POINT pt) {
    if (s.pressed == Arrow::kNone)
        return 0;
    bool inside = ArrowAt(s, pt) == s.pressed;
    if (inside != s.pressed_inside) {
        s.pressed_inside = inside;
        InvalidateRect(s.hwnd, nullptr, FALSE);
    }
    return 0;
}

void EndPress(UpDownState& s, bool notify) {
    if (s.pressed == Arrow::kNone)
        return;
    // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED, which calls EndPress again;
    // that inner call returns at the test above, so SB_ENDSCROLL goes out once. Losing the capture
    // to another window ends the press without it.
    s.pressed = Arrow::kNone;
    KillTimer(s.hwnd, kRepeatTimer);
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
    InvalidateRect(s.hwnd, nullptr, FALSE);
    if (notify)
        SendEndScroll(s);
}

LRESULT OnTimer(UpDownState& s, UINT_PTR id) {
    if (id != kRepeatTimer || s.pressed == Arrow::kNone)
        return 0;
    // Reusing the id replaces the running timer, so the first wait of 400 ms is followed by waits
    // of 100 ms.
    SetTimer(s.hwnd, kRepeatTimer, kRepeatMs, nullptr);
    if (s.pressed_inside)
        Step(s, s.pressed);
    return 0;
}

LRESULT OnKeyDown(UpDownState& s, UINT vk, LPARAM lp) {
    if (!(Style(s.hwnd) & UDS_ARROWKEYS) || (vk != VK_UP && vk != VK_DOWN)) {
        // F1 (help) and the other keys an up-down control has no use for.
        return DefWindowProcW(s.hwnd, WM_KEYDOWN, vk, lp);
    }
    // Each key-down restarts the holding time, so a held key doesn't accelerate.
    s.pressed_at = GetTickCount();
    Step(s, vk == VK_UP ? Arrow::kUp : Arrow::kDown);
    return 0;
}

void SetPos(UpDownState& s, int pos) {
    s.pos = std::clamp(pos, Low(s), High(s));
    WriteBuddy(s);
}

// Asking for the position also takes it over from the buddy's text. On failure the last good
// position is returned with the error set; error may be null.
LRESULT OnGetPos(UpDownState& s, BOOL* error) {
    bool ok = ReadBuddy(s);
    if (error)
        *error = ok ? FALSE : TRUE;
    return s.pos;
}

}  // namespace

LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    UpDownState* s = GetState<UpDownState>(hwnd);
    if (msg == WM_DESTROY && s)
        Unsubclass(*s);
    s = StateFor<UpDownState>(hwnd, msg);
    if (!s)
        return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
        case WM_CREATE:
            if (Style(hwnd) & UDS_AUTOBUDDY)
                SetBuddy(*s, GetWindow(hwnd, GW_HWNDPREV));
            return 0;
        case WM_PAINT:
            return OnPaint(*s, wp);
        // Nothing needs erasing, since the two arrow faces cover the client area between them.
        case WM_ERASEBKGND:
            return 1;
        // The second press of a fast pair arrives as a double-click and has to step too.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return OnLButtonDown(*s, LParamToPoint(lp));
        case WM_MOUSEMOVE:
            return OnMouseMove(*s, LParamToPoint(lp));
        case WM_LBUTTONUP:
            EndPress(*s, true);
            return 0;
        case WM_CAPTURECHANGED:
            EndPress(*s, false);
            return 0;
        case WM_TIMER:
            return OnTimer(*s, wp);
        case WM_KEYDOWN:
            return OnKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        // The maximum is in the low word and the minimum in the high word, both signed 16-bit.
        // SetPos then pulls the position into the new range and rewrites the buddy.
        case UDM_SETRANGE:
            s->maximum = static_cast<SHORT>(LOWORD(lp));
            s->minimum = static_cast<SHORT>(HIWORD(lp));
            SetPos(*s, s->pos);
            return 0;
        case UDM_GETRANGE:
            return static_cast<LRESULT>(
                MAKELONG(static_cast<WORD>(s->maximum), static_cast<WORD>(s->minimum)));
        case UDM_SETRANGE32:
            s->minimum = static_cast<int>(wp);
            s->maximum = static_cast<int>(lp);
            SetPos(*s, s->pos);
            return 0;
        case UDM_GETRANGE32:
            if (wp)
                *reinterpret_cast<int*>(wp) = s->minimum;
            if (lp)
                *reinterpret_cast<int*>(lp) = s->maximum;
            return 0;
        case UDM_SETPOS: {
            int previous = s->pos;
            SetPos(*s, static_cast<SHORT>(LOWORD(lp)));
            return previous;
        }
        case UDM_SETPOS32: {
            int previous = s->pos;
            SetPos(*s, static_cast<int>(lp));
            return previous;
        }
        case UDM_GETPOS: {
            // The answer has the position in its low word and 1 in its high word when the buddy's
            // text could not be used.
            BOOL error = FALSE;
            LRESULT pos = OnGetPos(*s, &error);
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), error ? 1 : 0));
        }
        case UDM_GETPOS32:
            return OnGetPos(*s, reinterpret_cast<BOOL*>(lp));
        case UDM_SETBUDDY:
            return reinterpret_cast<LRESULT>(SetBuddy(*s, reinterpret_cast<HWND>(wp)));
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(s->buddy);
        case UDM_SETACCEL: {
            if (wp == 0 || !lp)
                return FALSE;
            auto* table = reinterpret_cast<const UDACCEL*>(lp);
            s->accel.assign(table, table + wp);
            return TRUE;
        }
        case UDM_GETACCEL: {
            auto* table = reinterpret_cast<UDACCEL*>(lp);
            // Copies no more than the caller has room for but returns the full count, so a call
            // with wp 0 can ask for the size.
            std::size_t n = std::min<std::size_t>(wp, s->accel.size());
            if (table)
                std::copy_n(s->accel.begin(), n, table);
            return static_cast<LRESULT>(s->accel.size());
        }
        case UDM_SETBASE: {
            if (wp != 10 && wp != 16)
                return 0;
            int previous = s->base;
            s->base = static_cast<int>(wp);
            // Shows the same position in the new notation: 255 becomes 0xFF.
            WriteBuddy(*s);
            return previous;
        }
        case UDM_GETBASE:
            return s->base;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
