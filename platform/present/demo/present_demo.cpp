// present_demo: a top-level window with painted children, shown on the display by the
// presenter. The swatch is a filled rectangle, the label draws text; a right click in the
// window opens a pop-up at the pointer and runs a modal loop until the pop-up is clicked or
// Escape is pressed.
//
//   present_demo [--event-log FILE]
//
// With --event-log, each line appended to FILE records one event, for the test under Xvfb:
//   shown X Y W H           the main window's client area on the screen, once shown
//   click NAME X Y          WM_LBUTTONDOWN: the window's text and the client coordinates
//   key VK / char CODE      WM_KEYDOWN of the main window / WM_CHAR
//   size W H                WM_SIZE of the main window
//   popup X Y               the pop-up opened at this screen point
//   modal-enter, modal-exit the pop-up's modal loop began / ended
//   destroyed               the main window was destroyed

#include <cstdio>
#include <cstring>
#include <string>

#include "base/text.h"
#include "present/presenter.h"
#include "win/load_image.h"
#include "win/user.h"

namespace {

const char* g_log_path = nullptr;
HWND g_popup = nullptr;

constexpr COLORREF kSwatchColour = RGB(200, 30, 30);
constexpr COLORREF kPopupColour = RGB(30, 60, 200);
constexpr int kPopupWidth = 120;
constexpr int kPopupHeight = 80;

void Log(const std::string& line) {
    if (!g_log_path) {
        return;
    }
    // Opened for each line, so that a reader polling the file sees every line at once.
    if (FILE* file = std::fopen(g_log_path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string WindowName(HWND hwnd) {
    WCHAR text[128] = {};
    GetWindowTextW(hwnd, text, 128);
    return base::Utf16ToUtf8(text);
}

void LogClick(HWND hwnd, LPARAM lp) {
    POINT pt = LParamToPoint(lp);
    Log("click " + WindowName(hwnd) + " " + std::to_string(pt.x) + " " + std::to_string(pt.y));
}

void FillClient(HWND hwnd, HDC hdc, COLORREF colour) {
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
}

LRESULT SwatchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            FillClient(hwnd, hdc, kSwatchColour);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            LogClick(hwnd, lp);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT LabelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            FillClient(hwnd, hdc, RGB(255, 255, 255));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, RGB(0, 0, 0));
            DrawTextW(hdc, u"Hello, display", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            LogClick(hwnd, lp);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            FillClient(hwnd, hdc, kPopupColour);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            LogClick(hwnd, lp);
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            g_popup = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Opens the pop-up at a screen point and runs its modal loop, as a menu does.
void RunPopup(HWND owner, POINT screen) {
    g_popup =
        CreateWindowExW(WS_EX_TOOLWINDOW, u"DemoPopup", u"Popup", WS_POPUP, screen.x, screen.y,
                        kPopupWidth, kPopupHeight, owner, nullptr, nullptr, nullptr);
    if (!g_popup) {
        return;
    }
    ShowWindow(g_popup, SW_SHOWNOACTIVATE);
    Log("popup " + std::to_string(screen.x) + " " + std::to_string(screen.y));
    Log("modal-enter");
    MSG msg;
    while (g_popup && GetMessageW(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            DestroyWindow(g_popup);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
    }
    Log("modal-exit");
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            CreateWindowExW(0, u"DemoSwatch", u"Swatch", WS_CHILD | WS_VISIBLE, 20, 20, 160, 100,
                            hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
            CreateWindowExW(0, u"DemoLabel", u"Label", WS_CHILD | WS_VISIBLE, 200, 20, 240, 40,
                            hwnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
            return 0;
        case WM_LBUTTONDOWN:
            LogClick(hwnd, lp);
            return 0;
        case WM_RBUTTONDOWN: {
            POINT pt = LParamToPoint(lp);
            ClientToScreen(hwnd, &pt);
            RunPopup(hwnd, pt);
            return 0;
        }
        case WM_KEYDOWN:
            Log("key " + std::to_string(wp));
            return 0;
        case WM_CHAR:
            Log("char " + std::to_string(wp));
            return 0;
        case WM_SIZE:
            Log("size " + std::to_string(LOWORD(lp)) + " " + std::to_string(HIWORD(lp)));
            return 0;
        case WM_DESTROY:
            Log("destroyed");
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

bool RegisterDemoClass(LPCWSTR name, WNDPROC proc, LPCWSTR cursor, int background) {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    return RegisterClassExW(&wc) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!present::Start(&argc, &argv)) {
        std::fprintf(stderr, "present_demo: cannot open the display\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--event-log") == 0 && i + 1 < argc) {
            g_log_path = argv[++i];
        } else {
            std::fprintf(stderr, "usage: present_demo [--event-log FILE]\n");
            return 2;
        }
    }
    if (!RegisterDemoClass(u"DemoMain", MainProc, IDC_ARROW, COLOR_WINDOW) ||
        !RegisterDemoClass(u"DemoSwatch", SwatchProc, IDC_HAND, COLOR_WINDOW) ||
        !RegisterDemoClass(u"DemoLabel", LabelProc, IDC_IBEAM, COLOR_WINDOW) ||
        !RegisterDemoClass(u"DemoPopup", PopupProc, IDC_ARROW, COLOR_WINDOW)) {
        std::fprintf(stderr, "present_demo: cannot register the window classes\n");
        return 1;
    }
    HWND main_window = CreateWindowExW(0, u"DemoMain", u"Present demo", WS_OVERLAPPEDWINDOW, 100,
                                       100, 480, 320, nullptr, nullptr, nullptr, nullptr);
    if (!main_window) {
        std::fprintf(stderr, "present_demo: cannot create the window\n");
        return 1;
    }
    ShowWindow(main_window, SW_SHOW);
    UpdateWindow(main_window);
    RECT client;
    GetClientRect(main_window, &client);
    POINT origin{0, 0};
    ClientToScreen(main_window, &origin);
    Log("shown " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
        std::to_string(client.right) + " " + std::to_string(client.bottom));

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    present::Stop();
    return static_cast<int>(msg.wParam);
}
