// The host's system registry: a dictionary of named host objects.
//
// Names are compared exactly (letter case counts). The registry does not own what it holds:
// the host's own objects live as long as the host, and an object a module puts in must be
// taken out again by that module before it unloads.
#pragma once

#include "vrelion/rx_object.h"

// Names of the host objects in the system registry.
inline constexpr const WCHAR* VRED_COMMAND_STACK = u"VREL_REGISTERED_COMMANDS";  // VrEdCommandStack
inline constexpr const WCHAR* VRRX_DYNAMIC_LINKER = u"DynamicLinker";          // VrRxDynamicLinker
inline constexpr const WCHAR* VRED_EDITOR = u"VrEditor";                       // VrEditor
inline constexpr const WCHAR* VRRX_SERVICE_DICTIONARY = u"ServiceDictionary";  // VrRxDictionary

class VrRxDictionary : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrRxDictionary);

    // The object under name, or null.
    virtual VrRxObject* at(const WCHAR* name) const = 0;
    // Puts object under name and answers the object it replaces (or null). A null object or
    // name changes nothing and answers null.
    virtual VrRxObject* atPut(const WCHAR* name, VrRxObject* object) = 0;
    // Takes the entry out and answers its object (or null).
    virtual VrRxObject* remove(const WCHAR* name) = 0;
    virtual bool has(const WCHAR* name) const = 0;
    virtual std::uint32_t numEntries() const = 0;
};

// The system registry of the running host; null when no host runs.
VrRxDictionary* vrrxSysRegistry();

// The object under name in the system registry when it is of class T (or derived from it);
// a mismatch counts as absent.
template <typename T>
T* vrrxSysRegistryLookup(const WCHAR* name) {
    VrRxDictionary* registry = vrrxSysRegistry();
    return registry ? T::cast(registry->at(name)) : nullptr;
}
