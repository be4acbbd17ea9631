// Module state and the resource chain.
//
// A module state holds a module's instance handle, its current resource module and its
// application object. One is current at a time: the application's, unless a module made its
// own current with CONTORA_MANAGE_STATE (a COM method of a plug-in does so first). Every
// resource the framework loads (strings, bitmaps, menus, dialog templates, image lists,
// animations) is looked for with AfxFindResourceHandle: first in the current resource module,
// then in the chain of extension-module records (CDynLinkLibrary) of the current state, newest
// record first, and when nobody has it the current resource module is answered anyway so that
// the load fails there with the usual error.
//
// A plug-in initialises itself with AfxInitExtensionModule (its own module handle) and puts
// its resource module in the chain with `new CDynLinkLibrary(resources, resources)`;
// CTemporaryResourceOverride makes a module the current resource source for one scope.
#pragma once

#include "base/types.h"
#include "fs/module.h"

class CWinApp;
class CDynLinkLibrary;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
    // The chain of extension-module records, newest first.
    CDynLinkLibrary* m_libraryList = nullptr;
};

// The state in use now, the application's own, and a switch (answers the previous one).
AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// Makes a module state current for its scope and restores the previous one at its end.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_previous(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE() { AfxSetModuleState(m_previous); }
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define CONTORA_MANAGE_STATE_CAT2_(a, b) a##b
#define CONTORA_MANAGE_STATE_CAT_(a, b) CONTORA_MANAGE_STATE_CAT2_(a, b)
// CONTORA_MANAGE_STATE(&g_module_state); at the top of a function that a host or another
// module calls.
#define CONTORA_MANAGE_STATE(state) \
    AFX_MAINTAIN_STATE CONTORA_MANAGE_STATE_CAT_(contora_manage_state_, __LINE__)(state)

// The current module state's instance and resource module. Before anything is set both are
// the executable's (GetModuleHandleW(nullptr)).
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);

// The module that holds the resource: the current resource module, then the chain; the
// current resource module when none has it.
HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type);
// The same for a string id.
HINSTANCE AfxFindStringResourceHandle(UINT id);

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;  // the module's own resources: hModule unless changed
};

// Records the module (its own file's handle); FALSE for a null module.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Deletes the chain records made for the module (those whose m_hModule is state.hModule) in
// every module state it knows: the current and the application's.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state);

// One record of the resource chain. Construction adds it at the head of the current module
// state's chain; destruction takes it out.
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(const AFX_EXTENSION_MODULE& state);
    CDynLinkLibrary(HINSTANCE module, HINSTANCE resource);
    virtual ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    CDynLinkLibrary* m_pNextDLL = nullptr;

private:
    AFX_MODULE_STATE* m_state;
};

// Makes a module the current resource source of the current module state for one scope and
// restores the previous source when the scope ends. The default constructor uses the module
// set with SetDefaultResource (the plug-in's resource module).
class CTemporaryResourceOverride {
public:
    CTemporaryResourceOverride();
    explicit CTemporaryResourceOverride(HINSTANCE resource);
    ~CTemporaryResourceOverride();
    CTemporaryResourceOverride(const CTemporaryResourceOverride&) = delete;
    CTemporaryResourceOverride& operator=(const CTemporaryResourceOverride&) = delete;

    static void SetDefaultResource(HINSTANCE resource);
    static HINSTANCE GetDefaultResource();

private:
    AFX_MODULE_STATE* m_state;
    HINSTANCE m_previous;
};
