// One top-level window of the window manager on the display: a GTK window holding a drawing
// area that paints the window's surface and turns the display's input into the window
// manager's input (screen coordinates, through win/input.h).
//
// The geometry follows whichever side moved last. The window manager's moves become requests
// to the display; the display's answer (a configure event) is the truth: when it differs from
// the window manager's rectangle (the user moved or sized the window, or the display's window
// manager placed it elsewhere), SetWindowPos makes the window follow, outside GTK's event
// dispatch. While a request is outstanding, configure events that do not match it are not
// taken for the answer (they may have been sent before it) until a second has passed; a
// request the display refused is not repeated, so that a window procedure that insists on a
// size the display will not give cannot start a tug of war.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "keyboard_input.h"
#include "wheel.h"
#include "win/types.h"
#include "window_look.h"

namespace present {

class PresentedWindow;

// What a presented window tells the presenter.
class PresenterLink {
public:
    virtual ~PresenterLink() = default;
    // Input was queued or work is pending for the window manager: the wait should end.
    virtual void Woken() = 0;
    virtual void PointerEntered(PresentedWindow& window) = 0;
    virtual KeyboardInput& Keyboard() = 0;
};

// Work a presented window leaves for the presenter to do outside GTK's dispatch.
struct PendingWork {
    std::optional<RECT> moved_to;  // the window rectangle the display gave the window
    bool activated = false;        // the display gave the window the keyboard focus
    bool close_requested = false;  // the user closed it from the title bar
};

class PresentedWindow {
public:
    PresentedWindow(HWND hwnd, const WindowLook& look, PresenterLink& link);
    ~PresentedWindow();
    PresentedWindow(const PresentedWindow&) = delete;
    PresentedWindow& operator=(const PresentedWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    const WindowLook& Look() const { return m_look; }
    GtkWindow* Gtk() const { return GTK_WINDOW(m_window); }
    GtkWidget* Area() const { return m_area; }
    bool IsShown() const { return m_shown; }

    // owner: the presented window of the owner, if any.
    void Show(PresentedWindow* owner);
    void Hide();
    // The window manager moved or sized the window (screen coordinates).
    void Place(const RECT& window_rect);
    // `area` of the surface (window coordinates) changed.
    void Damage(const RECT& area);
    void SetCursor(GdkCursor* cursor);
    // Raises the window and gives it the display's focus (the application activated it).
    void Present();
    // The title bar shows the window text.
    void SyncTitle();
    PendingWork TakePendingWork();

private:
    void Build();
    void RequestGeometry(const RECT& shown);
    POINT ScreenPoint(double x, double y) const;
    RECT WindowRect() const;

    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
    static gboolean OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
    static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static gboolean OnFocus(GtkWidget* widget, GdkEventFocus* event, gpointer self);
    static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean OnAnswerTimeout(gpointer self);
    void CancelAnswerTimer();

    HWND m_hwnd;
    WindowLook m_look;
    PresenterLink& m_link;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_area = nullptr;
    bool m_shown = false;
    std::string m_title;
    WheelAccumulator m_wheel;

    // Geometry of what GTK shows (screen coordinates; see the top of this file).
    std::optional<RECT> m_shown_rect;  // as the display last reported it
    std::optional<RECT> m_requested;   // asked of the display, not yet answered
    guint m_answer_timer = 0;          // the time the display has left to answer
    std::optional<RECT> m_refused;     // asked of the display, which gave something else
    bool m_display_moved = false;      // the display's rectangle may differ from the window's
    PendingWork m_pending;
};

}  // namespace present
