// Each listed block's own small picture for the palette's icon views.
#pragma once

#include <string>
#include <vector>

#include "drawing/model.h"
#include "win/types.h"

namespace drawings {

// The pixel size of the block pictures: the palette's large icons. The small list takes them
// scaled down when they are merged.
constexpr int kBlockImageSize = 32;
// The most blocks a listing gives pictures of; beyond it every block shows the generic icon.
constexpr std::size_t kMostBlockPictures = 256;

// An image list of size x size pictures of the named blocks, each rendered fitted on white
// with the light-background colours, with magenta (255, 0, 255) as the transparent colour.
// positions[i] is the picture of names[i] in the list, or -1 for a block that draws nothing.
// Null (positions all -1) when no block draws anything or the list cannot be made. The caller
// destroys the list.
HIMAGELIST CreateBlockImageList(const drawing::Drawing& drawing,
                                const std::vector<std::u16string>& names, int size,
                                std::vector<int>* positions);

}  // namespace drawings
