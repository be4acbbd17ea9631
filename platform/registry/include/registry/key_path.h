// Key paths written with their root, as administrators and .reg files write them:
// "HKEY_LOCAL_MACHINE\Software\Vendor" or the short "HKLM\Software\Vendor".
#pragma once

#include <string>
#include <string_view>

#include "registry/registry.h"

namespace registry {

// Splits "ROOT\sub\key" into the root handle and "sub\key" (empty for the root itself).
// Roots are HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT and HKLM, HKCU, HKCR,
// in any letter case. Answers false for any other root.
bool SplitKeyPath(std::u16string_view path, HKEY* root, std::u16string* subkey);

// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT"; empty for other handles.
std::u16string_view RootKeyName(HKEY root);

// The root's name followed by "\subkey" when subkey is not empty.
std::u16string JoinKeyPath(HKEY root, std::u16string_view subkey);

}  // namespace registry
