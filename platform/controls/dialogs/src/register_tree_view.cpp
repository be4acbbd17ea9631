// The tree view part's classes (see control_parts.h).

#include "control_parts.h"
#include "controls/tab_control.h"
#include "controls/tree_view.h"

namespace controls {

bool RegisterTreeViewPart() {
    bool tree = RegisterTreeViewClass();
    bool tab = RegisterTabControlClass();
    return tree && tab;
}

}  // namespace controls
