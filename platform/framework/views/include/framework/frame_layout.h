// How a frame lays out its children: the framework's window ids of control bars and panes,
// the private messages of the layout, and RepositionBars, which asks each control bar for
// its place and gives the rest of the client area to one window.
//
// A frame's layout goes through its children in z-order from the top (the order they were
// created in). Each child whose id lies in the range gets WM_SIZEPARENT with the
// AFX_SIZEPARENTPARAMS below: a visible control bar takes its strip off the side it is aligned
// to (rect shrinks) and says where it goes; other windows ignore the message. The left-over
// window (the pane, id AFX_IDW_PANE_FIRST) then fills what remains. The moves are collected
// and made at the end, so that a query (reposQuery) moves nothing.
#pragma once

#include <vector>

#include "framework/geometry.h"
#include "win/types.h"

class CWnd;

// The framework's window ids.
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;  // 59392
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;  // 59392: the main toolbar
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;  // 59648: the first pane of a frame
inline constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// Private messages of frames and views (the range WM_SIZEPARENT..WM_RECALCPARENT belongs to
// the framework; WM_IDLEUPDATECMDUI, 0x0363, is the core's).
inline constexpr UINT WM_SIZEPARENT = 0x0361;     // lParam: AFX_SIZEPARENTPARAMS*
inline constexpr UINT WM_INITIALUPDATE = 0x0364;  // sent to views by InitialUpdateFrame
inline constexpr UINT WM_RECALCPARENT = 0x0368;   // posted by a frame to itself: RecalcLayout

// One move of a layout pass: the window and its new rectangle in its parent's client area.
struct AFX_WINDOW_MOVE {
    HWND hwnd = nullptr;
    RECT rect{};
};

struct AFX_SIZEPARENTPARAMS {
    // Null for a query: bars then say nothing about where they go.
    std::vector<AFX_WINDOW_MOVE>* moves = nullptr;
    RECT rect{};           // what is still free; each bar takes its strip off it
    SIZE sizeTotal{};      // the bars' extent: heights of horizontal ones, widths of vertical ones
    BOOL bStretch = TRUE;  // bars stretch along their side
};

// RepositionBars' flags.
inline constexpr UINT reposDefault = 0;  // place the bars and the left-over window
inline constexpr UINT reposQuery = 1;    // only answer what is left in rect_param
inline constexpr UINT reposExtra = 2;    // also keep rect_param's widths free around the pane
inline constexpr UINT reposNoPosLeftOver = 0x8000;  // place the bars only

namespace framework {

// Lays out the children of `parent` whose ids lie in first..last: the control bars by their
// answers to WM_SIZEPARENT, then the child `left_over` in what remains (within rect_client
// when given, else the client area). reposQuery writes the remaining rectangle into
// rect_param and moves nothing; reposExtra deflates the left-over rectangle by rect_param's
// left, top, right and bottom. Windows that would not change are not moved.
void RepositionBars(CWnd* parent, UINT first, UINT last, UINT left_over, UINT flags = reposDefault,
                    LPRECT rect_param = nullptr, LPCRECT rect_client = nullptr,
                    BOOL stretch = TRUE);

// Makes the moves of a layout pass (SWP_NOZORDER | SWP_NOACTIVATE), skipping windows that are
// already where they should be.
void ApplyWindowMoves(const std::vector<AFX_WINDOW_MOVE>& moves);

}  // namespace framework
