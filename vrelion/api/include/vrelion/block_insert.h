// Inserting blocks of DXF drawings into a document: the operation behind the palette's
// insertions (a block activated, asked for a point; a block dragged onto the drawing view),
// the -INSERT command and the drawing view's drop target.
//
// An insertion copies the block with what it depends on (nested blocks, layers, linetypes,
// text and dimension styles) into the document's drawing, converting lengths from the
// source's units to the document's ($INSUNITS), and adds an INSERT of it to model space at
// the point. Definitions the document already has by name are kept as they are and used: a
// clashing layer keeps the document's colour, a block inserted a second time reuses its
// definition (unless the placement asks to redefine). The whole insertion is one change of
// the database (VrDbDatabase::modify): the database reactors hear it at once (the drawing view
// repaints) and one undo step (U) takes back the INSERT and every definition it brought. A failure
// changes nothing, prints its reason on the command line and answers:
//
//   eInvalidInput     a null argument, a point that is not finite, a scale that is not a
//                     positive finite number, a rotation that is not finite
//   eNotOpen          the document is not one of the open documents
//   eLockViolation    another execution context holds a lock on the document (a command
//                     that waits at a prompt there, for instance)
//   eFileAccessErr    the source file is missing or cannot be read
//   eBadDrawing       the source file is not a readable DXF drawing
//   eKeyNotFound      the source has no block of that name (letter case is ignored)
//   eNotApplicable    the name is a layout's block (*Model_Space, *Paper_Space...)
#pragma once

#include "drawing/model.h"
#include "vrelion/ap_document.h"
#include "vrelion/error_status.h"

namespace vrelion {

// Where and how the INSERT goes: point in the document's coordinates, uniform scale, rotation
// in degrees counter-clockwise (as the drawing model keeps INSERT rotations).
struct BlockPlacement {
    double point[3] = {0, 0, 0};
    double scale = 1;
    double rotation = 0;
    // Insert and redefine: the document's own definitions of the block and its nested blocks
    // are replaced by the source's (its INSERTs of them change with them; U takes that back
    // too); layers and styles stay the document's.
    bool redefine = false;
};

// Inserts block_name of the drawing file source_path (a Windows path; relative to the current
// folder when not absolute).
Vr::ErrorStatus InsertBlockFromFile(VrApDocument* target, const WCHAR* source_path,
                                    const WCHAR* block_name, const BlockPlacement& placement);
// The same from a drawing already read. source_name names it in messages.
Vr::ErrorStatus InsertBlockFromDrawing(VrApDocument* target, const drawing::Drawing& source,
                                       const WCHAR* source_name, const WCHAR* block_name,
                                       const BlockPlacement& placement);

}  // namespace vrelion
