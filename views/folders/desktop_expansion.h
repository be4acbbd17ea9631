// The process-wide expansion flag: set whenever the folders tab hears that an item expands,
// so that going to a path can tell whether asking the tree to expand an item sent the
// notification (the tree sends it only for an item's first expansion).
#pragma once

namespace contora::views {

void SetExpansionFlag();
void ResetExpansionFlag();
bool ExpansionFlag();

}  // namespace contora::views
