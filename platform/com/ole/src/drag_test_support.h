// Helpers of the drag-and-drop tests: a fixture with headless windows, a drop target and a
// drop source that record every call, and the input that moves the mouse in screen points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/com_ptr.h"
#include "com/server.h"
#include "ole/data_object_helpers.h"
#include "ole/drag_drop.h"
#include "shell/dropped_files.h"
#include "win/cursor.h"
#include "win/load_image.h"
#include "win/testing.h"
#include "win/user.h"

namespace ole::testing {

// What a target heard, in order.
struct TargetCall {
    // A kLeave entry keeps the zero defaults of the other fields, because DragLeave brings no
    // keys, point or effect.
    enum Kind { kEnter, kOver, kLeave, kDrop } kind;
    DWORD keys = 0;
    POINTL point{};
    // The value *effect held on entry, saved before the target writes its answer over it.
    DWORD effect_in = 0;
};

// Reads the count by taking a reference and giving it back, since Release returns what is left. An
// object held by one ComPtr and one registration goes 2, 3, 2 and yields 2. The caller must hold a
// reference itself, or the Release here would destroy the object.
inline ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class RecordingTarget final : public com::Object<RecordingTarget, IDropTarget> {
public:
    explicit RecordingTarget(int* destroyed) : m_destroyed(destroyed) {}

    std::vector<TargetCall> calls;
    // Written to *effect by DragEnter, DragOver and Drop alike; DragLeave has no effect to answer.
    DWORD answer = DROPEFFECT_COPY;
    // Only a failure changes what DragEnter returns, and by then the call is already recorded and
    // *effect already set.
    HRESULT enter_result = S_OK;
    std::vector<std::u16string> dropped_files;
    bool enter_saw_hdrop = false;
    // Runs after each call is recorded: a test may destroy windows from inside the drag.
    std::function<void(TargetCall::Kind)> during;

    std::vector<TargetCall::Kind> Kinds() const {
        std::vector<TargetCall::Kind> kinds;
        for (const TargetCall& call : calls)
            kinds.push_back(call.kind);
        return kinds;
    }

    HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
        FORMATETC format = GlobalFormat(CF_HDROP);
        // Asks for the format without fetching it. Each DragEnter overwrites the flag, and null
        // data leaves it false.
        enter_saw_hdrop = data && data->QueryGetData(&format) == S_OK;
        const HRESULT recorded = Record(TargetCall::kEnter, keys, point, effect);
        return FAILED(enter_result) ? enter_result : recorded;
    }
    HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override {
        return Record(TargetCall::kOver, keys, point, effect);
    }
    HRESULT DragLeave() override {
        calls.push_back(TargetCall{TargetCall::kLeave});
        if (during)
            during(TargetCall::kLeave);
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
        FORMATETC format = GlobalFormat(CF_HDROP);
        STGMEDIUM medium;
        // The paths are read before Record runs, so a `during` callback for kDrop already finds
        // them in dropped_files. They are appended, so a second drop on the same target adds to
        // the first one's.
        if (data->GetData(&format, &medium) == S_OK) {
            HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
            // The index 0xFFFFFFFF asks for the number of files instead of a path.
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                WCHAR path[MAX_PATH];
                DragQueryFileW(drop, i, path, MAX_PATH);
                dropped_files.emplace_back(path);
            }
            // After a successful GetData the medium belongs to the receiver, so it is released
            // here once the paths are copied out.
            ReleaseStgMedium(&medium);
        }
        return Record(TargetCall::kDrop, keys, point, effect);
    }

private:
    ~RecordingTarget() override { ++*m_destroyed; }

    // Saves the incoming effect before overwriting it, so `effect` must not be null. The callback
    // comes last and therefore sees both the new entry in `calls` and the answer in place.
    HRESULT Record(TargetCall::Kind kind, DWORD keys, POINTL point, DWORD* effect) {
        calls.push_back(TargetCall{kind, keys, point, *effect});
        *effect = answer;
        if (during)
            during(kind);
        return S_OK;
    }

    int* m_destroyed;
};

// The usual source: Esc cancels, releasing the left button drops. It records the key state
// it was asked with, the effects it was shown and the cursor each feedback left.
class RecordingSource final : public com::Object<RecordingSource, IDropSource> {
public:
    explicit RecordingSource(int* destroyed) : m_destroyed(destroyed) {}

    std::vector<DWORD> queried_keys;
    std::vector<DWORD> feedback;
    std::vector<gdi::CursorShape> cursors;  // the cursor at each query after the first
    HRESULT feedback_answer = DRAGDROP_S_USEDEFAULTCURSORS;

    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        // The first query records no cursor, so cursors[i] belongs to queried_keys[i + 1].
        if (!queried_keys.empty())
            cursors.push_back(gdi::GetCursorShape(GetCursor()));
        queried_keys.push_back(keys);
        // Escape is tested before the button, so a query with both Esc pressed and the button up
        // cancels instead of dropping. Without Esc, MK_LBUTTON | MK_CONTROL continues and 0 drops.
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD effect) override {
        feedback.push_back(effect);
        return feedback_answer;
    }

private:
    ~RecordingSource() override { ++*m_destroyed; }
    int* m_destroyed;
};

// Gives each test a freshly reset window system, a data object offering two files and one source.
// Windows made by Top and Child send their messages through Proc, where a test can step in by
// setting Handler().
class DragTest : public ::testing::Test {
protected:
    static constexpr WCHAR kClass[] = u"OleTestWindow";

    void SetUp() override {
        win::ResetWindowSystemForTesting();
        Handler() = nullptr;
        WNDCLASSEXW wc;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = kClass;
        wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        ASSERT_NE(RegisterClassExW(&wc), 0);
        m_data = MakeDataObject();
        ASSERT_TRUE(m_data);
        std::vector<std::u16string> files{u"C:\\Data\\plan.dxf", u"C:\\Data\\site.dxf"};
        ASSERT_EQ(SetGlobalData(m_data.Get(), CF_HDROP, shell::MakeDropFiles(files)), S_OK);
        m_source = com::ComPtr<RecordingSource>(new RecordingSource(&m_sources_gone));
    }
    void TearDown() override {
        // Cleared before the reset: handlers capture locals of the test body by reference, and
        // those are gone by now, so no later message may reach them.
        Handler() = nullptr;
        win::SetDisplayHost(nullptr);  // a test may have plugged one in
        win::ResetWindowSystemForTesting();
    }

    using MessageHandler = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
    // Answers messages before the default procedure; true means handled.
    static MessageHandler& Handler() {
        // One handler for the whole process, since a window procedure has no fixture to look it up
        // in. It outlives a test unless it is cleared.
        static MessageHandler handler;
        return handler;
    }
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (Handler() && Handler()(hwnd, msg, wp, lp))
            return 0;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }

    HWND Top(int x, int y, int w, int h) {
        return CreateWindowExW(0, kClass, u"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    }
    // The position is relative to the parent's client area, unlike Top's, which is in screen
    // points.
    HWND Child(HWND parent, int x, int y, int w, int h) {
        return CreateWindowExW(0, kClass, u"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                               nullptr, nullptr);
    }
    com::ComPtr<RecordingTarget> MakeTarget() {
        return com::ComPtr<RecordingTarget>(new RecordingTarget(&m_targets_gone));
    }

    // The left button goes down at a screen point, and the press is processed.
    static void Press(POINT screen) {
        win::QueueMouseMove(screen);
        win::QueueMouseButton(win::MouseButton::kLeft, true, screen);
        win::input::PumpUntilIdle();
    }
    // Move and Release only queue input, unlike Press, which also pumps it. DoDragDrop does not
    // return until the drag ends, so the moves and the release are queued before Drag is called.
    static void Move(POINT screen) { win::QueueMouseMove(screen); }
    static void Release(POINT screen) {
        win::QueueMouseButton(win::MouseButton::kLeft, false, screen);
    }

    HRESULT Drag(DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
        // Overwritten before the call, so the effect left by an earlier drag cannot pass for this
        // one's.
        m_effect = 0xBAD;
        return DoDragDrop(m_data.Get(), m_source.Get(), allowed, &m_effect);
    }

    com::ComPtr<IDataObject> m_data;
    com::ComPtr<RecordingSource> m_source;
    DWORD m_effect = 0;
    int m_targets_gone = 0;
    int m_sources_gone = 0;
};

}  // namespace ole::testing
