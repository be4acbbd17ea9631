// Writes the seed corpus of shell_link_fuzz into the folder given: shortcuts of each kind
// the writer makes (drive path with ANSI and Unicode names, share, every string, an extra
// block) and .url files in each encoding the reader accepts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "id_list_path.h"
#include "link_file.h"
#include "url_file.h"

namespace {

// The stream is a temporary, so the file is flushed and closed by the time the function returns.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Goes through the binary Write, so line endings and the byte order mark reach the file exactly as
// spelled.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The path is stored twice, as an ID list and as the local base path of the link info, so the seed
// exercises both.
shell::LinkFile DriveLink(const std::u16string& path) {
    shell::LinkFile link;
    link.id_list = shell::IdListForPath(path);
    shell::LinkInfo info;
    info.volume = shell::LinkVolume{3, 0x1234ABCD, u"OS"};
    info.local_base_path = path;
    link.link_info = info;
    return link;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Must come before the writes, because opening an output stream doesn't create missing
    // folders.
    std::filesystem::create_directories(folder);

    Write(folder / "local.lnk", shell::WriteLinkFile(DriveLink(u"C:\\Projects\\plan.dxf")));

    shell::LinkFile wide = DriveLink(u"C:\\図面\\Grundriß.dxf");
    // Both dereferences rely on DriveLink having set the link info and its volume.
    wide.link_info->volume->label = u"Клиент";
    wide.description = u"description";
    wide.relative_path = u".\\図面\\Grundriß.dxf";
    wide.working_directory = u"C:\\図面";
    wide.arguments = u"-a \"b\"";
    wide.icon_location = u"C:\\icons\\plan.ico";
    // The payload repeats the block's header in little-endian order: the size 12, the signature
    // 0xA0000002, then four bytes of data.
    wide.extra.push_back({0xA0000002, {12, 0, 0, 0, 2, 0, 0, 0xA0, 1, 2, 3, 4}});
    Write(folder / "wide.lnk", shell::WriteLinkFile(wide));

    // No ID list, volume or local path here: the target is the share name joined with the suffix,
    // \\server\cad and Library\chairs.dwg.
    shell::LinkFile unc;
    shell::LinkInfo share;
    share.network = shell::LinkNetwork{u"\\\\server\\cad", u"Z:", shell::kNetworkProviderLanman};
    share.common_path_suffix = u"Library\\chairs.dwg";
    unc.link_info = share;
    Write(folder / "unc.lnk", shell::WriteLinkFile(unc));

    WriteText(folder / "crlf.url", "[InternetShortcut]\r\nURL=https://example.com/a.dwg\r\n");
    // Starts with the UTF-8 byte order mark, and C3 A9 is é in UTF-8.
    WriteText(folder / "lf-bom.url",
              "\xEF\xBB\xBF[InternetShortcut]\nURL=https://example.com/\xC3\xA9\n");
    shell::UrlFile url;
    shell::SetUrlOf(url, u"https://example.com/図面+α.dxf");
    Write(folder / "wide.url", shell::WriteUrlFile(url));
    std::printf("seeds written to %s\n", folder.c_str());
    return 0;
}
