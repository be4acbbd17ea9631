// The basic controls' page: buttons, statics, edits, combo and list boxes, up-down, progress,
// animation, status bar and tooltip, drawn by the basic part (controls/basic_gallery.h),
// which names its files basic-*.png.

#include <algorithm>
#include <filesystem>

#include "controls/basic_gallery.h"
#include "gallery.h"

namespace gallery {

std::vector<std::string> RenderBasicPage(const std::string& folder) {
    std::vector<std::string> files;
    if (!controls::RenderBasicGallery(folder))
        return files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("basic-") && name.ends_with(".png"))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace gallery
