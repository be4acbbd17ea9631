// What the drawing extension does with the items the user acts on: the commands of their
// context menu and their activation (double-click, Enter). Blocks are inserted into the
// current drawing at a point asked on the host's command line; layers, linetypes, text,
// dimension and table styles are added to it (vrelion/table_insert.h); an xref opens the
// drawing it refers to. The source is the host's open document when the item's drawing is
// one (its unsaved changes included), else the file.
#pragma once

#include <vector>

#include "content_item.h"
#include "win/types.h"

namespace drawings {

// Adds the commands that apply to the selected items to the menu at `index`, using ids from
// first to last; answers the number of ids used. Remembers what they mean for InvokeCommand.
//
//   selection holds          command                     does
//   blocks                   "Insert Block..."           each block, at a point asked for it
//                            "Insert and Redefine"       the same, the drawing's own
//                                                        definitions replaced (its INSERTs
//                                                        of them change with them)
//   layers                   "Add Layer(s)"              all selected layers, one undo step
//   linetypes                "Add Linetype(s)"           the same
//   text styles              "Add Text Style(s)"
//   dimension styles         "Add Dimension Style(s)"
//   table styles             "Add Table Style(s)"
//   xrefs                    "Open Xref"                 each referenced drawing opened
//
// Layouts have no command. Commands beyond the id range are left out.
class ItemCommands {
public:
    int QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last,
                         const std::vector<ItemRef>& selection);
    // E_INVALIDARG for an id it did not add; otherwise as ActivateItem for its items.
    HRESULT InvokeCommand(UINT command);

private:
    struct Command {
        UINT id = 0;
        std::vector<ItemRef> items;  // all of one kind
        bool redefine = false;
    };
    std::vector<Command> m_commands;
};

// Activation (double-click / Enter): a block is inserted at a point asked on the host's
// command line ("Insertion point for <name>:"; Esc answers S_FALSE and changes nothing); a
// layer, linetype, text style, dimension style or table style is added to the current
// drawing; an xref opens the drawing it refers to (resolved against the item's drawing's
// folder); a layout answers E_NOTIMPL (nothing honest can be done with it). A failure answers
// E_FAIL with an error object (help context 4) whose text names what was not done; the
// host's command line says why.
HRESULT ActivateItem(const ItemRef& item);

// The same for several items of one kind: blocks one after another (Esc stops the rest), table
// entries of one drawing in one undo step.
HRESULT ActivateItems(const std::vector<ItemRef>& items);

}  // namespace drawings
