// Fuzz target of the shortcut readers (.lnk and .url): any bytes give a shortcut or an
// error, never a crash, a read outside the data or a hang; what is read writes and reads
// back. With clang it is a libFuzzer target; with GCC the same entry point runs over the
// files and folders given on the command line (the seed corpus that shell_fuzz_seeds
// writes), each also cut at every length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "id_list_path.h"
#include "link_file.h"
#include "url_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const shell::LinkParseResult link = shell::ParseLinkFile(bytes);
    if (link.link) {
        (void)shell::PathFromIdList(link.link->id_list);
        if (link.link->link_info)
            (void)shell::LinkInfoPath(*link.link->link_info);
        // Whatever was read must write a file that reads again.
        if (!shell::ParseLinkFile(shell::WriteLinkFile(*link.link)).link)
            std::abort();
    } else if (link.error.empty()) {
        std::abort();
    }
    (void)shell::PathFromIdList(bytes);

    shell::UrlParseResult url = shell::ParseUrlFile(bytes);
    if (url.file) {
        const std::u16string address = shell::UrlOf(*url.file);
        shell::SetUrlOf(*url.file, address);
        if (!shell::ParseUrlFile(shell::WriteUrlFile(*url.file)).file)
            std::abort();
    }
    return 0;
}

#if !defined(SHELL_FUZZ_LIBFUZZER)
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
                if (entry.is_regular_file())
                    paths.push_back(entry.path());
            }
        } else {
            paths.emplace_back(argv[i]);
        }
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            for (size_t cut = 0; cut <= bytes.size() && bytes.size() < 20000; ++cut)
                LLVMFuzzerTestOneInput(data, cut);
            ++files;
        }
    }
    std::printf("%zu inputs read\n", files);
    return files > 0 ? 0 : 1;
}
#endif
