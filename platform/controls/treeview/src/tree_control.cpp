// The tree view's window procedure, its registration, and the handlers of the TVM_* messages
// that read or set state; the operations behind them are in tree_operations.cpp.

#include "tree_control.h"

#include <algorithm>
#include <cstring>

#include "controls/basic_controls.h"
#include "controls/common_notify.h"
#include "controls/dialog_codes.h"
#include "controls/tooltip.h"

namespace controls::treeview {
namespace {

// Changes the type only. Whether the handle still names an item is found out later, when it is
// looked up in m_items.
HTREEITEM ItemParam(LPARAM lp) {
    return reinterpret_cast<HTREEITEM>(lp);
}

POINT PointParam(LPARAM lp) {
    return LParamToPoint(lp);
}

}  // namespace

// The parent taken from the creation data is the one m_notify starts with; without creation data
// it starts with none. The memory DC lives as long as the control and is deleted in the
// destructor.
TreeControl::TreeControl(HWND hwnd, const CREATESTRUCTW* create)
    : m_hwnd(hwnd), m_notify(create ? create->hwndParent : nullptr) {
    m_measure_dc = CreateCompatibleDC(nullptr);
    UpdateItemHeight();
}

// Frees only what the control owns. m_font and the image lists were handed in by messages and stay
// with whoever sent them.
TreeControl::~TreeControl() {
    if (m_bold_font) {
        DeleteObject(m_bold_font);
    }
    if (m_measure_dc) {
        DeleteDC(m_measure_dc);
    }
}

LRESULT TreeControl::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return detail::ControlWindowProc<TreeControl>(hwnd, msg, wp, lp);
}

// Turns the raw parameters of each message into the types its handler takes and returns the
// handler's result as the answer. A message not listed here goes to DefWindowProcW.
LRESULT TreeControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case TVM_INSERTITEMW:
            return OnInsertItem(reinterpret_cast<const TVINSERTSTRUCTW*>(lp));
        case TVM_DELETEITEM:
            return OnDeleteItem(ItemParam(lp));
        case TVM_EXPAND:
            return OnExpand(static_cast<UINT>(wp), ItemParam(lp));
        case TVM_GETITEMW:
            return OnGetItem(reinterpret_cast<TVITEMEXW*>(lp));
        case TVM_SETITEMW:
            return OnSetItem(reinterpret_cast<const TVITEMEXW*>(lp));
        case TVM_GETNEXTITEM:
            return OnGetNextItem(static_cast<UINT>(wp), ItemParam(lp));
        case TVM_SELECTITEM:
            return OnSelectItem(static_cast<UINT>(wp), ItemParam(lp));
        case TVM_GETITEMRECT:
            return OnGetItemRect(static_cast<BOOL>(wp), reinterpret_cast<RECT*>(lp));
        case TVM_GETCOUNT:
            return static_cast<LRESULT>(m_items.Count());
        case TVM_GETVISIBLECOUNT:
            return FullRows();
        case TVM_HITTEST:
            return OnHitTest(reinterpret_cast<TVHITTESTINFO*>(lp));
        case TVM_ENSUREVISIBLE:
            return OnEnsureVisible(ItemParam(lp));
        case TVM_SORTCHILDREN:
            return OnSortChildren(static_cast<BOOL>(wp), ItemParam(lp));
        case TVM_SORTCHILDRENCB:
            return OnSortChildrenCallback(reinterpret_cast<const TVSORTCB*>(lp));
        case TVM_GETITEMSTATE:
            return OnGetItemState(reinterpret_cast<HTREEITEM>(wp), static_cast<UINT>(lp));
        case TVM_SETIMAGELIST:
            return OnSetImageList(wp, reinterpret_cast<HIMAGELIST>(lp));
        case TVM_GETIMAGELIST:
            return OnGetImageList(wp);
        case TVM_GETINDENT:
            return m_indent;
        case TVM_SETINDENT:
            return OnSetIndent(static_cast<int>(wp));
        case TVM_GETITEMHEIGHT:
            return m_item_height;
        case TVM_SETITEMHEIGHT:
            // The cast to short brings back the sign: -1, the request for the automatic height,
            // arrives as 65535 in the low word and becomes -1 again.
            return OnSetItemHeight(static_cast<short>(LOWORD(wp)));
        case TVM_SETBKCOLOR:
            return OnSetColor(&m_bk_color, static_cast<COLORREF>(lp));
        case TVM_GETBKCOLOR:
            // Going through LONG keeps the sign, so an unset colour (CLR_NONE, all bits set) is
            // answered as -1 and not as 4294967295 where LRESULT has 64 bits. The other colour
            // answers do the same.
            return static_cast<LRESULT>(static_cast<LONG>(m_bk_color));
        case TVM_SETTEXTCOLOR:
            return OnSetColor(&m_text_color, static_cast<COLORREF>(lp));
        case TVM_GETTEXTCOLOR:
            return static_cast<LRESULT>(static_cast<LONG>(m_text_color));
        case TVM_SETLINECOLOR:
            return OnSetColor(&m_line_color, static_cast<COLORREF>(lp));
        case TVM_GETLINECOLOR:
            return static_cast<LRESULT>(static_cast<LONG>(m_line_color));
        case TVM_SETTOOLTIPS:
            return OnSetToolTips(reinterpret_cast<HWND>(wp));
        case TVM_GETTOOLTIPS:
            return reinterpret_cast<LRESULT>(m_tooltips);
        case TVM_CREATEDRAGIMAGE:
            return 0;
        case WM_SETFONT:
            return OnSetFont(reinterpret_cast<HFONT>(wp), static_cast<BOOL>(LOWORD(lp)));
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(m_font);
        case WM_SETREDRAW:
            return OnSetRedraw(static_cast<BOOL>(wp), wp, lp);
        case WM_SIZE:
            return OnSize();
        case WM_STYLECHANGED:
            return OnStyleChanged(wp, reinterpret_cast<const STYLESTRUCT*>(lp));
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateAll();
            return 0;
        case WM_ERASEBKGND:
            // Says that the background is dealt with, so nothing is filled before WM_PAINT and the
            // control does not flicker.
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT: {
            // Paint draws the rows, so they must be up to date before it runs.
            EnsureLayout();
            PAINTSTRUCT ps;
            // A DC in wp means that the caller wants the picture drawn there. The whole client
            // area is painted then, and BeginPaint and EndPaint are left out, as ps is filled in
            // and the update region settled only for a real paint of the window.
            HDC hdc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(m_hwnd, &ps);
            RECT area = wp ? Client() : ps.rcPaint;
            if (hdc) {
                Paint(hdc, area);
            }
            if (!wp) {
                EndPaint(m_hwnd, &ps);
            }
            return 0;
        }
        case WM_NCPAINT:
            return OnNcPaint(wp, lp);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            return OnNcButtonDown(msg, wp, lp);
        case WM_VSCROLL:
            return OnScroll(ScrollBar::kVertical, LOWORD(wp));
        case WM_HSCROLL:
            return OnScroll(ScrollBar::kHorizontal, LOWORD(wp));
        case WM_MOUSEWHEEL:
            return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wp));
        case WM_LBUTTONDOWN:
            return OnButtonDown(true, PointParam(lp));
        case WM_RBUTTONDOWN:
            return OnButtonDown(false, PointParam(lp));
        case WM_LBUTTONUP:
            return OnButtonUp(true, PointParam(lp));
        case WM_RBUTTONUP:
            return OnButtonUp(false, PointParam(lp));
        case WM_LBUTTONDBLCLK:
            return OnDoubleClick(true, PointParam(lp));
        case WM_RBUTTONDBLCLK:
            return OnDoubleClick(false, PointParam(lp));
        case WM_MOUSEMOVE:
            return OnMouseMove(PointParam(lp));
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            return OnCaptureChanged();
        case WM_TIMER:
            return OnTimer(wp);
        case WM_KEYDOWN:
            return OnKeyDown(static_cast<UINT>(wp), lp);
        case WM_CHAR:
            return OnChar(static_cast<WCHAR>(wp));
        case WM_SETFOCUS:
            return OnFocus(true);
        case WM_KILLFOCUS:
            return OnFocus(false);
        case WM_GETDLGCODE:
            // Without this answer a dialog would use the arrow keys to move between its controls.
            // Tab is not claimed, so it still leaves the tree.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_NOTIFYFORMAT:
            return NFR_UNICODE;
        case WM_CREATE:
            return OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lp));
        case WM_DESTROY:
            return OnDestroy();
        case WM_NCDESTROY:
            // The window can be destroyed from within a notification, with calls on this object
            // still running; the flag marks that state. Clearing the window's extra slot, reserved
            // by RegisterTreeViewClass, cuts the tie between the window and this object.
            m_destroyed = true;
            SetWindowLongPtrW(m_hwnd, 0, 0);
            return DefWindowProcW(m_hwnd, msg, wp, lp);
        default:
            return DefWindowProcW(m_hwnd, msg, wp, lp);
    }
}

LRESULT TreeControl::OnInsertItem(const TVINSERTSTRUCTW* insert) {
    if (!insert) {
        return 0;
    }
    return reinterpret_cast<LRESULT>(Insert(*insert));
}

// TVI_ROOT stands for the whole tree and is not an item, so it has to be caught before Delete.
// Clearing a tree that is already empty succeeds too.
LRESULT TreeControl::OnDeleteItem(HTREEITEM item) {
    if (item == TVI_ROOT) {
        DeleteAll();
        return TRUE;
    }
    return Delete(item);
}

LRESULT TreeControl::OnExpand(UINT action, HTREEITEM item) {
    return Expand(item, action, ExpandCause::kMessage);
}

// Fills in just the fields named in the mask. What is displayed comes from Resolve, while the
// state and the data are read straight from the item.
LRESULT TreeControl::OnGetItem(TVITEMEXW* out) {
    if (!out) {
        return FALSE;
    }
    HTREEITEM handle = out->hItem;
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return FALSE;
    }
    UINT mask = out->mask;
    ItemDisplay shown = Resolve(item, mask);
    // Resolving callback values can run the parent's code, and the parent may delete the item
    // meanwhile. The pointer from before is therefore not used again; the handle is looked up once
    // more, and a dead one fails the call.
    item = m_items.FromHandle(handle);
    if (!item) {
        return FALSE;
    }
    if ((mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // Leaves room for the terminator: with cchTextMax 4, "folder" is cut to "fol" and the zero
        // goes to index 3. A buffer size of zero or less never gets here, as the subtraction would
        // go wrong.
        std::size_t n = std::min<std::size_t>(shown.text.size(), out->cchTextMax - 1);
        std::copy_n(shown.text.data(), n, out->pszText);
        out->pszText[n] = 0;
    }
    if (mask & TVIF_IMAGE) {
        out->iImage = shown.image;
    }
    if (mask & TVIF_SELECTEDIMAGE) {
        out->iSelectedImage = shown.selected_image;
    }
    if (mask & TVIF_STATE) {
        // Bits outside stateMask come back as zero, whatever the item has there.
        out->state = item->state & out->stateMask;
    }
    if (mask & TVIF_PARAM) {
        out->lParam = item->param;
    }
    if (mask & TVIF_CHILDREN) {
        out->cChildren = shown.has_children ? 1 : 0;
    }
    if (mask & TVIF_INTEGRAL) {
        out->iIntegral = 1;
    }
    return TRUE;
}

// Applies the fields named in the mask and only notes what they affect. The redrawing is settled
// once at the end, with a new layout only if the expanded bit changed.
LRESULT TreeControl::OnSetItem(const TVITEMEXW* in) {
    TreeItem* item = in ? m_items.FromHandle(in->hItem) : nullptr;
    if (!item) {
        return FALSE;
    }
    bool layout = false;
    bool width = false;
    if (in->mask & TVIF_TEXT) {
        // The callback marker is a special pointer value and not a string, so it must be
        // recognised before anything is copied. Both the marker and a null pointer leave the
        // stored text empty.
        item->text_callback = in->pszText == LPSTR_TEXTCALLBACKW;
        item->text = item->text_callback || !in->pszText ? std::u16string() : in->pszText;
        // The siblings may no longer be in text order under the new name, so what the parent
        // remembers of their order is dropped.
        TreeItems::ForgetChildOrder(item->parent);
        width = true;
    }
    if (in->mask & TVIF_IMAGE) {
        item->image = in->iImage;
    }
    if (in->mask & TVIF_SELECTEDIMAGE) {
        item->selected_image = in->iSelectedImage;
    }
    if (in->mask & TVIF_PARAM) {
        item->param = in->lParam;
    }
    if (in->mask & TVIF_CHILDREN) {
        item->children = in->cChildren;
    }
    if (in->mask & TVIF_STATE) {
        // Picks the bits that differ and that the caller may change. With state 0x02, new state
        // 0x20 and mask 0x20, changed is 0x20 and the state becomes 0x22: the bit outside the mask
        // survives.
        UINT changed = (item->state ^ in->state) & in->stateMask;
        item->state ^= changed;
        // Setting the expanded bit this way shows or hides rows without the questions to the
        // parent that TVM_EXPAND can bring.
        layout = (changed & TVIS_EXPANDED) != 0;
        width = width || (changed & TVIS_BOLD);
    }
    if (width) {
        // Only this item's width has to be measured again, so its stamp alone is cleared;
        // InvalidateWidths serves changes that touch every row.
        item->width_stamp = 0;
        m_widths_dirty = true;
    }
    if (layout) {
        InvalidateLayout();
    } else {
        InvalidateItem(item);
    }
    return TRUE;
}

// The answer starts as null, so an unknown relation, a dead handle and a missing neighbour all end
// in the same null result.
LRESULT TreeControl::OnGetNextItem(UINT relation, HTREEITEM handle) {
    TreeItem* root = m_items.Root();
    TreeItem* item = m_items.FromHandle(handle);
    TreeItem* answer = nullptr;
    switch (relation) {
        case TVGN_ROOT:
            answer = root->first_child;
            break;
        case TVGN_CHILD:
            // Null and TVI_ROOT both ask for the first top-level item. Any other handle that is
            // not found gives null, so a stale handle is not mistaken for the root.
            answer = (handle == TVI_ROOT || !handle) ? root->first_child
                     : item                          ? item->first_child
                                                     : nullptr;
            break;
        case TVGN_NEXT:
            answer = item ? item->next : nullptr;
            break;
        case TVGN_PREVIOUS:
            answer = item ? item->prev : nullptr;
            break;
        case TVGN_PARENT:
            // Top-level items hang from an internal root. It must not reach the caller, so their
            // parent is reported as none.
            answer = item && item->parent != root ? item->parent : nullptr;
            break;
        case TVGN_FIRSTVISIBLE:
            // This relation depends on the scroll position and needs the rows laid out. The next,
            // previous and last visible items follow the tree's links, where visible means not
            // hidden by a collapsed ancestor, even if scrolled out of the window.
            EnsureLayout();
            answer = m_rows.empty() ? nullptr : m_rows[TopRow()];
            break;
        case TVGN_NEXTVISIBLE:
            answer = item && TreeItems::IsVisible(item) ? TreeItems::NextShown(item) : nullptr;
            break;
        case TVGN_PREVIOUSVISIBLE:
            answer =
                item && TreeItems::IsVisible(item) ? TreeItems::PrevShown(item, root) : nullptr;
            break;
        case TVGN_LASTVISIBLE:
            answer = root->last_child ? TreeItems::LastShownIn(root->last_child) : nullptr;
            break;
        case TVGN_DROPHILITE:
            answer = m_drop_hilite;
            break;
        case TVGN_CARET:
            answer = m_selected;
            break;
        default:
            break;
    }
    return reinterpret_cast<LRESULT>(m_items.HandleOf(answer));
}

LRESULT TreeControl::OnSelectItem(UINT relation, HTREEITEM handle) {
    // The flag is masked off first, so that a request carrying it still matches its case.
    switch (relation & ~TVSI_NOSINGLEEXPAND) {
        case TVGN_CARET:
            return SelectCaret(handle, TVC_UNKNOWN);
        case TVGN_DROPHILITE: {
            TreeItem* item = m_items.FromHandle(handle);
            // A null handle is a valid request to clear the highlight; only a handle that is given
            // and not found fails.
            if (handle && !item) {
                return FALSE;
            }
            SetDropHilite(item);
            return TRUE;
        }
        case TVGN_FIRSTVISIBLE: {
            // MakeVisible returns an optional, and what is tested here is whether it holds a
            // value. An item that was in view already gives false inside the optional, which still
            // counts as success.
            if (!m_items.FromHandle(handle) || !MakeVisible(handle)) {
                return FALSE;
            }
            // Showing the item can expand its ancestors, and the parent may delete it when it is
            // told. The lookup is repeated for that reason, and the row is asked for only after
            // the layout is current.
            TreeItem* item = m_items.FromHandle(handle);
            if (!item) {
                return FALSE;
            }
            EnsureLayout();
            ScrollToRow(RowOf(item));
            return TRUE;
        }
        default:
            return FALSE;
    }
}

LRESULT TreeControl::OnGetItemRect(BOOL text_only, RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    HTREEITEM handle = nullptr;
    // The rectangle is input and output at once: the caller puts the handle in its first bytes. It
    // must be read before the result is written over it, and copying bytes avoids treating a RECT
    // as a handle, which has other alignment needs.
    std::memcpy(&handle, rect, sizeof(handle));
    TreeItem* item = m_items.FromHandle(handle);
    if (!item) {
        return FALSE;
    }
    EnsureLayout();
    int row = RowOf(item);
    // A negative row means that the item has none at present, as under a collapsed parent, so
    // there is no rectangle to give.
    if (row < 0) {
        return FALSE;
    }
    RowGeometry g = GeometryOf(item, row);
    RECT client = Client();
    *rect = text_only ? RECT{g.text_left, g.top, g.label_right, g.top + m_item_height}
                      : RECT{0, g.top, client.right, g.top + m_item_height};
    return TRUE;
}

LRESULT TreeControl::OnHitTest(TVHITTESTINFO* info) {
    if (!info) {
        return 0;
    }
    TreeItem* item = nullptr;
    info->flags = HitTest(info->pt, &item);
    info->hItem = m_items.HandleOf(item);
    return reinterpret_cast<LRESULT>(info->hItem);
}

// TRUE means that the tree scrolled. An item already in view and a call that failed both give
// FALSE.
LRESULT TreeControl::OnEnsureVisible(HTREEITEM handle) {
    std::optional<bool> scrolled = MakeVisible(handle);
    return scrolled.value_or(false) ? TRUE : FALSE;
}

LRESULT TreeControl::OnSortChildren(BOOL recurse, HTREEITEM parent) {
    TreeItem* item = m_items.ParentFromHandle(parent);
    return item ? SortByText(item, recurse != FALSE) : FALSE;
}

LRESULT TreeControl::OnSortChildrenCallback(const TVSORTCB* sort) {
    if (!sort || !sort->lpfnCompare) {
        return FALSE;
    }
    TreeItem* parent = m_items.ParentFromHandle(sort->hParent);
    if (!parent) {
        return FALSE;
    }
    // The function and its parameter are taken out of the caller's structure before the sort, as
    // the comparison is the caller's own code and runs many times.
    PFNTVCOMPARE compare = sort->lpfnCompare;
    LPARAM sort_param = sort->lParam;
    // The caller compares item data, not handles or texts. A negative result puts the first item
    // ahead: for data 3 and 5, a function that subtracts returns -2, so 3 comes first.
    TreeItems::SortChildren(parent, [&](const TreeItem* a, const TreeItem* b) {
        return compare(a->param, b->param, sort_param) < 0;
    });
    InvalidateLayout();
    return TRUE;
}

LRESULT TreeControl::OnGetItemState(HTREEITEM handle, UINT mask) {
    TreeItem* item = m_items.FromHandle(handle);
    return item ? static_cast<LRESULT>(item->state & mask) : 0;
}

// Swaps the list and hands the old one back to the caller without destroying it. Row height and
// widths are worked out again because the images take up room in the rows.
LRESULT TreeControl::OnSetImageList(WPARAM which, HIMAGELIST list) {
    HIMAGELIST* slot = which == TVSIL_NORMAL  ? &m_normal_images
                       : which == TVSIL_STATE ? &m_state_images
                                              : nullptr;
    if (!slot) {
        return 0;
    }
    HIMAGELIST previous = *slot;
    *slot = list;
    UpdateItemHeight();
    InvalidateWidths();
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT TreeControl::OnGetImageList(WPARAM which) const {
    return reinterpret_cast<LRESULT>(which == TVSIL_NORMAL  ? m_normal_images
                                     : which == TVSIL_STATE ? m_state_images
                                                            : nullptr);
}

LRESULT TreeControl::OnSetIndent(int indent) {
    constexpr int kMinimumIndent = 5;
    // Smaller requests are raised to the minimum, so 2 becomes 5.
    m_indent = std::max(indent, kMinimumIndent);
    InvalidateWidths();
    return TRUE;
}

LRESULT TreeControl::OnSetItemHeight(int height) {
    int previous = m_item_height;
    // -1 gives the height back to the control: the flag is cleared first, then the height is
    // worked out. Other values are kept as the caller's choice, with 0 and below raised to 1.
    if (height == -1) {
        m_item_height_set = false;
        UpdateItemHeight();
    } else {
        m_item_height_set = true;
        m_item_height = std::max(height, 1);
        auto style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE));
        // Heights are rounded down to even unless the style allows odd ones, so 17 becomes 16. A
        // height of 1 is left alone, because clearing its low bit would make it 0.
        if (!(style & TVS_NONEVENHEIGHT) && m_item_height > 1) {
            m_item_height &= ~1;
        }
    }
    InvalidateLayout();
    return previous;
}

// CLR_DEFAULT and CLR_NONE are stored as the one value CLR_NONE, so the colour messages later
// report both as -1.
LRESULT TreeControl::OnSetColor(COLORREF* slot, COLORREF color) {
    COLORREF previous = *slot;
    *slot = color == CLR_DEFAULT || color == CLR_NONE ? CLR_NONE : color;
    InvalidateAll();
    return static_cast<LRESULT>(static_cast<LONG>(previous));
}

// Only the window in use is replaced. The one the control made for itself remains in
// m_own_tooltips and is still destroyed in OnDestroy.
LRESULT TreeControl::OnSetToolTips(HWND tooltips) {
    HWND previous = m_tooltips;
    m_tooltips = tooltips;
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT TreeControl::OnSetFont(HFONT font, BOOL redraw) {
    m_font = font;
    // The bold font goes with the font it belonged to. Setting the pointer to null keeps the
    // destructor from deleting it a second time.
    if (m_bold_font) {
        DeleteObject(m_bold_font);
        m_bold_font = nullptr;
    }
    UpdateItemHeight();
    InvalidateWidths();
    if (redraw) {
        InvalidateAll();
    }
    return 0;
}

LRESULT TreeControl::OnSetRedraw(BOOL redraw, WPARAM wp, LPARAM lp) {
    m_redraw = redraw != FALSE;
    DefWindowProcW(m_hwnd, WM_SETREDRAW, wp, lp);
    // Changes made while redrawing was off have not been shown, so the layout is brought up to
    // date and everything is repainted when it comes back on.
    if (m_redraw) {
        EnsureLayout();
        InvalidateAll();
    }
    return 0;
}

LRESULT TreeControl::OnSize() {
    // The rows stay; how many fit, and so the scrolling, is worked out at the next layout.
    InvalidateAll();
    return 0;
}

LRESULT TreeControl::OnStyleChanged(WPARAM which, const STYLESTRUCT* change) {
    // The scroll bars come and go by the style too; only the tree's own bits change the
    // layout.
    constexpr DWORD kTreeStyles = 0xFFFF;
    // The low 16 bits of a window style belong to the control class, while bits such as WS_VSCROLL
    // lie above them. Without the mask, each scroll bar that appears would throw away all widths
    // and the layout.
    if (static_cast<int>(which) == GWL_STYLE && change &&
        ((change->styleOld ^ change->styleNew) & kTreeStyles)) {
        UpdateItemHeight();
        InvalidateWidths();
    } else if (change && ((change->styleOld ^ change->styleNew) & WS_DISABLED)) {
        InvalidateAll();
    }
    return 0;
}

LRESULT TreeControl::OnCreate(const CREATESTRUCTW* create) {
    // As on Windows, the control has a tooltip window of its own unless TVS_NOTOOLTIPS (none
    // when the tooltip class is not registered). No tools are added: the tips of cut labels
    // are not provided.
    if (!(static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_STYLE)) & TVS_NOTOOLTIPS)) {
        m_own_tooltips =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0,
                            0, 0, m_hwnd, nullptr, create ? create->hInstance : nullptr, nullptr);
        m_tooltips = m_own_tooltips;
    }
    return 0;
}

LRESULT TreeControl::OnDestroy() {
    // Windows deletes the items when the control goes, so that the parent hears
    // TVN_DELETEITEM for each and can free what their data points to.
    m_redraw = false;
    DeleteAll();
    // Only the control's own tooltip window is destroyed; one set with TVM_SETTOOLTIPS belongs to
    // its sender. The check covers a window that has gone already.
    if (m_own_tooltips && IsWindow(m_own_tooltips)) {
        DestroyWindow(m_own_tooltips);
    }
    m_own_tooltips = m_tooltips = nullptr;
    return 0;
}

LRESULT TreeControl::OnNcPaint(WPARAM wp, LPARAM lp) {
    // The default frame is drawn first and the scroll bars over it; the other way round it could
    // cover them.
    DefWindowProcW(m_hwnd, WM_NCPAINT, wp, lp);
    m_bars.Paint(m_hwnd);
    return 0;
}

// The scroll bars get the press first. Only what they do not take, such as a press on the border,
// goes on to the default handling.
LRESULT TreeControl::OnNcButtonDown(UINT msg, WPARAM hit, LPARAM lp) {
    if (m_bars.OnNcButtonDown(m_hwnd, hit, PointParam(lp))) {
        return 0;
    }
    return DefWindowProcW(m_hwnd, msg, hit, lp);
}

LRESULT TreeControl::OnScroll(ScrollBar bar, WORD request) {
    EnsureLayout();
    bool vertical = bar == ScrollBar::kVertical;
    // Vertical positions count rows and horizontal ones count pixels, so a line is one row or one
    // indent.
    int pos = vertical ? TopRow() : m_scroll_x;
    int line = vertical ? 1 : std::max(m_indent, 1);
    // A page leaves one row in common with the last view: with 10 full rows it moves by 9. The
    // minimum of 1 keeps paging alive in a window too small for two rows.
    int page = vertical ? std::max(FullRows() - 1, 1) : std::max<int>(Client().right, 1);
    switch (request) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The dragged position comes from the bar itself, as the message has only 16 bits for
            // it and a large tree can have more rows than that.
            pos = m_bars.TrackPos(bar);
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = vertical ? static_cast<int>(m_rows.size()) : m_content_width;
            break;
        default:
            return 0;
    }
    // The position is passed on without a limit: a line up from row 0 asks for -1, and SB_BOTTOM
    // asks for one row past the last.
    if (vertical) {
        ScrollToRow(pos);
    } else {
        ScrollToX(pos);
    }
    return 0;
}

LRESULT TreeControl::OnMouseWheel(short delta) {
    constexpr int kLinesPerNotch = 3;
    // Fine wheels send less than a notch at a time, so the rest is carried over. Three turns of 50
    // add up to 150, which gives one notch of 120, three rows up, and leaves 30 for the next
    // message.
    m_wheel_remainder += delta;
    int notches = m_wheel_remainder / WHEEL_DELTA;
    m_wheel_remainder -= notches * WHEEL_DELTA;
    if (notches != 0) {
        EnsureLayout();
        ScrollToRow(TopRow() - notches * kLinesPerNotch);
    }
    return 0;
}

}  // namespace controls::treeview

bool controls::RegisterTreeViewClass() {
    WNDCLASSEXW existing;
    // A second call finds the class and succeeds without registering it again, so callers need not
    // keep track.
    if (GetClassInfoExW(nullptr, WC_TREEVIEWW, &existing)) {
        return true;
    }
    WNDCLASSEXW wc;
    // The global class can be used from any module of the process. CS_DBLCLKS is needed for the
    // double-click messages that Dispatch handles; without it they would arrive as plain presses.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = treeview::TreeControl::WindowProc;
    // Room for one pointer in each window, at offset 0, the slot that WM_NCDESTROY clears.
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = gdi::LoadSystemCursor(IDC_ARROW);
    wc.lpszClassName = WC_TREEVIEWW;
    return RegisterClassExW(&wc) != 0;
}
