// The list view's page of the control gallery: the list in each view and state, and its
// header, painted headless into PNG files.
#pragma once

#include <string>
#include <vector>

namespace controls {

// Renders into `folder` (which must exist): listview_icons.png, listview_small_icons.png,
// listview_list.png and listview_report.png (each view with a selection and the focused item,
// the list focused), listview_report_unfocused.png (LVS_SHOWSELALWAYS without the focus),
// listview_report_grid.png (full-row selection and grid lines, scrolled, with both scroll
// bars), listview_disabled.png, listview_drop_target.png, listview_header_hot.png (a heading
// under the pointer, another with a sort arrow) and listview_header_pressed.png (a heading
// held down). Registers the classes it needs and destroys
// its windows again. Answers the files written; an empty list when a window could not be made.
std::vector<std::string> RenderListViewGallery(const std::string& folder);

}  // namespace controls
