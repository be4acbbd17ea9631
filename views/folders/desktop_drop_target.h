// VrCtDropTarget: the folders tab's drop target, registered on the navigator tree and the
// item list when the tab is created. Dropping files onto the tab is not built yet: every
// drag is answered with DROPEFFECT_NONE, so a drag over the tab shows the "no drop" cursor
// and nothing is taken.
#pragma once

#include "ole/drag_drop.h"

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
};
