/*
 * Implements one-dimensional SAFEARRAYs that own their elements. SafeArrayCreate allocates a
 * descriptor, with the element type stored in front of it, and a separate zeroed data block. Put,
 * get and copy go through CopyIn and CopyOut, which duplicate strings and variants and add
 * references to interfaces, while ClearElement gives those up again. The lock count, raised by
 * SafeArrayLock and SafeArrayAccessData, makes SafeArrayDestroy refuse while someone uses the raw
 * data.
 */
#include "com/safearray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Arrays made here carry their element type in front of the descriptor, where
// SafeArrayGetVartype looks for it (FADF_HAVEVARTYPE).
struct ArrayBlock {
    VARTYPE type;
    SAFEARRAY array;
};

// Steps back from the descriptor that callers hold to the block around it. The result is
// meaningful just for arrays made by SafeArrayCreate, where the descriptor really lies inside an
// ArrayBlock.
ArrayBlock* BlockOf(SAFEARRAY* array) {
    return reinterpret_cast<ArrayBlock*>(reinterpret_cast<char*>(array) -
                                         offsetof(ArrayBlock, array));
}

// Element size and feature bits of an element type; 0 for a type an array cannot hold.
ULONG ElementSize(VARTYPE type) {
    switch (type) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
            return 8;
        case VT_BSTR:
        case VT_UNKNOWN:
        case VT_DISPATCH:
            return sizeof(void*);
        case VT_VARIANT:
            return sizeof(VARIANT);
        // The 0 makes SafeArrayCreate return null, and lets SafeArrayCopy tell an unsupported type
        // from a failed allocation. A type added above that owns resources also needs cases in
        // FeaturesOf, ClearElement, CopyIn and CopyOut.
        default:
            return 0;
    }
}

USHORT FeaturesOf(VARTYPE type) {
    switch (type) {
        case VT_BSTR:
            return FADF_HAVEVARTYPE | FADF_BSTR;
        case VT_UNKNOWN:
            return FADF_HAVEVARTYPE | FADF_UNKNOWN;
        case VT_DISPATCH:
            return FADF_HAVEVARTYPE | FADF_DISPATCH;
        case VT_VARIANT:
            return FADF_HAVEVARTYPE | FADF_VARIANT;
        default:
            return FADF_HAVEVARTYPE;
    }
}

// The element type, from the stored type or, for a descriptor made elsewhere, the features.
VARTYPE TypeOf(SAFEARRAY* array) {
    // The stored type comes first because the feature bits cannot tell plain types apart: VT_I4
    // and VT_R4 arrays have the same features and the same element size.
    if (array->fFeatures & FADF_HAVEVARTYPE)
        return BlockOf(array)->type;
    if (array->fFeatures & FADF_BSTR)
        return VT_BSTR;
    if (array->fFeatures & FADF_UNKNOWN)
        return VT_UNKNOWN;
    if (array->fFeatures & FADF_DISPATCH)
        return VT_DISPATCH;
    if (array->fFeatures & FADF_VARIANT)
        return VT_VARIANT;
    // VT_EMPTY stands for an unknown type. SafeArrayGetVartype and SafeArrayCopy turn it into
    // E_INVALIDARG.
    return VT_EMPTY;
}

// The address of the element at index, or null outside the bounds.
void* ElementAt(SAFEARRAY* array, LONG index) {
    const SAFEARRAYBOUND& bound = array->rgsabound[0];
    // Computed in 64 bits because the difference of two LONGs may not fit in one. With lower bound
    // -2, index 1 gives offset 3, while index 2147483647 gives 2147483649, which is then refused
    // as too large.
    const long long offset = static_cast<long long>(index) - bound.lLbound;
    if (offset < 0 || offset >= static_cast<long long>(bound.cElements))
        return nullptr;
    return static_cast<char*>(array->pvData) + offset * array->cbElements;
}

// Frees what one element holds and leaves it zeroed.
void ClearElement(VARTYPE type, void* element, ULONG size) {
    switch (type) {
        case VT_BSTR:
            SysFreeString(*static_cast<BSTR*>(element));
            break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            if (IUnknown* object = *static_cast<IUnknown**>(element))
                object->Release();
            break;
        case VT_VARIANT:
            VariantClear(static_cast<VARIANT*>(element));
            break;
        default:
            break;
    }
    // Without the zeroing, a freed string or released interface would leave its old pointer
    // behind, and a later clear would free it again.
    std::memset(element, 0, size);
}

// Copies value (in SafeArrayPutElement's convention) into an element that holds nothing.
HRESULT CopyIn(VARTYPE type, void* element, const void* value, ULONG size) {
    switch (type) {
        case VT_BSTR: {
            // For strings, value is the BSTR itself and not a pointer to it, and null is a valid
            // string.
            BSTR source = static_cast<BSTR>(const_cast<void*>(value));
            BSTR copy = nullptr;
            if (source) {
                // Copying by byte length keeps embedded nulls and an odd trailing byte, which a
                // copy up to the terminator would lose.
                copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source),
                                             SysStringByteLen(source));
                if (!copy)
                    return E_OUTOFMEMORY;
            }
            *static_cast<BSTR*>(element) = copy;
            return S_OK;
        }
        case VT_UNKNOWN:
        case VT_DISPATCH: {
            // As with strings, value is the interface pointer itself. The element takes its own
            // reference and the caller keeps theirs.
            auto* object = static_cast<IUnknown*>(const_cast<void*>(value));
            if (object)
                object->AddRef();
            *static_cast<IUnknown**>(element) = object;
            return S_OK;
        }
        case VT_VARIANT:
            if (!value)
                return E_INVALIDARG;
            // VariantCopy clears its destination first, so the destination must be a valid
            // variant. When an element is copied out, this also means that whatever the caller's
            // variant held is overwritten without being released.
            VariantInit(static_cast<VARIANT*>(element));
            return VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(value));
        default:
            if (!value)
                return E_INVALIDARG;
            std::memcpy(element, value, size);
            return S_OK;
    }
}

// Copies an element out into *out (in SafeArrayGetElement's convention: out always points
// at storage for the value).
HRESULT CopyOut(VARTYPE type, const void* element, void* out, ULONG size) {
    switch (type) {
        case VT_BSTR:
            // The element stores the pointer, while CopyIn expects the pointer itself as value,
            // hence the dereference. Plain types and variants are passed by address in both
            // directions.
            return CopyIn(type, out, *static_cast<const BSTR*>(element), size);
        case VT_UNKNOWN:
        case VT_DISPATCH:
            return CopyIn(type, out, *static_cast<IUnknown* const*>(element), size);
        default:
            return CopyIn(type, out, element, size);
    }
}

void DestroyData(SAFEARRAY* array, VARTYPE type) {
    if (!array->pvData)
        return;
    const ULONG count = array->rgsabound[0].cElements;
    // Widening i before the multiplication keeps the offset from wrapping in 32 bits: 536870912
    // elements of 8 bytes would wrap to 0.
    for (ULONG i = 0; i < count; ++i)
        ClearElement(type, static_cast<char*>(array->pvData) + std::size_t{i} * array->cbElements,
                     array->cbElements);
    std::free(array->pvData);
    array->pvData = nullptr;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND* bounds) {
    const ULONG size = ElementSize(type);
    if (size == 0 || dims != 1 || !bounds)
        return nullptr;
    const ULONG count = bounds[0].cElements;
    auto* block = static_cast<ArrayBlock*>(std::calloc(1, sizeof(ArrayBlock)));
    if (!block)
        return nullptr;
    // Zero-filled data is a valid empty value of every element type (VT_EMPTY variants,
    // null strings and interfaces).
    void* data = std::calloc(count ? count : 1, size);
    // An empty array still gets room for one element, because calloc may return null for a size of
    // zero and that would look like a failure here.
    if (!data) {
        std::free(block);
        return nullptr;
    }
    block->type = type;
    SAFEARRAY& array = block->array;
    array.cDims = 1;
    array.fFeatures = FeaturesOf(type);
    array.cbElements = size;
    array.cLocks = 0;
    array.pvData = data;
    // The bounds are copied, so the caller's structure may go away, as the local in
    // SafeArrayCreateVector does.
    array.rgsabound[0] = bounds[0];
    // Callers get a pointer into the middle of the block, so it must be freed through
    // SafeArrayDestroy and not with free.
    return &array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lower_bound, ULONG count) {
    SAFEARRAYBOUND bound{count, lower_bound};
    return SafeArrayCreate(type, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array)
        return S_OK;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // The elements go first, since the type and bounds needed to clear them live in the block
    // freed next.
    DestroyData(array, TypeOf(array));
    std::free(BlockOf(array));
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    if (!array)
        return S_OK;
    if (array->cDims != 1)
        return E_INVALIDARG;
    const VARTYPE type = TypeOf(array);
    SAFEARRAY* result = SafeArrayCreate(type, 1, array->rgsabound);
    // SafeArrayCreate returns null for both causes, so the element size is checked again to pick
    // the error code.
    if (!result)
        return ElementSize(type) == 0 ? E_INVALIDARG : E_OUTOFMEMORY;
    for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
        // Works from position 0 rather than from the lower bound, so negative bounds need no care
        // here.
        const std::size_t offset = std::size_t{i} * array->cbElements;
        HRESULT hr = CopyOut(type, static_cast<char*>(array->pvData) + offset,
                             static_cast<char*>(result->pvData) + offset, array->cbElements);
        if (FAILED(hr)) {
            // The elements not yet copied are still zero, so destroying a partly filled array
            // frees just what was copied.
            SafeArrayDestroy(result);
            return hr;
        }
    }
    *copy = result;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
    if (!array || !indices || array->cDims != 1)
        return E_INVALIDARG;
    void* element = ElementAt(array, indices[0]);
    if (!element)
        return DISP_E_BADINDEX;
    const VARTYPE type = TypeOf(array);
    // The new value is made before the old one goes: value may be the element's own.
    alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)] = {};
    // On failure the old element stays as it was. The buffer is large enough because VARIANT is
    // the largest element that ElementSize allows.
    if (HRESULT hr = CopyIn(type, fresh, value, array->cbElements); FAILED(hr))
        return hr;
    ClearElement(type, element, array->cbElements);
    // The raw copy moves ownership into the array, so fresh must not be cleared afterwards.
    std::memcpy(element, fresh, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
    if (!array || !indices || !value || array->cDims != 1)
        return E_INVALIDARG;
    const void* element = ElementAt(array, indices[0]);
    if (!element)
        return DISP_E_BADINDEX;
    return CopyOut(TypeOf(array), element, value, array->cbElements);
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* lower_bound) {
    if (!array || !lower_bound)
        return E_INVALIDARG;
    // Dimensions are counted from 1, unlike the rgsabound index.
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *lower_bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* upper_bound) {
    if (!array || !upper_bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    // The upper bound is inclusive: lower bound -2 with 4 elements gives 1. An empty array gives
    // one less than its lower bound, so 0 with no elements gives -1.
    const SAFEARRAYBOUND& bound = array->rgsabound[0];
    *upper_bound = static_cast<LONG>(static_cast<long long>(bound.lLbound) + bound.cElements - 1);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
    return array ? array->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type) {
    if (!array || !type)
        return E_INVALIDARG;
    const VARTYPE found = TypeOf(array);
    if (found == VT_EMPTY) {
        *type = VT_EMPTY;
        return E_INVALIDARG;
    }
    *type = found;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
    if (!array)
        return E_INVALIDARG;
    // Refusing at 65535 keeps the count from growing past 16 bits, where a wrap to 0 would make a
    // locked array look free.
    if (array->cLocks >= 0xFFFF)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!array || !data)
        return E_INVALIDARG;
    // The lock is held on return and must be given back with SafeArrayUnaccessData, or
    // SafeArrayDestroy keeps refusing. If locking fails, *data is left untouched.
    if (HRESULT hr = SafeArrayLock(array); FAILED(hr))
        return hr;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    return SafeArrayUnlock(array);
}
