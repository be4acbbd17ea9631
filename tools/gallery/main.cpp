// gallery [--check] OUTPUT_FOLDER: renders every page of the gallery into the folder. With
// --check, each file written is read back and must be a PNG in which some pixels differ from
// its top-left corner. Exit status: 0 when every page wrote its files (and they passed), 1 when
// one did not, 2 for a usage error.

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "controls/common_controls.h"
#include "controls/modal_answer.h"
#include "gallery.h"
#include "win/testing.h"

namespace {

// A file that shows something: a readable PNG in which at least a few pixels differ from
// the one in its top-left corner.
bool ShowsSomething(const std::string& path, std::string* why) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        *why = cairo_status_to_string(cairo_surface_status(image));
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto pixel = [&](int x, int y) {
        std::uint32_t value;
        std::memcpy(&value, data + y * stride + x * 4, 4);
        return value & 0x00FFFFFF;
    };
    std::uint32_t corner = width > 0 && height > 0 ? pixel(0, 0) : 0;
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            differing += pixel(x, y) != corner ? 1 : 0;
        }
    }
    cairo_surface_destroy(image);
    if (differing < 16) {
        *why = "blank (" + std::to_string(differing) + " pixels differ from the corner)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (folder.empty()) {
            folder = argv[i];
        } else {
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: gallery [--check] OUTPUT_FOLDER\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "gallery: cannot make the folder %s\n", folder.c_str());
        return 1;
    }

    int failures = 0;
    for (const gallery::Page& page : gallery::Pages()) {
        if (!page.render) {
            std::printf("%-14s (not built in)\n", page.name);
            continue;
        }
        // Each page starts from a fresh window system, as if it were its own program.
        win::ResetWindowSystemForTesting();
        controls::SetModalAnswerer(nullptr);
        InitCommonControls();
        std::vector<std::string> written = page.render(folder);
        if (written.empty()) {
            std::printf("%-14s FAILED: wrote nothing\n", page.name);
            ++failures;
            continue;
        }
        for (const std::string& path : written) {
            std::string why;
            if (check && !ShowsSomething(path, &why)) {
                std::printf("%-14s FAILED: %s: %s\n", page.name, path.c_str(), why.c_str());
                ++failures;
            } else {
                std::printf("%-14s %s\n", page.name, path.c_str());
            }
        }
    }
    win::ResetWindowSystemForTesting();
    return failures ? 1 : 0;
}
