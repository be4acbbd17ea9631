// The table of gallery pages.

#include "controls/treeview_gallery.h"
#include "gallery.h"

namespace gallery {

// Pairs each page's name, which main prints beside its results, with its renderer; a null renderer
// makes main skip the row.
std::vector<Page> Pages() {
    return {
        {"basic", RenderBasicPage},
        {"listview", RenderListViewPage},
        {"treeview", controls::RenderTreeViewGallery},
        {"menus", RenderMenuPage},
        {"message_boxes", RenderMessageBoxPage},
        {"dialogs", RenderDialogPage},
        {"palette_sets", RenderPaletteSetPage},
    };
}

}  // namespace gallery
