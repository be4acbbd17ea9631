// The data object of ole::MakeDataObject: HGLOBAL data by clipboard format.

#include <cstring>
#include <new>
#include <vector>

#include "com/server.h"
#include "format_enumerator.h"
#include "ole/data_object_helpers.h"

namespace ole {
namespace {

// The checks of a requested format, in the order the answers tell the caller what is wrong.
HRESULT CheckFormat(const FORMATETC& format) {
    if (format.ptd)
        return DV_E_FORMATETC;  // nothing here renders for a target device
    if (format.dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (format.lindex != -1)
        return DV_E_LINDEX;
    // tymed is a set of bits, so a caller may offer several media: TYMED_HGLOBAL | TYMED_ISTREAM
    // (5) passes, TYMED_ISTREAM alone (4) does not.
    if (!(format.tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    return S_OK;
}

// Tests a handle by locking it; the lock is given back at once so that the block's lock count ends
// as it began.
bool IsGlobalBlock(HGLOBAL memory) {
    if (!GlobalLock(memory))
        return false;
    GlobalUnlock(memory);
    return true;
}

// A copy of a global block's bytes in a new moveable block; null when memory runs out.
HGLOBAL CopyGlobal(HGLOBAL source) {
    const SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void* to = GlobalLock(copy);
    void* from = GlobalLock(source);
    if (!to || !from) {
        if (from)
            GlobalUnlock(source);
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from, size);
    GlobalUnlock(source);
    GlobalUnlock(copy);
    return copy;
}

// Holds at most one block for each format and owns every block in m_entries. Stored handles never
// leave the object: readers get copies, so replacing a format cannot pull data from under them.
class GlobalDataObject final : public com::Object<GlobalDataObject, IDataObject> {
public:
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        HGLOBAL data = nullptr;
        if (HRESULT hr = Find(*format, &data); FAILED(hr))
            return hr;
        HGLOBAL copy = CopyGlobal(data);
        if (!copy)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // With no release object, ReleaseStgMedium frees the copy itself, which makes the receiver
        // its sole owner.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

    HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium)
            return E_INVALIDARG;
        if (medium->tymed != TYMED_HGLOBAL)
            return DV_E_TYMED;
        HGLOBAL data = nullptr;
        if (HRESULT hr = Find(*format, &data); FAILED(hr))
            return hr;
        const SIZE_T size = GlobalSize(data);
        // Only the stored size is written, so a larger block keeps its tail: 10 bytes put into a
        // block of 16 leave the last 6 as they were. The medium's fields are not changed and the
        // block stays the caller's.
        if (GlobalSize(medium->hGlobal) < size)
            return STG_E_MEDIUMFULL;
        void* to = GlobalLock(medium->hGlobal);
        if (!to)
            return E_INVALIDARG;
        const void* from = GlobalLock(data);
        std::memcpy(to, from, size);
        GlobalUnlock(data);
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }

    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format)
            return E_INVALIDARG;
        HGLOBAL data = nullptr;
        // The same lookup as GetData without the copy, so both refuse a format with the same code.
        return Find(*format, &data);
    }

    HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override {
        if (!format || !canonical)
            return E_INVALIDARG;
        *canonical = *format;
        canonical->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }

    HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
        if (!format || !medium)
            return E_INVALIDARG;
        // Calls CheckFormat directly and not Find, because a format that is not stored yet is
        // welcome here.
        if (HRESULT hr = CheckFormat(*format); FAILED(hr))
            return hr;
        if (medium->tymed != TYMED_HGLOBAL)
            return DV_E_TYMED;
        if (!IsGlobalBlock(medium->hGlobal))
            return E_INVALIDARG;
        // The block is adopted when it is given away and nobody else owns it; else copied.
        const bool adopt = release && !medium->pUnkForRelease;
        // The block to keep is secured before Store frees the old one. If the copy fails, both the
        // object and the caller's medium are as they were.
        HGLOBAL data = adopt ? medium->hGlobal : CopyGlobal(medium->hGlobal);
        if (!data)
            return E_OUTOFMEMORY;
        Store(format->cfFormat, data);
        if (release) {
            if (adopt) {
                // The object owns the block now. Emptying the medium keeps a later
                // ReleaseStgMedium by the caller from freeing it a second time.
                medium->tymed = TYMED_NULL;
                medium->hGlobal = nullptr;
            } else {
                // The object kept a copy, so the original still has to go, through the medium's
                // release object.
                ReleaseStgMedium(medium);
            }
        }
        return S_OK;
    }

    HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (!formats)
            return E_INVALIDARG;
        *formats = nullptr;
        if (direction == DATADIR_SET)
            return E_NOTIMPL;
        if (direction != DATADIR_GET)
            return E_INVALIDARG;
        // The list is a snapshot in the order the formats were first stored; a later SetData does
        // not alter an enumerator already handed out.
        std::vector<FORMATETC> list;
        for (const Entry& entry : m_entries)
            list.push_back(GlobalFormat(entry.format));
        return internal::CreateFormatEnumerator(std::move(list), formats);
    }

    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* connection) override {
        if (connection)
            *connection = 0;
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA** advises) override {
        if (advises)
            *advises = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    struct Entry {
        CLIPFORMAT format;
        HGLOBAL data;
    };

    ~GlobalDataObject() override {
        for (const Entry& entry : m_entries)
            GlobalFree(entry.data);
    }

    // The clipboard format is matched first, so an unknown one answers DV_E_FORMATETC whatever its
    // other fields say, while a stored one with a wrong aspect answers DV_E_DVASPECT. *data is set
    // only on success and stays the object's: it is good until that format is replaced or the
    // object ends.
    HRESULT Find(const FORMATETC& format, HGLOBAL* data) const {
        for (const Entry& entry : m_entries) {
            if (entry.format == format.cfFormat) {
                if (HRESULT hr = CheckFormat(format); FAILED(hr))
                    return hr;
                *data = entry.data;
                return S_OK;
            }
        }
        return DV_E_FORMATETC;
    }

    // Takes ownership of data. A replaced format keeps its place in the list, and its old block is
    // freed here.
    void Store(CLIPFORMAT format, HGLOBAL data) {
        for (Entry& entry : m_entries) {
            if (entry.format == format) {
                GlobalFree(entry.data);
                entry.data = data;
                return;
            }
        }
        m_entries.push_back(Entry{format, data});
    }

    std::vector<Entry> m_entries;
};

}  // namespace

com::ComPtr<IDataObject> MakeDataObject() {
    com::ComPtr<IDataObject> object;
    auto* created = new (std::nothrow) GlobalDataObject();
    if (!created) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return object;
    }
    object = com::ComPtr<IDataObject>(created);
    return object;
}

HRESULT SetGlobalData(IDataObject* object, CLIPFORMAT format, HGLOBAL data) {
    if (!object || !data)
        return E_INVALIDARG;
    FORMATETC wanted = GlobalFormat(format);
    STGMEDIUM medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = data;
    // TRUE with no release object makes GlobalDataObject adopt the block without copying it. Its
    // failure paths all return before the block is stored or released, so the caller still owns it
    // then.
    return object->SetData(&wanted, &medium, TRUE);
}

}  // namespace ole
