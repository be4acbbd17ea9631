// The list view part's classes (see control_parts.h).

#include "control_parts.h"
#include "controls/list_view.h"

namespace controls {

bool RegisterListViewPart() {
    return RegisterListViewControls();
}

}  // namespace controls
