#include "presenter.h"

#include <gtk/gtk.h>

#include <vector>

#include "cursor_map.h"
#include "present/presenter.h"
#include "win/focus.h"
#include "win/message_queue.h"
#include "win/surface_dc.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace present {
namespace {

// Not destroyed at exit: the window manager may still tell its host about windows then.
std::unique_ptr<Presenter>& PresenterSlot() {
    static auto* presenter = new std::unique_ptr<Presenter>;
    return *presenter;
}

// Pending display events handled in one wait without blocking, at most: enough for a burst of
// input, few enough that a display that never goes quiet cannot hold the loop.
constexpr int kMaxIdleIterations = 100;

HWND TopLevelOf(HWND hwnd) {
    return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
}

// The window manager's screen is the display's: the root window's size, and the work area of
// the primary monitor.
void ConfigureScreenFromDisplay(GdkDisplay* display) {
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    int width = gdk_window_get_width(root);
    int height = gdk_window_get_height(root);
    RECT work{0, 0, width, height};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor) {
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        work = RECT{area.x, area.y, area.x + area.width, area.y + area.height};
    }
    gdi::ConfigureScreen(width, height, work);
}

BOOL ShowIfVisible(HWND hwnd, LPARAM presenter) {
    if (IsWindowVisible(hwnd)) {
        reinterpret_cast<Presenter*>(presenter)->WindowShown(hwnd);
    }
    return TRUE;
}

}  // namespace

ULONGLONG Presenter::MonotonicClock::NowMs() {
    return static_cast<ULONGLONG>(g_get_monotonic_time() / 1000);
}

Presenter::Presenter(GdkDisplay* display) : m_display(display) {
    win::SetTimeSource(&m_clock);
}

Presenter::~Presenter() {
    m_windows.clear();
    win::SetTimeSource(nullptr);
}

PresentedWindow* Presenter::Find(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void Presenter::WindowShown(HWND hwnd) {
    WindowLook look = LookOfWindow(hwnd);
    auto& slot = m_windows[hwnd];
    // A style change since the last show may call for another kind of GTK window.
    if (slot && slot->Look().kind != look.kind) {
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<PresentedWindow>(hwnd, look, *this);
    }
    slot->Show(Find(TopLevelOf(look.owner)));
}

void Presenter::WindowHidden(HWND hwnd) {
    if (PresentedWindow* window = Find(hwnd)) {
        window->Hide();
    }
}

void Presenter::WindowMoved(HWND hwnd, const RECT& screen_rect) {
    if (PresentedWindow* window = Find(hwnd)) {
        window->Place(screen_rect);
    }
}

void Presenter::WindowDestroyed(HWND hwnd) {
    m_windows.erase(hwnd);
    if (m_pointer_window == hwnd) {
        m_pointer_window = nullptr;
    }
    if (m_synced_active == hwnd) {
        m_synced_active = nullptr;
    }
}

void Presenter::SurfaceDamaged(HWND hwnd, const RECT& area) {
    if (PresentedWindow* window = Find(hwnd)) {
        window->Damage(area);
    }
}

void Presenter::CursorChanged(HCURSOR cursor) {
    m_cursor_shape = gdi::GetCursorShape(cursor);
    if (PresentedWindow* window = Find(m_pointer_window)) {
        window->SetCursor(EnsureCursor(m_display, m_cursor_shape));
    }
}

void Presenter::Beeped(UINT type) {
    gdk_display_beep(m_display);
}

void Presenter::PointerEntered(PresentedWindow& window) {
    if (m_pointer_window == window.Handle()) {
        return;
    }
    m_pointer_window = window.Handle();
    window.SetCursor(EnsureCursor(m_display, m_cursor_shape));
}

bool Presenter::AnyWindowShown() const {
    for (const auto& [hwnd, window] : m_windows) {
        if (window->IsShown()) {
            return true;
        }
    }
    return false;
}

win::DisplayHost::WaitResult Presenter::Wait(DWORD timeout_ms) {
    SyncFromWindowManager();
    if (timeout_ms == 0 || (timeout_ms == win::kWaitForever && !AnyWindowShown())) {
        // Take what the display has without blocking; with nothing shown and no timer,
        // nothing can ever arrive.
        for (int i = 0; i < kMaxIdleIterations && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        ApplyPendingWork();
        return timeout_ms == 0 ? WaitResult::kWoke : WaitResult::kNothingToWaitFor;
    }
    bool expired = false;
    guint timer = 0;
    if (timeout_ms != win::kWaitForever) {
        timer = g_timeout_add(
            timeout_ms,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &expired);
    }
    unsigned wakes = m_wakes;
    while (m_wakes == wakes && !expired) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (timer != 0 && !expired) {
        g_source_remove(timer);
    }
    ApplyPendingWork();
    return WaitResult::kWoke;
}

void Presenter::SyncFromWindowManager() {
    // Only a title bar shows the text; reading it sends WM_GETTEXT, so nothing else asks.
    for (const auto& [hwnd, window] : m_windows) {
        if (window->IsShown() && window->Look().kind == WindowKind::kFramed) {
            window->SyncTitle();
        }
    }
    HWND active = GetActiveWindow();
    if (active != m_synced_active) {
        m_synced_active = active;
        if (PresentedWindow* window = Find(TopLevelOf(active))) {
            window->Present();
        }
    }
}

void Presenter::ApplyPendingWork() {
    // Each step may send messages whose procedures show, destroy or wait: look each window up
    // again rather than hold on to it.
    std::vector<HWND> handles;
    handles.reserve(m_windows.size());
    for (const auto& [hwnd, window] : m_windows) {
        handles.push_back(hwnd);
    }
    for (HWND hwnd : handles) {
        PresentedWindow* window = Find(hwnd);
        if (!window) {
            continue;
        }
        PendingWork work = window->TakePendingWork();
        if (work.moved_to) {
            const RECT& r = *work.moved_to;
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (work.activated && IsWindow(hwnd)) {
            ActivateFromDisplay(hwnd);
        }
        if (work.close_requested && IsWindow(hwnd)) {
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
}

void Presenter::ActivateFromDisplay(HWND hwnd) {
    // The owner of a modal dialog is disabled: as on Windows, the dialog takes the activation.
    if (!IsWindowEnabled(hwnd)) {
        HWND popup = GetWindow(hwnd, GW_ENABLEDPOPUP);
        if (PresentedWindow* window = Find(popup); window && popup != hwnd) {
            window->Present();
        }
        return;
    }
    if (GetActiveWindow() != hwnd) {
        SetActiveWindow(hwnd);
    }
    m_synced_active = GetActiveWindow();
}

Presenter* CurrentPresenter() {
    return PresenterSlot().get();
}

bool Start(int* argc, char*** argv) {
    if (PresenterSlot()) {
        return true;
    }
    static bool backend_chosen = false;
    if (!backend_chosen) {
        // Windows are placed at screen positions, which only X11 offers (XWayland included).
        gdk_set_allowed_backends("x11");
        backend_chosen = true;
    }
    if (!gtk_init_check(argc, argv)) {
        return false;
    }
    GdkDisplay* display = gdk_display_get_default();
    if (!display) {
        return false;
    }
    ConfigureScreenFromDisplay(display);
    PresenterSlot() = std::make_unique<Presenter>(display);
    win::SetDisplayHost(PresenterSlot().get());
    EnumWindows(ShowIfVisible, reinterpret_cast<LPARAM>(PresenterSlot().get()));
    return true;
}

void Stop() {
    if (!PresenterSlot()) {
        return;
    }
    win::SetDisplayHost(nullptr);
    PresenterSlot().reset();
}

bool IsStarted() {
    return PresenterSlot() != nullptr;
}

}  // namespace present
