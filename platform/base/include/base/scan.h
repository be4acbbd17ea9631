// Reading integers back from text written with "%d %d %d %d".
#pragma once

#include <string_view>

#include "base/types.h"

namespace base {

// Reads up to `count` decimal ints as swscanf's "%d %d ..." does: each may follow any
// whitespace and carry a sign; reading stops at the first field that is not a number.
// A number beyond the range of int is a failed field (not clamped), so a damaged value is
// never taken for a plausible one. Returns how many fields were stored; values past that
// are left as they were. Unlike swscanf, empty input gives 0, not EOF.
int ScanIntegers(std::u16string_view text, int* values, int count);

}  // namespace base
