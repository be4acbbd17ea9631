#include <gtest/gtest.h>

#include "drag_test_support.h"

namespace ole::testing {
namespace {

using RegisterDragDropTest = DragTest;

TEST_F(RegisterDragDropTest, OneTargetPerWindowHeldWhileRegistered) {
    HWND a = Top(0, 0, 100, 100);
    HWND b = Child(a, 0, 0, 50, 50);
    com::ComPtr<RecordingTarget> first = MakeTarget();
    com::ComPtr<RecordingTarget> second = MakeTarget();

    EXPECT_EQ(RegisterDragDrop(a, first.Get()), S_OK);
    EXPECT_EQ(References(first.Get()), 2u);
    EXPECT_EQ(RegisterDragDrop(a, second.Get()), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(a, first.Get()), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(References(first.Get()), 2u);
    EXPECT_EQ(References(second.Get()), 1u);
    // The same object may serve several windows, as the palette's list and tree share one.
    EXPECT_EQ(RegisterDragDrop(b, first.Get()), S_OK);
    EXPECT_EQ(References(first.Get()), 3u);

    EXPECT_EQ(RevokeDragDrop(a), S_OK);
    EXPECT_EQ(RevokeDragDrop(a), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(RevokeDragDrop(b), S_OK);
    EXPECT_EQ(References(first.Get()), 1u);
    EXPECT_EQ(RegisterDragDrop(a, second.Get()), S_OK);  // free again
    EXPECT_EQ(RevokeDragDrop(a), S_OK);
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(m_targets_gone, 2);
}

TEST_F(RegisterDragDropTest, BadArgumentsAreRefused) {
    HWND window = Top(0, 0, 100, 100);
    HWND gone = Top(0, 0, 10, 10);
    DestroyWindow(gone);
    com::ComPtr<RecordingTarget> target = MakeTarget();
    struct Case {
        HWND hwnd;
        IDropTarget* target;
        HRESULT registered;
        HRESULT revoked;
    };
    const Case cases[] = {
        {window, nullptr, E_INVALIDARG, DRAGDROP_E_NOTREGISTERED},
        {gone, target.Get(), DRAGDROP_E_INVALIDHWND, DRAGDROP_E_INVALIDHWND},
        {nullptr, target.Get(), DRAGDROP_E_INVALIDHWND, DRAGDROP_E_INVALIDHWND},
        {reinterpret_cast<HWND>(0x12345), target.Get(), DRAGDROP_E_INVALIDHWND,
         DRAGDROP_E_INVALIDHWND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegisterDragDrop(c.hwnd, c.target), c.registered);
        EXPECT_EQ(RevokeDragDrop(c.hwnd), c.revoked);
    }
    EXPECT_EQ(References(target.Get()), 1u);
}

TEST_F(RegisterDragDropTest, DestroyedWindowGivesItsTargetBack) {
    HWND window = Top(0, 0, 100, 100);
    HWND other = Top(200, 0, 100, 100);
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(window, target.Get()), S_OK);
    DestroyWindow(window);
    // The next use of the registrations drops the dead window's entry.
    EXPECT_EQ(RevokeDragDrop(other), DRAGDROP_E_NOTREGISTERED);
    EXPECT_EQ(References(target.Get()), 1u);
    target = nullptr;
    EXPECT_EQ(m_targets_gone, 1);
}

}  // namespace
}  // namespace ole::testing
