// Shared by the four tabs: the root node a tab starts its navigator with.
#pragma once

#include "content/content_view.h"
#include "palette/tree_ctrl.h"

namespace contora::views {

// The shared index of image number `image` of the view's strips, -1 when the strips did not
// give it one.
int SharedImageOf(const VrCtContentView& view, int image);

// Inserts a root node with the resource string `text_id` of the resource module and the
// tab's image `image` as the last top-level node of `tree`; null when the string or the
// image is missing or the tree refuses.
HTREEITEM InsertRootNode(CTreeCtrl* tree, const VrCtContentView& view, UINT text_id, int image);

// Attaching a tab: fails unless the frame has a window; otherwise the view's panes are
// created with its strips (the base stores the frame and copies its favourites folder).
BOOL AttachView(VrCtContentView* view, CVrCtContentFrame* frame, int image_count, int small_id,
                int large_id);

}  // namespace contora::views
