// Reading and writing DROPFILES blocks.

#include "shell/dropped_files.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error.h"
#include "base/text.h"

namespace {

inline constexpr UINT kCountFiles = 0xFFFFFFFF;

// A dropped-file block, locked while this lives. The list is scanned in place, bounded by
// GlobalSize, so a damaged header or an unterminated list never reads past the block.
class DropBlock {
public:
    explicit DropBlock(HDROP drop) : m_block(reinterpret_cast<HGLOBAL>(drop)) {
        m_bytes = static_cast<const BYTE*>(GlobalLock(m_block));
        if (!m_bytes) {
            SetLastError(ERROR_INVALID_HANDLE);
            return;
        }
        m_size = GlobalSize(m_block);
        if (m_size < sizeof(DROPFILES)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return;
        }
        std::memcpy(&m_header, m_bytes, sizeof(DROPFILES));
        if (m_header.pFiles < sizeof(DROPFILES) || m_header.pFiles > m_size) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return;
        }
        m_valid = true;
    }
    ~DropBlock() {
        if (m_bytes) {
            const DWORD error = GetLastError();  // unlocking sets it; the caller's answer stays
            GlobalUnlock(m_block);
            SetLastError(error);
        }
    }
    DropBlock(const DropBlock&) = delete;
    DropBlock& operator=(const DropBlock&) = delete;

    bool Valid() const { return m_valid; }
    const DROPFILES& Header() const { return m_header; }

    // The number of complete paths.
    UINT Count() const {
        return m_header.fWide ? Scan<char16_t>(kCountFiles, nullptr)
                              : Scan<char>(kCountFiles, nullptr);
    }
    // Path `index`, when the list has it.
    std::optional<std::u16string> Path(UINT index) const {
        std::u16string path;
        const UINT seen = m_header.fWide ? Scan<char16_t>(index, &path) : Scan<char>(index, &path);
        if (seen <= index)
            return std::nullopt;
        return path;
    }

private:
    // Walks the paths, each complete with its terminator, up to an empty one or the end of
    // the block; stops after path `wanted` (stored in *path). Answers how many it passed.
    template <typename Char>
    UINT Scan(UINT wanted, std::u16string* path) const {
        UINT passed = 0;
        std::size_t begin = m_header.pFiles;
        for (std::size_t at = begin; at + sizeof(Char) <= m_size; at += sizeof(Char)) {
            Char ch;
            std::memcpy(&ch, m_bytes + at, sizeof(Char));
            if (ch != 0)
                continue;
            if (at == begin)
                break;  // the empty path that ends the list
            if (passed == wanted) {
                *path = Text<Char>(begin, at);
                return passed + 1;
            }
            ++passed;
            begin = at + sizeof(Char);
        }
        return passed;
    }

    template <typename Char>
    std::u16string Text(std::size_t begin, std::size_t end) const {
        std::basic_string<Char> text((end - begin) / sizeof(Char), Char{});
        std::memcpy(text.data(), m_bytes + begin, end - begin);
        if constexpr (sizeof(Char) == 1) {
            return base::Utf8ToUtf16(text);
        } else {
            return text;
        }
    }

    HGLOBAL m_block;
    const BYTE* m_bytes = nullptr;
    std::size_t m_size = 0;
    DROPFILES m_header;
    bool m_valid = false;
};

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    DropBlock block(drop);
    if (!block.Valid())
        return 0;
    if (index == kCountFiles)
        return block.Count();
    std::optional<std::u16string> path = block.Path(index);
    if (!path)
        return 0;
    if (!buffer)
        return static_cast<UINT>(path->size());
    if (size == 0)
        return 0;
    const std::size_t copied = std::min<std::size_t>(path->size(), size - 1);
    std::char_traits<WCHAR>::copy(buffer, path->data(), copied);
    buffer[copied] = u'\0';
    return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
    DropBlock block(drop);
    if (!block.Valid() || !point)
        return FALSE;
    *point = block.Header().pt;
    return block.Header().fNC ? FALSE : TRUE;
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
