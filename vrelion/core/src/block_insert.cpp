// Block insertion into a document: CopyBlock into the document's drawing and an INSERT in
// model space, as one database change.
#include "vrelion/block_insert.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "database.h"
#include "drawing/block_copy.h"
#include "drawing/dxf_reader.h"
#include "fs/attributes.h"
#include "fs/paths.h"
#include "host_state.h"

namespace vrelion {
namespace {

Vr::ErrorStatus Fail(Vr::ErrorStatus status, const std::u16string& message) {
    if (Host::State* host = CurrentState())
        host->command_line.Print(message + u"\n");
    return status;
}

bool Finite(const BlockPlacement& placement) {
    return std::isfinite(placement.point[0]) && std::isfinite(placement.point[1]) &&
           std::isfinite(placement.point[2]) && std::isfinite(placement.rotation) &&
           std::isfinite(placement.scale) && placement.scale > 0;
}

}  // namespace

Vr::ErrorStatus InsertBlockFromDrawing(VrApDocument* target, const drawing::Drawing& source,
                                       const WCHAR* source_name, const WCHAR* block_name,
                                       const BlockPlacement& placement) {
    Host::State* host = CurrentState();
    if (!host || !target || !block_name || !*block_name)
        return Fail(Vr::eInvalidInput, u"Cannot insert: no document or no block name was given.");
    const std::u16string name(block_name);
    const std::u16string from = source_name && *source_name ? source_name : u"the drawing";
    if (!Finite(placement))
        return Fail(Vr::eInvalidInput, u"Cannot insert " + name +
                                           u": the point, scale or rotation is not a usable "
                                           u"number (the scale must be above 0).");
    if (!host->documents.contains(target))
        return Fail(Vr::eNotOpen, u"Cannot insert " + name + u": the drawing is not open.");
    if (target->lockMode(false) != VrAp::kNotLocked)
        return Fail(Vr::eLockViolation, u"Cannot insert " + name + u": " + target->docTitle() +
                                            u" is in use by a command.");
    const drawing::Block* block = source.FindBlock(name);
    if (!block)
        return Fail(Vr::eKeyNotFound, from + u" has no block named " + name + u".");
    if (drawing::IsLayoutBlockName(block->name))
        return Fail(Vr::eNotApplicable,
                    u"Cannot insert " + block->name + u": it is the block of a layout.");

    const std::u16string source_block = block->name;
    auto insert = [&](drawing::Drawing& d) {
        const drawing::CopyResult copied = drawing::CopyBlock(source, source_block, d);
        if (!copied.ok)
            throw std::runtime_error(base::Utf16ToUtf8(copied.error));
        // The name as the drawing spells its definition: its own one when it had it.
        const drawing::Block* definition = d.FindBlock(source_block);
        drawing::Entity entity;
        entity.kind = drawing::EntityKind::Insert;
        drawing::Insert data;
        data.block = definition ? definition->name : source_block;
        data.insert = {placement.point[0], placement.point[1], placement.point[2]};
        data.scale = {placement.scale, placement.scale, placement.scale};
        data.rotation = placement.rotation;
        entity.data = std::move(data);
        d.EnsureModelSpace().entities.push_back(std::move(entity));
    };
    const std::u16string description = u"INSERT " + source_block;
    const Vr::ErrorStatus status = target->database()->modify(description.c_str(), insert);
    if (status != Vr::eOk)
        return Fail(status, u"Cannot insert " + source_block + u" from " + from + u".");
    return Vr::eOk;
}

Vr::ErrorStatus InsertBlockFromFile(VrApDocument* target, const WCHAR* source_path,
                                    const WCHAR* block_name, const BlockPlacement& placement) {
    if (!source_path || !*source_path)
        return Fail(Vr::eInvalidInput, u"Cannot insert: no drawing file was named.");
    const std::u16string full = FullWindowsPath(source_path);
    const std::u16string shown = full.empty() ? std::u16string(source_path) : full;
    const DWORD attributes =
        full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail(Vr::eFileAccessErr,
                    u"Cannot insert from " + shown + u": the file does not exist.");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Fail(Vr::eFileAccessErr,
                    u"Cannot insert from " + shown + u": it is a folder, not a drawing.");
    const auto host_path = fs::WindowsPathToHost(full);
    if (!host_path)
        return Fail(Vr::eFileAccessErr,
                    u"Cannot insert from " + shown + u": " + ErrorText(GetLastError()) + u".");
    drawing::ReadResult read = drawing::ReadDxfFile(*host_path);
    if (!read.Ok()) {
        if (read.error->line == 0)
            return Fail(Vr::eFileAccessErr,
                        u"Cannot insert from " + shown + u": " + read.error->message + u".");
        return Fail(Vr::eBadDrawing, u"Cannot insert from " + shown +
                                         u": it is not a readable DXF drawing (" +
                                         read.error->message + u").");
    }
    return InsertBlockFromDrawing(target, read.drawing, full.c_str(), block_name, placement);
}

}  // namespace vrelion
