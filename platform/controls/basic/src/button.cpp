// The "Button" class.
//
// Interaction (push buttons, check boxes and radio buttons alike):
//   | state    | event                                  | next                            |
//   | idle     | left press inside                      | pushed, capture, focus          |
//   | pushed   | move outside / inside (with capture)   | unpushed / pushed again         |
//   | pushed   | release inside                         | idle, click (BN_CLICKED)        |
//   | pushed   | release outside, capture taken away    | idle, no click                  |
//   | idle     | space down (focused)                   | pushed by the key               |
//   | pushed   | space up                               | idle, click                     |
// Hot (pointer over) is tracked with a leave-check timer, not with the capture, so that the
// capture stays free for pressing.
//
// Left out: BS_USERBUTTON painting, BS_MULTILINE layout beyond word breaks, image lists and
// split buttons.

#include <algorithm>

#include "control_util.h"
#include "controls/button.h"
#include "controls/control_paint.h"
#include "controls/dialog_codes.h"
#include "procs.h"
#include "win/load_image.h"

namespace controls::detail {
namespace {

constexpr UINT_PTR kHotTimer = 1;

struct ButtonState {
    HWND hwnd = nullptr;
    // What the user sees.
    LRESULT check = BST_UNCHECKED;
    // The pressed look, which is not the same as being held: after a drag off the button
    // mouse_down stays true while this is false.
    bool pushed = false;
    bool hot = false;
    bool focused = false;
    // Who pushed it: the mouse (with the capture) or the space bar.
    bool mouse_down = false;
    bool space_down = false;
    // Content.
    HFONT font = nullptr;
    // The handle belongs to whoever set it; the button draws it but never deletes it.
    HANDLE image = nullptr;
    WPARAM image_type = IMAGE_BITMAP;
};

// The types are numbers in a shared field, not separate flags, so they have to be masked out and
// compared whole.
DWORD TypeOf(DWORD style) {
    return style & BS_TYPEMASK;
}

bool IsCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE;
}

bool IsRadioType(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Check boxes and radio buttons with BS_PUSHLIKE look like push buttons but keep their own check
// logic in Click.
bool IsPushLook(DWORD style) {
    DWORD type = TypeOf(style);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX ||
           ((IsCheckType(type) || IsRadioType(type)) && (style & BS_PUSHLIKE));
}

UINT OwnerDrawState(const ButtonState& s) {
    UINT state = 0;
    if (s.pushed) {
        state |= ODS_SELECTED;
    }
    if (s.focused) {
        state |= ODS_FOCUS;
    }
    if (!IsWindowEnabled(s.hwnd)) {
        state |= ODS_DISABLED;
    }
    return state;
}

// Owner-drawn buttons draw through their parent, at once, with what changed.
void SendDrawItem(ButtonState& s, UINT action) {
    HWND parent = GetParent(s.hwnd);
    if (!parent) {
        return;
    }
    ClientDC dc(s.hwnd, ControlFont(s.font));
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = OwnerDrawState(s);
    dis.hwndItem = s.hwnd;
    dis.hDC = dc.dc();
    dis.rcItem = ClientRect(s.hwnd);
    // The parent paints with the control's colours, as Windows prepares the DC.
    ParentCtlColor(s.hwnd, dc.dc(), WM_CTLCOLORBTN);
    SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID),
                 reinterpret_cast<LPARAM>(&dis));
}

// Owner-drawn buttons are redrawn at once, and the action tells the parent what changed. The
// others are only invalidated, so several changes in a row end in one WM_PAINT, and the action is
// ignored.
void Repaint(ButtonState& s, UINT owner_draw_action) {
    if (TypeOf(Style(s.hwnd)) == BS_OWNERDRAW) {
        if (IsWindowVisible(s.hwnd)) {
            SendDrawItem(s, owner_draw_action);
        }
        return;
    }
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

void SetPushed(ButtonState& s, bool pushed) {
    // OnMouseMove calls this for each move while the button is held, so without this test the
    // parent would get a notification for each of them.
    if (s.pushed == pushed) {
        return;
    }
    // Set before the parent is told, so that a BM_GETSTATE sent from its handler already sees the
    // new state.
    s.pushed = pushed;
    if (Style(s.hwnd) & BS_NOTIFY) {
        NotifyParent(s.hwnd, pushed ? BN_HILITE : BN_UNHILITE);
    }
    Repaint(s, ODA_SELECT);
}

// The leave-check timer runs just as long as the button is hot; OnTimer ends both once the pointer
// has gone. Owner-drawn buttons are not repainted, since OwnerDrawState has no bit for hot.
void SetHot(ButtonState& s, bool hot) {
    if (s.hot == hot) {
        return;
    }
    s.hot = hot;
    if (hot) {
        SetTimer(s.hwnd, kHotTimer, kLeaveCheckMs, nullptr);
    } else {
        KillTimer(s.hwnd, kHotTimer);
    }
    if (TypeOf(Style(s.hwnd)) != BS_OWNERDRAW) {
        InvalidateRect(s.hwnd, nullptr, FALSE);
    }
}

void SetCheck(ButtonState& s, LRESULT check) {
    DWORD type = TypeOf(Style(s.hwnd));
    if (!IsCheckType(type) && !IsRadioType(type)) {
        return;
    }
    // Two-state buttons can't show the third state, so it becomes a plain check.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) {
        check = BST_CHECKED;
    }
    // Keeps the check within the two low bits, because OnGetState adds the pushed, focus and hot
    // bits above them. For example, 5 becomes 1, checked.
    check &= 3;
    if (s.check == check) {
        return;
    }
    s.check = check;
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// The other auto radio buttons of the group: the siblings from the previous WS_GROUP
// (inclusive) to the next one (exclusive), as the dialog manager counts groups.
void UncheckGroupSiblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) {
        return;
    }
    HWND start = hwnd;
    // Without a WS_GROUP on the way back, the group starts at the first sibling.
    while (!(Style(start) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) {
            break;
        }
        start = prev;
    }
    for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The start is exempt, as it normally carries WS_GROUP itself; the next window with that
        // style belongs to the following group.
        if (w != start && (Style(w) & WS_GROUP)) {
            break;
        }
        // The type bits mean something else in other window classes: a static with SS_WHITEFRAME
        // has the same value, 9. The dialog code confirms that the sibling really is a radio
        // button.
        if (w != hwnd && TypeOf(Style(w)) == BS_AUTORADIOBUTTON &&
            SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Changes the check of the automatic types first and notifies afterwards, so the parent's
// BN_CLICKED handler reads the new value. BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON stay as they
// are; their parent has to set the check. The changes go through SendMessageW, so a subclass of
// the button sees them too.
void Click(ButtonState& s) {
    DWORD type = TypeOf(Style(s.hwnd));
    switch (type) {
        case BS_AUTOCHECKBOX:
            SendMessageW(s.hwnd, BM_SETCHECK, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED,
                         0);
            break;
        case BS_AUTO3STATE:
            // Goes round in the order unchecked, checked, indeterminate, unchecked.
            SendMessageW(s.hwnd, BM_SETCHECK,
                         s.check == BST_UNCHECKED ? BST_CHECKED
                         : s.check == BST_CHECKED ? BST_INDETERMINATE
                                                  : BST_UNCHECKED,
                         0);
            break;
        case BS_AUTORADIOBUTTON:
            SendMessageW(s.hwnd, BM_SETCHECK, BST_CHECKED, 0);
            UncheckGroupSiblings(s.hwnd);
            break;
        default:
            break;
    }
    NotifyParent(s.hwnd, BN_CLICKED);
}

// --- painting ---

FaceState FaceOf(const ButtonState& s) {
    // The order decides which look wins: disabled hides pressed, and pressed hides hot.
    if (!IsWindowEnabled(s.hwnd)) {
        return FaceState::kDisabled;
    }
    if (s.pushed) {
        return FaceState::kPressed;
    }
    return s.hot ? FaceState::kHot : FaceState::kNormal;
}

// Turns the button's alignment bits into DrawTextW flags. With no horizontal bits set, push
// buttons centre their label and the others start it at the left.
UINT TextFormat(DWORD style, bool push_look) {
    UINT format = 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the two bits are compared as one value;
    // testing them singly would take centred text for left-aligned.
    switch (style & BS_CENTER) {
        case BS_LEFT:
            format |= DT_LEFT;
            break;
        case BS_RIGHT:
            format |= DT_RIGHT;
            break;
        case BS_CENTER:
            format |= DT_CENTER;
            break;
        default:
            format |= push_look ? DT_CENTER : DT_LEFT;
            break;
    }
    // DrawTextW honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so wrapped text
    // gets no vertical flags.
    if (style & BS_MULTILINE) {
        format |= DT_WORDBREAK;
    } else {
        format |= DT_SINGLELINE;
        switch (style & BS_VCENTER) {
            case BS_TOP:
                break;
            case BS_BOTTOM:
                format |= DT_BOTTOM;
                break;
            default:
                format |= DT_VCENTER;
                break;
        }
    }
    return format;
}

// The image (BM_SETIMAGE) centred in `area`; answers whether there was one.
bool DrawImage(const ButtonState& s, HDC hdc, const RECT& area, bool offset) {
    if (!s.image) {
        return false;
    }
    // A pressed button moves its image one pixel right and down.
    int shift = offset ? 1 : 0;
    if (s.image_type == IMAGE_ICON) {
        SIZE size = gdi::GetIconSize(static_cast<HICON>(s.image));
        // Half of the spare room goes to the left: a 16 pixel icon in an area 90 wide starts 37
        // pixels in.
        int x = area.left + (area.right - area.left - size.cx) / 2 + shift;
        int y = area.top + (area.bottom - area.top - size.cy) / 2 + shift;
        DrawIconEx(hdc, x, y, static_cast<HICON>(s.image), 0, 0, 0, nullptr, DI_NORMAL);
        return true;
    }
    BITMAP bm;
    // A handle that is not a usable bitmap counts as no image, and PaintPushButton then draws the
    // text.
    if (!GetObjectW(s.image, sizeof(bm), &bm)) {
        return false;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = area.left + (area.right - area.left - bm.bmWidth) / 2 + shift;
    int y = area.top + (area.bottom - area.top - bm.bmHeight) / 2 + shift;
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The caller's bitmap has to leave the memory DC before the DC is deleted; while selected
    // there it could not be selected into another DC.
    SelectObject(mem, old);
    DeleteDC(mem);
    return true;
}

void DrawLabel(const ButtonState& s, HDC hdc, RECT area, UINT format, bool enabled) {
    std::u16string text = WindowText(s.hwnd);
    if (text.empty()) {
        return;
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

// The rectangle the label takes inside `area` with `format`.
RECT LabelBounds(const ButtonState& s, HDC hdc, const RECT& area, UINT format) {
    std::u16string text = WindowText(s.hwnd);
    RECT calc = area;
    // DT_CALCRECT measures without drawing. Only the size is taken from the result; the position
    // is worked out below from the same flags. Text 40 wide, centred in 0 to 100, gives 30 to 70.
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
    int w = calc.right - calc.left;
    int h = calc.bottom - calc.top;
    RECT out = area;
    if (format & DT_CENTER) {
        out.left = area.left + (area.right - area.left - w) / 2;
    } else if (format & DT_RIGHT) {
        out.left = area.right - w;
    }
    out.right = out.left + w;
    if (format & DT_VCENTER) {
        out.top = area.top + (area.bottom - area.top - h) / 2;
    } else if (format & DT_BOTTOM) {
        out.top = area.bottom - h;
    }
    out.bottom = out.top + h;
    return out;
}

void PaintPushButton(ButtonState& s, HDC hdc, const RECT& client, DWORD style) {
    // Anything but unchecked counts, so an indeterminate push-like button looks held down too.
    bool checked_look = (style & BS_PUSHLIKE) && s.check != BST_UNCHECKED;
    PushButtonFace face;
    face.state = FaceOf(s);
    // Only the normal face is replaced, so a checked button still shows when it is hot or
    // disabled.
    if (checked_look && face.state == FaceState::kNormal) {
        face.state = FaceState::kPressed;
    }
    face.is_default = TypeOf(style) == BS_DEFPUSHBUTTON;
    face.flat = (style & BS_FLAT) != 0;
    RECT content = DrawPushButtonFace(hdc, client, face);
    bool image_only = (style & (BS_BITMAP | BS_ICON)) != 0;
    bool drew_image = DrawImage(s, hdc, content, s.pushed);
    // With BS_BITMAP or BS_ICON the image takes the place of the text, but a missing image falls
    // back to it. Without those styles an image that was set is drawn with the text over it.
    if (!(image_only && drew_image)) {
        RECT label = content;
        InflateRect(&label, -2, -1);
        DrawLabel(s, hdc, label, TextFormat(style, true), face.state != FaceState::kDisabled);
    }
    if (s.focused) {
        DrawFocusRectangle(hdc, content, 2);
    }
}

void PaintCheckOrRadio(ButtonState& s, HDC hdc, const RECT& client, DWORD style) {
    HBRUSH background = ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORSTATIC);
    FillRect(hdc, &client, background);
    int box = 13;
    int h = client.bottom - client.top;
    bool left_text = (style & BS_LEFTTEXT) != 0;
    // Puts the glyph at the left edge, or at the right one for BS_LEFTTEXT, in the middle of the
    // height. In a button 20 high it runs from 3 to 16. The right and bottom edges follow from the
    // box size.
    RECT glyph{left_text ? client.right - box : client.left, client.top + (h - box) / 2, 0, 0};
    glyph.right = glyph.left + box;
    glyph.bottom = glyph.top + box;
    FaceState face = FaceOf(s);
    if (IsRadioType(TypeOf(style))) {
        DrawRadioGlyph(hdc, glyph, s.check == BST_CHECKED, face);
    } else {
        DrawCheckBoxGlyph(hdc, glyph,
                          s.check == BST_CHECKED         ? CheckState::kChecked
                          : s.check == BST_INDETERMINATE ? CheckState::kIndeterminate
                                                         : CheckState::kUnchecked,
                          face);
    }
    RECT label = client;
    if (left_text) {
        label.right = glyph.left - 4;
    } else {
        label.left = glyph.right + 4;
    }
    UINT format = TextFormat(style, false);
    DrawLabel(s, hdc, label, format, face != FaceState::kDisabled);
    // The focus rectangle goes round the text, not the whole control, so a button without text
    // shows none.
    if (s.focused && !WindowText(s.hwnd).empty()) {
        RECT bounds = LabelBounds(s, hdc, label, format);
        InflateRect(&bounds, 1, 1);
        DrawFocusRectangle(hdc, bounds);
    }
}

// Paints the frame and the caption strip but leaves the inside alone, so that controls placed in
// the box are not painted over.
void PaintGroupBox(ButtonState& s, HDC hdc, const RECT& client, DWORD style) {
    HBRUSH background = ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORSTATIC);
    std::u16string text = WindowText(s.hwnd);
    TEXTMETRICW tm;
    GetTextMetricsW(hdc, &tm);
    RECT frame = client;
    // Lowers the top line to half the text height, so that it meets the middle of the caption:
    // with text 16 high it lies at 8.
    frame.top += tm.tmHeight / 2;
    HBRUSH shadow =
        CreateSolidBrush(BlendColor(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), 40));
    FrameRect(hdc, &frame, shadow);
    DeleteObject(shadow);
    if (!text.empty()) {
        SIZE extent;
        GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
        RECT label{client.left + 8, client.top, client.left + 8 + extent.cx + 4,
                   client.top + tm.tmHeight};
        if ((style & BS_CENTER) == BS_CENTER) {
            // The label already starts 8 pixels in, so this adds half the room left inside two
            // such margins. In a box 250 wide a 44 pixel label moves by 95 to 103, which leaves
            // 103 on the right as well.
            OffsetRect(&label, (client.right - client.left - 16 - (label.right - label.left)) / 2,
                       0);
        } else if ((style & BS_CENTER) == BS_RIGHT) {
            OffsetRect(&label, client.right - 16 - label.right + client.left, 0);
        }
        // Wipes the part of the frame line behind the caption. The strip is 4 pixels wider than
        // the text, and the deflation below turns that into a gap of 2 on each side.
        FillRect(hdc, &label, background);
        InflateRect(&label, -2, 0);
        DrawLabel(s, hdc, label, DT_SINGLELINE | DT_LEFT, IsWindowEnabled(s.hwnd) != FALSE);
    }
}

// Chooses the painter by type. The group box and push look are tested first, because push-like
// check boxes and radio buttons would also match the check branch.
void Paint(ButtonState& s, HDC hdc) {
    DWORD style = Style(s.hwnd);
    RECT client = ClientRect(s.hwnd);
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    DWORD type = TypeOf(style);
    if (type == BS_GROUPBOX) {
        PaintGroupBox(s, hdc, client, style);
    } else if (IsPushLook(style)) {
        ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORBTN);
        PaintPushButton(s, hdc, client, style);
    } else if (IsCheckType(type) || IsRadioType(type)) {
        PaintCheckOrRadio(s, hdc, client, style);
    } else {
        // The remaining types get only their background.
        FillRect(hdc, &client, ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORBTN));
    }
    // Puts the DC's own font back; the control's font should not stay selected in a DC that is
    // handed back.
    SelectObject(hdc, old_font);
}

// --- messages ---

LRESULT OnPaint(ButtonState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    if (TypeOf(Style(s.hwnd)) == BS_OWNERDRAW) {
        HWND parent = GetParent(s.hwnd);
        if (parent) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
            // The whole button is to be drawn here, unlike SendDrawItem, which passes on the
            // single change that caused it.
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = OwnerDrawState(s);
            dis.hwndItem = s.hwnd;
            dis.hDC = paint.dc();
            dis.rcItem = ClientRect(s.hwnd);
            HGDIOBJ old_font = SelectObject(paint.dc(), ControlFont(s.font));
            ParentCtlColor(s.hwnd, paint.dc(), WM_CTLCOLORBTN);
            SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID),
                         reinterpret_cast<LPARAM>(&dis));
            SelectObject(paint.dc(), old_font);
        }
        return 0;
    }
    Paint(s, paint.dc());
    return 0;
}

LRESULT OnLButtonDown(ButtonState& s) {
    // The focus moves before the capture is taken, because the window losing the focus may release
    // the capture, as OnKillFocus does here.
    SetFocus(s.hwnd);
    SetCapture(s.hwnd);
    s.mouse_down = true;
    SetPushed(s, true);
    return 0;
}

// Types that report double clicks send the notification in place of a second press; mouse_down
// stays false, so OnLButtonUp ignores the release that follows. For the others the second press
// counts like the first, so a fast double click turns a check box on and off again.
LRESULT OnLButtonDblClk(ButtonState& s) {
    DWORD style = Style(s.hwnd);
    DWORD type = TypeOf(style);
    if ((style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON ||
        type == BS_OWNERDRAW) {
        NotifyParent(s.hwnd, BN_DOUBLECLICKED);
        return 0;
    }
    return OnLButtonDown(s);
}

LRESULT OnMouseMove(ButtonState& s, POINT pt) {
    RECT client = ClientRect(s.hwnd);
    bool inside = PtInRect(&client, pt) != FALSE;
    // The capture delivers moves from outside the button as well, which is how a press can be
    // taken back and resumed.
    if (s.mouse_down && GetCapture() == s.hwnd) {
        SetPushed(s, inside);
    }
    if (TypeOf(Style(s.hwnd)) != BS_GROUPBOX) {
        SetHot(s, inside);
    }
    return 0;
}

LRESULT OnLButtonUp(ButtonState& s, POINT pt) {
    if (!s.mouse_down) {
        return 0;
    }
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; OnCaptureChanged then finds no
    // press to cancel.
    s.mouse_down = false;
    RECT client = ClientRect(s.hwnd);
    // Worked out before SetPushed clears the flag it depends on.
    bool clicked = s.pushed && PtInRect(&client, pt);
    SetPushed(s, false);
    if (GetCapture() == s.hwnd) {
        ReleaseCapture();
    }
    if (clicked) {
        // Comes last because the parent may do anything in its BN_CLICKED handler, even destroy
        // the button; the state is not used here afterwards.
        Click(s);
    }
    return 0;
}

LRESULT OnCaptureChanged(ButtonState& s) {
    // Still set only when the capture was lost in mid-press, since OnLButtonUp clears it first.
    // The press then ends without a click.
    if (s.mouse_down) {
        s.mouse_down = false;
        SetPushed(s, false);
    }
    return 0;
}

LRESULT OnKeyDown(ButtonState& s, UINT vk, LPARAM lp) {
    if (vk == VK_SPACE) {
        // Holding the key down sends repeats; only the first one counts as the press.
        if (!(HIWORD(lp) & KF_REPEAT)) {
            s.space_down = true;
            SetPushed(s, true);
        }
        return 0;
    }
    // Enter clicks a focused push button outside dialogs (inside one the dialog manager takes
    // Enter before the button sees it).
    if (vk == VK_RETURN && IsPushLook(Style(s.hwnd))) {
        // Enter does nothing while the mouse holds a button, so that press can't lead to two
        // clicks.
        if (!s.mouse_down) {
            Click(s);
        }
        return 0;
    }
    // F1 (help) and the other keys a button has no use for.
    return DefWindowProcW(s.hwnd, WM_KEYDOWN, vk, lp);
}

LRESULT OnKeyUp(ButtonState& s, UINT vk, LPARAM lp) {
    // A space that went down while another window had the focus has not set space_down, so its
    // release here is no click.
    if (vk == VK_SPACE && s.space_down) {
        s.space_down = false;
        bool was_pushed = s.pushed;
        SetPushed(s, false);
        if (was_pushed) {
            Click(s);
        }
        return 0;
    }
    return DefWindowProcW(s.hwnd, WM_KEYUP, vk, lp);
}

LRESULT OnSetFocus(ButtonState& s) {
    s.focused = true;
    Repaint(s, ODA_FOCUS);
    if (Style(s.hwnd) & BS_NOTIFY) {
        NotifyParent(s.hwnd, BN_SETFOCUS);
    }
    return 0;
}

LRESULT OnKillFocus(ButtonState& s) {
    s.focused = false;
    // Losing the focus cancels a press by the key; the later key release goes to another window
    // and could not end it.
    if (s.space_down) {
        s.space_down = false;
        SetPushed(s, false);
    }
    // Cancels a press by the mouse too: releasing the capture leads to OnCaptureChanged, which
    // clears it without a click.
    if (GetCapture() == s.hwnd) {
        ReleaseCapture();
    }
    Repaint(s, ODA_FOCUS);
    if (Style(s.hwnd) & BS_NOTIFY) {
        NotifyParent(s.hwnd, BN_KILLFOCUS);
    }
    return 0;
}

// Tells the dialog manager how to treat the button, such as which one is the default.
// UncheckGroupSiblings also relies on the radio answer to recognise the members of a group.
LRESULT OnGetDlgCode(const ButtonState& s) {
    switch (TypeOf(Style(s.hwnd))) {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

LRESULT OnSetStyle(ButtonState& s, DWORD new_style, bool redraw) {
    // The button's look bits change; the window and common styles stay.
    DWORD style = Style(s.hwnd);
    // Takes the low word from the message and keeps the high one: 0x50010001 with a new style of 0
    // becomes 0x50010000, a default button turned normal that is still a visible child with a tab
    // stop.
    DWORD merged = (style & 0xFFFF0000) | (new_style & 0x0000FFFF);
    SetWindowLongPtrW(s.hwnd, GWL_STYLE, static_cast<LONG_PTR>(merged));
    if (redraw) {
        InvalidateRect(s.hwnd, nullptr, TRUE);
    }
    return 0;
}

// Adds flags to the check value, which fills the two low bits: a checked button with the focus
// answers 1 + 8 = 9.
LRESULT OnGetState(const ButtonState& s) {
    LRESULT state = s.check;
    if (s.pushed) {
        state |= BST_PUSHED;
    }
    if (s.focused) {
        state |= BST_FOCUS;
    }
    if (s.hot) {
        state |= BST_HOT;
    }
    return state;
}

LRESULT OnClick(ButtonState& s) {
    // The system keeps real mouse input from a disabled window, but sent messages would still get
    // through, so the test is made here.
    if (!IsWindowEnabled(s.hwnd)) {
        return 0;
    }
    // As a press and release at the top-left corner.
    SendMessageW(s.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(s.hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT OnSetImage(ButtonState& s, WPARAM type, LPARAM image) {
    if (type != IMAGE_BITMAP && type != IMAGE_ICON) {
        return 0;
    }
    // The old handle is answered when it is of the type being set, so that the caller can dispose
    // of it; nothing is deleted here.
    HANDLE previous = s.image_type == type ? s.image : nullptr;
    s.image = reinterpret_cast<HANDLE>(image);
    s.image_type = type;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnTimer(ButtonState& s, UINT_PTR id) {
    // Leaving the window sends no mouse move, so the pointer's position is polled while the button
    // is hot.
    if (id == kHotTimer && !PointerOver(s.hwnd)) {
        SetHot(s, false);
    }
    return 0;
}

}  // namespace

// Looks up the window's state and hands each message to its handler; a window without state gets
// the default handling. Setters such as WM_SETFONT and BM_SETIMAGE keep the handle itself, so the
// font or image has to live as long as the button uses it.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ButtonState* s = StateFor<ButtonState>(hwnd, msg);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    switch (msg) {
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            // Claims the background as erased, so nothing flashes before WM_PAINT; the painters
            // fill what they need.
            return 1;
        case WM_LBUTTONDOWN:
            return OnLButtonDown(*s);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(*s);
        case WM_LBUTTONUP:
            return OnLButtonUp(*s, LParamToPoint(lp));
        case WM_MOUSEMOVE:
            return OnMouseMove(*s, LParamToPoint(lp));
        case WM_CAPTURECHANGED:
            return OnCaptureChanged(*s);
        case WM_KEYDOWN:
            return OnKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_KEYUP:
            return OnKeyUp(*s, static_cast<UINT>(wp), lp);
        case WM_SETFOCUS:
            return OnSetFocus(*s);
        case WM_KILLFOCUS:
            return OnKillFocus(*s);
        case WM_TIMER:
            return OnTimer(*s, wp);
        case WM_GETDLGCODE:
            return OnGetDlgCode(*s);
        case WM_NCHITTEST:
            if (TypeOf(Style(hwnd)) == BS_GROUPBOX) {
                // Lets the mouse through to the windows behind the box, so that a group box does
                // not block the controls it surrounds.
                return HTTRANSPARENT;
            }
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_SETTEXT: {
            // The default handling stores the text, so it has to run before the repaint that reads
            // it.
            LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case BM_GETCHECK:
            return s->check;
        case BM_SETCHECK:
            SetCheck(*s, static_cast<LRESULT>(wp));
            return 0;
        case BM_GETSTATE:
            return OnGetState(*s);
        case BM_SETSTATE:
            // Changes the look alone: no capture is taken and no click follows.
            SetPushed(*s, wp != 0);
            return 0;
        case BM_SETSTYLE:
            return OnSetStyle(*s, static_cast<DWORD>(wp), LOWORD(lp) != 0);
        case BM_CLICK:
            return OnClick(*s);
        case BM_GETIMAGE:
            // Asking for the other image type answers 0, even though an image is set.
            return s->image_type == wp ? reinterpret_cast<LRESULT>(s->image) : 0;
        case BM_SETIMAGE:
            return OnSetImage(*s, wp, lp);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
