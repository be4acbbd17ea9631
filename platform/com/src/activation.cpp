/*
 * Turns a class id into a class object or an instance, loading the in-process server that the
 * registry names when no registered class object answers. CoCreateInstance goes through
 * CoGetClassObject, which needs a prior CoInitializeEx on the same thread. Each thread counts its
 * own initializations, while the loaded modules are shared by the process under g_mutex. They are
 * freed when the last initialized thread leaves, or earlier by CoFreeUnusedLibraries if a module
 * agrees. Modules are loaded and freed outside the lock.
 */
#include "com/activation.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "base/text.h"
#include "class_objects.h"
#include "com/com_ptr.h"
#include "error_slot.h"
#include "fs/environment.h"
#include "registry/registry.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, void** object);
using CanUnloadNowFunction = HRESULT (*)();

// An entry in g_modules stands for one loader reference to `module`, given back by FreeModules.
struct ServerModule {
    std::u16string path;  // as registered, expanded
    HMODULE module = nullptr;
    GetClassObjectFunction get_class_object = nullptr;
    CanUnloadNowFunction can_unload_now = nullptr;  // null: the module stays loaded
};

// `coinit` holds just the COINIT_APARTMENTTHREADED bit and means something only while init_count
// is above 0.
struct ThreadState {
    int init_count = 0;
    DWORD coinit = 0;
};

thread_local ThreadState t_state;

// The loaded server modules are the process's: a module loaded for one thread serves all.
std::mutex g_mutex;
// Counts threads, not calls: a thread adds one at its first CoInitializeEx and takes it off at its
// last CoUninitialize. Guarded by g_mutex, as is g_modules.
int g_initialized_threads = 0;
std::vector<ServerModule> g_modules;

HMODULE LoadWithLoadLibrary(LPCWSTR path) {
    return LoadLibraryExW(path, nullptr, 0);
}

// Atomic because SetModuleLoader may swap it while another thread is loading a module.
std::atomic<com::ModuleLoader> g_loader{LoadWithLoadLibrary};

template <typename Function>
Function ExportOf(HMODULE module, LPCSTR name) {
    // Through void (*)(), the one function pointer type that casts to any other without a
    // warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Closes the key on each of the many ways out of FindServerPath.
class KeyCloser {
public:
    explicit KeyCloser(HKEY key) : m_key(key) {}
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;
    ~KeyCloser() { RegCloseKey(m_key); }

private:
    HKEY m_key;
};

// The module path registered for clsid: the default value of its InprocServer32 key,
// with environment variables expanded for REG_EXPAND_SZ.
HRESULT FindServerPath(REFCLSID clsid, std::u16string* path) {
    // The text form has 38 characters, braces and hyphens included, plus the terminator.
    WCHAR clsid_text[39];
    StringFromGUID2(clsid, clsid_text, 39);
    const std::u16string key_path = u"CLSID\\" + std::u16string(clsid_text) + u"\\InprocServer32";
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, key_path.c_str(), 0, KEY_READ, &key);
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND)
        return REGDB_E_CLASSNOTREG;
    if (status != ERROR_SUCCESS)
        return REGDB_E_READREGDB;
    KeyCloser closer(key);

    // The size first, then the data; again if the value grew in between.
    DWORD type = REG_NONE;
    DWORD size = 0;
    status = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
    std::u16string value;
    while (status == ERROR_SUCCESS && size > 0) {
        // Registry sizes are in bytes and may be odd, so the unit count is rounded up: 6 bytes
        // give 3 units, 7 give 4. The size passed on is then that of the buffer actually
        // allocated.
        value.assign((size + 1) / sizeof(WCHAR), u'\0');
        size = static_cast<DWORD>(value.size() * sizeof(WCHAR));
        status = RegQueryValueExW(key, nullptr, nullptr, &type,
                                  reinterpret_cast<LPBYTE>(value.data()), &size);
        if (status == ERROR_SUCCESS) {
            value.resize(size / sizeof(WCHAR));
            break;
        }
        // The failed query has put the larger size into `size`, so clearing the status sends the
        // loop round with a bigger buffer.
        if (status == ERROR_MORE_DATA)
            status = ERROR_SUCCESS;
    }
    if (status == ERROR_FILE_NOT_FOUND)
        return REGDB_E_CLASSNOTREG;  // no default value
    if (status != ERROR_SUCCESS)
        return REGDB_E_READREGDB;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return REGDB_E_CLASSNOTREG;
    // The stored data may end in one terminator, several or none. All are stripped, so a value of
    // nothing but terminators counts as not registered.
    while (!value.empty() && value.back() == u'\0')
        value.pop_back();
    if (value.empty())
        return REGDB_E_CLASSNOTREG;

    if (type == REG_EXPAND_SZ) {
        // `needed` includes the terminator. A value of 20 characters starts with a buffer of 21;
        // if the expansion needs 35, the second pass has 35 and the result keeps 34. It loops
        // because the environment can change between two passes.
        std::u16string expanded(value.size() + 1, u'\0');
        for (;;) {
            const DWORD needed = ExpandEnvironmentStringsW(value.c_str(), expanded.data(),
                                                           static_cast<DWORD>(expanded.size()));
            if (needed == 0)
                return REGDB_E_READREGDB;
            if (needed <= expanded.size()) {
                expanded.resize(needed - 1);
                break;
            }
            expanded.assign(needed, u'\0');
        }
        value = std::move(expanded);
    }
    *path = std::move(value);
    return S_OK;
}

// The DllGetClassObject of the module at path, loading the module the first time.
HRESULT EnsureServerModule(const std::u16string& path, GetClassObjectFunction* get_class_object) {
    {
        // The lock covers only the lookup. Loading runs the module's own startup code, which would
        // deadlock on this non-recursive mutex if it came back here, so the list is searched again
        // after the load.
        std::lock_guard lock(g_mutex);
        for (const ServerModule& loaded : g_modules) {
            if (base::EqualsNoCase(loaded.path, path)) {
                *get_class_object = loaded.get_class_object;
                return S_OK;
            }
        }
    }

    // Cleared first so that a loader failing without setting an error is reported as
    // ERROR_MOD_NOT_FOUND and not as some older failure.
    SetLastError(ERROR_SUCCESS);
    HMODULE module = g_loader.load()(path.c_str());
    if (!module) {
        const DWORD error = GetLastError();
        return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : ERROR_MOD_NOT_FOUND);
    }
    ServerModule entry{path, module, ExportOf<GetClassObjectFunction>(module, "DllGetClassObject"),
                       ExportOf<CanUnloadNowFunction>(module, "DllCanUnloadNow")};
    if (!entry.get_class_object) {
        FreeLibrary(module);
        return CO_E_ERRORINDLL;
    }

    std::lock_guard lock(g_mutex);
    for (const ServerModule& loaded : g_modules) {
        // Another thread loaded it meanwhile, or it is registered under another spelling:
        // the module's own count has one reference too many now.
        if (loaded.module == module || base::EqualsNoCase(loaded.path, path)) {
            FreeLibrary(module);
            *get_class_object = loaded.get_class_object;
            return S_OK;
        }
    }
    g_modules.push_back(std::move(entry));
    *get_class_object = g_modules.back().get_class_object;
    return S_OK;
}

// Expects entries already taken out of g_modules and g_mutex not held, since FreeLibrary can run a
// module's shutdown code.
void FreeModules(std::vector<ServerModule>& modules) {
    for (ServerModule& entry : modules)
        FreeLibrary(entry.module);
    modules.clear();
}

}  // namespace

HRESULT CoInitializeEx(void* reserved, DWORD coinit) {
    if (reserved)
        return E_INVALIDARG;
    // Only the threading model is compared, so calls differing in other flags agree: 0x2 and 0x6
    // both leave 0x2.
    const DWORD model = coinit & COINIT_APARTMENTTHREADED;
    ThreadState& state = t_state;
    if (state.init_count > 0) {
        if (model != state.coinit)
            return RPC_E_CHANGED_MODE;
        // A repeated call returns S_FALSE but still counts and needs its own CoUninitialize. A
        // call refused with RPC_E_CHANGED_MODE does not count.
        ++state.init_count;
        return S_FALSE;
    }
    state.coinit = model;
    state.init_count = 1;
    std::lock_guard lock(g_mutex);
    ++g_initialized_threads;
    return S_OK;
}

HRESULT CoInitialize(void* reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    ThreadState& state = t_state;
    // A surplus call does nothing. After two initializations the first call takes the count from 2
    // to 1 and returns here; the second goes on to the cleanup.
    if (state.init_count == 0 || --state.init_count > 0)
        return;
    // The error object may come from a module about to be freed.
    com::internal::ClearThreadErrorInfo();
    std::vector<ServerModule> unloading;
    {
        std::lock_guard lock(g_mutex);
        if (--g_initialized_threads == 0)
            unloading.swap(g_modules);
    }
    FreeModules(unloading);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* server_info, REFIID iid,
                         void** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (t_state.init_count == 0)
        return CO_E_NOTINITIALIZED;
    if (server_info || context == 0)
        return E_INVALIDARG;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    try {
        // Only REGDB_E_CLASSNOTREG leads on to the registry. Success or another error from the
        // registered class objects is final.
        if (HRESULT hr = com::internal::GetRegisteredClassObject(clsid, iid, object);
            hr != REGDB_E_CLASSNOTREG)
            return hr;
        std::u16string path;
        if (HRESULT hr = FindServerPath(clsid, &path); FAILED(hr))
            return hr;
        GetClassObjectFunction get_class_object = nullptr;
        if (HRESULT hr = EnsureServerModule(path, &get_class_object); FAILED(hr))
            return hr;
        const HRESULT hr = get_class_object(clsid, iid, object);
        if (FAILED(hr))
            *object = nullptr;  // whatever the module left there
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    com::ComPtr<IClassFactory> factory;
    if (HRESULT hr =
            CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.PutVoid());
        FAILED(hr))
        return hr;
    const HRESULT hr = factory->CreateInstance(outer, iid, object);
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}

void CoFreeUnusedLibraries() {
    std::vector<ServerModule> unloading;
    {
        // Asked under the lock, so that no other thread can take a class object from a
        // module between its answer and its removal.
        std::lock_guard lock(g_mutex);
        for (auto it = g_modules.begin(); it != g_modules.end();) {
            // Modules that do not export DllCanUnloadNow stay until the last thread uninitializes.
            // The export is called with g_mutex held, so it must not call back into functions that
            // take that lock.
            if (it->can_unload_now && it->can_unload_now() == S_OK) {
                unloading.push_back(std::move(*it));
                it = g_modules.erase(it);
            } else {
                ++it;
            }
        }
    }
    FreeModules(unloading);
}

namespace com {

// Returns the previous loader so that a caller can put it back; null selects LoadLibraryExW again.
// Modules already loaded are unaffected. What a loader returns must suit GetProcAddress and
// FreeLibrary.
ModuleLoader SetModuleLoader(ModuleLoader loader) {
    return g_loader.exchange(loader ? loader : LoadWithLoadLibrary);
}

}  // namespace com
