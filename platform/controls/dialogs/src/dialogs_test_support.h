// The fixture of the menu, dialog and message box tests: a fresh window system with every
// control class registered, an active owner window that records the messages a menu or a
// dialog sends it, the answerer and log reset, pixel reads and snapshots into a temporary
// folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "controls/common_controls.h"
#include "controls/modal_answer.h"
#include "testing/temp_folder.h"
#include "win/testing.h"
#include "win/user.h"

namespace controls::testing {

struct Heard {
    UINT msg = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
    friend bool operator==(const Heard&, const Heard&) = default;
};

inline std::string Describe(const std::vector<Heard>& heard) {
    std::ostringstream out;
    for (const Heard& h : heard) {
        out << "  msg 0x" << std::hex << h.msg << " wp 0x" << h.wp << " lp 0x" << h.lp << std::dec
            << "\n";
    }
    return out.str();
}

using OwnerHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

struct OwnerLog {
    std::vector<Heard> heard;
    OwnerHandler handler;
    static OwnerLog& Get() {
        static OwnerLog log;
        return log;
    }
};

// The messages the owner records: those of menus and of the modal loops.
inline bool Recorded(UINT msg) {
    switch (msg) {
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_UNINITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_COMMAND:
        case WM_ENTERIDLE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_ENABLE:
            return true;
        default:
            return false;
    }
}

inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    OwnerLog& log = OwnerLog::Get();
    if (Recorded(msg)) {
        log.heard.push_back(Heard{msg, wp, lp});
    }
    if (log.handler) {
        if (auto answer = log.handler(hwnd, msg, wp, lp)) {
            return *answer;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

inline constexpr LPCWSTR kOwnerClass = u"DialogsTestOwner";

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        OwnerLog::Get() = OwnerLog{};
        SetModalAnswerer(nullptr);
        ClearModalLog();
        InitCommonControls();
        WNDCLASSEXW wc;
        wc.lpfnWndProc = OwnerProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kOwnerClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
        m_owner = CreateWindowExW(0, kOwnerClass, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                  80, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        Settle();
    }

    void TearDown() override {
        SetModalAnswerer(nullptr);
        OwnerLog::Get().handler = nullptr;
        win::ResetWindowSystemForTesting();
        OwnerLog::Get() = OwnerLog{};
        ClearModalLog();
        m_temp.Reset();
    }

    HWND Owner() const { return m_owner; }

    void Settle() {
        win::input::PumpUntilIdle();
        Heard().clear();
    }
    void Pump() { win::input::PumpUntilIdle(); }

    std::vector<testing::Heard>& Heard() { return OwnerLog::Get().heard; }
    // What the owner heard of these messages, in order.
    std::vector<testing::Heard> HeardOf(std::initializer_list<UINT> messages) const {
        std::vector<testing::Heard> out;
        for (const auto& h : OwnerLog::Get().heard) {
            for (UINT m : messages) {
                if (h.msg == m) {
                    out.push_back(h);
                }
            }
        }
        return out;
    }
    void SetOwnerHandler(OwnerHandler handler) { OwnerLog::Get().handler = std::move(handler); }

    COLORREF Pixel(HWND hwnd, int x, int y) {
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
    HWND m_owner = nullptr;
    contora::testing::LazyTempFolder m_temp{"controls-dialogs"};
};

// An answerer that runs the given steps, one per round: round i calls steps[i]; past the end
// it declines.
inline ModalAnswerer Rounds(std::vector<std::function<void(ModalContext&)>> steps) {
    return [steps = std::move(steps)](ModalContext& context) {
        auto round = static_cast<std::size_t>(context.round());
        if (round >= steps.size()) {
            return false;
        }
        steps[round](context);
        return true;
    };
}

}  // namespace controls::testing
