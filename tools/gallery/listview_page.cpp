// The list view's page: each view and state of the list and its header, drawn by the list
// view part (controls/listview_gallery.h).

#include "controls/listview_gallery.h"
#include "gallery.h"

namespace gallery {

std::vector<std::string> RenderListViewPage(const std::string& folder) {
    return controls::RenderListViewGallery(folder);
}

}  // namespace gallery
