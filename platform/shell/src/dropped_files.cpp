// Reading and writing DROPFILES blocks. The list is read from a copy of the block's bytes
// bounded by GlobalSize, so a damaged header or an unterminated list never reads past it.

#include "shell/dropped_files.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/text.h"

namespace {

inline constexpr UINT kCountFiles = 0xFFFFFFFF;

struct DropList {
    DROPFILES header;
    std::vector<std::u16string> paths;
};

// The paths of a list starting at `offset`, each complete with its terminator; the list ends
// at an empty path or at the end of the bytes.
template <typename Char>
std::vector<std::u16string> ReadPaths(const std::vector<BYTE>& bytes, std::size_t offset) {
    std::vector<std::u16string> paths;
    std::basic_string<Char> current;
    for (std::size_t at = offset; at + sizeof(Char) <= bytes.size(); at += sizeof(Char)) {
        Char ch;
        std::memcpy(&ch, bytes.data() + at, sizeof(Char));
        if (ch != 0) {
            current.push_back(ch);
            continue;
        }
        if (current.empty())
            break;
        if constexpr (sizeof(Char) == 1) {
            paths.push_back(base::Utf8ToUtf16(current));
        } else {
            paths.push_back(current);
        }
        current.clear();
    }
    return paths;
}

std::optional<DropList> ReadDropList(HDROP drop) {
    HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    const void* data = GlobalLock(block);
    if (!data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    const auto* first = static_cast<const BYTE*>(data);
    std::vector<BYTE> bytes(first, first + GlobalSize(block));
    GlobalUnlock(block);
    DropList list;
    if (bytes.size() < sizeof(DROPFILES)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::memcpy(&list.header, bytes.data(), sizeof(DROPFILES));
    if (list.header.pFiles < sizeof(DROPFILES) || list.header.pFiles > bytes.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    list.paths = list.header.fWide ? ReadPaths<char16_t>(bytes, list.header.pFiles)
                                   : ReadPaths<char>(bytes, list.header.pFiles);
    return list;
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    std::optional<DropList> list = ReadDropList(drop);
    if (!list)
        return 0;
    if (index == kCountFiles)
        return static_cast<UINT>(list->paths.size());
    if (index >= list->paths.size())
        return 0;
    const std::u16string& path = list->paths[index];
    if (!buffer)
        return static_cast<UINT>(path.size());
    if (size == 0)
        return 0;
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::char_traits<WCHAR>::copy(buffer, path.data(), copied);
    buffer[copied] = u'\0';
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    std::optional<DropList> list = ReadDropList(drop);
    if (!list || !point)
        return FALSE;
    *point = list->header.pt;
    return list->header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) {
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

namespace shell {

HGLOBAL MakeDropFiles(std::span<const std::u16string> paths, POINT point, bool non_client) {
    std::size_t characters = 1;  // the list's own terminator
    for (const std::u16string& path : paths) {
        if (path.empty() || path.find(u'\0') != std::u16string::npos) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        characters += path.size() + 1;
    }
    if (paths.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(WCHAR));
    if (!block)
        return nullptr;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    DROPFILES header;
    header.pt = point;
    header.fNC = non_client ? TRUE : FALSE;
    std::memcpy(bytes, &header, sizeof(header));
    std::size_t at = sizeof(DROPFILES);
    for (const std::u16string& path : paths) {
        std::memcpy(bytes + at, path.data(), path.size() * sizeof(WCHAR));
        at += (path.size() + 1) * sizeof(WCHAR);  // the terminator is already zero
    }
    GlobalUnlock(block);
    return block;
}

}  // namespace shell
