// Dropped files: the CF_HDROP format of a drag (a DROPFILES header followed by a list of
// paths, each ending in a null character, the list ending in one more), the calls that read
// it, and the builder that drag sources use to make one.
#pragma once

#include <span>
#include <string>

#include "base/global_memory.h"
#include "win/types.h"

CONTORA_DECLARE_HANDLE(HDROP);

// 20 bytes, as on Windows: pFiles is the offset of the first path from the start of the
// structure; pt is the drop point in the target window's client coordinates (fNC: in its
// non-client area); fWide says whether the paths are UTF-16 or narrow (UTF-8 here, the
// platform's narrow encoding).
struct DROPFILES {
    DWORD pFiles = sizeof(DROPFILES);
    POINT pt{};
    BOOL fNC = FALSE;
    BOOL fWide = TRUE;
};
static_assert(sizeof(DROPFILES) == 20);

// index 0xFFFFFFFF: the number of paths. Otherwise, with a null buffer, the length of path
// `index` in characters (without its terminator); with a buffer, the path copied and
// null-terminated, cut to size - 1 characters, and the number of characters copied. 0 for an
// index past the end, a zero size, or a handle that is not a global block with a readable
// list (ERROR_INVALID_HANDLE / ERROR_INVALID_PARAMETER). A path whose terminator lies past
// the end of the block is not part of the list.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// The drop point; TRUE when it lies in the client area (fNC is FALSE).
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the block.
void DragFinish(HDROP drop);

namespace shell {

// A new CF_HDROP block (GHND) holding `paths` as UTF-16, or null: ERROR_INVALID_PARAMETER
// for an empty list or a path that is empty or holds a null character (it would end the list
// early), ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL MakeDropFiles(std::span<const std::u16string> paths, POINT point = {},
                      bool non_client = false);

}  // namespace shell
