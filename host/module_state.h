// The module-wide state of the host side of the palette module: what start-up keeps, the
// remembered paths of the navigate commands, the path the start page hands over and the
// shut-down counter. The palette's own pointers (set, frame, resource module) are in
// palette/module_pointers.h. One instance per process; everything runs on the UI thread.
#pragma once

#include <cstdint>
#include <string>

#include "framework/module_state.h"
#include "vrelion/rx_dynamic_linker.h"
#include "win/types.h"

namespace contora {

struct ModuleState {
    // The value the host passed with the start-up message (the module's handle): every
    // dynamic-linker call takes it.
    void* application_id = nullptr;
    // The service "Contora"; compared with the parameter of the dependency messages.
    VrRxService* service = nullptr;
    // The host's main window when the module started.
    HWND host_main_window = nullptr;
    // The module's user-interface framework support and its resource-chain record.
    AFX_EXTENSION_MODULE extension_module;
    CDynLinkLibrary* resource_chain_record = nullptr;

    // Remembered defaults of the two navigate commands.
    std::u16string last_navigate_path;
    std::u16string last_custom_navigate_path;
    // A path the start page handed over; the next folder navigate command goes there.
    std::u16string pending_start_page_path;
    bool pending_start_page = false;

    // Counts shut-down requests: the sequence runs for the first only.
    std::int32_t shutdown_counter = 0;
};

ModuleState& State();

// Called by the start page's exports: the next "vctnavigate" goes to path without asking.
void SetPendingStartPagePath(const std::u16string& path);

}  // namespace contora
