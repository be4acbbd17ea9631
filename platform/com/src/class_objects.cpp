/*
 * Keeps the class objects that code in this process registers, in one table shared by all threads
 * behind a mutex. Registering adds an entry with its own reference and returns a cookie,
 * activation looks entries up by class id, and revoking by cookie drops the reference. Lookup and
 * revoke call into the object after giving up the lock, so an object may use these functions again
 * without locking the mutex twice.
 */
#include "class_objects.h"

#include <mutex>
#include <vector>

#include "com/activation.h"
#include "com/com_ptr.h"

namespace {

struct Registration {
    DWORD cookie;
    CLSID clsid;
    com::ComPtr<IUnknown> object;
};

struct Table {
    std::mutex mutex;
    std::vector<Registration> entries;
    // Starts at 1, because a refused registration leaves 0 in the caller's cookie.
    DWORD next_cookie = 1;
};

// Built on first use, so that libraries registering from their static initialisers find it
// whatever the order in which the loader runs them.
Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags,
                              LPDWORD cookie) {
    if (!object || !cookie)
        return E_INVALIDARG;
    *cookie = 0;
    if (!(context & CLSCTX_INPROC_SERVER) ||
        (flags != REGCLS_MULTIPLEUSE && flags != REGCLS_MULTI_SEPARATE))
        return E_INVALIDARG;
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    try {
        table.entries.push_back({table.next_cookie, clsid, com::ComPtr<IUnknown>(object)});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *cookie = table.next_cookie++;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    // Declared before the lock, so it is destroyed after it; a final Release may run the object's
    // destructor.
    com::ComPtr<IUnknown> released;  // released after the lock is given up
    Table& table = TheTable();
    std::lock_guard lock(table.mutex);
    for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
        if (it->cookie == cookie) {
            released = std::move(it->object);
            table.entries.erase(it);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

namespace com::internal {

HRESULT GetRegisteredClassObject(REFCLSID clsid, REFIID iid, void** object) {
    ComPtr<IUnknown> found;
    {
        Table& table = TheTable();
        std::lock_guard lock(table.mutex);
        for (const Registration& entry : table.entries) {
            // The first match in registration order wins if a class is registered twice.
            if (entry.clsid == clsid) {
                found = entry.object;
                break;
            }
        }
    }
    if (!found)
        return REGDB_E_CLASSNOTREG;
    // The reference copied under the lock keeps the object alive here even if another thread
    // revokes it meanwhile.
    const HRESULT hr = found->QueryInterface(iid, object);
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}

}  // namespace com::internal
