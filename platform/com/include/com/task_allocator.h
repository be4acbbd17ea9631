// The task allocator: the one heap for memory that crosses between a COM caller and its
// callee (out-strings that are not BSTRs, arrays of results). What one side allocates with
// CoTaskMemAlloc, or with the IMalloc that CoGetMalloc gives, the other frees with
// CoTaskMemFree.
#pragma once

#include "com/unknown.h"

struct IMalloc : IUnknown {
    virtual void* Alloc(SIZE_T size) = 0;
    virtual void* Realloc(void* memory, SIZE_T size) = 0;
    virtual void Free(void* memory) = 0;
    // The size asked for when the block was allocated.
    virtual SIZE_T GetSize(void* memory) = 0;
    // 1 yes, 0 no, -1 cannot tell; this heap cannot tell.
    virtual int DidAlloc(void* memory) = 0;
    virtual void HeapMinimize() = 0;

protected:
    ~IMalloc() = default;
};
COM_INTERFACE_ID(IMalloc, "{00000002-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IMalloc = com::IidOf<IMalloc>();
using LPMALLOC = IMalloc*;

inline constexpr DWORD MEMCTX_TASK = 1;

// A block of size bytes (a valid, distinct block also for 0); null when out of memory.
void* CoTaskMemAlloc(SIZE_T size);
// Null memory allocates; size 0 frees memory and answers null. On failure the old block is
// left as it was.
void* CoTaskMemRealloc(void* memory, SIZE_T size);
void CoTaskMemFree(void* memory);
// The task allocator's IMalloc; memory_context must be MEMCTX_TASK.
HRESULT CoGetMalloc(DWORD memory_context, IMalloc** malloc);
