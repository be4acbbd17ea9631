// ExtractIconExW over the resource modules of win/resources. Icon groups are counted in the
// module's own order, which the resource compiler keeps sorted by id (named groups after the
// numbered ones); the order is read from the module's resource blob, since the resource part
// offers no enumeration.
#include <cstring>
#include <vector>

#include "fs/module.h"
#include "shell/icons.h"
#include "win/icon.h"
#include "win/load_image.h"
#include "win/resource.h"
#include "win/resource_format.h"

namespace {

namespace format = win::resource_format;

DWORD ReadDword(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The numbered icon groups of a module, in blob order. Named groups cannot be asked for by
// index through MAKEINTRESOURCEW and are left out.
std::vector<WORD> IconGroupIds(HMODULE module) {
    std::vector<WORD> ids;
    const auto blob_function =
        reinterpret_cast<format::BlobFunction>(GetProcAddress(module, format::kBlobSymbol));
    if (!blob_function)
        return ids;
    std::size_t size = 0;
    const BYTE* blob = blob_function(&size);
    if (!blob || size < format::kHeaderSize || std::memcmp(blob, format::kMagic, 4) != 0)
        return ids;
    const DWORD count = ReadDword(blob + 12);
    if (count > (size - format::kHeaderSize) / format::kEntrySize)
        return ids;
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* entry = blob + format::kHeaderSize + i * format::kEntrySize;
        const DWORD type = ReadDword(entry);
        const DWORD name = ReadDword(entry + 4);
        if (type == format::kTypeGroupIcon && !(name & format::kNamedKey) &&
            name <= format::kMaxOrdinal)
            ids.push_back(static_cast<WORD>(name));
    }
    return ids;
}

HICON LoadGroupIcon(HMODULE module, WORD id, int size) {
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    if (!file)
        return 0;
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return 0;
    const std::vector<WORD> groups = IconGroupIds(module);
    UINT result = 0;
    if (index == -1 && !large && !small) {
        result = static_cast<UINT>(groups.size());
    } else {
        std::vector<WORD> wanted;
        if (index >= 0) {
            for (std::size_t i = static_cast<std::size_t>(index);
                 i < groups.size() && wanted.size() < count; ++i)
                wanted.push_back(groups[i]);
        } else if (index >= -static_cast<int>(format::kMaxOrdinal) && count > 0) {
            wanted.push_back(static_cast<WORD>(-index));  // one group, by its id
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            HICON big = large ? LoadGroupIcon(module, wanted[i], 32) : nullptr;
            HICON little = small ? LoadGroupIcon(module, wanted[i], 16) : nullptr;
            if ((large && !big) || (small && !little)) {
                if (big)
                    DestroyIcon(big);
                if (little)
                    DestroyIcon(little);
                break;
            }
            if (large)
                large[i] = big;
            if (small)
                small[i] = little;
            ++result;
        }
    }
    FreeLibrary(module);
    return result;
}
