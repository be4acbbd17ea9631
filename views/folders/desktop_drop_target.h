// VrCtDropTarget: the folders tab's drop target, registered on the navigator tree and the
// item list when the tab is created. Dropping files onto the tab is not built yet: every
// drag is answered with DROPEFFECT_NONE, so a drag over the tab shows the "no drop" cursor
// and nothing is taken.
#pragma once

#include <vector>

#include "ole/drag_drop.h"
#include "win/types.h"

class CWnd;
class VrCtDesktopView;

class VrCtDropTarget final : public IDropTarget {
public:
    // Starts with one reference, the creator's.
    VrCtDropTarget();
    VrCtDropTarget(const VrCtDropTarget&) = delete;
    VrCtDropTarget& operator=(const VrCtDropTarget&) = delete;

    // The tab the drops are for (not referenced: the tab outlives its registrations).
    void SetView(VrCtDesktopView* view) { m_view = view; }
    VrCtDesktopView* GetView() const { return m_view; }

    // Registers the target on a window until the window is destroyed or Revoke is called; the
    // registration (and its reference) ends inside the window's destruction, while the module
    // that holds this code is still loaded.
    HRESULT RegisterOn(HWND window);
    // Revokes the registrations of the windows that are still there.
    void Revoke();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;

private:
    ~VrCtDropTarget() = default;

    ULONG m_references = 1;
    VrCtDesktopView* m_view = nullptr;
    std::vector<HWND> m_windows;  // registered on; a destroyed one's handle is just stale
};
