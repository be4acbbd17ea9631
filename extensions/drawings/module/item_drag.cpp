/*
 * Starts a drag for one named block of a selection. The block's drawing path and name go into a
 * data object, the drawing's path is added to it as a file list, and DoDragDrop then runs its own
 * loop until the drop source ends it. The mask of held buttons is read once, before that loop, and
 * stays fixed in the source.
 */
#include "item_drag.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "com/server.h"
#include "ole/data_object_helpers.h"
#include "ole/drag_drop.h"
#include "shell/dropped_files.h"
#include "vrelion/block_drag.h"
#include "win/keys.h"
#include "win/messages.h"

namespace drawings {
namespace {

// Drops when the buttons the drag started with are released; Esc cancels.
class BlockDropSource final : public com::Object<BlockDropSource, IDropSource> {
public:
    explicit BlockDropSource(DWORD buttons) : m_buttons(buttons) {}

    HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape)
            return DRAGDROP_S_CANCEL;
        // If the drag began with left and right both held, releasing only one leaves a bit of the
        // mask set, so the drag goes on.
        return (keys & m_buttons) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    ~BlockDropSource() override = default;
    DWORD m_buttons;
};

DWORD ButtonsHeld() {
    DWORD buttons = 0;
    if (GetKeyState(VK_LBUTTON) & 0x8000)
        buttons |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) & 0x8000)
        buttons |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) & 0x8000)
        buttons |= MK_MBUTTON;
    // An empty mask would make QueryContinueDrag answer a drop on its first call.
    return buttons ? buttons : MK_LBUTTON;
}

}  // namespace

HRESULT BeginItemDrag(const std::vector<ItemRef>& selection) {
    const auto block = std::find_if(selection.begin(), selection.end(), [](const ItemRef& item) {
        return item.kind == ContentKind::kBlocks && !item.name.empty();
    });
    if (block == selection.end())
        return E_NOTIMPL;
    com::ComPtr<IDataObject> data =
        vrelion::MakeBlockDragData(block->drawing_path.c_str(), block->name.c_str());
    if (!data)
        return HRESULT_FROM_WIN32(GetLastError());
    // The drawing itself too, for targets that take files (a folder copies it).
    const std::vector<std::u16string> paths{block->drawing_path};
    if (HGLOBAL files = shell::MakeDropFiles(paths)) {
        // Once this succeeds the memory belongs to the data object, so it is freed here only on
        // failure.
        if (FAILED(ole::SetGlobalData(data.Get(), CF_HDROP, files)))
            GlobalFree(files);
    }
    com::ComPtr<BlockDropSource> source(new BlockDropSource(ButtonsHeld()));
    DWORD effect = DROPEFFECT_NONE;
    return DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
}

}  // namespace drawings
