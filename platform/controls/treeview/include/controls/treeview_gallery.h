// The tree view's and the tab control's page of the control gallery: each in its states,
// written as PNG files.
#pragma once

#include <string>
#include <vector>

namespace controls {

// Renders into `folder` (which must exist): treeview_expanded.png (an expanded tree with
// lines, buttons, images, a bold item and the focused caret), treeview_unfocused.png
// (TVS_SHOWSELALWAYS without the focus), treeview_disabled.png, treeview_drop_target.png,
// treeview_hot.png (TVS_TRACKSELECT under the pointer), treeview_chevrons.png (buttons
// without lines, full-row selection), tabs_focused.png (the palette's five tabs with the
// focus), tabs.png (one tab hot), tabs_disabled.png, tabs_overflow.png (with the scroll arrows),
// tabs_bottom.png and tabs_buttons.png. Registers the classes it needs. Answers the files
// written; an empty list when a window could not be made.
std::vector<std::string> RenderTreeViewGallery(const std::string& folder);

}  // namespace controls
