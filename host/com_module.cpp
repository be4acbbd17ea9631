/*
 * Finds a class by its id in a borrowed table and leaves the making to that entry's own create
 * function; Init and Term put the table in and take it out.
 */
#include "host/com_module.h"

namespace contora {

void ComModule::Init(std::span<const com::ClassEntry> classes) {
    // Keeps a view, not a copy: the table must stay alive until Term.
    m_classes = classes;
    m_initialized = true;
}

void ComModule::Term() {
    m_classes = {};
    m_initialized = false;
}

HRESULT ComModule::CreateInstance(REFCLSID clsid, REFIID iid, void** object) const {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!m_initialized)
        return CO_E_NOTINITIALIZED;
    for (const com::ClassEntry& entry : m_classes) {
        if (entry.clsid == clsid)
            return entry.create(nullptr, iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

ComModule& Com() {
    static ComModule module;
    return module;
}

std::span<const com::ClassEntry> ModuleClasses() {
    return {};
}

}  // namespace contora
