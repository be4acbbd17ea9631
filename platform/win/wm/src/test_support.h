// Test helpers of the window manager's tests: a fixture that resets the window system, and a
// message log in the manner of Wine's message tests (a recording window class whose
// procedure logs every message it receives, then lets the test answer or falls back to
// DefWindowProcW).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "testing/temp_folder.h"
#include "win/testing.h"
#include "win/user.h"

namespace win::testing {

// One message as the window procedure got it. lp is kept as a raw value, so for WM_CREATE or
// WM_GETMINMAXINFO it points at a local of CreateWindowExW that is gone once the call returns;
// compare it, but do not follow it from the log.
struct Logged {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
};

// One expected message: the window, the message, and optionally its parameters.
struct Expect {
    // A parameter left as nullopt matches every value, so a test names only the parameters it
    // cares about.
    HWND hwnd;
    UINT msg;
    std::optional<WPARAM> wp = std::nullopt;
    std::optional<LPARAM> lp = std::nullopt;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Shared by the two window classes that WmTest registers. Filtering affects only the log: a
// message left out by kept still reaches the handler.
struct Recorder {
    std::vector<Logged> log;
    std::set<UINT> kept;  // empty: keep everything
    Handler handler;

    // One instance for the process, because Proc is a plain function pointer with no place for a
    // context argument.
    static Recorder& Get() {
        static Recorder recorder;
        return recorder;
    }

    // Logs before it answers, so messages sent from inside the handler or DefWindowProcW come
    // after the message that caused them.
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        Recorder& r = Get();
        if (r.kept.empty() || r.kept.count(msg)) {
            r.log.push_back(Logged{hwnd, msg, wp, lp});
        }
        // A handler that returns nullopt has only watched the message; a returned value, 0
        // included, becomes the result and keeps DefWindowProcW from running.
        if (r.handler) {
            if (auto answer = r.handler(hwnd, msg, wp, lp)) {
                return *answer;
            }
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    // The messages of windows in `windows` (all when empty).
    std::vector<Logged> Of(std::initializer_list<HWND> windows = {}) const {
        std::vector<Logged> out;
        for (const auto& m : log) {
            if (windows.size() == 0 ||
                std::find(windows.begin(), windows.end(), m.hwnd) != windows.end()) {
                out.push_back(m);
            }
        }
        return out;
    }
};

inline std::string Describe(const std::vector<Logged>& log) {
    std::ostringstream out;
    for (const auto& m : log) {
        // The stream stays in hex until std::dec sets it back at the end of the line.
        out << "  hwnd " << m.hwnd << " msg 0x" << std::hex << m.msg << " wp 0x" << m.wp << " lp 0x"
            << m.lp << std::dec << "\n";
    }
    return out.str();
}

// Compares in order and in full: an extra message fails the test as much as a missing one, so
// tests usually narrow the log with Keep first.
inline void ExpectSequence(const std::vector<Logged>& actual, const std::vector<Expect>& expected) {
    bool same = actual.size() == expected.size();
    // When the sizes differ, same is already false and the loop never runs, so actual[i] stays in
    // range.
    for (std::size_t i = 0; same && i < expected.size(); ++i) {
        const Expect& e = expected[i];
        const Logged& a = actual[i];
        same = a.hwnd == e.hwnd && a.msg == e.msg && (!e.wp || *e.wp == a.wp) &&
               (!e.lp || *e.lp == a.lp);
    }
    if (!same) {
        std::vector<Logged> wanted;
        for (const auto& e : expected) {
            // Parameters that were not given print as 0 in the expected list, so a 0 there can
            // also mean that the value was not checked.
            wanted.push_back(Logged{e.hwnd, e.msg, e.wp.value_or(0), e.lp.value_or(0)});
        }
        ADD_FAILURE() << "message sequence differs\nactual:\n"
                      << Describe(actual) << "expected:\n"
                      << Describe(wanted);
    }
}

inline constexpr LPCWSTR kRecorderClass = u"WmTestRecorder";
inline constexpr LPCWSTR kDblClkClass = u"WmTestDblClk";

class WmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the recorder is cleared, since destroying leftover windows can still log
        // messages.
        ResetWindowSystemForTesting();
        Recorder::Get() = Recorder{};
        WNDCLASSEXW wc;
        wc.lpfnWndProc = Recorder::Proc;
        wc.lpszClassName = kRecorderClass;
        wc.cbWndExtra = 16;
        // A system colour plus one instead of a real brush; ClassBackground turns it back into the
        // colour's brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClassExW(&wc), 0);
        // wc is used again, so the second class differs from the first only in its style and name.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = kDblClkClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }

    void TearDown() override {
        // Dropped before the windows are destroyed: the handler may hold references to locals of
        // the test body, which has already returned, and destruction still sends messages through
        // Proc.
        Recorder::Get().handler = nullptr;
        ResetWindowSystemForTesting();
        Recorder::Get() = Recorder{};
        m_temp.Reset();
    }

    Recorder& R() { return Recorder::Get(); }

    // From now on, log only these messages.
    void Keep(std::initializer_list<UINT> messages) {
        // An empty list logs everything again. The log is cleared as well, so the messages of
        // setting up windows do not count.
        R().kept = messages;
        R().log.clear();
    }
    void ClearLog() { R().log.clear(); }

    // Visible by default, so creation also runs ShowWindow and its messages land in the log.
    HWND Top(int x, int y, int cx, int cy, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
             DWORD ex_style = 0, LPCWSTR cls = kRecorderClass, HWND owner = nullptr) {
        return CreateWindowExW(ex_style, cls, u"top", style, x, y, cx, cy, owner, nullptr, nullptr,
                               nullptr);
    }

    // CreateWindowExW takes a child's id in the menu argument, hence the cast; WM_PARENTNOTIFY
    // later carries its low word.
    HWND Child(HWND parent, int id, int x, int y, int cx, int cy,
               DWORD style = WS_CHILD | WS_VISIBLE, DWORD ex_style = 0,
               LPCWSTR cls = kRecorderClass) {
        return CreateWindowExW(ex_style, cls, u"child", style, x, y, cx, cy, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                               nullptr);
    }

    // A file in the test's temporary folder, which is made on first use.
    std::string TempPath(const std::string& name) { return m_temp.File(name).string(); }

private:
    contora::testing::LazyTempFolder m_temp{"wm"};
};

}  // namespace win::testing
