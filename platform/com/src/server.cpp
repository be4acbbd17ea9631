/*
 * Provides the server side of a COM module: class objects, the unload check and error reporting.
 * GetClassObject finds a class in the caller's table and wraps its create function in a
 * ClassFactory, whose CreateInstance calls that function. Object and lock counts shared by the
 * whole module decide whether CanUnloadNow agrees to unloading. ReportError fills an error object
 * and leaves it in the thread's error slot.
 */
#include "com/server.h"

#include <atomic>

#include "com/com_ptr.h"

namespace com {

namespace {

// The counts of the module this file is linked into. Atomic because a client may ask
// DllCanUnloadNow from any thread; objects themselves count their references unlocked.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

class ClassFactory final : public Object<ClassFactory, IClassFactory> {
public:
    explicit ClassFactory(CreateFunction create) : m_create(create) {}

    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The create function receives outer unchanged, so accepting or refusing aggregation is up
        // to each class.
        return m_create(outer, iid, object);
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }

private:
    ~ClassFactory() override = default;

    CreateFunction m_create;
};

}  // namespace

namespace internal {

void ObjectCreated() {
    ++g_objects;
}

void ObjectDestroyed() {
    --g_objects;
}

}  // namespace internal

HRESULT GetClassObject(std::span<const ClassEntry> classes, REFCLSID clsid, REFIID iid,
                       void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The first entry with a matching clsid decides the result, so a later duplicate is not
    // reached.
    for (const ClassEntry& entry : classes) {
        if (entry.clsid != clsid)
            continue;
        ClassFactory* factory;
        try {
            factory = new ClassFactory(entry.create);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // This reference keeps the factory alive during QueryInterface. The Release below gives it
        // up whether or not the interface was found, leaving the caller with just what
        // QueryInterface added.
        factory->AddRef();
        const HRESULT hr = factory->QueryInterface(iid, object);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow() {
    // Either count alone blocks unloading, so a client can keep the module loaded with LockServer
    // while no objects exist.
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

void LockModule() {
    ++g_locks;
}

void UnlockModule() {
    --g_locks;
}

long LiveObjectCount() {
    return g_objects;
}

long ModuleLockCount() {
    return g_locks;
}

HRESULT ReportError(REFIID iid, LPCOLESTR description, DWORD help_context, HRESULT result,
                    LPCOLESTR source) {
    ComPtr<ICreateErrorInfo> create;
    // Error details are optional: if they cannot be made, the caller's result is still returned
    // unchanged, so a method can end with return ReportError(...).
    if (FAILED(CreateErrorInfo(create.Put())))
        return result;
    create->SetGUID(iid);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetHelpContext(help_context);
    if (source)
        create->SetSource(const_cast<LPOLESTR>(source));
    ComPtr<IErrorInfo> info;
    // The slot takes its own reference, so the error object outlives both local pointers.
    if (SUCCEEDED(create.As(&info)))
        SetErrorInfo(0, info.Get());
    return result;
}

}  // namespace com
