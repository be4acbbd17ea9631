#include "views/folders/desktop_drop_target.h"

#include <algorithm>

#include "framework/wnd.h"
#include "win/window.h"

// A hidden child of a registered window. Its own destruction comes while its parent is still
// a window, which is when the registration can be revoked.
class VrCtDropTarget::Guard : public CWnd {
public:
    explicit Guard(HWND registered) : m_registered(registered) {}
    ~Guard() override {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    void Forget() { m_registered = nullptr; }
    void Revoke() {
        if (m_registered && IsWindow(m_registered))
            RevokeDragDrop(m_registered);
        m_registered = nullptr;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == WM_DESTROY)
            Revoke();
        return CWnd::WindowProc(message, wp, lp);
    }

private:
    HWND m_registered;
};

VrCtDropTarget::VrCtDropTarget() = default;

VrCtDropTarget::~VrCtDropTarget() {
    // No registration is left (each held a reference): the guards' windows just go.
    for (auto& guard : m_guards)
        guard->Forget();
}

HRESULT VrCtDropTarget::RegisterOn(HWND window) {
    HRESULT hr = RegisterDragDrop(window, this);
    if (FAILED(hr))
        return hr;
    auto guard = std::make_unique<Guard>(window);
    if (!guard->Create(u"Static", u"", WS_CHILD, RECT{0, 0, 0, 0}, CWnd::FromHandle(window), 0)) {
        RevokeDragDrop(window);
        return E_FAIL;
    }
    m_guards.push_back(std::move(guard));
    return S_OK;
}

void VrCtDropTarget::Revoke() {
    // Revoking releases a reference: keep this object alive until the list is done with.
    AddRef();
    std::vector<std::unique_ptr<Guard>> guards = std::move(m_guards);
    for (auto& guard : guards)
        guard->Revoke();
    guards.clear();
    const ULONG left = --m_references;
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
