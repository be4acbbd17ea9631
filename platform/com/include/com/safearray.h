// SAFEARRAY: a one-dimensional array of automation values with its element type, bounds and
// lock count, laid out as the system's descriptor with one bound.
//
// Elements may be of every integer type, VT_R4, VT_R8, VT_BOOL, VT_ERROR, VT_BSTR,
// VT_UNKNOWN, VT_DISPATCH or VT_VARIANT. Elements are copied in and out: a BSTR put is
// duplicated, a BSTR got is the caller's to free, interfaces get a reference, variants are
// deep copies. Destroying the array frees what its elements hold.
//
// Left out: more than one dimension (SafeArrayCreate answers null for cDims other than 1),
// records, arrays with a stored interface id, SafeArrayRedim and the descriptor-only calls.
#pragma once

#include "com/variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
using LPSAFEARRAY = SAFEARRAY*;

// fFeatures bits.
inline constexpr USHORT FADF_AUTO = 0x0001;
inline constexpr USHORT FADF_STATIC = 0x0002;
inline constexpr USHORT FADF_EMBEDDED = 0x0004;
inline constexpr USHORT FADF_FIXEDSIZE = 0x0010;
inline constexpr USHORT FADF_RECORD = 0x0020;
inline constexpr USHORT FADF_HAVEIID = 0x0040;
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

// Null for an element type the array cannot hold, for dims other than 1, or out of memory.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lower_bound, ULONG count);
// DISP_E_ARRAYISLOCKED while the array is locked (the array stays intact then).
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);

// For VT_BSTR, VT_UNKNOWN and VT_DISPATCH arrays, value is the BSTR or the interface pointer
// itself; for the others it points at the value. DISP_E_BADINDEX outside the bounds.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
// Copies the element into *value, which receives a new BSTR, a new reference or a new
// variant that the caller owns.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);

// dim counts from 1; DISP_E_BADINDEX for another dimension.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lower_bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upper_bound);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);

// The lock count keeps the data where it is: Lock/Unlock count, AccessData locks and gives
// the data, UnaccessData unlocks. E_UNEXPECTED when unlocking an unlocked array.
HRESULT SafeArrayLock(SAFEARRAY* array);
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
