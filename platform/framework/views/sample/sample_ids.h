// Resource and control ids of the sample (sample.rcs).
#pragma once

#include "win/types.h"

namespace sample {

inline constexpr UINT kTitleString = 1;
inline constexpr UINT kReadyString = 2;
inline constexpr UINT kCountString = 3;  // "%d items in %s"
inline constexpr UINT kFolderTemplate = 168;
inline constexpr UINT kItemTemplate = 169;
inline constexpr int kTreeId = 1009;
inline constexpr int kListId = 1008;

}  // namespace sample
