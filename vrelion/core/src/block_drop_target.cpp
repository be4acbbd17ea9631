/*
 * Decides what a drag over the drawing view may do and carries out the drop. Entering sorts the
 * data into a payload kind, which is remembered because the later moves bring no data object; each
 * move then works out the answer afresh from that kind, the point and the effects the source
 * allows. A drop sorts its data again, asks for the same answer, and either inserts the block at
 * the mapped point or opens the drawing files. Host, current document and point mapper are looked
 * up at each use, so they may change while a drag is under way.
 */
#include "block_drop_target.h"

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "host_state.h"
#include "ole/data_object_helpers.h"
#include "shell/dropped_files.h"
#include "vrelion/block_drag.h"
#include "vrelion/block_insert.h"
#include "vrelion/core/ui_hooks.h"

namespace vrelion {
namespace {

bool IsDrawingFile(std::u16string_view path) {
    constexpr std::u16string_view kSuffix = u".dxf";
    // The strict comparison turns away a bare ".dxf" and keeps the subtraction from wrapping. For
    // "a.DXF" the last 4 of 5 units are compared, in either case.
    return path.size() > kSuffix.size() &&
           base::EqualsNoCase(path.substr(path.size() - kSuffix.size()), kSuffix);
}

std::vector<std::u16string> DroppedFiles(IDataObject* data) {
    std::vector<std::u16string> files;
    FORMATETC format = ole::GlobalFormat(CF_HDROP);
    STGMEDIUM medium;
    if (!data || data->GetData(&format, &medium) != S_OK)
        return files;
    if (medium.tymed == TYMED_HGLOBAL) {
        HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // This length leaves out the terminator, so the buffer is one unit longer and is cut
            // back after the call.
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            std::u16string path(length + 1, u'\0');
            // A name that cannot be read is left out; the rest of the list still counts.
            if (length == 0 || DragQueryFileW(drop, i, path.data(), length + 1) != length)
                continue;
            path.resize(length);
            files.push_back(std::move(path));
        }
    }
    ReleaseStgMedium(&medium);
    return files;
}

// The drop point in drawing coordinates, through the user interface's mapper.
bool MapPoint(POINTL screen, double world[3]) {
    Host::State* host = CurrentState();
    if (!host || !host->ui.drawing_view_point_mapper)
        return false;
    return host->ui.drawing_view_point_mapper(POINT{screen.x, screen.y}, world);
}

// A drawing that is open comes from its document, unsaved changes included, as the palette
// lists it; others from the file.
Vr::ErrorStatus InsertDraggedBlock(const BlockDragData& block, const BlockPlacement& placement) {
    // Neither the host nor the target is tested: Drop comes here only after Answer has found both
    // for a block.
    Host::State* host = CurrentState();
    VrApDocument* target = host->documents.curDocument();
    std::unique_ptr<VrApDocumentIterator> it(host->documents.newVrApDocumentIterator());
    for (; !it->done(); it->step()) {
        const VrApDocument* source = it->document();
        if (!base::EqualsNoCase(std::u16string_view(source->fileName()), block.source_path))
            continue;
        // A copy: the source may be the target itself.
        const drawing::Drawing drawing = source->database()->drawing();
        return InsertBlockFromDrawing(target, drawing, source->fileName(), block.block_name.c_str(),
                                      placement);
    }
    return InsertBlockFromFile(target, block.source_path.c_str(), block.block_name.c_str(),
                               placement);
}

}  // namespace

// The block reference is looked for first, so data offering both forms counts as a block. One
// ".dxf" name is enough for a file list; Drop sorts out the others.
DrawingViewDropTarget::Payload DrawingViewDropTarget::Classify(IDataObject* data) {
    if (ReadBlockDragData(data))
        return Payload::kBlock;
    for (const std::u16string& file : DroppedFiles(data)) {
        if (IsDrawingFile(file))
            return Payload::kDrawingFiles;
    }
    return Payload::kNone;
}

DWORD DrawingViewDropTarget::Answer(POINTL point, DWORD allowed) const {
    if (!(allowed & DROPEFFECT_COPY))
        return DROPEFFECT_NONE;
    switch (m_payload) {
        case Payload::kNone:
            return DROPEFFECT_NONE;
        case Payload::kDrawingFiles:
            return DROPEFFECT_COPY;
        case Payload::kBlock: {
            Host::State* host = CurrentState();
            // Only whether the point maps matters here; Drop maps it again for the coordinates.
            double world[3];
            return host && host->documents.curDocument() && MapPoint(point, world)
                       ? DROPEFFECT_COPY
                       : DROPEFFECT_NONE;
        }
    }
    return DROPEFFECT_NONE;
}

HRESULT DrawingViewDropTarget::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    m_payload = Classify(data);
    *effect = Answer(point, *effect);
    return S_OK;
}

HRESULT DrawingViewDropTarget::DragOver(DWORD, POINTL point, DWORD* effect) {
    // On entry the effect holds what the source allows, on return the answer, so it is read before
    // it is overwritten.
    if (!effect)
        return E_INVALIDARG;
    *effect = Answer(point, *effect);
    return S_OK;
}

HRESULT DrawingViewDropTarget::DragLeave() {
    m_payload = Payload::kNone;
    return S_OK;
}

HRESULT DrawingViewDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    m_payload = Classify(data);
    // The allowed effects are saved before the answer is preset to none; from here on only a
    // success has to write the effect.
    const DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    Host::State* host = CurrentState();
    if (!host || Answer(point, allowed) == DROPEFFECT_NONE) {
        m_payload = Payload::kNone;
        return S_OK;
    }
    if (m_payload == Payload::kBlock) {
        const std::optional<BlockDragData> block = ReadBlockDragData(data);
        BlockPlacement placement;
        if (block && MapPoint(point, placement.point) &&
            InsertDraggedBlock(*block, placement) == Vr::eOk)
            *effect = DROPEFFECT_COPY;
    } else {
        for (const std::u16string& file : DroppedFiles(data)) {
            if (!IsDrawingFile(file)) {
                host->command_line.Print(file + u" is not a DXF drawing; it was not opened.\n");
                continue;
            }
            // One opened file makes the drop a copy, and a later failure does not take that back.
            if (host->documents.openDocument(file.c_str()))
                *effect = DROPEFFECT_COPY;
        }
    }
    m_payload = Payload::kNone;
    return S_OK;
}

HRESULT RegisterDrawingViewDropTarget(HWND view) {
    // The registration holds its own reference, so the target lives on when this pointer goes.
    com::ComPtr<DrawingViewDropTarget> target(new DrawingViewDropTarget());
    return RegisterDragDrop(view, target.Get());
}

}  // namespace vrelion
