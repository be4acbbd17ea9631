// Adding named table entries of DXF drawings to a document: the operation behind the
// palette's "Add Layer(s)", "Add Linetype(s)", "Add Text Style(s)", "Add Dimension
// Style(s)" and "Add Table Style(s)" and the activation of such items.
//
// The entries come with what they depend on (a layer's linetype, a dimension style's text
// style), lengths converted from the source's units to the document's ($INSUNITS), as
// drawing::CopyTableEntries does. Entries the document already has by name are kept as the
// document has them, and their dependencies are not brought; the result names them. The
// whole addition is one change of the database (VrDbDatabase::modify), so one undo step (U)
// takes every entry back; when everything asked for is there already nothing changes and no
// undo step is made. A line on the command line says what was added and what was kept.
// A failure changes nothing, prints its reason on the command line and answers:
//
//   eInvalidInput     a null document, no entries, an entry without a name
//   eNotOpen          the document is not one of the open documents
//   eLockViolation    another execution context holds a lock on the document
//   eFileAccessErr    the source file is missing or cannot be read
//   eBadDrawing       the source file is not a readable DXF drawing
//   eKeyNotFound      the source has no entry of one of the names (letter case is ignored)
//   eNotApplicable    a table style for a document of a release before R2004 (R2000, what
//                     the host saves such drawings as, has no table styles: it would be lost)
#pragma once

#include <vector>

#include "drawing/model.h"
#include "drawing/table_copy.h"
#include "vrelion/ap_document.h"
#include "vrelion/error_status.h"

namespace vrelion {

struct TableEntriesAdded {
    // Entries the document did not have, the dependencies they brought included.
    std::vector<drawing::TableEntryName> added;
    // Entries asked for that the document had: its own definitions stayed.
    std::vector<drawing::TableEntryName> kept;
};

// Adds the entries of the drawing file source_path (a Windows path; relative to the current
// folder when not absolute). result may be null.
Vr::ErrorStatus AddTableEntriesFromFile(VrApDocument* target, const WCHAR* source_path,
                                        const std::vector<drawing::TableEntryName>& entries,
                                        TableEntriesAdded* result = nullptr);
// The same from a drawing already read (it may be the document's own drawing). source_name
// names it in messages.
Vr::ErrorStatus AddTableEntriesFromDrawing(VrApDocument* target, const drawing::Drawing& source,
                                           const WCHAR* source_name,
                                           const std::vector<drawing::TableEntryName>& entries,
                                           TableEntriesAdded* result = nullptr);

// "layer", "linetype", "text style", "dimension style", "table style".
std::u16string_view TableKindName(drawing::TableKind kind);

}  // namespace vrelion
