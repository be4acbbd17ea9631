/*
 * Checks that a drop target lives exactly as long as its registration, whether that ends by
 * RevokeDragDrop or with the window. The tests watch two things: the reference count read by
 * References, and the fixture's m_targets_gone, which target destructors raise. Where a test drops
 * its own ComPtr first, the registration holds the last reference, so the counter shows the moment
 * the table lets go. Handlers set on the fixture look at or change the table while DestroyWindow
 * is still running.
 */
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
    // One reference is the ComPtr's, the other the registration's.
    EXPECT_EQ(References(first.Get()), 2u);
    EXPECT_EQ(RegisterDragDrop(a, second.Get()), DRAGDROP_E_ALREADYREGISTERED);
    // Even the target already registered is refused, and the counts below show that neither
    // refusal kept a reference.
    EXPECT_EQ(RegisterDragDrop(a, first.Get()), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(References(first.Get()), 2u);
    EXPECT_EQ(References(second.Get()), 1u);
    // The same object may serve several windows, as the palette's list and tree share one.
    EXPECT_EQ(RegisterDragDrop(b, first.Get()), S_OK);
    // Each window's registration holds its own reference to the shared target: two windows and the
    // ComPtr make 3.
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
    // Each row is registered and then revoked. The first has a live window, so its
    // DRAGDROP_E_NOTREGISTERED shows that the refused null target left no entry; the others fail
    // on the handle both times.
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

TEST_F(RegisterDragDropTest, DestroyedWindowReleasesItsTargetInsideDestroyWindow) {
    HWND window = Top(0, 0, 100, 100);
    com::ComPtr<RecordingTarget> target = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(window, target.Get()), S_OK);
    target = nullptr;  // the registration holds the only reference
    // Starts at a value the counter never has, so a WM_NCDESTROY that did not arrive is told apart
    // from one that saw 0 targets gone.
    int gone_at_nc_destroy = -1;
    Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) {
        if (hwnd == window && msg == WM_NCDESTROY)
            gone_at_nc_destroy = m_targets_gone;
        return false;
    };
    ASSERT_TRUE(DestroyWindow(window));
    // Still held while the window's own procedure heard its last message, gone right after.
    EXPECT_EQ(gone_at_nc_destroy, 0);
    EXPECT_EQ(m_targets_gone, 1);
    // The handle is checked before the table, so the error is about the window and not about a
    // missing registration.
    EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_INVALIDHWND);
}

TEST_F(RegisterDragDropTest, RevokingWhileTheWindowIsDestroyedReleasesOnce) {
    // The window is still valid during both messages, so the revoke finds and removes the entry.
    // When the destruction ends, the table has nothing left to release for this window.
    for (UINT revoke_at : {static_cast<UINT>(WM_DESTROY), static_cast<UINT>(WM_NCDESTROY)}) {
        SCOPED_TRACE(revoke_at);
        HWND window = Top(0, 0, 100, 100);
        com::ComPtr<RecordingTarget> target = MakeTarget();
        ASSERT_EQ(RegisterDragDrop(window, target.Get()), S_OK);
        HRESULT revoked = E_FAIL;
        Handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) {
            if (hwnd == window && msg == revoke_at)
                revoked = RevokeDragDrop(window);
            return false;
        };
        ASSERT_TRUE(DestroyWindow(window));
        // The handler refers to this pass's locals, so it must go before they do.
        Handler() = nullptr;
        EXPECT_EQ(revoked, S_OK);
        EXPECT_EQ(References(target.Get()), 1u);  // ours: the registration's went once
    }
}

TEST_F(RegisterDragDropTest, DestroyingAParentReleasesTheTargetsOfItsChildren) {
    HWND top = Top(0, 0, 200, 200);
    HWND child = Child(top, 0, 0, 100, 100);
    HWND grandchild = Child(child, 0, 0, 50, 50);
    HWND sibling = Child(top, 100, 0, 100, 100);
    HWND other = Top(300, 0, 100, 100);
    com::ComPtr<RecordingTarget> kept = MakeTarget();
    ASSERT_EQ(RegisterDragDrop(other, kept.Get()), S_OK);
    // The ComPtr ends with each pass, which leaves each registration as its target's only owner.
    // Destroying `top` must then raise the counter by three.
    for (HWND hwnd : {child, grandchild, sibling}) {
        com::ComPtr<RecordingTarget> target = MakeTarget();
        ASSERT_EQ(RegisterDragDrop(hwnd, target.Get()), S_OK);
    }
    ASSERT_EQ(m_targets_gone, 0);
    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_EQ(m_targets_gone, 3);
    EXPECT_EQ(References(kept.Get()), 2u);  // another window's registration is untouched
    EXPECT_EQ(RevokeDragDrop(other), S_OK);
}

// A target whose last Release destroys another window, as a palette's target may close its
// palette when it goes.
class DestroyingTarget final : public com::Object<DestroyingTarget, IDropTarget> {
public:
    DestroyingTarget(int* destroyed, HWND destroy_when_gone)
        : m_destroyed(destroyed), m_destroy_when_gone(destroy_when_gone) {}

    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }

private:
    // Runs inside the Release made by the table, after the entry is erased. The DestroyWindow here
    // therefore enters the table again while the outer call is still in progress.
    ~DestroyingTarget() override {
        ++*m_destroyed;
        DestroyWindow(m_destroy_when_gone);
    }
    int* m_destroyed;
    HWND m_destroy_when_gone;
};

// In the first case, destroying `first` drops its target, whose destructor destroys `second`, and
// that releases the other target. The other two cases reach a window whose destruction is already
// under way, or the parent of the one being destroyed.
TEST_F(RegisterDragDropTest, TargetWhoseReleaseDestroysAnotherRegisteredWindowStaysConsistent) {
    enum Which { kTop, kFirst, kSecond };
    struct Case {
        const char* what;
        Which destroyed;        // the window the test destroys
        Which destroyed_later;  // the window the first child's target destroys as it goes
        bool top_survives;
    };
    const Case cases[] = {
        {"the child's target destroys its sibling", kFirst, kSecond, true},
        {"the parent goes, the child's target destroys a sibling going too", kTop, kSecond, false},
        {"the child's target destroys the parent it is leaving", kFirst, kTop, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's counter runs on across the cases, so each starts from 0.
        m_targets_gone = 0;
        const HWND top = Top(0, 0, 200, 200);
        const HWND first = Child(top, 0, 0, 100, 100);
        const HWND second = Child(top, 100, 0, 100, 100);
        const HWND windows[] = {top, first, second};
        {
            // Both pointers end with this block, leaving the registrations as sole owners, so the
            // targets die inside the DestroyWindow below.
            com::ComPtr<RecordingTarget> second_target = MakeTarget();
            ASSERT_EQ(RegisterDragDrop(second, second_target.Get()), S_OK);
            com::ComPtr<DestroyingTarget> first_target(
                new DestroyingTarget(&m_targets_gone, windows[c.destroyed_later]));
            ASSERT_EQ(RegisterDragDrop(first, first_target.Get()), S_OK);
        }
        ASSERT_TRUE(DestroyWindow(windows[c.destroyed]));
        // One for each target: a smaller count would mean that a registration outlived its window.
        EXPECT_EQ(m_targets_gone, 2);
        EXPECT_FALSE(IsWindow(first));
        EXPECT_FALSE(IsWindow(second));
        EXPECT_EQ(IsWindow(top) != FALSE, c.top_survives);
        // The table still works: a fresh window takes a registration and gives it back.
        HWND fresh = Top(0, 0, 10, 10);
        com::ComPtr<RecordingTarget> target = MakeTarget();
        EXPECT_EQ(RegisterDragDrop(fresh, target.Get()), S_OK);
        EXPECT_EQ(RevokeDragDrop(fresh), S_OK);
        EXPECT_EQ(References(target.Get()), 1u);
        DestroyWindow(fresh);
        // Only the first case still has `top` here; in the others the handle is already invalid
        // and the call merely fails.
        DestroyWindow(top);
    }
}

}  // namespace
}  // namespace ole::testing
