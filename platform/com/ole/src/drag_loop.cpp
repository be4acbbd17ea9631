// DoDragDrop: the modal loop of a drag.
//
// States of the current target while the loop runs:
//
//   | state    | m_window | m_target | entered | what the next step does                   |
//   |----------|----------|----------|---------|-------------------------------------------|
//   | outside  | null     | null     | -       | DragEnter when a target comes under it    |
//   | over     | set      | set      | true    | DragOver, or DragLeave when it changes    |
//   | refused  | set      | set      | false   | nothing until another target comes under  |
//
// "refused" is a target whose DragEnter failed: it hears nothing more until the pointer leaves
// it. A target whose window was destroyed or whose registration was revoked while it was the
// current one hears DragLeave (the loop holds a reference, so the object is still alive) and
// the loop goes on with whatever is under the pointer then.

#include "com/com_ptr.h"
#include "drop_targets.h"
#include "ole/drag_drop.h"
#include "win/cursor.h"
#include "win/cursor_pos.h"
#include "win/display.h"
#include "win/focus.h"
#include "win/keys.h"
#include "win/load_image.h"
#include "win/message_queue.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace {

constexpr WCHAR kTrackerClass[] = u"OleDragTracker";
// How long one wait for the display lasts when nothing is pending, so that timers that fall
// due meanwhile are still dispatched.
constexpr DWORD kIdleWaitMs = 50;

LRESULT TrackerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR)
        return TRUE;  // the drag chooses the cursor through GiveFeedback
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The hidden window that holds the capture, so that the drag keeps the mouse even when the
// source window goes away.
HWND CreateTracker() {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = TrackerProc;
    wc.lpszClassName = kTrackerClass;
    RegisterClassExW(&wc);  // fails harmlessly once the class exists
    return CreateWindowExW(0, kTrackerClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                           nullptr);
}

DWORD CurrentKeyState() {
    DWORD keys = 0;
    const struct {
        int vkey;
        DWORD flag;
    } kKeys[] = {{VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
                 {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT}};
    for (const auto& key : kKeys) {
        if (GetKeyState(key.vkey) < 0)
            keys |= key.flag;
    }
    return keys;
}

bool IsDragInput(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_KEYDOWN || msg == WM_KEYUP ||
           msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

// Waits for the display to bring input; false when none can come (headless, or a display
// that has nothing to wait for).
bool WaitForInput() {
    win::DisplayHost* host = win::GetDisplayHost();
    return host && host->Wait(kIdleWaitMs) == win::DisplayHost::WaitResult::kWoke;
}

class DragSession {
public:
    DragSession(IDataObject* data, IDropSource* source, DWORD allowed)
        : m_data(data), m_source(source), m_allowed(allowed) {}

    HRESULT Run(DWORD* effect);

private:
    // The target at a screen point: the registered window under it or its nearest ancestor.
    struct Hit {
        HWND window = nullptr;
        IDropTarget* target = nullptr;
    };
    static Hit TargetAt(POINT point);

    // One mouse or key change: asks the source whether to go on.
    HRESULT Step(POINT point, bool escape, DWORD* effect);
    void Track(POINT point, DWORD keys);
    HRESULT Finish(HRESULT decision, POINT point, DWORD keys, DWORD* effect);
    void LeaveTargetIfGone();
    void Leave();
    void Feedback();
    DWORD Allowed(DWORD answer) const { return answer & (m_allowed | DROPEFFECT_SCROLL); }

    com::ComPtr<IDataObject> m_data;
    com::ComPtr<IDropSource> m_source;
    DWORD m_allowed;

    HWND m_tracker = nullptr;
    HWND m_window = nullptr;
    com::ComPtr<IDropTarget> m_target;
    bool m_entered = false;
    DWORD m_effect = DROPEFFECT_NONE;  // the current target's last answer, masked
    bool m_done = false;
};

DragSession::Hit DragSession::TargetAt(POINT point) {
    HWND desktop = GetDesktopWindow();
    for (HWND w = WindowFromPoint(point); w && w != desktop; w = GetAncestor(w, GA_PARENT)) {
        if (IDropTarget* target = ole::internal::RegisteredTarget(w))
            return Hit{w, target};
    }
    return Hit{};
}

void DragSession::Leave() {
    com::ComPtr<IDropTarget> target = std::move(m_target);
    const bool entered = m_entered;
    m_window = nullptr;
    m_entered = false;
    m_effect = DROPEFFECT_NONE;
    if (target && entered)
        target->DragLeave();
}

void DragSession::LeaveTargetIfGone() {
    if (!m_target)
        return;
    if (!IsWindow(m_window) || ole::internal::RegisteredTarget(m_window) != m_target.Get())
        Leave();
}

void DragSession::Feedback() {
    if (m_source->GiveFeedback(m_effect) != DRAGDROP_S_USEDEFAULTCURSORS)
        return;
    const bool refused = (m_effect & ~DROPEFFECT_SCROLL) == DROPEFFECT_NONE;
    // The platform's cursors have no copy, move or link arrows: any accepted effect shows
    // the plain arrow.
    SetCursor(LoadCursorW(nullptr, refused ? IDC_NO : IDC_ARROW));
}

void DragSession::Track(POINT point, DWORD keys) {
    const POINTL at{point.x, point.y};
    Hit hit = TargetAt(point);
    if (hit.window != m_window || hit.target != m_target.Get()) {
        Leave();
        if (hit.target) {
            m_window = hit.window;
            m_target = com::ComPtr<IDropTarget>(hit.target);
            DWORD answer = m_allowed;
            m_entered = SUCCEEDED(m_target->DragEnter(m_data.Get(), keys, at, &answer));
            m_effect = m_entered ? Allowed(answer) : DROPEFFECT_NONE;
        }
    } else if (m_target && m_entered) {
        DWORD answer = m_allowed;
        m_effect =
            SUCCEEDED(m_target->DragOver(keys, at, &answer)) ? Allowed(answer) : DROPEFFECT_NONE;
    }
    // A target may destroy its window or revoke itself from inside its own call.
    LeaveTargetIfGone();
    Feedback();
}

HRESULT DragSession::Finish(HRESULT decision, POINT point, DWORD keys, DWORD* effect) {
    m_done = true;
    *effect = DROPEFFECT_NONE;
    LeaveTargetIfGone();
    const bool takes = m_target && m_entered && (m_effect & ~DROPEFFECT_SCROLL) != 0;
    if (decision != DRAGDROP_S_DROP || !takes) {
        Leave();
        return decision;
    }
    com::ComPtr<IDropTarget> target = std::move(m_target);
    m_window = nullptr;
    m_entered = false;
    DWORD answer = m_allowed;
    if (SUCCEEDED(target->Drop(m_data.Get(), keys, POINTL{point.x, point.y}, &answer)))
        *effect = answer & m_allowed;
    return DRAGDROP_S_DROP;
}

HRESULT DragSession::Step(POINT point, bool escape, DWORD* effect) {
    const DWORD keys = CurrentKeyState();
    const HRESULT decision = m_source->QueryContinueDrag(escape ? TRUE : FALSE, keys);
    if (decision == S_OK) {
        Track(point, keys);
        return S_OK;
    }
    return Finish(decision, point, keys, effect);
}

HRESULT DragSession::Run(DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    m_tracker = CreateTracker();
    if (!m_tracker)
        return E_OUTOFMEMORY;
    const HCURSOR cursor_before = GetCursor();
    SetCapture(m_tracker);

    // The drag starts where the pointer was at the last message retrieved (the press that
    // began it), as if it had just moved there; GetCursorPos would already be ahead at input
    // that is still queued.
    const DWORD position = GetMessagePos();
    POINT last{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
    HRESULT result = Step(last, false, effect);
    while (!m_done) {
        if (GetCapture() != m_tracker) {
            result = Finish(DRAGDROP_S_CANCEL, last, CurrentKeyState(), effect);
            break;
        }
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitForInput())
                result = Finish(DRAGDROP_S_CANCEL, last, CurrentKeyState(), effect);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            result = Finish(DRAGDROP_S_CANCEL, msg.pt, CurrentKeyState(), effect);
            break;
        }
        if (IsDragInput(msg.message)) {
            last = msg.pt;
            const bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
            result = Step(msg.pt, escape, effect);
            continue;
        }
        DispatchMessageW(&msg);
        LeaveTargetIfGone();
    }

    if (GetCapture() == m_tracker)
        ReleaseCapture();
    DestroyWindow(m_tracker);
    SetCursor(cursor_before);
    return result;
}

}  // namespace

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed_effects, DWORD* effect) {
    if (!data || !source || !effect)
        return E_INVALIDARG;
    DragSession session(data, source, allowed_effects);
    return session.Run(effect);
}
