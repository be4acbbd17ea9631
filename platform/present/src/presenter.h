// The display host behind present::Start: one PresentedWindow per shown top-level window, the
// cursor, activation in both directions, and the wait of the message loop.
//
// The wait runs GTK's main context until input arrives or the timer is due, so every message
// loop (the outer one and any modal loop nested in a window procedure) keeps the display
// alive alike. GTK's handlers only queue input and note work; the work that sends messages
// (SetWindowPos for a display move, activation, closing) runs after the iteration, outside
// GTK's dispatch, so a window procedure may run a nested loop from it.
//
// Left out: horizontal wheel (win/input.h has no entry point for it), the fourth and fifth
// mouse buttons, minimise and maximise from the display's title bar (the size follows, the
// state does not), an explicit pointer grab for SetCapture (the display's implicit grab while
// a button is down covers drags), deactivation when another program takes the focus, and file
// drops.
#pragma once

#include <gdk/gdk.h>

#include <map>
#include <memory>

#include "keyboard_input.h"
#include "presented_window.h"
#include "win/clock.h"
#include "win/cursor.h"
#include "win/display.h"

namespace present {

class Presenter final : public win::DisplayHost, public PresenterLink {
public:
    explicit Presenter(GdkDisplay* display);
    ~Presenter() override;

    // win::DisplayHost
    void WindowShown(HWND hwnd) override;
    void WindowHidden(HWND hwnd) override;
    void WindowMoved(HWND hwnd, const RECT& screen_rect) override;
    void WindowDestroyed(HWND hwnd) override;
    void SurfaceDamaged(HWND hwnd, const RECT& area) override;
    void CursorChanged(HCURSOR cursor) override;
    void Beeped(UINT type) override;
    WaitResult Wait(DWORD timeout_ms) override;

    // PresenterLink
    void Woken() override { ++m_wakes; }
    void PointerEntered(PresentedWindow& window) override;
    KeyboardInput& Keyboard() override { return m_keyboard; }

    // The presented window of a top-level window, if it has been shown.
    PresentedWindow* Find(HWND hwnd);
    GdkDisplay* Display() const { return m_display; }

private:
    class MonotonicClock final : public win::TimeSource {
    public:
        ULONGLONG NowMs() override;
    };

    bool AnyWindowShown() const;
    // Titles and the activation the application made itself, before waiting.
    void SyncFromWindowManager();
    // What GTK's handlers noted, after waiting.
    void ApplyPendingWork();
    void ActivateFromDisplay(HWND hwnd);

    GdkDisplay* m_display;
    MonotonicClock m_clock;
    std::map<HWND, std::unique_ptr<PresentedWindow>> m_windows;
    KeyboardInput m_keyboard;
    gdi::CursorShape m_cursor_shape = gdi::CursorShape::kArrow;
    HWND m_pointer_window = nullptr;  // the top-level the pointer entered last
    HWND m_synced_active = nullptr;   // the active window the display has been told of
    unsigned m_wakes = 0;
};

// The running presenter, or null.
Presenter* CurrentPresenter();

}  // namespace present
