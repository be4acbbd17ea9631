/*
 * Builds image lists from the module's own icon resources, with the images in the order of the
 * kinds asked for, so that a position in the request is also the image's index.
 */
#include "module_icons.h"

#include "drawings/content_classes.h"
#include "fs/module.h"
#include "win/image_list.h"
#include "win/load_image.h"

namespace drawings {
namespace {

HINSTANCE g_instance = nullptr;

// The icons' resource ids are the icon index plus one (resources/drawings.rcs).
constexpr int kFirstIconId = 1;
constexpr int kIconSize = 16;

}  // namespace

// Falls back to a lookup by module name while no instance is set, as before the host's init
// message or after unloading.
HINSTANCE ModuleInstance() {
    if (g_instance)
        return g_instance;
    return GetModuleHandleW(kVrCtDrawingsModule);
}

void SetModuleInstance(HINSTANCE instance) {
    g_instance = instance;
}

int IconIndexOf(ContentKind kind) {
    return static_cast<int>(kind);
}

HIMAGELIST CreateKindImageList(const std::vector<ContentKind>& kinds) {
    HINSTANCE instance = ModuleInstance();
    if (!instance)
        return nullptr;
    HIMAGELIST list = ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK,
                                       static_cast<int>(kinds.size()), 0);
    if (!list)
        return nullptr;
    for (ContentKind kind : kinds) {
        const int id = kFirstIconId + IconIndexOf(kind);
        HICON icon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, kIconSize, kIconSize, 0));
        const bool added = icon && ImageList_AddIcon(list, icon) >= 0;
        if (icon)
            DestroyIcon(icon);
        // One missing icon gives up the whole list, since skipping it would shift the later images
        // to wrong indexes.
        if (!added) {
            ImageList_Destroy(list);
            return nullptr;
        }
    }
    return list;
}

}  // namespace drawings
