// The module's own resources: its content-type icons (in the order of the registrations'
// icon indexes) and the module handle they are found through.
#pragma once

#include <vector>

#include "content_item.h"
#include "fs/module.h"
#include "win/types.h"

namespace drawings {

// The module handle: the one the host gave the entry point, else the loaded
// VrCtDrawings.vrx.
HINSTANCE ModuleInstance();
void SetModuleInstance(HINSTANCE instance);

// The icon index of a kind inside the module (0 blocks ... 7 table styles).
int IconIndexOf(ContentKind kind);

// A 16 by 16 image list holding the icons of the kinds, in that order; null when an icon
// cannot be loaded. The caller destroys it.
HIMAGELIST CreateKindImageList(const std::vector<ContentKind>& kinds);

}  // namespace drawings
