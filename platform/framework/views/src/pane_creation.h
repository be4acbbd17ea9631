// Making a pane from a run-time class, shared by frames and splitters.
#pragma once

#include "framework/create_context.h"
#include "framework/wnd.h"

namespace framework::detail {

// A new object of `cls` (dynamically creatable, derived from CWnd) with its window made as
// a child of `parent` with id `id`, or null. A failed creation leaves nothing behind: an
// object that deletes itself in PostNcDestroy (views, frames, bars with m_bAutoDelete) has
// done so, any other is deleted here.
CWnd* CreatePane(CRuntimeClass* cls, CWnd* parent, UINT id, DWORD style, const RECT& rect,
                 CCreateContext* context);

}  // namespace framework::detail
