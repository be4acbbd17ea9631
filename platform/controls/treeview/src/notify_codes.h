// The NM_* codes every common control sends. The list view part publishes them at global
// scope (controls/common_notify.h), and this part does not depend on it; these copies stay in
// a namespace of their own so that a file that includes both still compiles.
#pragma once

#include "win/types.h"

namespace controls::notify {

inline constexpr UINT NM_CLICK = 0U - 2U;
inline constexpr UINT NM_DBLCLK = 0U - 3U;
inline constexpr UINT NM_RETURN = 0U - 4U;
inline constexpr UINT NM_RCLICK = 0U - 5U;
inline constexpr UINT NM_RDBLCLK = 0U - 6U;
inline constexpr UINT NM_SETFOCUS = 0U - 7U;
inline constexpr UINT NM_KILLFOCUS = 0U - 8U;

// WM_NOTIFYFORMAT's answer for a Unicode window.
inline constexpr LRESULT NFR_UNICODE = 2;

}  // namespace controls::notify
