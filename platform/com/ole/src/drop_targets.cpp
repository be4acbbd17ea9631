// RegisterDragDrop and RevokeDragDrop. The table belongs to the user-interface thread, like the
// windows it refers to. Window handles are never reused with the same generation, so an entry
// of a destroyed window can never answer for a new window; such entries are dropped (and
// their targets released) whenever the table is used.

#include <map>
#include <vector>

#include "drop_targets.h"
#include "win/window.h"

namespace {

std::map<HWND, IDropTarget*>& Targets() {
    static auto* targets = new std::map<HWND, IDropTarget*>();
    return *targets;
}

}  // namespace

namespace ole::internal {

void DropDestroyedWindows() {
    std::vector<IDropTarget*> released;
    auto& targets = Targets();
    for (auto it = targets.begin(); it != targets.end();) {
        if (IsWindow(it->first)) {
            ++it;
        } else {
            released.push_back(it->second);
            it = targets.erase(it);
        }
    }
    // Released after the table is consistent again: a target's destructor may come back here.
    for (IDropTarget* target : released)
        target->Release();
}

IDropTarget* RegisteredTarget(HWND hwnd) {
    DropDestroyedWindows();
    auto& targets = Targets();
    auto it = targets.find(hwnd);
    return it == targets.end() ? nullptr : it->second;
}

}  // namespace ole::internal

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
    if (!target)
        return E_INVALIDARG;
    ole::internal::DropDestroyedWindows();
    if (!IsWindow(hwnd))
        return DRAGDROP_E_INVALIDHWND;
    auto [it, added] = Targets().emplace(hwnd, target);
    if (!added)
        return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    ole::internal::DropDestroyedWindows();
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
