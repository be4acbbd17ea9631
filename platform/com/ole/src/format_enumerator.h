// IEnumFORMATETC over a fixed list of formats, for data objects' EnumFormatEtc.
#pragma once

#include <vector>

#include "ole/data_object.h"

namespace ole::internal {

// A new enumerator at the first of `formats`, holding one reference for the caller.
HRESULT CreateFormatEnumerator(std::vector<FORMATETC> formats, IEnumFORMATETC** out);

}  // namespace ole::internal
