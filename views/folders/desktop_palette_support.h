// Small helpers shared by the folders tab's palette files (desktop_palette*.cpp,
// desktop_shortcuts.cpp, desktop_menus.cpp): resource texts, path joining and the frame's
// message boxes.
#pragma once

#include "base/types.h"
#include "com/variant.h"
#include "framework/arrays.h"
#include "framework/cstring.h"

class CVrCtContentFrame;
class CWnd;
class VrCtRegistryInfo;

namespace contora::views {

// A string of the resource module; empty when it (or the module) is missing.
CString PaletteString(UINT id);

// folder, a backslash unless folder already ends with one, and name.
CString JoinPath(const CString& folder, const CString& name);

// "X:" or "X:\".
bool IsDriveRootForm(const CString& path);

// The palette's registry object, null while there is no palette.
VrCtRegistryInfo* Registry();

// A message box owned by the frame's window (no owner without one); the button chosen.
int FrameMessage(const CVrCtContentFrame* frame, const CString& text, LPCWSTR caption, UINT type);

bool IsLiveWindow(const CWnd* wnd);

// Item paths as the folders tab hands a selection to an extension (context menus, drags): a
// one-dimensional SAFEARRAY of BSTR marked VT_ARRAY alone; empty when it cannot be made.
com::Variant PathSelection(const CStringArray& paths);

}  // namespace contora::views
