// RegisterDragDrop and RevokeDragDrop. The table belongs to the user-interface thread, like the
// windows it refers to. A registration ends with its window: the window manager tells this
// table of every window whose destruction ends, so a target is released inside DestroyWindow,
// while the module that holds its code is surely still loaded.

#include <map>

#include "drop_targets.h"
#include "win/destroy_observer.h"
#include "win/window.h"

namespace {

void ForgetDestroyedWindow(HWND hwnd, void* context);

std::map<HWND, IDropTarget*>& Targets() {
    static auto* targets = [] {
        auto* table = new std::map<HWND, IDropTarget*>();
        win::AddDestroyObserver(ForgetDestroyedWindow, table);
        return table;
    }();
    return *targets;
}

// The window manager calls this once the handle is invalid, so nothing can be registered on
// the window again; the target's Release runs after the table is consistent, since it may
// destroy other windows and come back here.
void ForgetDestroyedWindow(HWND hwnd, void* context) {
    auto& targets = *static_cast<std::map<HWND, IDropTarget*>*>(context);
    auto it = targets.find(hwnd);
    if (it == targets.end())
        return;
    IDropTarget* target = it->second;
    targets.erase(it);
    target->Release();
}

}  // namespace

namespace ole::internal {

IDropTarget* RegisteredTarget(HWND hwnd) {
    auto& targets = Targets();
    auto it = targets.find(hwnd);
    return it == targets.end() ? nullptr : it->second;
}

}  // namespace ole::internal

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
    if (!target)
        return E_INVALIDARG;
    if (!IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    auto [it, added] = Targets().emplace(hwnd, target);
    if (!added)
        return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    if (!IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    auto& targets = Targets();
    auto it = targets.find(hwnd);
    if (it == targets.end())
        return DRAGDROP_E_NOTREGISTERED;
    IDropTarget* target = it->second;
    targets.erase(it);
    target->Release();
    return S_OK;
}
