// Start-up and shut-down of the module, run by its entry point.
#pragma once

#include "vrelion/rx_dynamic_linker.h"

namespace contora {

// Message 1: loads the resource module (beside this module) and the host's utilities module,
// unlocks the module, registers the service "Contora", initialises the framework support,
// the resource chain and the COM class table, and registers the commands. kRetError, with
// nothing registered, when the module has started already, when either module does not load
// or when the host has no command stack.
VrRx::AppRetCode StartUp(void* application_id);

// Messages 8 and 2: the first request releases the COM class table, removes the command
// group, deletes the palette, reports it hidden and releases the framework support; later
// requests do nothing.
void ShutDown();

// Message 2 after ShutDown: unloads the utilities module and frees the resource module.
void Unload();

// Messages 10 and 11: while this module's service has dependents the module stays locked.
void DependencyAdded(void* service);
void DependencyRemoved(void* service);

}  // namespace contora
