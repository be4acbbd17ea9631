/*
 * Makes a child window object from its run-time class and frees it when the window cannot be
 * created, unless the object does that itself.
 */
#include "pane_creation.h"

#include "base/error.h"
#include "framework/control_bar.h"
#include "framework/frame_wnd.h"
#include "framework/view.h"

namespace framework::detail {
namespace {

bool DeletesItself(CWnd* wnd) {
    if (auto* view = dynamic_cast<CView*>(wnd)) {
        return view->m_bAutoDelete;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) {
        return frame->m_bAutoDelete;
    }
    if (auto* bar = dynamic_cast<CControlBar*>(wnd)) {
        return bar->m_bAutoDelete;
    }
    return false;
}

}  // namespace

CWnd* CreatePane(CRuntimeClass* cls, CWnd* parent, UINT id, DWORD style, const RECT& rect,
                 CCreateContext* context) {
    if (!cls || !cls->IsDerivedFrom(CONTORA_RUNTIME_CLASS(CWnd))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CObject* object = cls->CreateObject();
    // A class that cannot be created dynamically is reported with the same error as a wrong class.
    if (!object) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* wnd = static_cast<CWnd*>(object);
    // Asked before Create, because a failed creation may already have deleted the object, and its
    // flag could no longer be read.
    bool deletes_itself = DeletesItself(wnd);
    if (!wnd->Create(nullptr, nullptr, style, rect, parent, id, context)) {
        if (!deletes_itself) {
            delete wnd;
        }
        return nullptr;
    }
    return wnd;
}

}  // namespace framework::detail
