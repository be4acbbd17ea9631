// Item identifier lists (PIDLs): a sequence of items, each a 16-bit size (counting itself)
// and opaque bytes, ended by a size of 0. Lists handed out by the shell come from the task
// allocator (the shell allocator is the task allocator here) and are freed with ILFree or
// CoTaskMemFree.
#pragma once

#include "base/types.h"
#include "com/task_allocator.h"

#pragma pack(push, 1)
struct SHITEMID {
    USHORT cb;  // size of the item including cb; 0 ends the list
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
#pragma pack(pop)

using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

// The size in bytes of the list including its terminator; 0 for a null list.
UINT ILGetSize(PCIDLIST_ABSOLUTE pidl);
// A copy from the task allocator, or null for a null list or when out of memory.
PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE pidl);
void ILFree(PIDLIST_ABSOLUTE pidl);

// The shell's allocator: the task allocator's IMalloc (one reference for the caller).
HRESULT SHGetMalloc(IMalloc** malloc);
