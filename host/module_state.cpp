/*
 * Builds the one shared state on first use and records the start page's path.
 */
#include "host/module_state.h"

namespace contora {

ModuleState& State() {
    static ModuleState state;
    return state;
}

void SetPendingStartPagePath(const std::u16string& path) {
    State().pending_start_page_path = path;
    State().pending_start_page = true;
}

}  // namespace contora
