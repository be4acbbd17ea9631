// The drawings the extension's tests open: the build's sample drawings in the program folder and
// the ones ezdxf wrote (drawing/testdata/make_ezdxf_drawings.py), as Windows paths.
#pragma once

#include <filesystem>
#include <string>

#include "testing/windows_paths.h"

namespace drawings::testing {

// A sample drawing by its name without the extension ("Furniture").
inline std::u16string SamplePath(const std::string& name) {
    return contora::testing::WindowsPathOf(std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" /
                                           "Contora" / (name + ".dxf"));
}

// A drawing ezdxf wrote, by its file name ("R2018.dxf").
inline std::u16string EzdxfPath(const std::string& name) {
    return contora::testing::WindowsPathOf(std::filesystem::path(DRAWING_EZDXF_DIR) / name);
}

}  // namespace drawings::testing
