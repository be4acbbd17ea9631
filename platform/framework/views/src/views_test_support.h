// The framework views tests' fixture: a fresh window system with every control class, the
// test resource module (dialog templates of the form views) at the head of the resource
// chain, pixels read back from windows, snapshots in a temporary folder, and the framework's
// message pump (PreTranslateMessage included) run until idle.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <unistd.h>

#include "controls/common_controls.h"
#include "framework/app.h"
#include "framework/module_state.h"
#include "framework/temp_maps.h"
#include "framework/wnd.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "testing/temp_folder.h"
#include "win/input.h"
#include "win/snapshot.h"
#include "win/testing.h"
#include "win/user.h"

// Readable geometry in failure messages.
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CRect& r, std::ostream* os) {
    PrintTo(static_cast<const RECT&>(r), os);
}
inline void PrintTo(const CSize& s, std::ostream* os) {
    *os << s.cx << " x " << s.cy;
}
inline void PrintTo(const CPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace framework::testing {

// The test resource module, loaded once per test binary.
inline HMODULE ViewsResources() {
    static HMODULE module = [] {
        auto path = fs::HostPathToWindows(FWVIEWS_RES_PATH);
        return path ? LoadLibraryW(path->c_str()) : nullptr;
    }();
    return module;
}

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        InitCommonControls();
        ASSERT_NE(ViewsResources(), nullptr) << FWVIEWS_RES_PATH;
        m_resources = std::make_unique<CDynLinkLibrary>(ViewsResources(), ViewsResources());
    }
    void TearDown() override {
        win::ResetWindowSystemForTesting();
        AfxDeleteTempMaps();
        m_resources.reset();
        m_temp.Reset();
    }

    // Runs the framework's pump (PreTranslateMessage along the parent chain, then translate
    // and dispatch) until nothing is pending; answers how many messages it took.
    static int Pump() {
        int count = 0;
        MSG msg;
        while (count < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++count;
            if (msg.message == WM_QUIT) {
                break;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return count;
    }

    static COLORREF Pixel(HWND hwnd, int x, int y) {
        Pump();
        UpdateWindow(GetAncestor(hwnd, GA_ROOT));
        HDC hdc = GetDC(hwnd);
        COLORREF color = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return color;
    }

    // A top-level window of the framework's default class to hold the windows under test.
    static HWND MakeTopLevel(int width, int height) {
        HWND hwnd = CreateWindowExW(0, u"Static", u"host", WS_POPUP | WS_VISIBLE, 10, 10, width,
                                    height, nullptr, nullptr, nullptr, nullptr);
        return hwnd;
    }

    static CRect ChildRect(HWND child) {
        CRect rect;
        GetWindowRect(child, rect);
        MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // A file in the test's temporary folder, which is made on first use.
    std::string TempPath(const std::string& name) { return m_temp.File(name).string(); }

    // Writes a snapshot of the window into the test's temporary folder, and also into
    // $CONTORA_SNAPSHOT_DIR when that is set (to look at it after the run).
    void Snapshot(HWND hwnd, const std::string& name) {
        Pump();
        EXPECT_TRUE(win::SnapshotWindow(hwnd, TempPath(name)));
        if (const char* keep = std::getenv("CONTORA_SNAPSHOT_DIR")) {
            win::SnapshotWindow(hwnd, (std::filesystem::path(keep) / name).string());
        }
    }

private:
    std::unique_ptr<CDynLinkLibrary> m_resources;
    contora::testing::LazyTempFolder m_temp{"fwviews"};
};

}  // namespace framework::testing
