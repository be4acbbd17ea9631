// The drawing view's drop target: blocks dragged as vrelion/block_drag.h describes go into
// the current drawing at the drop point; CF_HDROP lists of ".dxf" files open as documents.
//
//   data                               over the view               on Drop
//   block reference                    COPY where the mapper maps  the block inserted at
//                                      the point and a drawing is  the mapped point, from
//                                      current, else NONE          the open document of the
//                                                                  path when there is one
//                                                                  (unsaved changes
//                                                                  included), else the file
//   CF_HDROP with a ".dxf" file        COPY                        each ".dxf" file opened
//   anything else                      NONE                        (DragLeave instead)
//
// COPY is answered only when the source allows it. Every method answers S_OK (E_INVALIDARG
// for a null effect); failures of the insertion or the opening are printed on the command
// line and make the drop's effect DROPEFFECT_NONE.
#pragma once

#include "com/server.h"
#include "ole/drag_drop.h"

namespace vrelion {

class DrawingViewDropTarget final : public com::Object<DrawingViewDropTarget, IDropTarget> {
public:
    HRESULT DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;

private:
    ~DrawingViewDropTarget() override = default;

    enum class Payload { kNone, kBlock, kDrawingFiles };
    static Payload Classify(IDataObject* data);
    DWORD Answer(POINTL point, DWORD allowed) const;

    Payload m_payload = Payload::kNone;  // of the drag over the view, from DragEnter
};

}  // namespace vrelion
