// The fixture of the basic controls' tests: a fresh window system with the classes
// registered, a parent window that records what its controls tell it (WM_COMMAND,
// WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*, scrolls), pixel checks and
// snapshots into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/basic_controls.h"
#include "testing/temp_folder.h"
#include "win/testing.h"
#include "win/user.h"

namespace controls::testing {

// One thing the parent heard. For WM_COMMAND: code and id; for WM_NOTIFY: the header's
// code and idFrom; for owner-draw messages: the item state and action.
struct Heard {
    UINT msg = 0;
    UINT code = 0;
    UINT_PTR id = 0;
    HWND from = nullptr;
    UINT item_state = 0;
    UINT item_action = 0;
    UINT item_id = 0;
    friend bool operator==(const Heard&, const Heard&) = default;
};

inline Heard Command(WORD code, UINT_PTR id) {
    return Heard{WM_COMMAND, code, id};
}

inline std::string Describe(const std::vector<Heard>& heard) {
    std::ostringstream out;
    for (const Heard& h : heard) {
        out << "  msg 0x" << std::hex << h.msg << " code 0x" << h.code << std::dec << " id " << h.id
            << " state 0x" << std::hex << h.item_state << " action 0x" << h.item_action << std::dec
            << " item " << h.item_id << "\n";
    }
    return out.str();
}

using ParentHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct ParentLog {
    std::vector<Heard> heard;
    ParentHandler handler;
    static ParentLog& Get() {
        static ParentLog log;
        return log;
    }
};

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ParentLog& log = ParentLog::Get();
    switch (msg) {
        case WM_COMMAND:
            log.heard.push_back(Heard{msg, HIWORD(wp), LOWORD(wp)});
            break;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            log.heard.push_back(Heard{msg, hdr->code, hdr->idFrom, hdr->hwndFrom});
            break;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            log.heard.push_back(Heard{msg, dis->CtlType, dis->CtlID, dis->hwndItem, dis->itemState,
                                      dis->itemAction, dis->itemID});
            break;
        }
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            log.heard.push_back(Heard{msg, mis->CtlType, mis->CtlID, nullptr, 0, 0, mis->itemID});
            break;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
            log.heard.push_back(Heard{msg, LOWORD(wp), HIWORD(wp)});
            break;
        default:
            break;
    }
    if (log.handler) {
        if (auto answer = log.handler(hwnd, msg, wp, lp)) {
            return *answer;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

inline constexpr LPCWSTR kParentClass = u"BasicControlsTestParent";

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        ParentLog::Get() = ParentLog{};
        ASSERT_TRUE(RegisterBasicControls());
        WNDCLASSEXW wc;
        wc.lpfnWndProc = ParentProc;
        wc.style = CS_DBLCLKS;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kParentClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
        m_parent = CreateWindowExW(0, kParentClass, u"parent", WS_POPUP | WS_VISIBLE, 100, 100, 400,
                                   300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        Settle();
    }

    void TearDown() override {
        ParentLog::Get().handler = nullptr;
        win::ResetWindowSystemForTesting();
        ParentLog::Get() = ParentLog{};
        m_temp.Reset();
    }

    HWND Parent() const { return m_parent; }

    HWND Make(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int cx, int cy, int id,
              DWORD ex_style = 0, HWND parent = nullptr) {
        return CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy,
                               parent ? parent : m_parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                               nullptr);
    }

    // Processes everything pending and forgets what the parent heard so far.
    void Settle() {
        win::input::PumpUntilIdle();
        Heard().clear();
    }
    void Pump() { win::input::PumpUntilIdle(); }
    // Moves the window system's clock and processes the timers that fall due.
    void Advance(DWORD ms) {
        win::AdvanceTimeForTesting(ms);
        win::input::PumpUntilIdle();
    }

    std::vector<testing::Heard>& Heard() { return ParentLog::Get().heard; }
    // What the parent heard, less the colour and scroll questions.
    std::vector<testing::Heard> Notifications() const {
        std::vector<testing::Heard> out;
        for (const auto& h : ParentLog::Get().heard) {
            if (h.msg == WM_COMMAND || h.msg == WM_NOTIFY) {
                out.push_back(h);
            }
        }
        return out;
    }
    void ExpectNotifications(const std::vector<testing::Heard>& expected) {
        auto actual = Notifications();
        EXPECT_EQ(actual, expected) << "actual:\n"
                                    << Describe(actual) << "expected:\n"
                                    << Describe(expected);
    }
    void SetParentHandler(ParentHandler handler) { ParentLog::Get().handler = std::move(handler); }

    // The colour of a pixel of a window's client area, after painting what is pending.
    COLORREF Pixel(HWND hwnd, int x, int y) {
        Pump();
        HDC dc = GetDC(hwnd);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(hwnd, dc);
        return c;
    }

    // A file in the test's temporary folder, which is made on first use.
    std::string TempPath(const std::string& name) { return m_temp.File(name).string(); }

    // Writes a snapshot of the window; CONTORA_KEEP_SNAPSHOTS=<folder> keeps a copy there to
    // look at.
    void Snapshot(HWND hwnd, const std::string& name) {
        std::string path = TempPath(name);
        ASSERT_TRUE(win::SnapshotWindow(hwnd, path));
        if (const char* keep = std::getenv("CONTORA_KEEP_SNAPSHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

private:
    HWND m_parent = nullptr;
    contora::testing::LazyTempFolder m_temp{"controls-basic"};
};

}  // namespace controls::testing
