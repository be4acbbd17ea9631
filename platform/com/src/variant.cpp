/*
 * Holds the ownership rules of VARIANT: what clearing frees, what copying duplicates and which
 * type codes are accepted at all. A code is a base type plus optional array and by-reference
 * flags; a by-reference variant owns nothing, while strings, interface pointers and arrays are
 * owned. The Variant wrapper builds on VariantInit, VariantClear and plain struct copies, moving
 * ownership by emptying the side it takes from.
 */
#include "com/variant.h"

#include "com/safearray.h"

namespace {

constexpr VARTYPE kKnownFlags = VT_ARRAY | VT_BYREF;

// A VT_BYREF variant points at a value of any scalar type, a variant or an array.
bool IsValidByRefTarget(VARTYPE base) {
    // VT_EMPTY and VT_NULL carry no value, so there is nothing a reference to them could point at.
    return base == VT_VARIANT ||
           (com::IsKnownScalarType(base) && base != VT_EMPTY && base != VT_NULL);
}

}  // namespace

namespace com {

// VT_VARIANT is left out because it is valid only together with VT_BYREF or VT_ARRAY. A type added
// here also needs a look at VariantClear, VariantCopy and the conversions.
bool IsKnownScalarType(VARTYPE type) {
    switch (type) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_INT:
        case VT_UINT:
            return true;
        default:
            return false;
    }
}

}  // namespace com

// Overwrites without freeing, so it suits raw memory or a value whose ownership has moved
// elsewhere; on a live string it would leak.
void VariantInit(VARIANTARG* variant) {
    if (!variant)
        return;
    variant->vt = VT_EMPTY;
    variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
    variant->llVal = 0;
}

// The type is checked before anything is released, and a failure returns before VariantInit, so a
// rejected variant keeps its contents.
HRESULT VariantClear(VARIANTARG* variant) {
    if (!variant)
        return E_INVALIDARG;
    const VARTYPE type = variant->vt;
    const VARTYPE base = type & VT_TYPEMASK;
    if ((type & ~(VT_TYPEMASK | kKnownFlags)) != 0)
        return DISP_E_BADVARTYPE;
    if (type & VT_BYREF) {
        // The variant refers to a value someone else owns.
        if (!(type & VT_ARRAY) && !IsValidByRefTarget(base))
            return DISP_E_BADVARTYPE;
    } else if (type & VT_ARRAY) {
        // The array's own element type decides what its destruction frees, so VT_ARRAY
        // alone (0x2000) is as good as VT_ARRAY | VT_BSTR here.
        if (HRESULT hr = SafeArrayDestroy(variant->parray); FAILED(hr))
            return hr;
    } else if (!com::IsKnownScalarType(base)) {
        return DISP_E_BADVARTYPE;
    } else if (base == VT_BSTR) {
        SysFreeString(variant->bstrVal);
    } else if (base == VT_UNKNOWN || base == VT_DISPATCH) {
        // IDispatch derives from IUnknown and shares the union slot, so punkVal serves both types.
        if (variant->punkVal)
            variant->punkVal->Release();
    }
    VariantInit(variant);
    return S_OK;
}

// The copy is completed in a local first. A failure therefore leaves dest untouched, and source
// may even live inside something dest owns.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
    if (!dest || !source)
        return E_INVALIDARG;
    if (dest == source)
        return S_OK;
    const VARTYPE type = source->vt;
    const VARTYPE base = type & VT_TYPEMASK;
    if ((type & ~(VT_TYPEMASK | kKnownFlags)) != 0)
        return DISP_E_BADVARTYPE;

    // This bitwise copy is already right for plain values and references; the branches below
    // replace or count only what is owned.
    VARIANT copy = *source;
    if (type & VT_BYREF) {
        if (!(type & VT_ARRAY) && !IsValidByRefTarget(base))
            return DISP_E_BADVARTYPE;
    } else if (type & VT_ARRAY) {
        if (source->parray) {
            if (HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); FAILED(hr))
                return hr;
        }
    } else if (!com::IsKnownScalarType(base)) {
        return DISP_E_BADVARTYPE;
    } else if (base == VT_BSTR) {
        if (source->bstrVal) {
            // Copying by byte length keeps embedded nulls and an odd number of bytes, which a copy
            // up to the terminator would lose.
            copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source->bstrVal),
                                                 SysStringByteLen(source->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        }
    } else if (base == VT_UNKNOWN || base == VT_DISPATCH) {
        if (copy.punkVal)
            copy.punkVal->AddRef();
    }

    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        // Releases the duplicate that never reached dest.
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

namespace com {

// Taking the bits and emptying other leaves exactly one owner, with no reference counting or
// allocation.
Variant::Variant(Variant&& other) noexcept : m_value(other.m_value) {
    VariantInit(&other.m_value);
}

Variant& Variant::operator=(Variant&& other) noexcept {
    // Without this test a self-move would free the value and then lose it.
    if (this != &other) {
        VariantClear(&m_value);
        m_value = other.m_value;
        VariantInit(&other.m_value);
    }
    return *this;
}

Variant Variant::I4(LONG value) {
    Variant v;
    v.m_value.vt = VT_I4;
    v.m_value.lVal = value;
    return v;
}

Variant Variant::I8(LONGLONG value) {
    Variant v;
    v.m_value.vt = VT_I8;
    v.m_value.llVal = value;
    return v;
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.m_value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool cannot simply be cast.
    v.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::String(std::u16string_view text) {
    Variant v;
    v.m_value.vt = VT_BSTR;
    // The explicit length keeps embedded nulls and needs no terminator in the view.
    v.m_value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return v;
}

// Adds a reference of its own; the caller keeps the one it had.
Variant Variant::Unknown(IUnknown* object) {
    Variant v;
    v.m_value.vt = VT_UNKNOWN;
    v.m_value.punkVal = object;
    if (object)
        object->AddRef();
    return v;
}

// Adopts the array without copying or adding a count, so the caller must not destroy it
// afterwards. The element type must be the array's own.
Variant Variant::Array(SAFEARRAY* array, VARTYPE element_type) {
    Variant v;
    v.m_value.vt = static_cast<VARTYPE>(VT_ARRAY | element_type);
    v.m_value.parray = array;
    return v;
}

// Clearing first keeps the old value from leaking when the caller writes through the pointer.
VARIANT* Variant::Put() {
    VariantClear(&m_value);
    return &m_value;
}

// Overwrites dest without clearing it, so dest must not own anything; ownership moves to it.
void Variant::Detach(VARIANT* dest) {
    *dest = m_value;
    VariantInit(&m_value);
}

}  // namespace com
