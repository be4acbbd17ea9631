// The modules to load at start-up, registered in the machine hive:
//
//   HKEY_LOCAL_MACHINE\<product key>\Applications\<name>
//       "LOADER"       REG_SZ or REG_EXPAND_SZ  the module: a file name (found as
//                                               vrrxLoadModule finds it) or a full path
//       "LOADCTRLS"    REG_DWORD                2 (kLoadAtStartup) loads it at start-up
//       "DESCRIPTION"  REG_SZ                   for people
//
// Applications load in the registry's order of their key names. A registration with a
// missing or wrong value is skipped with a message; the others still load.
#include "base/format.h"
#include "database.h"
#include "fs/environment.h"
#include "host_state.h"
#include "product_keys.h"
#include "registry/key_path.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"

namespace vrelion {

namespace {

// A single bit of LOADCTRLS, tested with a mask.
constexpr DWORD kLoadAtStartup = 0x2;

// kMissing means that the value does not exist, kWrong that it exists but cannot be used or read.
// The distinction matters for LOADCTRLS, where a missing value is normal and stays silent.
enum class ValueRead { kOk, kMissing, kWrong };

// Queries twice, first for the type and size, then for the data. *text is written only when the
// answer is kOk.
ValueRead ReadText(HKEY key, const WCHAR* name, std::u16string* text) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return ValueRead::kMissing;
    // The size is in bytes and a WCHAR takes two, so an odd size cannot be whole UTF-16 text.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size % 2 != 0)
        return ValueRead::kWrong;
    std::u16string value(size / 2, u'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS)
        return ValueRead::kWrong;
    value.resize(size / 2);
    // Registry strings usually count their terminator in the size, but need not. "ab.vrx" stored
    // with its terminator is 14 bytes, so 7 characters, and 6 remain here.
    while (!value.empty() && value.back() == u'\0')
        value.pop_back();
    if (type == REG_EXPAND_SZ) {
        // The first call answers the needed length including the terminator, the second fills the
        // buffer, and the loop below strips the terminator again.
        std::u16string expanded(ExpandEnvironmentStringsW(value.c_str(), nullptr, 0), u'\0');
        ExpandEnvironmentStringsW(value.c_str(), expanded.data(),
                                  static_cast<DWORD>(expanded.size()));
        while (!expanded.empty() && expanded.back() == u'\0')
            expanded.pop_back();
        value = std::move(expanded);
    }
    if (value.empty())
        return ValueRead::kWrong;
    *text = std::move(value);
    return ValueRead::kOk;
}

ValueRead ReadDword(HKEY key, const WCHAR* name, DWORD* number) {
    DWORD type = 0;
    // Goes in as the room in *number and comes back as the size of the data. Longer data fails the
    // call and shorter data fails the size check below. *number may have been written even when
    // the answer is kWrong.
    DWORD size = sizeof(DWORD);
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(number), &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return ValueRead::kMissing;
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(DWORD)
               ? ValueRead::kOk
               : ValueRead::kWrong;
}

}  // namespace

// Collects all the names before loading any module, so a module that changes these keys while it
// loads cannot shift the enumeration. Without the Applications key there is nothing to load and
// nothing is printed.
void LoadStartupApplications(Host::State& host) {
    const std::u16string applications = std::u16string(kProductKey) + u"\\Applications";
    registry::ScopedKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, applications.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return;
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        // A registry key name has at most 255 characters, so this holds any name and its
        // terminator.
        WCHAR name[256];
        // Set anew in each round, because the call replaces the capacity with the length of the
        // name it found.
        DWORD length = 256;
        const LSTATUS status =
            RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    for (const std::u16string& name : names) {
        const std::u16string where =
            registry::JoinKeyPath(HKEY_LOCAL_MACHINE, applications + u"\\" + name);
        registry::ScopedKey application;
        if (RegOpenKeyExW(key.get(), name.c_str(), 0, KEY_READ, application.Receive()) !=
            ERROR_SUCCESS)
            continue;
        DWORD controls = 0;
        switch (ReadDword(application.get(), u"LOADCTRLS", &controls)) {
            case ValueRead::kOk:
                break;
            case ValueRead::kMissing:
                continue;  // registered, not for start-up
            case ValueRead::kWrong:
                host.command_line.Print(u"The application " + where +
                                        u" is not loaded: its LOADCTRLS is not a DWORD.\n");
                continue;
        }
        // Other bits do not matter: 3 loads the module, 1 and 4 do not.
        if (!(controls & kLoadAtStartup))
            continue;
        std::u16string loader;
        if (ReadText(application.get(), u"LOADER", &loader) != ValueRead::kOk) {
            host.command_line.Print(u"The application " + where +
                                    u" is not loaded: its LOADER is missing or not a file name.\n");
            continue;
        }
        // The answer is not looked at, so a module that fails to load does not keep the next ones
        // from being tried.
        host.linker.loadModule(loader.c_str(), true, false);
    }
}

}  // namespace vrelion
