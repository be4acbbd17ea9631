// The module's table of COM classes: the objects the palette makes for content extensions and
// search providers. Start-up initialises it and shut-down releases it; in between the module
// creates its objects through it, and afterwards it refuses, so that nothing is made for a
// module that is going away.
#pragma once

#include <span>

#include "com/server.h"

namespace contora {

class ComModule {
public:
    void Init(std::span<const com::ClassEntry> classes);
    void Term();
    bool IsInitialized() const { return m_initialized; }

    // An object of clsid asked for iid: CO_E_NOTINITIALIZED outside Init/Term,
    // CLASS_E_CLASSNOTAVAILABLE for a class not in the table. *object is null on failure.
    HRESULT CreateInstance(REFCLSID clsid, REFIID iid, void** object) const;

private:
    std::span<const com::ClassEntry> m_classes;
    bool m_initialized = false;
};

ComModule& Com();

// The module's classes; empty until the palette serves its first COM class.
std::span<const com::ClassEntry> ModuleClasses();

}  // namespace contora
