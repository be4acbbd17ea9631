/*
 * Tracks which module's instance and resource handles are in force and searches resources through
 * them. AfxGetModuleState yields the state last set, or the application's own when none is set,
 * and the lookups try that state's resource handle before its list of CDynLinkLibrary records. A
 * record links itself into the state that is current at its construction and unlinks itself on
 * destruction. The current state, the application state and the default override are plain
 * statics, not per thread.
 */
#include "framework/module_state.h"

#include <optional>

#include "win/resource.h"

namespace {

AFX_MODULE_STATE& AppState() {
    static AFX_MODULE_STATE state;
    return state;
}

AFX_MODULE_STATE*& CurrentState() {
    static AFX_MODULE_STATE* current = nullptr;
    return current;
}

HINSTANCE& DefaultOverrideResource() {
    static HINSTANCE resource = nullptr;
    return resource;
}

// Fills the executable's handles into a state that has none yet.
AFX_MODULE_STATE* Ready(AFX_MODULE_STATE* state) {
    if (!state->m_hCurrentInstanceHandle) {
        state->m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
    }
    if (!state->m_hCurrentResourceHandle) {
        state->m_hCurrentResourceHandle = state->m_hCurrentInstanceHandle;
    }
    return state;
}

// Asks has about one module after another and stops at the first yes. A miss answers the current
// handle, not null, so the result alone doesn't tell whether the resource exists.
template <typename Has>
HINSTANCE FindInChain(Has has) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    HINSTANCE current = state->m_hCurrentResourceHandle;
    if (has(current)) {
        return current;
    }
    for (CDynLinkLibrary* lib = state->m_libraryList; lib; lib = lib->m_pNextDLL) {
        // The current handle was already tried above, so a record for the same module isn't asked
        // again.
        if (lib->m_hResource && lib->m_hResource != current && has(lib->m_hResource)) {
            return lib->m_hResource;
        }
    }
    return current;
}

// Walks the links rather than the records, so removing the head and removing a later record are
// the same assignment.
void Unlink(AFX_MODULE_STATE* state, CDynLinkLibrary* lib) {
    for (CDynLinkLibrary** link = &state->m_libraryList; *link; link = &(*link)->m_pNextDLL) {
        if (*link == lib) {
            *link = lib->m_pNextDLL;
            return;
        }
    }
}

void DeleteRecordsOf(AFX_MODULE_STATE* state, HMODULE module) {
    for (CDynLinkLibrary* lib = state->m_libraryList; lib;) {
        // Read before the delete, because the record and its link are gone afterwards.
        CDynLinkLibrary* next = lib->m_pNextDLL;
        if (lib->m_hModule == module) {
            delete lib;
        }
        lib = next;
    }
}

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return Ready(&AppState());
}

AFX_MODULE_STATE* AfxGetModuleState() {
    AFX_MODULE_STATE* current = CurrentState();
    return current ? Ready(current) : AfxGetAppModuleState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // Never null: with no state set this is the application's state, so handing the result back
    // later restores the same behaviour.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    CurrentState() = state;
    return previous;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

// A null handle doesn't last: the next AfxGetModuleState puts the instance handle in its place.
void AfxSetResourceHandle(HINSTANCE resource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resource;
}

HINSTANCE AfxFindResourceHandle(LPCWSTR name, LPCWSTR type) {
    return FindInChain(
        [&](HINSTANCE module) { return FindResourceW(module, name, type) != nullptr; });
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
    return FindInChain(
        [&](HINSTANCE module) { return win::LoadResourceString(module, id).has_value(); });
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
    if (!module) {
        return FALSE;
    }
    if (!state.bInitialized) {
        state.hModule = module;
        state.hResource = module;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state) {
    if (!state.bInitialized) {
        return;
    }
    DeleteRecordsOf(AfxGetModuleState(), state.hModule);
    // If the application's state is also the current one, this second pass finds nothing left to
    // delete.
    DeleteRecordsOf(AfxGetAppModuleState(), state.hModule);
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(const AFX_EXTENSION_MODULE& state)
    : CDynLinkLibrary(state.hModule, state.hResource) {}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource)
    : m_hModule(module), m_hResource(resource), m_state(AfxGetModuleState()) {
    // Pushed at the front, so adding A and then B gives the search order B, A.
    m_pNextDLL = m_state->m_libraryList;
    m_state->m_libraryList = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    // The state saved at construction, since another may be current by now.
    Unlink(m_state, this);
}

CTemporaryResourceOverride::CTemporaryResourceOverride()
    : CTemporaryResourceOverride(DefaultOverrideResource()) {}

CTemporaryResourceOverride::CTemporaryResourceOverride(HINSTANCE resource)
    : m_state(AfxGetModuleState()), m_previous(m_state->m_hCurrentResourceHandle) {
    m_state->m_hCurrentResourceHandle = resource;
}

CTemporaryResourceOverride::~CTemporaryResourceOverride() {
    // Writes to the state saved at construction, so nested overrides must end in reverse order.
    m_state->m_hCurrentResourceHandle = m_previous;
}

void CTemporaryResourceOverride::SetDefaultResource(HINSTANCE resource) {
    DefaultOverrideResource() = resource;
}

HINSTANCE CTemporaryResourceOverride::GetDefaultResource() {
    return DefaultOverrideResource();
}
