// Global memory blocks, the HGLOBAL media of data objects and dropped-file lists.
//
// A GMEM_FIXED block's handle is its address, as on Windows; a GMEM_MOVEABLE block has a
// handle of its own that GlobalLock turns into the address and that counts its locks. Every
// live handle is known to the table behind these calls, so a stale or foreign handle fails
// with ERROR_INVALID_HANDLE instead of touching memory. Blocks never move and are never
// discarded: GMEM_DISCARDABLE, GlobalReAlloc and GlobalFlags are left out (nothing uses them).
#pragma once

#include "base/types.h"

using HGLOBAL = HANDLE;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of `bytes` bytes (zero-filled with GMEM_ZEROINIT); null with
// ERROR_NOT_ENOUGH_MEMORY, or ERROR_INVALID_PARAMETER for flags other than the ones above.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address. A moveable block's lock count goes up by one; a fixed block has none.
// Null with ERROR_INVALID_HANDLE for a handle that is not a live block.
LPVOID GlobalLock(HGLOBAL memory);
// Nonzero while a moveable block stays locked; zero with NO_ERROR when the count reaches zero;
// zero with ERROR_NOT_LOCKED when it was not locked (fixed blocks never are), or with
// ERROR_INVALID_HANDLE.
BOOL GlobalUnlock(HGLOBAL memory);
// Null on success (a locked block is freed too); the handle itself with ERROR_INVALID_HANDLE.
HGLOBAL GlobalFree(HGLOBAL memory);
// The size asked for at allocation; 0 with ERROR_INVALID_HANDLE for a bad handle.
SIZE_T GlobalSize(HGLOBAL memory);
