// The module-wide pointers of the palette: the one palette set, its one palette (the content
// frame) and the resource module. The commands, the toolbar and the host reactors reach the
// palette through them; they are null while the palette (or the resource module) is absent.
#pragma once

#include "fs/module.h"

class CVrCtContentBar;
class CVrCtContentFrame;
class VrCtRegistryInfo;

namespace contora {

struct ModulePointers {
    // The palette set: made by the first show command, deleted at shut-down.
    CVrCtContentBar* content_bar = nullptr;
    // The frame inside it: published by the set's creation, cleared by its destruction.
    CVrCtContentFrame* content_frame = nullptr;
    // The frame's registry object: published by its creation, cleared by its destruction.
    VrCtRegistryInfo* registry_info = nullptr;
    // "VrCtFrameRes.dll" while the module is started.
    HINSTANCE resources = nullptr;
};

ModulePointers& Pointers();

}  // namespace contora
