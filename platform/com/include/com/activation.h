// Object activation for in-process servers. A class id is looked up under
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose default value (REG_SZ, or
// REG_EXPAND_SZ with environment variables expanded) names the server module; the module is
// loaded, its DllGetClassObject gives the class factory, the factory makes the object.
//
// Results: no class key or no InprocServer32 key (or an empty or non-string default value)
// REGDB_E_CLASSNOTREG; a registry that cannot be read REGDB_E_READREGDB; a missing module
// HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND); a file that is not a shared object
// HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT); no DllGetClassObject export CO_E_ERRORINDLL;
// the module's own answer otherwise (CLASS_E_CLASSNOTAVAILABLE, CLASS_E_NOAGGREGATION,
// E_NOINTERFACE...). The out pointer is null after every failure.
//
// A loaded module stays loaded until CoFreeUnusedLibraries finds that its DllCanUnloadNow
// answers S_OK, or until the process's last CoUninitialize.
//
// Left out: local and remote servers (a context without CLSCTX_INPROC_SERVER finds no
// registration), apartments and marshalling (every thread calls objects directly), the
// unload delay of CoFreeUnusedLibrariesEx, TreatAs and ProgID lookups.
#pragma once

#include "com/unknown.h"
#include "fs/module.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

inline constexpr DWORD COINIT_MULTITHREADED = 0x0;
inline constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

struct COSERVERINFO;

// Per thread and counted: S_OK for the thread's first call, S_FALSE for the next ones,
// RPC_E_CHANGED_MODE (not counted) when the threading model differs from the first call's.
HRESULT CoInitializeEx(void* reserved, DWORD coinit);
HRESULT CoInitialize(void* reserved);
// Undoes one CoInitialize of the thread. The thread's last one empties its error slot;
// the process's last one frees every loaded server module.
void CoUninitialize();

// The class object of clsid, asked for iid (usually IID_IClassFactory). server_info must
// be null. CO_E_NOTINITIALIZED on a thread that has not called CoInitialize(Ex).
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO* server_info, REFIID iid,
                         void** object);
// A new object of clsid, asked for iid. E_INVALIDARG for a context of 0; E_POINTER for a
// null object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// Frees the server modules whose DllCanUnloadNow answers S_OK (a module without that
// export stays loaded).
void CoFreeUnusedLibraries();

// Class objects registered by the process itself: CoGetClassObject and CoCreateInstance find
// them before HKEY_CLASSES_ROOT. The platform's own classes (the shell link, the Internet
// shortcut) are served this way by the library that holds them, so they need no registry
// entry. There are no apartments, so a registration is the process's and lasts until it is
// revoked; registering needs no CoInitialize (libraries register when they load). The table
// holds a reference to object. Only shared registrations are kept (REGCLS_MULTIPLEUSE or
// REGCLS_MULTI_SEPARATE, which mean the same here); REGCLS_SINGLEUSE and unknown flags answer
// E_INVALIDARG, as does a context without CLSCTX_INPROC_SERVER. When a class is registered
// more than once, the oldest registration still there serves it.
inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
inline constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags,
                              LPDWORD cookie);
// Removes the registration and releases its object; E_INVALIDARG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);

namespace com {

// How server modules are loaded: the path (expanded) in, a module handle out, or null with
// the thread's last error set. The default is LoadLibraryExW(path, nullptr, 0). The host
// installs its own so that its dynamic linker loads plug-in modules (".vrx") first: the
// handle it answers must carry a reference of its own, which activation gives back with
// FreeLibrary when it frees the module. Null restores the default; the previous loader is
// answered.
using ModuleLoader = HMODULE (*)(LPCWSTR path);
ModuleLoader SetModuleLoader(ModuleLoader loader);

}  // namespace com
