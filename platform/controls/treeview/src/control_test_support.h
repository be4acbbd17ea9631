// Test helpers of the tree view and tab control tests: a fixture that resets the window
// system and gives each test a parent window recording the WM_NOTIFY and WM_CONTEXTMENU it
// receives (in the manner of Wine's message tests), an answer hook for notifications, pixel
// reading and a temporary folder for snapshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/common_notify.h"
#include "controls/tab_control.h"
#include "controls/tree_view.h"
#include "testing/temp_folder.h"
#include "win/testing.h"
#include "win/user.h"

namespace controls::testing {

// What the parent heard. For WM_CONTEXTMENU the code is kContextMenu and `point` the screen
// position it carried.
inline constexpr UINT kContextMenu = 0xFFFF0000;

struct Heard {
    UINT code = 0;
    HWND from = nullptr;
    UINT action = 0;
    HTREEITEM old_item = nullptr;
    HTREEITEM new_item = nullptr;
    LPARAM old_param = 0;
    LPARAM new_param = 0;
    UINT new_state = 0;
    POINT point;
    WORD vkey = 0;
};

using Answer = std::function<std::optional<LRESULT>(const NMHDR*)>;

struct ParentLog {
    std::vector<Heard> heard;
    Answer answer;
    bool keep_dispinfo = false;  // TVN_GETDISPINFOW is answered but not logged by default

    static ParentLog& Get() {
        static ParentLog log;
        return log;
    }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        ParentLog& log = Get();
        if (msg == WM_CONTEXTMENU) {
            Heard h;
            h.code = kContextMenu;
            h.from = reinterpret_cast<HWND>(wp);
            h.point = LParamToPoint(lp);
            log.heard.push_back(h);
            return 0;
        }
        if (msg != WM_NOTIFY) {
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        if (header->code != TVN_GETDISPINFOW || log.keep_dispinfo) {
            log.heard.push_back(Describe(header));
        }
        if (log.answer) {
            if (auto result = log.answer(header)) {
                return *result;
            }
        }
        return 0;
    }

    static Heard Describe(const NMHDR* header) {
        Heard h;
        h.code = header->code;
        h.from = header->hwndFrom;
        switch (header->code) {
            case TVN_SELCHANGINGW:
            case TVN_SELCHANGEDW:
            case TVN_ITEMEXPANDINGW:
            case TVN_ITEMEXPANDEDW:
            case TVN_DELETEITEMW:
            case TVN_BEGINDRAGW:
            case TVN_BEGINRDRAGW:
            case TVN_SINGLEEXPAND: {
                const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(header);
                h.action = tv->action;
                h.old_item = tv->itemOld.hItem;
                h.new_item = tv->itemNew.hItem;
                h.old_param = tv->itemOld.lParam;
                h.new_param = tv->itemNew.lParam;
                h.new_state = tv->itemNew.state;
                h.point = tv->ptDrag;
                break;
            }
            case TVN_GETDISPINFOW: {
                const auto* di = reinterpret_cast<const NMTVDISPINFOW*>(header);
                h.new_item = di->item.hItem;
                h.action = di->item.mask;
                break;
            }
            case TVN_KEYDOWN:
                h.vkey = reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey;
                break;
            case TCN_KEYDOWN:
                h.vkey = reinterpret_cast<const NMTCKEYDOWN*>(header)->wVKey;
                break;
            default:
                break;
        }
        return h;
    }
};

inline constexpr LPCWSTR kParentClass = u"ControlTestParent";

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::ResetWindowSystemForTesting();
        ParentLog::Get() = ParentLog{};
        ASSERT_TRUE(controls::RegisterTreeViewClass());
        ASSERT_TRUE(controls::RegisterTabControlClass());
        WNDCLASSEXW wc;
        wc.lpfnWndProc = ParentLog::Proc;
        wc.lpszClassName = kParentClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        ASSERT_NE(RegisterClassExW(&wc), 0);
        m_parent = CreateWindowExW(0, kParentClass, u"parent", WS_POPUP | WS_VISIBLE, 10, 10, 400,
                                   420, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }

    void TearDown() override {
        ParentLog::Get().answer = nullptr;
        win::ResetWindowSystemForTesting();
        ParentLog::Get() = ParentLog{};
        m_temp.Reset();
    }

    HWND Parent() const { return m_parent; }
    ParentLog& Log() { return ParentLog::Get(); }
    const std::vector<Heard>& All() const { return ParentLog::Get().heard; }
    void ClearLog() { ParentLog::Get().heard.clear(); }
    void Answer(controls::testing::Answer answer) { ParentLog::Get().answer = std::move(answer); }

    // The codes heard, in order, leaving out those in `ignore`.
    std::vector<UINT> Codes(std::initializer_list<UINT> ignore = {}) const {
        std::vector<UINT> codes;
        for (const auto& h : ParentLog::Get().heard) {
            if (std::find(ignore.begin(), ignore.end(), h.code) == ignore.end()) {
                codes.push_back(h.code);
            }
        }
        return codes;
    }
    std::vector<controls::testing::Heard> Of(UINT code) const {
        std::vector<controls::testing::Heard> out;
        for (const auto& h : ParentLog::Get().heard) {
            if (h.code == code) {
                out.push_back(h);
            }
        }
        return out;
    }

    // A pixel of a window's client area as painted (after the pending paints).
    COLORREF Pixel(HWND hwnd, int x, int y) {
        win::input::PumpUntilIdle();
        HDC hdc = GetDC(hwnd);
        COLORREF color = GetPixel(hdc, x, y);
        ReleaseDC(hwnd, hdc);
        return color;
    }

    // A file in the test's temporary folder, which is made on first use.
    std::string TempPath(const std::string& name) { return m_temp.File(name).string(); }

    // Snapshots stay in the temporary folder of the run when CONTORA_KEEP_SNAPSHOTS is set,
    // so that a person can look at them.
    std::string SnapshotPath(const std::string& name) {
        if (const char* keep = std::getenv("CONTORA_KEEP_SNAPSHOTS")) {
            std::filesystem::create_directories(keep);
            return (std::filesystem::path(keep) / name).string();
        }
        return TempPath(name);
    }

private:
    HWND m_parent = nullptr;
    contora::testing::LazyTempFolder m_temp{"treeview"};
};

}  // namespace controls::testing
