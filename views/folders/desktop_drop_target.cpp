/*
 * Keeps a list of the windows on which OLE has registered this object and answers a drag over them
 * with no effect, whatever its data or keys. RegisterOn fills the list and Revoke empties it. The
 * object deletes itself when its count reaches zero, in Release or at the end of Revoke.
 */
#include "views/folders/desktop_drop_target.h"

#include <utility>

#include "win/window.h"

VrCtDropTarget::VrCtDropTarget() = default;

HRESULT VrCtDropTarget::RegisterOn(HWND window) {
    HRESULT hr = RegisterDragDrop(window, this);
    if (FAILED(hr))
        return hr;
    // Listed only after success, so Revoke does not touch a window that refused the registration.
    m_windows.push_back(window);
    return S_OK;
}

void VrCtDropTarget::Revoke() {
    // Revoking releases a reference: keep this object alive until the list is done with.
    AddRef();
    std::vector<HWND> windows = std::move(m_windows);
    for (HWND window : windows) {
        if (IsWindow(window))
            RevokeDragDrop(window);
    }
    const ULONG left = --m_references;
    // True when the registrations held the last references; no member may be used after this.
    if (left == 0)
        delete this;
}

HRESULT VrCtDropTarget::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDropTarget)
        return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
}

ULONG VrCtDropTarget::AddRef() {
    return ++m_references;
}

ULONG VrCtDropTarget::Release() {
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT VrCtDropTarget::DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT VrCtDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT VrCtDropTarget::DragLeave() {
    return S_OK;
}

HRESULT VrCtDropTarget::Drop(IDataObject*, DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    return S_OK;
}
