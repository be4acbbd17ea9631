// Fuzz target of the DXF reader: any bytes give a drawing or an error, never a crash, a hang
// or unbounded memory. With clang it is a libFuzzer target; with GCC the same entry point
// runs over the files and folders given on the command line (a corpus), so that the corpus
// is checked in every build that asks for it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawing/dxf_reader.h"
#include "drawing/renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool entities : {true, false}) {
        drawing::ReadResult r = drawing::ReadDxf(bytes, {entities});
        // Whatever was read must measure without trouble.
        for (const drawing::Block& b : r.drawing.blocks) {
            (void)drawing::BlockExtents(r.drawing, b.name);
        }
    }
    return 0;
}

#if !defined(DXF_FUZZ_LIBFUZZER)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> paths;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
                if (entry.is_regular_file()) {
                    paths.push_back(entry.path());
                }
            }
        } else {
            paths.emplace_back(argv[i]);
        }
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            // Every prefix of small inputs, as truncated files.
            for (size_t cut = 0; bytes.size() < 20000 && cut < bytes.size(); cut += 97) {
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), cut);
            }
            ++files;
        }
    }
    std::printf("%zu inputs read\n", files);
    return 0;
}
#endif
