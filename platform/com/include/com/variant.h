// VARIANT: a tagged value of one of the automation types, with the system's type codes.
//
// VariantChangeType converts to every integer type, VT_BOOL, VT_BSTR and VT_EMPTY, from
// every integer type, VT_R4, VT_R8, VT_BOOL, VT_EMPTY and VT_BSTR (and through VT_BYREF).
// Numbers in strings are decimal, with optional blanks around them, a sign and a fraction
// (rounded half to even, as numbers are); booleans in strings are "True" and "False" in any
// case, or numbers.
//
// Left out: VT_CY, VT_DATE, VT_DECIMAL, VT_RECORD and vectors; conversions to VT_R4 and
// VT_R8 (E_NOTIMPL); the value property of VT_DISPATCH sources (DISP_E_TYPEMISMATCH, as
// with VARIANT_NOVALUEPROP); locale-dependent number formats, thousands separators and
// "&H" hexadecimal numbers in strings.
#pragma once

#include <cstdint>
#include <string_view>

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/unknown.h"

struct SAFEARRAY;

using VARTYPE = unsigned short;
using VARIANT_BOOL = SHORT;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

// VariantChangeType flags. Only VARIANT_ALPHABOOL changes a result here: a VT_BOOL becomes
// "True" or "False" instead of "-1" or "0".
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;
inline constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
inline constexpr USHORT VARIANT_LOCALBOOL = 0x10;

void VariantInit(VARIANTARG* variant);
// Frees what the variant holds (BSTR, interface reference, array) and makes it VT_EMPTY.
// DISP_E_BADVARTYPE for a type it does not know, DISP_E_ARRAYISLOCKED for a locked array;
// the variant is unchanged then.
HRESULT VariantClear(VARIANTARG* variant);
// A deep copy: strings and arrays are duplicated, interfaces get a reference. A VT_BYREF
// variant is copied as the reference. dest is cleared first; on failure it is unchanged.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source);
// Converts source to type into dest; dest may be source. DISP_E_OVERFLOW when the value does
// not fit, DISP_E_TYPEMISMATCH when it cannot be converted, DISP_E_BADVARTYPE for an unknown
// type. On failure dest is unchanged.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type);

namespace com {

// True for the type codes that VARIANT holds by value (arrays and references aside).
bool IsKnownScalarType(VARTYPE type);

// Owns one VARIANT and clears it on destruction.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&m_value); }

    static Variant I4(LONG value);
    static Variant I8(LONGLONG value);
    static Variant Bool(bool value);
    static Variant String(std::u16string_view text);
    // Adds a reference to object.
    static Variant Unknown(IUnknown* object);
    // Adopts array, tagged VT_ARRAY | element_type.
    static Variant Array(SAFEARRAY* array, VARTYPE element_type);

    VARIANT* Get() { return &m_value; }
    const VARIANT* Get() const { return &m_value; }
    const VARIANT* operator->() const { return &m_value; }
    VARTYPE Type() const { return m_value.vt; }

    // The address for an out-argument; what was held is cleared first.
    VARIANT* Put();
    HRESULT Clear() { return VariantClear(&m_value); }
    HRESULT ChangeType(VARTYPE type, USHORT flags = 0) {
        return VariantChangeType(&m_value, &m_value, flags, type);
    }
    // Moves the value out into *dest (which the caller owns and has not initialised).
    void Detach(VARIANT* dest);

private:
    VARIANT m_value;
};

}  // namespace com
