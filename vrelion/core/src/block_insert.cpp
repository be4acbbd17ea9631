// Block insertion into a document: CopyBlock into the document's drawing and an INSERT in
// model space, as one database change.
#include "vrelion/block_insert.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "drawing/block_copy.h"
#include "host_state.h"
#include "source_drawing.h"

namespace vrelion {
namespace {

// Copies one block definition of a source drawing into a document and places a reference to it in
// model space. InsertBlockFromFile reads the drawing and hands it to InsertBlockFromDrawing, which
// checks its arguments first and then runs the copy and the INSERT inside a single modify call, so
// that both form one undo step. A refusal before that call leaves the document untouched.
constexpr auto Fail = FailWithMessage;

// A scale of 0 or -1 fails here although it is finite, so an INSERT cannot be mirrored through the
// scale. The rotation may be any finite number.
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
    // Built only after the null check above, since a string cannot be made from a null pointer.
    const std::u16string name(block_name);
    const std::u16string from = source_name && *source_name ? source_name : u"the drawing";
    if (!Finite(placement))
        return Fail(Vr::eInvalidInput, u"Cannot insert " + name +
                                           u": the point, scale or rotation is not a usable "
                                           u"number (the scale must be above 0).");
    // The status goes back without Fail: the check has already printed its message, which starts
    // with the text passed in.
    if (const Vr::ErrorStatus status = CheckTargetDocument(target, u"Cannot insert " + name);
        status != Vr::eOk)
        return status;
    const drawing::Block* block = source.FindBlock(name);
    if (!block)
        return Fail(Vr::eKeyNotFound, from + u" has no block named " + name + u".");
    if (drawing::IsLayoutBlockName(block->name))
        return Fail(Vr::eNotApplicable,
                    u"Cannot insert " + block->name + u": it is the block of a layout.");

    // The source can be the document's own drawing, and then block points into the list the copy
    // works on. A copied name stays valid whatever happens to that list.
    const std::u16string source_block = block->name;
    auto insert = [&](drawing::Drawing& d) {
        const drawing::CopyResult copied =
            drawing::CopyBlock(source, source_block, d, placement.redefine);
        // The lambda returns nothing, so a failed copy leaves by exception, before the INSERT is
        // appended.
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
    // Reactors hear this text, as in "modified INSERT Chair" and "undone INSERT Chair".
    const std::u16string description =
        (placement.redefine ? u"INSERT and redefine " : u"INSERT ") + source_block;
    const Vr::ErrorStatus status = target->database()->modify(description.c_str(), insert);
    if (status != Vr::eOk)
        return Fail(status, u"Cannot insert " + source_block + u" from " + from + u".");
    return Vr::eOk;
}

// The file is read before the other arguments are checked, so an unreadable file is reported even
// when the block name is empty too.
Vr::ErrorStatus InsertBlockFromFile(VrApDocument* target, const WCHAR* source_path,
                                    const WCHAR* block_name, const BlockPlacement& placement) {
    drawing::Drawing source;
    std::u16string full;
    if (const Vr::ErrorStatus status =
            ReadSourceDrawing(source_path, u"Cannot insert", &source, &full);
        status != Vr::eOk)
        return status;
    return InsertBlockFromDrawing(target, source, full.c_str(), block_name, placement);
}

}  // namespace vrelion
