/*
 * Keeps two image lists for the whole process, one of large and one of small icons, which grow as
 * icons are asked for. SystemImageIndex renders a key's icon once in both sizes, appends the pair
 * and remembers its index. Both lists are kept at the same length, so one index serves either of
 * them.
 */
#include <map>

#include "shell/icons.h"
#include "win/icon.h"
#include "win/image_list.h"

namespace shell {
namespace {

constexpr int kLargeSize = 32;
constexpr int kSmallSize = 16;
constexpr UINT kListFlags = ILC_COLOR32 | ILC_MASK;

struct SystemLists {
    HIMAGELIST large = nullptr;
    HIMAGELIST small = nullptr;
    // Holds only pairs that were added, so a key that failed is rendered again on the next call.
    std::map<IconKey, int> indices;
};

bool AppendPair(SystemLists& lists, const IconPixels& large, const IconPixels& small) {
    HICON large_icon = CreateIconFromPixels(large);
    HICON small_icon = CreateIconFromPixels(small);
    int large_index = -1;
    int small_index = -1;
    // Neither list is touched unless both icons exist.
    if (large_icon && small_icon) {
        large_index = ImageList_AddIcon(lists.large, large_icon);
        small_index = ImageList_AddIcon(lists.small, small_icon);
    }
    if (large_icon)
        DestroyIcon(large_icon);
    if (small_icon)
        DestroyIcon(small_icon);
    // Both lists must stay the same length, so that an index names one icon in either.
    if (large_index < 0 || small_index < 0 || large_index != small_index) {
        // Cutting back to the shorter list drops a half-added pair. If both held 5 images and only
        // the large one grew to 6, both return to 5.
        const int keep =
            std::min(ImageList_GetImageCount(lists.large), ImageList_GetImageCount(lists.small));
        ImageList_SetImageCount(lists.large, keep);
        ImageList_SetImageCount(lists.small, keep);
        return false;
    }
    return true;
}

SystemLists& Lists() {
    // Built on the first call and kept until the process ends.
    static SystemLists lists = [] {
        SystemLists made;
        made.large = ImageList_Create(kLargeSize, kLargeSize, kListFlags, 0, 16);
        made.small = ImageList_Create(kSmallSize, kSmallSize, kListFlags, 0, 16);
        // Image 0 is the shortcut arrow, the lists' overlay image for shortcuts.
        if (made.large && made.small &&
            AppendPair(made, LinkOverlayImage(kLargeSize), LinkOverlayImage(kSmallSize))) {
            ImageList_SetOverlayImage(made.large, 0, kLinkOverlayNumber);
            ImageList_SetOverlayImage(made.small, 0, kLinkOverlayNumber);
        }
        return made;
    }();
    return lists;
}

}  // namespace

HIMAGELIST SystemImageList(bool small) {
    SystemLists& lists = Lists();
    return small ? lists.small : lists.large;
}

int SystemImageIndex(const IconKey& key) {
    SystemLists& lists = Lists();
    if (!lists.large || !lists.small)
        return -1;
    if (const auto it = lists.indices.find(key); it != lists.indices.end())
        return it->second;
    IconPixels large = RenderThemedIcon(key.names, kLargeSize);
    IconPixels small = RenderThemedIcon(key.names, kSmallSize);
    if (key.link_overlay) {
        // The arrow becomes part of the pixels here, so these images need no overlay when drawn.
        DrawLinkOverlay(large);
        DrawLinkOverlay(small);
    }
    // The current count is the index the new pair will get, so it has to be read before appending.
    const int index = ImageList_GetImageCount(lists.large);
    if (!AppendPair(lists, large, small))
        return -1;
    lists.indices.emplace(key, index);
    return index;
}

}  // namespace shell
