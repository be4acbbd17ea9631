/*
 * Answers SHGetSettings from the current user's Explorer registry values, reading them anew on
 * each call and writing just the fields the mask asks for.
 */
#include "shell/settings.h"

#include <optional>

#include "registry/registry.h"

namespace {

constexpr char16_t kAdvancedKey[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
constexpr DWORD kShowHidden = 1;

std::optional<DWORD> ReadAdvancedDword(const char16_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kAdvancedKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The size is checked as well as the type, so value is used only when all four bytes were
    // filled.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return value;
}

}  // namespace

void SHGetSettings(SHELLFLAGSTATE* state, DWORD mask) {
    if (!state)
        return;
    if (mask & (SSF_SHOWALLOBJECTS | SSF_SHOWSYSFILES)) {
        // A missing or unreadable value compares unequal to 1, so hidden files stay hidden.
        const bool show_hidden = ReadAdvancedDword(u"Hidden") == kShowHidden;
        if (mask & SSF_SHOWALLOBJECTS)
            state->fShowAllObjects = show_hidden;
        if (mask & SSF_SHOWSYSFILES)
            state->fShowSysFiles = show_hidden;
    }
    // A missing value counts as 0, so extensions are shown by default.
    if (mask & SSF_SHOWEXTENSIONS)
        state->fShowExtensions = ReadAdvancedDword(u"HideFileExt").value_or(0) == 0;
}
