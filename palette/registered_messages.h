// The registered window messages through which the palette's windows talk to each other; all
// are handled by the content frame. Each is registered once, when the module is loaded.
#pragma once

#include "win/types.h"

namespace contora {

struct RegisteredMessages {
    // The palette set has added the frame: from now on a size change also fits the optional
    // panes of the current view. wParam 0, lParam 0.
    UINT enable_view_sizing;
    // Show the current view's status text. wParam 0, lParam 0.
    UINT set_status_bar_text;
    // A pane group fits its optional panes to a height. wParam the height, lParam the group.
    UINT resize_opt_views;
    // Hide the description pane of a group when it is configured hidden. lParam the group.
    UINT on_hide_desc_pane;
    // Select the history node at a point (lParam, by value, history tree client coordinates).
    UINT on_load_sel_node_in_history;
    // Destroy the search window that was still searching. wParam 0, lParam 0.
    UINT delayed_destroy_finder;
};

const RegisteredMessages& Messages();

}  // namespace contora
