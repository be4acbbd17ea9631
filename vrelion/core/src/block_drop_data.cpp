// The block reference of drags onto the drawing view: two null-terminated UTF-16 texts in
// an HGLOBAL (vrelion/block_drag.h).
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/global_memory.h"
#include "database.h"
#include "ole/data_object_helpers.h"
#include "vrelion/block_drag.h"
#include "win/clipboard_formats.h"

namespace vrelion {

// Registering a name again gives the same number, so drag source and drop target agree on the
// format without sharing a variable.
CLIPFORMAT BlockDragFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kBlockDragFormatName));
}

com::ComPtr<IDataObject> MakeBlockDragData(const WCHAR* source_path, const WCHAR* block_name) {
    if (!source_path || !*source_path || !block_name || !*block_name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    std::u16string full = FullWindowsPath(source_path);
    if (full.empty())
        full = source_path;
    // Both terminators belong to the payload, because the reader searches for each. "C:\a.dxf"
    // with block "B" makes 8 + 1 + 1 + 1 = 11 units, 22 bytes.
    std::u16string payload = full + u'\0' + block_name + u'\0';
    const std::size_t bytes = payload.size() * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return {};
    void* locked = GlobalLock(memory);
    std::memcpy(locked, payload.data(), bytes);
    GlobalUnlock(memory);
    com::ComPtr<IDataObject> data = ole::MakeDataObject();
    // Until the data object has taken the memory it still belongs to this function, so either
    // failure frees it here. After success it must not be freed.
    if (!data || FAILED(ole::SetGlobalData(data.Get(), BlockDragFormat(), memory))) {
        GlobalFree(memory);
        return {};
    }
    return data;
}

std::optional<BlockDragData> ReadBlockDragData(IDataObject* data) {
    if (!data)
        return std::nullopt;
    FORMATETC format = ole::GlobalFormat(BlockDragFormat());
    STGMEDIUM medium;
    if (data->GetData(&format, &medium) != S_OK)
        return std::nullopt;
    std::u16string text;
    if (medium.tymed == TYMED_HGLOBAL) {
        // The size may be larger than what was asked for at allocation, so the terminators, not
        // the size, decide where the texts end.
        const SIZE_T bytes = GlobalSize(medium.hGlobal);
        if (const void* locked = GlobalLock(medium.hGlobal)) {
            text.resize(bytes / sizeof(char16_t));
            std::memcpy(text.data(), locked, text.size() * sizeof(char16_t));
            GlobalUnlock(medium.hGlobal);
        }
    }
    // The text is a copy by now, so the medium can go before the checks and no early return leaks
    // it.
    ReleaseStgMedium(&medium);
    const std::size_t path_end = text.find(u'\0');
    if (path_end == std::u16string::npos || path_end == 0)
        return std::nullopt;
    const std::size_t name_end = text.find(u'\0', path_end + 1);
    if (name_end == std::u16string::npos || name_end == path_end + 1)
        return std::nullopt;
    // For "C:\a.dxf", null, "B", null: path_end is 8 and name_end is 10, so the name is the 1 unit
    // from index 9.
    return BlockDragData{text.substr(0, path_end),
                         text.substr(path_end + 1, name_end - path_end - 1)};
}

}  // namespace vrelion
