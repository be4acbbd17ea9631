// LISTINSERTS: prints the block references in the current drawing's model space, one a line
// ("Door 800 at 100, 50, 0"), then their count. Scripts check insertions and undo with it,
// and a user sees what a palette drop or a block activation put in.
#pragma once

namespace vrelion::app {

void ListInsertsCommand();

}  // namespace vrelion::app
