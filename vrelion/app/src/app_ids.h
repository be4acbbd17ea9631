// Control ids of the main frame's windows (what scripts name with "#ID") and the menu's
// commands.
#pragma once

#include "framework/frame_layout.h"

namespace vrelion::app {

inline constexpr UINT kDrawingViewId = AFX_IDW_PANE_FIRST;  // 59648
inline constexpr UINT kMenuBarId = AFX_IDW_CONTROLBAR_FIRST + 30;
inline constexpr UINT kCommandLineBarId = AFX_IDW_CONTROLBAR_FIRST + 31;

// Menu commands.
inline constexpr UINT kCmdFileNew = 0xE100;
inline constexpr UINT kCmdFileOpen = 0xE101;
inline constexpr UINT kCmdFileClose = 0xE102;
inline constexpr UINT kCmdFileSaveAs = 0xE104;
inline constexpr UINT kCmdAppExit = 0xE141;
inline constexpr UINT kCmdViewCommandLine = kCommandLineBarId;  // toggles the bar of that id
inline constexpr UINT kCmdAppAbout = 0xE140;

}  // namespace vrelion::app
