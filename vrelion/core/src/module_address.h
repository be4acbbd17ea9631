// Which loaded shared object an address belongs to: how the host finds the module behind a
// command handler, a reactor or a caller, so that nothing of a module outlives it.
#pragma once

#include <typeinfo>

namespace vrelion {

// The load address of the shared object (or executable) that contains address; null when
// it is in none.
const void* ModuleBaseOf(const void* address);

// The module that defines the dynamic type of a polymorphic object.
template <typename T>
const void* ModuleBaseOfObject(const T* object) {
    return object ? ModuleBaseOf(&typeid(*object)) : nullptr;
}

}  // namespace vrelion
