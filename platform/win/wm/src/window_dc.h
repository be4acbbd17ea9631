// DCs on window surfaces.
#pragma once

#include "window_store.h"

namespace win::detail {

struct WindowDCRequest {
    bool whole_window = false;    // window coordinates (GetWindowDC, WM_NCPAINT)
    bool exclude_client = false;  // with whole_window: the frame only
    bool clip_children = false;   // leave the children out
    bool use_style = true;        // and also when the window has WS_CLIPCHILDREN
    HRGN area = nullptr;          // further limits, in the DC's coordinates
};

// A DC with the window's (or client area's) origin, clipped to what is visible of it.
HDC MakeWindowDC(Window* w, const WindowDCRequest& request);
// Frees the DC and reports the damage (window coordinates; null: the whole window).
void ReleaseWindowDC(Window* w, HDC hdc, const RECT* damaged_window_area);
HDC ScreenDC();
void ResetSurfaces();

}  // namespace win::detail
