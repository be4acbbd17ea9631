// Test helpers of the presenter's tests: an X server of the test's own (Xvfb on a free
// display number, started once per test process and gone with it), real input through
// xdotool, a bounded pump of the message loop, and reading the screen back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "present/presenter.h"
#include "presenter.h"
#include "win/input.h"
#include "win/testing.h"
#include "win/user.h"

extern char** environ;
// From gdk/gdkx.h, whose X11 headers define macros (CursorShape, KeyPress, None) that clash
// with the window system's names.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace present::testing {

// Xvfb with -displayfd, which picks the first free display number and reports it, and
// -terminate, which ends the server when its last client (this process) goes, even if the
// test crashes.
class XvfbServer {
public:
    static XvfbServer& Get() {
        static XvfbServer server;
        return server;
    }
    bool Running() const { return m_display >= 0; }

    ~XvfbServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    XvfbServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",    "0",
                              "1280x800x24", "-nolisten",  "tcp",      "-terminate", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr,
                                   const_cast<char* const*>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        // The number arrives as a line once the server listens: wait up to 10 s for it.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            char buffer[16];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) {
            m_display = std::atoi(number.c_str());
            setenv("DISPLAY", (":" + std::to_string(m_display)).c_str(), 1);
            unsetenv("XAUTHORITY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus on this display
        }
    }

    pid_t m_pid = 0;
    int m_display = -1;
};

// Runs xdotool on the test's display; true when it succeeded.
inline bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string XWindowId(PresentedWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window->Gtk()));
    return std::to_string(gdk_x11_window_get_xid(gdk));
}

// Pumps the message loop through the presenter's wait until `done`, for at most 10 seconds.
inline bool PumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    win::input::PumpUntilIdle();
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        CurrentPresenter()->Wait(10);
        win::input::PumpUntilIdle();
    }
    return true;
}

// The colour of a screen pixel as the X server has it.
inline COLORREF ScreenPixel(int x, int y) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(root, x, y, 1, 1);
    if (!pixel) {
        return CLR_INVALID;
    }
    const guchar* p = gdk_pixbuf_get_pixels(pixel);
    COLORREF colour = RGB(p[0], p[1], p[2]);
    g_object_unref(pixel);
    return colour;
}

// The screen rectangle of what GTK shows of a window, as the X server has it.
inline RECT DisplayRect(PresentedWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(window->Area());
    if (!gdk || !gtk_widget_get_mapped(window->Area())) {
        return RECT{0, 0, 0, 0};
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gdk, &x, &y);
    return RECT{x, y, x + gdk_window_get_width(gdk), y + gdk_window_get_height(gdk)};
}

inline RECT ClientRectOnScreen(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// Each test starts with an empty window system on the test's display.
class DisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(XvfbServer::Get().Running()) << "Xvfb did not start";
        ASSERT_TRUE(present::Start(nullptr, nullptr)) << "GTK could not open the display";
    }
    // The reset takes the display host away: the presenter starts afresh for each test.
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        present::Stop();
        ASSERT_TRUE(present::Start(nullptr, nullptr));
    }
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        present::Stop();
        // Let the display finish with the windows that went.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
};

}  // namespace present::testing
