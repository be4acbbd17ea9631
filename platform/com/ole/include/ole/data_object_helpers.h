// A ready-made data object for drag sources: it holds HGLOBAL data by format (aspect
// DVASPECT_CONTENT, lindex -1, no target device) and hands out a copy of the data on every
// GetData, which the receiver frees with ReleaseStgMedium.
#pragma once

#include "com/com_ptr.h"
#include "ole/data_object.h"

namespace ole {

// An empty data object; SetData adds or replaces formats. GetDataHere copies into the
// caller's HGLOBAL when it is large enough (STG_E_MEDIUMFULL otherwise); EnumFormatEtc
// lists the formats for DATADIR_GET (E_NOTIMPL for DATADIR_SET); advises are refused with
// OLE_E_ADVISENOTSUPPORTED. Null (ERROR_NOT_ENOUGH_MEMORY) only when memory runs out.
com::ComPtr<IDataObject> MakeDataObject();

// The FORMATETC of `format` as HGLOBAL content.
constexpr FORMATETC GlobalFormat(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Gives `data` (a block from GlobalAlloc) to the object as `format`: on success the object
// owns the block, on failure the caller still does.
HRESULT SetGlobalData(IDataObject* object, CLIPFORMAT format, HGLOBAL data);

}  // namespace ole
