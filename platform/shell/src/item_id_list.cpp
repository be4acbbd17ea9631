/*
 * Measures, copies and frees item identifier lists as flat blocks of COM task memory, walking from
 * item to item by their 16-bit sizes.
 */
#include "shell/item_id_list.h"

#include <cstring>

UINT ILGetSize(PCIDLIST_ABSOLUTE pidl) {
    if (!pidl)
        return 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
    UINT size = 0;
    for (;;) {
        USHORT cb;
        // Items may start at odd addresses, hence the copy.
        std::memcpy(&cb, bytes + size, sizeof cb);
        // The terminator counts too: an empty list measures 2.
        if (cb == 0)
            return size + sizeof cb;
        size += cb;
    }
}

PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl) {
    const UINT size = ILGetSize(pidl);
    if (size == 0)
        return nullptr;
    void* copy = CoTaskMemAlloc(size);
    if (copy)
        std::memcpy(copy, pidl, size);
    return static_cast<PIDLIST_ABSOLUTE>(copy);
}

void ILFree(PIDLIST_ABSOLUTE pidl) {
    CoTaskMemFree(pidl);
}

HRESULT SHGetMalloc(IMalloc** malloc) {
    return CoGetMalloc(MEMCTX_TASK, malloc);
}
