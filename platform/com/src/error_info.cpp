/*
 * Implements COM error objects and the per-thread slot that carries one from the code that fails
 * to the code that asks about it. CreateErrorInfo makes an object that is filled through
 * ICreateErrorInfo and read through IErrorInfo. SetErrorInfo puts a reference in the calling
 * thread's slot, and GetErrorInfo moves that reference out to the caller, so an error can be
 * fetched once. ClearThreadErrorInfo empties the slot by setting null.
 */
#include "com/error_info.h"

#include <atomic>
#include <new>
#include <utility>

#include "error_slot.h"

namespace {

// The error object. Its count is atomic because an error object may be handed to another
// thread (the slot is per thread, the object is not).
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // Both bases derive from IUnknown, so the object has two IUnknown parts. IID_IUnknown is
        // always answered with the IErrorInfo one, because COM compares IUnknown pointers to tell
        // whether two interfaces belong to the same object.
        if (iid == IID_IUnknown || iid == IID_IErrorInfo)
            *object = static_cast<IErrorInfo*>(this);
        else if (iid == IID_ICreateErrorInfo)
            *object = static_cast<ICreateErrorInfo*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The result is kept in a local because the member is gone after delete. The atomic
        // decrement also lets just one thread see zero.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetGUID(GUID* guid) override {
        if (!guid)
            return E_INVALIDARG;
        *guid = m_guid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return CopyOut(m_source, source); }
    HRESULT GetDescription(BSTR* description) override {
        return CopyOut(m_description, description);
    }
    HRESULT GetHelpFile(BSTR* help_file) override { return CopyOut(m_help_file, help_file); }
    HRESULT GetHelpContext(DWORD* help_context) override {
        if (!help_context)
            return E_INVALIDARG;
        *help_context = m_help_context;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override {
        m_guid = guid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override { return CopyIn(source, &m_source); }
    HRESULT SetDescription(LPOLESTR description) override {
        return CopyIn(description, &m_description);
    }
    HRESULT SetHelpFile(LPOLESTR help_file) override { return CopyIn(help_file, &m_help_file); }
    HRESULT SetHelpContext(DWORD help_context) override {
        m_help_context = help_context;
        return S_OK;
    }

private:
    ~ErrorInfo() = default;

    static HRESULT CopyOut(const com::Bstr& value, BSTR* out) {
        if (!out)
            return E_INVALIDARG;
        *out = value.Copy();
        // An unset string is a success that yields null. A null copy of a string that is set means
        // the allocation failed.
        return value.Get() && !*out ? E_OUTOFMEMORY : S_OK;
    }
    static HRESULT CopyIn(LPCOLESTR text, com::Bstr* value) {
        BSTR copy = SysAllocString(text);
        // A null text is valid and unsets the value. On a failed allocation the function returns
        // before touching the stored string.
        if (text && !copy)
            return E_OUTOFMEMORY;
        value->Attach(copy);
        return S_OK;
    }

    // Starts at 1, the reference that CreateErrorInfo hands to its caller without a further
    // AddRef.
    std::atomic<ULONG> m_references{1};
    GUID m_guid{};
    com::Bstr m_source;
    com::Bstr m_description;
    com::Bstr m_help_file;
    DWORD m_help_context = 0;
};

// The thread's slot; what it still holds when the thread ends is released then.
struct ErrorSlot {
    IErrorInfo* info = nullptr;
    ~ErrorSlot() {
        // The slot is emptied before Release, so it no longer points at the object while that
        // object may be running its destructor.
        if (IErrorInfo* left = std::exchange(info, nullptr))
            left->Release();
    }
};

thread_local ErrorSlot t_slot;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (!info)
        return E_INVALIDARG;
    auto* object = new (std::nothrow) ErrorInfo();
    *info = object;
    return object ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
    if (reserved != 0)
        return E_INVALIDARG;
    // The new object gets its reference before the old one loses its own. If both are the same
    // object and the slot holds the last reference, the reverse order would destroy it.
    if (info)
        info->AddRef();
    if (IErrorInfo* old = std::exchange(t_slot.info, info))
        old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) {
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (reserved != 0)
        return E_INVALIDARG;
    *info = std::exchange(t_slot.info, nullptr);
    // No AddRef is needed, since the slot's reference has passed to the caller. An empty slot
    // gives S_FALSE, which SUCCEEDED also accepts, so callers must check for S_OK or a non-null
    // pointer.
    return *info ? S_OK : S_FALSE;
}

namespace com::internal {

void ClearThreadErrorInfo() {
    SetErrorInfo(0, nullptr);
}

}  // namespace com::internal
