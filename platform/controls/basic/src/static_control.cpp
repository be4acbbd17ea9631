// The "Static" class: text, images, rectangles, frames, etched lines and owner-drawn statics.
// Statics take no input: they answer HTTRANSPARENT to hit tests unless SS_NOTIFY asks for
// clicks. Left out: enhanced metafiles (SS_ENHMETAFILE) and SS_REALSIZECONTROL.

#include "controls/static_control.h"
#include "control_util.h"
#include "controls/control_paint.h"
#include "controls/dialog_codes.h"
#include "procs.h"
#include "win/load_image.h"

namespace controls::detail {
namespace {

// State of one static control. The font is never deleted here and stays with whoever sent
// WM_SETFONT; the image is deleted only when owns_image is set.
struct StaticState {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    HANDLE image = nullptr;   // HICON for SS_ICON, HBITMAP for SS_BITMAP
    bool owns_image = false;  // loaded from the creation text's resource id
};

DWORD TypeOf(DWORD style) {
    return style & SS_TYPEMASK;
}

// Deletes the image only if the control owns it, but clears the handle in either case, so a second
// call does nothing. The style type picks the matching delete function.
void FreeImage(StaticState& s) {
    if (s.owns_image && s.image) {
        if (TypeOf(Style(s.hwnd)) == SS_BITMAP) {
            DeleteObject(s.image);
        } else {
            DestroyIcon(static_cast<HICON>(s.image));
        }
    }
    s.image = nullptr;
    s.owns_image = false;
}

// A dialog template names an icon or bitmap resource in the control's text.
void LoadCreationImage(StaticState& s, const CREATESTRUCTW* cs) {
    DWORD type = TypeOf(static_cast<DWORD>(cs->style));
    // Other types keep their text as a caption, and without a name there is nothing to load.
    if ((type != SS_ICON && type != SS_BITMAP) || !cs->lpszName) {
        return;
    }
    LPCWSTR name = cs->lpszName;
    // IS_INTRESOURCE is tested first because such a name is a number in pointer form and must not
    // be read through. Text made of 0xFFFF and 101 becomes resource 101.
    if (!IS_INTRESOURCE(name) && name[0] == 0xFFFF) {
        name = MAKEINTRESOURCEW(name[1]);  // the template's ordinal form
    }
    // Tested again, since the name may have just turned into a number. An empty string names no
    // resource.
    if (!IS_INTRESOURCE(name) && name[0] == 0) {
        return;
    }
    s.image = type == SS_ICON ? static_cast<HANDLE>(LoadIconW(cs->hInstance, name))
                              : static_cast<HANDLE>(LoadBitmapW(cs->hInstance, name));
    // LoadIconW hands out shared icons that must not be destroyed, so only a loaded bitmap is
    // owned. A failed load leaves a null image and no ownership.
    s.owns_image = s.image != nullptr && type == SS_BITMAP;
}

// Turns the static style into DrawText flags: first alignment by type, then prefix, ellipsis and
// vertical centring, each of which may add DT_SINGLELINE.
UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (TypeOf(style)) {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_SINGLELINE;
            break;
        default:
            format |= DT_WORDBREAK;
            break;
    }
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    switch (style & SS_ELLIPSISMASK) {
        case SS_ENDELLIPSIS:
            format |= DT_END_ELLIPSIS | DT_SINGLELINE;
            break;
        case SS_PATHELLIPSIS:
            format |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
            break;
        case SS_WORDELLIPSIS:
            format |= DT_WORD_ELLIPSIS | DT_SINGLELINE;
            break;
        default:
            break;
    }
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE.
    if (style & SS_CENTERIMAGE) {
        format |= DT_VCENTER | DT_SINGLELINE;
    }
    // Single line wins over wrapping: SS_CENTER with SS_CENTERIMAGE starts with DT_WORDBREAK and
    // ends as one line centred both ways.
    return format & ~(((format & DT_SINGLELINE) != 0) ? DT_WORDBREAK : 0u);
}

// Takes a system colour index, not an RGB value. GetSysColorBrush returns a shared brush, which
// must not be deleted.
void FillSolid(HDC hdc, const RECT& r, int color_index) {
    FillRect(hdc, &r, GetSysColorBrush(color_index));
}

void FrameSolid(HDC hdc, const RECT& r, int color_index) {
    FrameRect(hdc, &r, GetSysColorBrush(color_index));
}

void PaintImage(StaticState& s, HDC hdc, const RECT& client, DWORD style) {
    if (!s.image) {
        return;
    }
    bool center = (style & SS_CENTERIMAGE) != 0;
    if (TypeOf(style) == SS_ICON) {
        SIZE size = gdi::GetIconSize(static_cast<HICON>(s.image));
        // An image larger than the control gets a negative offset and is cropped evenly: 48 pixels
        // in a width of 32 start at -8. Without SS_CENTERIMAGE it is drawn from the top-left
        // corner.
        int x = center ? (client.right - size.cx) / 2 : 0;
        int y = center ? (client.bottom - size.cy) / 2 : 0;
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(hdc, x, y, static_cast<HICON>(s.image), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bm;
    // Fails for a handle that is not a valid bitmap, and then nothing is drawn.
    if (!GetObjectW(s.image, sizeof(bm), &bm)) {
        return;
    }
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, s.image);
    int x = center ? (client.right - bm.bmWidth) / 2 : 0;
    int y = center ? (client.bottom - bm.bmHeight) / 2 : 0;
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before that is deleted, because a bitmap can be
    // selected into only one DC at a time and cannot be deleted while selected.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Rectangles, frames and etched lines use system colours and return early. The remaining types
// first get a background brush through WM_CTLCOLORSTATIC, then draw an image, hand over to the
// parent or draw text.
void Paint(StaticState& s, HDC hdc) {
    DWORD style = Style(s.hwnd);
    RECT client = ClientRect(s.hwnd);
    DWORD type = TypeOf(style);
    switch (type) {
        case SS_BLACKRECT:
            FillSolid(hdc, client, COLOR_WINDOWFRAME);
            return;
        case SS_GRAYRECT:
            FillSolid(hdc, client, COLOR_BTNSHADOW);
            return;
        case SS_WHITERECT:
            FillSolid(hdc, client, COLOR_BTNHIGHLIGHT);
            return;
        case SS_BLACKFRAME:
            FrameSolid(hdc, client, COLOR_WINDOWFRAME);
            return;
        case SS_GRAYFRAME:
            FrameSolid(hdc, client, COLOR_BTNSHADOW);
            return;
        case SS_WHITEFRAME:
            FrameSolid(hdc, client, COLOR_BTNHIGHLIGHT);
            return;
        case SS_ETCHEDHORZ: {
            // Only a strip two pixels deep at the top is used, however tall the control is;
            // SS_ETCHEDVERT does the same at the left.
            RECT line{client.left, client.top, client.right, client.top + 2};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
            return;
        }
        case SS_ETCHEDVERT: {
            RECT line{client.left, client.top, client.left + 2, client.bottom};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_LEFT);
            return;
        }
        case SS_ETCHEDFRAME:
            DrawEdge(hdc, &client, EDGE_ETCHED, BF_RECT);
            return;
        default:
            break;
    }
    HBRUSH background = ParentCtlColor(s.hwnd, hdc, WM_CTLCOLORSTATIC);
    if (type == SS_ICON || type == SS_BITMAP) {
        FillRect(hdc, &client, background);
        PaintImage(s, hdc, client, style);
        return;
    }
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(ControlId(s.hwnd));
        // Each paint covers the whole control, so the parent is always asked to draw it entirely.
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(s.hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = s.hwnd;
        dis.hDC = hdc;
        dis.rcItem = client;
        HWND parent = GetParent(s.hwnd);
        // The parent does the drawing while it handles this message, so dis can live on the stack.
        // Without a parent nothing is drawn.
        if (parent) {
            SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        }
        return;
    }
    if (type != SS_SIMPLE) {
        FillRect(hdc, &client, background);
    }
    std::u16string text = WindowText(s.hwnd);
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    // Set after the WM_CTLCOLORSTATIC step, so that grey wins over a text colour chosen there.
    if (!IsWindowEnabled(s.hwnd)) {
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(hdc, TRANSPARENT);
    // DrawText gets a copy, since it may change the rectangle passed to it.
    RECT area = client;
    DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &area, TextFormat(style));
    // The DC must not keep a font that its owner may delete later.
    SelectObject(hdc, old_font);
}

LRESULT OnPaint(StaticState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    Paint(s, paint.dc());
    return 0;
}

// Swaps the image if its kind matches the style, counting cursors as icons; a mismatch changes
// nothing and returns 0. The new image stays the caller's, because FreeImage has cleared
// owns_image.
LRESULT OnSetImage(StaticState& s, WPARAM type, HANDLE image) {
    DWORD style_type = TypeOf(Style(s.hwnd));
    bool fits = (type == IMAGE_ICON && style_type == SS_ICON) ||
                (type == IMAGE_BITMAP && style_type == SS_BITMAP) ||
                (type == IMAGE_CURSOR && style_type == SS_ICON);
    if (!fits) {
        return 0;
    }
    // An owned bitmap is deleted by FreeImage just below, so its handle must not be returned. An
    // image set earlier by the caller goes back for the caller to dispose of.
    HANDLE previous = s.owns_image ? nullptr : s.image;
    FreeImage(s);
    s.image = image;
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

// Only SS_NOTIFY controls tell the parent. The notification goes out on the press, not on the
// release.
LRESULT OnClick(StaticState& s, WORD code) {
    if (Style(s.hwnd) & SS_NOTIFY) {
        NotifyParent(s.hwnd, code);
    }
    return 0;
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    StaticState* s = GetState<StaticState>(hwnd);
    // The image is freed before StateFor handles the same message, and the pointer is fetched
    // again afterwards, so the code below does not rely on the earlier one.
    if (msg == WM_NCDESTROY && s) {
        FreeImage(*s);
    }
    s = StateFor<StaticState>(hwnd, msg);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            // TRUE is returned for image types even when loading fails, so the window is still
            // created and can get an image later through STM_SETIMAGE.
            LoadCreationImage(*s, cs);
            DWORD type = TypeOf(static_cast<DWORD>(cs->style));
            if (type == SS_ICON || type == SS_BITMAP) {
                return TRUE;  // the text was a resource name, not a caption
            }
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            // Painting supplies the background where a type needs one, so no separate erase takes
            // place.
            return 1;
        case WM_NCHITTEST:
            return (Style(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_LBUTTONDOWN:
            return OnClick(*s, STN_CLICKED);
        case WM_LBUTTONDBLCLK:
            return OnClick(*s, STN_DBLCLK);
        case WM_ENABLE:
            if (Style(hwnd) & SS_NOTIFY) {
                NotifyParent(hwnd, wp ? STN_ENABLE : STN_DISABLE);
            }
            // Repaints with or without SS_NOTIFY, because disabled text is drawn grey.
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETTEXT: {
            DWORD type = TypeOf(Style(hwnd));
            // Image types report success but store no text, in line with WM_NCCREATE.
            if (type == SS_ICON || type == SS_BITMAP) {
                return TRUE;
            }
            // The default handler stores the text first; the repaint then reads it back through
            // WindowText.
            LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return result;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            // The sender decides through the low word of lp whether to redraw now, which lets a
            // dialog set many fonts without repainting each time.
            if (LOWORD(lp)) {
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case STM_SETIMAGE:
            return OnSetImage(*s, wp, reinterpret_cast<HANDLE>(lp));
        case STM_GETIMAGE:
            // The handle is only lent: the control goes on using it and may still own it.
            return reinterpret_cast<LRESULT>(s->image);
        case STM_SETICON:
            // Carries the icon in wp, where STM_SETIMAGE has the image type and puts the handle in
            // lp.
            return OnSetImage(*s, IMAGE_ICON, reinterpret_cast<HANDLE>(wp));
        case STM_GETICON:
            // A bitmap is not reported as an icon; other types give 0.
            return TypeOf(Style(hwnd)) == SS_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
