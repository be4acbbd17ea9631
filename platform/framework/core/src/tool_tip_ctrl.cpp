/*
 * Turns calls about a window and an id into the TOOLINFOW messages of the tooltip control. A tool
 * is known by its window and id together, and FillInToolInfo builds that identity for adding,
 * changing, querying and deleting alike, so the same pair must be passed each time. Texts are
 * given either as strings or as resource ids.
 */
#include "framework/tool_tip_ctrl.h"

#include "framework/module_state.h"

CONTORA_IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

// With id 0 the tool is the whole window: its handle becomes the id and its parent, if there is
// one, the owner. With another id the tool is an area inside wnd, so wnd itself is the owner.
void CToolTipCtrl::FillInToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id) {
    info = TOOLINFOW{};
    if (id == 0) {
        info.hwnd = wnd->GetParent() ? wnd->GetParent()->m_hWnd : wnd->m_hWnd;
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    } else {
        info.hwnd = wnd->m_hWnd;
        info.uId = id;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT rect, UINT_PTR id) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    // Without a rectangle, an area tool covers the client area as it is now and doesn't follow
    // later resizing; SetToolRect changes it. A whole-window tool needs no rectangle.
    if (rect) {
        info.rect = *rect;
    } else if (id != 0) {
        ::GetClientRect(wnd->m_hWnd, &info.rect);
    }
    // Lets the control watch the window's mouse messages itself, so the caller needn't relay them.
    info.uFlags |= TTF_SUBCLASS;
    info.lpszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT text_id, LPCRECT rect, UINT_PTR id) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    if (rect) {
        info.rect = *rect;
    } else if (id != 0) {
        ::GetClientRect(wnd->m_hWnd, &info.rect);
    }
    info.uFlags |= TTF_SUBCLASS;
    // The control loads the string itself, so it needs the module that holds it as well as the id
    // packed into the text pointer.
    info.hinst = AfxFindStringResourceHandle(text_id);
    info.lpszText = const_cast<LPWSTR>(MAKEINTRESOURCEW(text_id));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::DelAllTools() {
    while (GetToolCount() > 0) {
        TOOLINFOW info;
        // Index 0 each time, since the remaining tools move down after a delete. Leaving on
        // failure prevents an endless loop if the count stays above zero.
        if (!EnumTools(0, &info)) {
            break;
        }
        SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

// The info passed in is reset first, so only wnd and id select the tool.
BOOL CToolTipCtrl::GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id) const {
    FillInToolInfo(info, wnd, id);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    info.lpszText = const_cast<LPWSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR id) {
    TOOLINFOW info;
    FillInToolInfo(info, wnd, id);
    info.hinst = AfxFindStringResourceHandle(text_id);
    info.lpszText = const_cast<LPWSTR>(MAKEINTRESOURCEW(text_id));
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::HitTest(CWnd* wnd, CPoint pt, TOOLINFOW* info) const {
    TTHITTESTINFOW hit;
    hit.hwnd = wnd->m_hWnd;
    hit.pt = pt;
    // On a miss the caller's info is left as it was.
    if (!SendMessage(TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) {
        return FALSE;
    }
    if (info) {
        *info = hit.ti;
    }
    return TRUE;
}
