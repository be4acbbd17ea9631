/*
 * Turns a target path into the fields of a LinkFile, and works out where a target that has moved
 * may be now. NormaliseTargetPath gives paths one form; DescribeTarget takes its path as given and
 * knows only the backslash forms, so normalising comes first. ResolveCandidates reads back the
 * link information and relative path that a link holds, and only builds paths: whether a candidate
 * exists is left to the caller. Nothing is kept between calls, and drive paths and UNC paths take
 * separate branches.
 */
#include "link_target.h"

#include <algorithm>

#include "base/text.h"
#include "fs/attributes.h"
#include "fs/drive_map.h"
#include "fs/drives.h"
#include "fs/find.h"
#include "fs/paths.h"
#include "id_list_path.h"

namespace shell {
namespace {

// "X:\...": a full path on a drive letter.
bool IsFullDrivePath(std::u16string_view path) {
    // "C:x" fails the test: without the backslash it depends on the current folder of the drive.
    return path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
}

bool IsUncPath(std::u16string_view path) {
    return path.size() > 2 && path[0] == u'\\' && path[1] == u'\\';
}

// "\\server\share" and the rest after it (without its leading backslash).
std::pair<std::u16string, std::u16string> SplitShare(std::u16string_view path) {
    // The search starts at 2 to step over the leading "\\". "\\srv\cad\lib\a.dwg" gives
    // "\\srv\cad" and "lib\a.dwg"; a path that ends with the server or the share name comes back
    // whole, with an empty rest.
    const std::size_t server_end = path.find(u'\\', 2);
    if (server_end == std::u16string_view::npos)
        return {std::u16string(path), {}};
    const std::size_t share_end = path.find(u'\\', server_end + 1);
    if (share_end == std::u16string_view::npos)
        return {std::u16string(path), {}};
    return {std::u16string(path.substr(0, share_end)), std::u16string(path.substr(share_end + 1))};
}

std::vector<std::u16string> Components(std::u16string_view path) {
    std::vector<std::u16string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find(u'\\', at);
        if (end == std::u16string_view::npos)
            end = path.size();
        // Empty pieces are skipped, so doubled, leading and trailing backslashes add nothing:
        // "a\\b\" gives "a" and "b".
        if (end > at)
            parts.emplace_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Keeps the trailing backslash, so that a name can be appended directly; empty when there is no
// backslash.
std::u16string FolderOf(std::u16string_view file) {
    const std::size_t slash = file.rfind(u'\\');
    if (slash == std::u16string_view::npos)
        return {};
    return std::u16string(file.substr(0, slash + 1));
}

std::u16string NameOf(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string FullPath(std::u16string_view path) {
    const std::u16string text(path);
    std::u16string buffer(MAX_PATH, u'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The result is the length without the terminator when the buffer is large enough, and the
        // size needed with it when not. A full path of 300 characters first returns 301; the
        // buffer grows to 301, and the second call returns 300, which is below the size and is
        // accepted. On failure the text comes back unchanged.
        const DWORD length = GetFullPathNameW(text.c_str(), static_cast<DWORD>(buffer.size()),
                                              buffer.data(), nullptr);
        if (length == 0)
            return text;
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length, u'\0');
    }
    return text;
}

// Signatures of the blocks DescribeTarget removes; extra blocks with other signatures stay in the
// link.
constexpr DWORD kTargetBlocks[] = {kEnvironmentBlock,   kTrackerBlock,     kSpecialFolderBlock,
                                   kPropertyStoreBlock, kKnownFolderBlock, kVistaIdListBlock};

}  // namespace

std::u16string NormaliseTargetPath(std::u16string_view path) {
    if (path.empty())
        return {};
    std::u16string full = IsUncPath(path) ? std::u16string(path) : FullPath(path);
    std::replace(full.begin(), full.end(), u'/', u'\\');
    // The length that must survive the trimming: 3 for "C:\", or the share and one backslash.
    // "\\srv\cad\" has exactly its 10 characters and stays, while "\\srv\cad\lib\" loses its last
    // one.
    const std::size_t root = IsUncPath(full) ? SplitShare(full).first.size() + 1 : 3;
    while (full.size() > root && full.back() == u'\\')
        full.pop_back();
    return full;
}

void DescribeTarget(const std::u16string& path, LinkFile& link) {
    // What the old target left is cleared before anything is read, so a field that cannot be
    // filled below ends up empty instead of stale.
    std::erase_if(link.extra, [](const ExtraDataBlock& block) {
        return std::find(std::begin(kTargetBlocks), std::end(kTargetBlocks), block.signature) !=
               std::end(kTargetBlocks);
    });
    link.environment_target.clear();
    link.attributes = 0;
    link.creation_time = link.access_time = link.write_time = FILETIME{};
    link.file_size = 0;
    link.id_list.clear();
    link.link_info.reset();
    if (path.empty())
        return;

    WIN32_FIND_DATAW found{};
    // FindFirstFileW cannot open a drive root, so "C:\" gets its attributes by another call and
    // keeps zero times and size.
    const bool is_root = (IsFullDrivePath(path) && path.size() == 3);
    if (is_root) {
        link.attributes = GetFileAttributesW(path.c_str());
        if (link.attributes == INVALID_FILE_ATTRIBUTES)
            link.attributes = 0;
    } else if (HANDLE find = FindFirstFileW(path.c_str(), &found); find != INVALID_HANDLE_VALUE) {
        FindClose(find);
        link.attributes = found.dwFileAttributes;
        link.creation_time = found.ftCreationTime;
        link.access_time = found.ftLastAccessTime;
        link.write_time = found.ftLastWriteTime;
        // Only the low 32 bits are kept: a file of 4 GiB and 10 bytes is recorded as 10.
        link.file_size = found.nFileSizeLow;
    }

    // Built even when the file was not found, so a link can name a target that does not exist.
    LinkInfo info;
    if (IsFullDrivePath(path)) {
        link.id_list = IdListForPath(path);
        const std::u16string root = path.substr(0, 3);
        LinkVolume volume;
        volume.drive_type = GetDriveTypeW(root.c_str());
        WCHAR label[MAX_PATH + 1] = {};
        DWORD serial = 0;
        // When the volume cannot be read, the drive type and the path are still recorded, without
        // serial and label.
        if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr,
                                  nullptr, 0)) {
            volume.serial = serial;
            volume.label = label;
        }
        info.volume = volume;
        info.local_base_path = path;
    } else if (IsUncPath(path)) {
        auto [share, rest] = SplitShare(path);
        info.network = LinkNetwork{share, {}, kNetworkProviderLanman};
        info.common_path_suffix = rest;
    } else {
        return;  // not a path a shortcut can record
    }
    link.link_info = std::move(info);
}

std::u16string RelativeTargetPath(std::u16string_view from_file, std::u16string_view target) {
    if (!IsFullDrivePath(from_file) || !IsFullDrivePath(target) ||
        !base::EqualsNoCase(from_file.substr(0, 2), target.substr(0, 2)))
        return {};
    // From "C:\a\b\x.lnk" to "C:\a\c\d.txt", from is {a, b} and to is {a, c, d.txt}. One part is
    // common, so b costs one "..\" and the result is "..\c\d.txt".
    const auto from = Components(FolderOf(from_file).substr(3));
    const auto to = Components(target.substr(3));
    std::size_t common = 0;
    // The target's last part is never matched, so the result still ends in its name: from
    // "C:\a\b\x.lnk" to "C:\a" gives "..\..\a".
    while (common < from.size() && common + 1 < to.size() &&
           base::EqualsNoCase(from[common], to[common]))
        ++common;
    std::u16string relative;
    if (common == from.size())
        relative = u".\\";
    for (std::size_t i = common; i < from.size(); ++i)
        relative += u"..\\";
    for (std::size_t i = common; i < to.size(); ++i) {
        relative += to[i];
        if (i + 1 < to.size())
            relative += u'\\';
    }
    return relative;
}

std::vector<std::u16string> ResolveCandidates(const LinkFile& link, const std::u16string& target,
                                              const std::u16string& link_file, bool use_link_info) {
    std::vector<std::u16string> candidates;
    auto add = [&](std::u16string path) {
        // Normalising before the comparisons lets different spellings of one path count as
        // duplicates. The target itself is dropped too, since it is the path being replaced. The
        // first of equal paths stays, which keeps the search order.
        path = NormaliseTargetPath(path);
        if (path.empty() || base::EqualsNoCase(path, target))
            return;
        for (const std::u16string& known : candidates) {
            if (base::EqualsNoCase(known, path))
                return;
        }
        candidates.push_back(std::move(path));
    };
    if (use_link_info && link.link_info) {
        const LinkInfo& info = *link.link_info;
        // A link may carry both a volume and a network part, so these are two tests and not a
        // choice.
        if (info.volume)
            add(info.local_base_path + info.common_path_suffix);
        if (info.network) {
            std::u16string suffix =
                info.common_path_suffix.empty() ? u"" : u"\\" + info.common_path_suffix;
            add(info.network->net_name + suffix);
            if (!info.network->device_name.empty())
                add(info.network->device_name + suffix);
        }
    }
    if (!link_file.empty()) {
        const std::u16string folder = FolderOf(link_file);
        if (!link.relative_path.empty() && !folder.empty())
            add(folder + link.relative_path);
        if (!target.empty() && !folder.empty())
            add(folder + NameOf(target));
    }
    return candidates;
}

}  // namespace shell
