// The callback values of the common controls' item and tool records: text (and images) that
// the control asks its owner for each time it needs them. One definition for every control
// part, so that headers of several parts can be included together.
#pragma once

#include "win/types.h"

inline LPWSTR const LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1));
inline constexpr int I_IMAGECALLBACK = -1;
inline constexpr int I_IMAGENONE = -2;
