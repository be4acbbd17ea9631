// The window procedures of the basic controls, registered by controls::RegisterBasicControls.
#pragma once

#include "win/types.h"

namespace controls::detail {

// Definitions must keep this namespace and parameter list; a different list would declare a
// separate overload, and uses of these declarations would fail to link.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT UpDownProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Falls back to DefWindowProcW for a window that has no ProgressState.
LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT AnimationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT StatusBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace controls::detail
