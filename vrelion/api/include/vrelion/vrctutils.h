// The host's utilities module "vrctutils.dll", which the palette loads with vrrxLoadModule
// and tells when a refresh runs. Its export, found with GetProcAddress on its module (or
// vrrxDynamicLinker()->getSymbolAddress(VRCTUTILS_MODULE_NAME, "setIsRefresh")):
//
//     VRRX_EXPORT void setIsRefresh(bool refreshing);
#pragma once

#include "base/types.h"

inline constexpr const WCHAR* VRCTUTILS_MODULE_NAME = u"vrctutils.dll";

using SetIsRefreshFunction = void (*)(bool refreshing);
