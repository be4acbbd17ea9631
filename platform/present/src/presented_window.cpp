#include "presented_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "win/display.h"
#include "win/input.h"
#include "win/sys_color.h"
#include "win/window.h"
#include "win/window_pos.h"

// From gdk/gdkx.h, whose X11 headers define macros (None, CursorShape, KeyPress) that clash
// with the window system's names. The presenter runs on the X11 backend only.
extern "C" guint32 gdk_x11_get_server_time(GdkWindow* window);

namespace present {
namespace {

constexpr int kAreaEvents = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                            GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                            GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// How long the display has to answer a request to move or size a window.
constexpr guint kAnswerTimeoutMs = 1000;

PresentedWindow* Self(gpointer self) {
    return static_cast<PresentedWindow*>(self);
}

}  // namespace

PresentedWindow::PresentedWindow(HWND hwnd, const WindowLook& look, PresenterLink& link)
    : m_hwnd(hwnd), m_look(look), m_link(link) {
    Build();
}

PresentedWindow::~PresentedWindow() {
    // Nothing that destroying the widgets emits may reach this object any more.
    CancelAnswerTimer();
    g_signal_handlers_disconnect_by_data(m_area, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    gtk_widget_destroy(m_window);
}

void PresentedWindow::Build() {
    bool popup = m_look.kind == WindowKind::kPopup;
    m_window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(m_window);
    gtk_window_set_decorated(window, m_look.kind == WindowKind::kFramed);
    gtk_window_set_resizable(window, m_look.kind != WindowKind::kFramed || m_look.resizable);
    // Positions name the top-left of what GTK shows, wherever the display puts its frame.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    DWORD ex_style = static_cast<DWORD>(GetWindowLongW(m_hwnd, GWL_EXSTYLE));
    if (popup || (ex_style & WS_EX_NOACTIVATE) != 0) {
        gtk_window_set_accept_focus(window, FALSE);
        gtk_window_set_focus_on_map(window, FALSE);
    }
    if (m_look.tool) {
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
    } else if (m_look.owner && !popup) {
        gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    }
    // As on Windows, owned and tool windows have no button of their own in the task bar.
    if ((m_look.owner || m_look.tool) && (ex_style & WS_EX_APPWINDOW) == 0) {
        gtk_window_set_skip_taskbar_hint(window, TRUE);
    }
    if ((ex_style & WS_EX_TOPMOST) != 0) {
        gtk_window_set_keep_above(window, TRUE);
    }

    m_area = gtk_drawing_area_new();
    gtk_widget_add_events(m_area, kAreaEvents);
    g_signal_connect(m_area, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_area, "enter-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
    gtk_container_add(GTK_CONTAINER(m_window), m_area);
    gtk_widget_show(m_area);
}

void PresentedWindow::Show(PresentedWindow* owner) {
    gtk_window_set_transient_for(Gtk(), owner ? owner->Gtk() : nullptr);
    SyncTitle();
    RequestGeometry(ShownRect(m_look, WindowRect()));
    gtk_widget_show(m_window);
    m_shown = true;
}

void PresentedWindow::Hide() {
    gtk_widget_hide(m_window);
    m_shown = false;
    CancelAnswerTimer();
    m_shown_rect.reset();
    m_requested.reset();
    m_refused.reset();
    m_display_moved = false;
}

void PresentedWindow::Place(const RECT& window_rect) {
    RECT shown = ShownRect(m_look, window_rect);
    if (m_shown_rect == shown) {
        m_requested.reset();
        return;
    }
    if (m_refused == shown) {
        return;
    }
    RequestGeometry(shown);
}

void PresentedWindow::RequestGeometry(const RECT& shown) {
    int width = std::max(1, Width(shown));
    int height = std::max(1, Height(shown));
    if (!gtk_window_get_resizable(Gtk())) {
        // A window the user cannot size takes the size of what it holds.
        gtk_widget_set_size_request(m_area, width, height);
    }
    if (m_shown) {
        // GTK moves a mapped window at once and sizes it later, which the display would
        // answer in two configure events; one request for both gets one answer.
        if (GdkWindow* window = gtk_widget_get_window(m_window)) {
            gdk_window_move_resize(window, shown.left, shown.top, width, height);
        }
        m_requested = shown;
    }
    // GTK keeps its own idea of the size, which must agree; its move of a mapped window
    // would send the old size along.
    gtk_window_resize(Gtk(), width, height);
    if (!m_shown) {
        gtk_window_move(Gtk(), shown.left, shown.top);
    }
}

void PresentedWindow::Damage(const RECT& area) {
    gtk_widget_queue_draw_area(m_area, area.left - m_look.frame.left, area.top - m_look.frame.top,
                               Width(area), Height(area));
}

void PresentedWindow::SetCursor(GdkCursor* cursor) {
    if (GdkWindow* window = gtk_widget_get_window(m_area)) {
        gdk_window_set_cursor(window, cursor);
    }
}

void PresentedWindow::Present() {
    GdkWindow* window = gtk_widget_get_window(m_window);
    if (m_shown && window && m_look.kind != WindowKind::kPopup) {
        // The application asks now, whatever the user did last: with the time of the last
        // input event, the X server would ignore a request that follows a focus change made
        // since (by another program, or the user through the display's window manager).
        gtk_window_present_with_time(Gtk(), gdk_x11_get_server_time(window));
    }
}

void PresentedWindow::SyncTitle() {
    int length = GetWindowTextLengthW(m_hwnd);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(m_hwnd, text.data(), length + 1)));
    std::string title = base::Utf16ToUtf8(text);
    if (title != m_title) {
        m_title = title;
        gtk_window_set_title(Gtk(), m_title.c_str());
    }
}

PendingWork PresentedWindow::TakePendingWork() {
    PendingWork work = m_pending;
    m_pending = PendingWork{};
    if (m_display_moved && m_shown_rect) {
        RECT wanted = WindowRectFromShown(m_look, *m_shown_rect);
        if (wanted != WindowRect()) {
            work.moved_to = wanted;
        }
    }
    m_display_moved = false;
    return work;
}

POINT PresentedWindow::ScreenPoint(double x, double y) const {
    RECT shown = ShownRect(m_look, WindowRect());
    return POINT{shown.left + static_cast<LONG>(std::floor(x)),
                 shown.top + static_cast<LONG>(std::floor(y))};
}

RECT PresentedWindow::WindowRect() const {
    RECT rect{0, 0, 0, 0};
    GetWindowRect(m_hwnd, &rect);
    return rect;
}

gboolean PresentedWindow::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    PresentedWindow* w = Self(self);
    // What the surface does not cover yet (the display sized the window ahead of the window
    // manager) shows the face colour.
    COLORREF face = GetSysColor(COLOR_3DFACE);
    cairo_set_source_rgb(cr, GetRValue(face) / 255.0, GetGValue(face) / 255.0,
                         GetBValue(face) / 255.0);
    cairo_paint(cr);
    if (cairo_surface_t* surface = win::GetWindowSurface(w->m_hwnd)) {
        cairo_set_source_surface(cr, surface, -w->m_look.frame.left, -w->m_look.frame.top);
        cairo_paint(cr);
    }
    return TRUE;
}

gboolean PresentedWindow::OnButton(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    // GDK's own double and triple clicks are dropped: the window manager makes double clicks
    // from the timing of the presses, as Windows does.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) {
        return TRUE;
    }
    win::MouseButton button;
    switch (event->button) {
        case 1:
            button = win::MouseButton::kLeft;
            break;
        case 2:
            button = win::MouseButton::kMiddle;
            break;
        case 3:
            button = win::MouseButton::kRight;
            break;
        default:
            return FALSE;
    }
    PresentedWindow* w = Self(self);
    win::QueueMouseButton(button, event->type == GDK_BUTTON_PRESS,
                          w->ScreenPoint(event->x, event->y));
    w->m_link.Woken();
    return TRUE;
}

gboolean PresentedWindow::OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
    PresentedWindow* w = Self(self);
    // A window mapped under a still pointer gets motion without entering first.
    w->m_link.PointerEntered(*w);
    win::QueueMouseMove(w->ScreenPoint(event->x, event->y));
    w->m_link.Woken();
    return TRUE;
}

gboolean PresentedWindow::OnScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self) {
    PresentedWindow* w = Self(self);
    // With smooth scrolling, GDK also emulates wheel steps from the smooth events: those
    // steps are counted once, from the smooth ones.
    bool emulated = gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event));
    int delta = 0;
    switch (event->direction) {
        case GDK_SCROLL_UP:
            delta = emulated ? 0 : w->m_wheel.AddStep(1);
            break;
        case GDK_SCROLL_DOWN:
            delta = emulated ? 0 : w->m_wheel.AddStep(-1);
            break;
        case GDK_SCROLL_SMOOTH:
            delta = w->m_wheel.AddSmooth(event->delta_y);
            break;
        default:
            return FALSE;  // horizontal scrolling has no entry point in win/input.h
    }
    if (delta != 0) {
        win::QueueMouseWheel(delta, w->ScreenPoint(event->x, event->y));
        w->m_link.Woken();
    }
    return TRUE;
}

gboolean PresentedWindow::OnCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self) {
    if (event->mode != GDK_CROSSING_NORMAL) {
        return FALSE;
    }
    PresentedWindow* w = Self(self);
    // Leaving moves the cursor to where it went, outside the window, so that the window
    // manager takes hover states away as it does when the cursor moves to another window.
    win::QueueMouseMove(w->ScreenPoint(event->x, event->y));
    if (event->type == GDK_ENTER_NOTIFY) {
        w->m_link.PointerEntered(*w);
    } else {
        w->m_wheel.Reset();
    }
    w->m_link.Woken();
    return FALSE;
}

gboolean PresentedWindow::OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self) {
    PresentedWindow* w = Self(self);
    KeyboardInput& keyboard = w->m_link.Keyboard();
    bool queued = event->type == GDK_KEY_PRESS ? keyboard.Press(*event) : keyboard.Release(*event);
    if (queued) {
        w->m_link.Woken();
    }
    return TRUE;  // no GTK key bindings: the window manager does all of it
}

gboolean PresentedWindow::OnFocus(GtkWidget* widget, GdkEventFocus* event, gpointer self) {
    PresentedWindow* w = Self(self);
    if (event->in) {
        if (w->m_look.kind != WindowKind::kPopup) {
            w->m_pending.activated = true;
            w->m_link.Woken();
        }
    } else if (w->m_link.Keyboard().ReleaseAll()) {
        w->m_link.Woken();
    }
    return FALSE;
}

gboolean PresentedWindow::OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self) {
    PresentedWindow* w = Self(self);
    // Where the drawing area sits inside the GTK window: nowhere but the origin unless GTK
    // draws the decorations itself.
    int x = 0;
    int y = 0;
    int extra_width = 0;
    int extra_height = 0;
    if (gtk_widget_get_realized(w->m_area) &&
        gtk_widget_translate_coordinates(w->m_area, w->m_window, 0, 0, &x, &y)) {
        extra_width =
            gtk_widget_get_allocated_width(w->m_window) - gtk_widget_get_allocated_width(w->m_area);
        extra_height = gtk_widget_get_allocated_height(w->m_window) -
                       gtk_widget_get_allocated_height(w->m_area);
    }
    RECT shown{event->x + x, event->y + y, event->x + x + event->width - extra_width,
               event->y + y + event->height - extra_height};
    w->m_shown_rect = shown;
    if (w->m_requested) {
        if (*w->m_requested == shown) {
            w->m_requested.reset();
            w->m_refused.reset();
            w->CancelAnswerTimer();
        } else if (w->m_answer_timer == 0) {
            // Not the answer yet: a configure event sent before the request, or the display's
            // window manager placing the window its own way. What the window shows when the
            // time is up is the answer.
            w->m_answer_timer = g_timeout_add(kAnswerTimeoutMs, OnAnswerTimeout, w);
        }
        return FALSE;
    }
    w->m_refused.reset();  // the user moved it: every request may be tried anew
    if (WindowRectFromShown(w->m_look, shown) != w->WindowRect()) {
        w->m_display_moved = true;
        w->m_link.Woken();
    }
    return FALSE;
}

gboolean PresentedWindow::OnAnswerTimeout(gpointer self) {
    PresentedWindow* w = Self(self);
    w->m_answer_timer = 0;
    if (w->m_requested) {
        // Refused: the window follows the display, and the request is not repeated.
        w->m_refused = w->m_requested;
        w->m_requested.reset();
        w->m_display_moved = true;
        w->m_link.Woken();
    }
    return G_SOURCE_REMOVE;
}

void PresentedWindow::CancelAnswerTimer() {
    if (m_answer_timer != 0) {
        g_source_remove(m_answer_timer);
        m_answer_timer = 0;
    }
}

gboolean PresentedWindow::OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self) {
    PresentedWindow* w = Self(self);
    w->m_pending.close_requested = true;
    w->m_link.Woken();
    return TRUE;  // the window procedure decides whether the window goes
}

}  // namespace present
