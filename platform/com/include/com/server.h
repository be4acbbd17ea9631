// What a COM server module needs to serve its classes: a reference-counted object base, a
// generic class factory, and the module's class table behind DllGetClassObject and
// DllCanUnloadNow. A module's exports are then three lines:
//
//     constexpr com::ClassEntry kClasses[] = {{kClsidCalculator, com::CreateObject<Calculator>}};
//     COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
//         return com::GetClassObject(kClasses, clsid, iid, object); }
//     COM_EXPORT HRESULT DllCanUnloadNow() { return com::CanUnloadNow(); }
//
// Each module has its own count of live objects and locks: the functions declared here have
// hidden visibility (COM_MODULE_LOCAL), so the copy linked into a module is that module's
// own even when the process has another one. A server module links platform_com_server, which holds
// these helpers and none of the COM runtime: the runtime calls (SysAllocString, SetErrorInfo...)
// bind to the one runtime of the process that loads the module (see docs/com.md).
#pragma once

#include <new>
#include <span>

#include "com/error_info.h"
#include "com/unknown.h"

// An export with a plain, undecorated name that the module's loader finds.
#define COM_EXPORT extern "C" __attribute__((visibility("default")))
// A function of which every module has its own copy.
#define COM_MODULE_LOCAL __attribute__((visibility("hidden")))

namespace com {

namespace internal {
COM_MODULE_LOCAL void ObjectCreated();
COM_MODULE_LOCAL void ObjectDestroyed();
}  // namespace internal

// The base of a server object: single-threaded reference counting, QueryInterface for
// IUnknown and for each listed interface (by its own id), and a count of live objects for
// DllCanUnloadNow. Derived classes keep their destructor non-public: objects end in
// Release. An interface derived from another one answers only for its own id unless the
// base is listed too or Derived adds it in its own QueryInterface.
template <typename Derived, typename First, typename... Rest>
class Object : public First, public Rest... {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        const bool found = iid == IidOf<IUnknown>()
                               ? (*object = Identity(), true)
                               : (Match<First>(iid, object) || (Match<Rest>(iid, object) || ...));
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

protected:
    Object() { internal::ObjectCreated(); }
    virtual ~Object() { internal::ObjectDestroyed(); }

    // The object's own IUnknown: the same pointer for every interface, as COM identity needs.
    IUnknown* Identity() { return static_cast<First*>(this); }

private:
    template <typename Interface>
    bool Match(REFIID iid, void** object) {
        if (iid != IidOf<Interface>())
            return false;
        *object = static_cast<Interface*>(this);
        return true;
    }

    ULONG m_references = 0;
};

// How a class table makes an object: aggregation (outer not null) is refused with
// CLASS_E_NOAGGREGATION, iid is looked up on the new object.
using CreateFunction = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

template <typename T>
HRESULT CreateObject(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    T* instance;
    try {
        instance = new T();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    instance->AddRef();
    const HRESULT hr = instance->QueryInterface(iid, object);
    instance->Release();
    return hr;
}

struct ClassEntry {
    CLSID clsid;
    CreateFunction create;
};

// DllGetClassObject of a module serving classes: a class factory for clsid, asked for iid
// (IClassFactory or IUnknown). CLASS_E_CLASSNOTAVAILABLE when the table has no such class.
COM_MODULE_LOCAL HRESULT GetClassObject(std::span<const ClassEntry> classes, REFCLSID clsid,
                                        REFIID iid, void** object);

// DllCanUnloadNow: S_OK when no object of the module is alive (class factories included)
// and no lock is held, else S_FALSE.
COM_MODULE_LOCAL HRESULT CanUnloadNow();

// The module lock (IClassFactory::LockServer, and objects that must keep the module loaded
// without being counted as objects).
COM_MODULE_LOCAL void LockModule();
COM_MODULE_LOCAL void UnlockModule();

// What CanUnloadNow counts, for tests and diagnostics.
COM_MODULE_LOCAL long LiveObjectCount();
COM_MODULE_LOCAL long ModuleLockCount();

// Fails a method with an error object: creates one with description, help context, the
// interface's id and source, leaves it in the thread's slot and answers result (ATL's
// AtlReportError). The object of such a method answers ISupportErrorInfo for iid.
COM_MODULE_LOCAL HRESULT ReportError(REFIID iid, LPCOLESTR description, DWORD help_context,
                                     HRESULT result, LPCOLESTR source = nullptr);

}  // namespace com
