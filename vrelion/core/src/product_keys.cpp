/*
 * Reads and prepares the user's current profile in the registry. The default value of the profiles
 * key names the profile, and one reader sorts it into missing, usable or wrong. The lookup falls
 * back to the default name for the last two without writing anything, while the first-run setup
 * stores the default name only where none was stored, then creates the key of the profile in use.
 */
#include "product_keys.h"

#include "base/text.h"
#include "database.h"
#include "registry/key_path.h"
#include "registry/registry.h"
#include "registry/scoped_key.h"

namespace vrelion {

namespace {

enum class ProfileValue { kMissing, kUsable, kWrong };

// Asks first for type and size, then for the data. *name is set only for kUsable; a value that no
// longer fits at the second call counts as kWrong.
ProfileValue ReadProfileValue(HKEY key, std::u16string* name) {
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return ProfileValue::kMissing;
    // size is in bytes, so less than 2 cannot hold even one UTF-16 unit.
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size < 2)
        return ProfileValue::kWrong;
    std::u16string text(size / 2, u'\0');
    status =
        RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    if (status != ERROR_SUCCESS)
        return ProfileValue::kWrong;
    // The stored size may or may not count a terminator: "AB" stored in 6 bytes reads as 3 units
    // and is cut to 2.
    text.resize(size / 2);
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    // A backslash would make the name a path of several keys, and an inner null would cut it
    // short.
    if (text.empty() || text.find(u'\\') != std::u16string::npos ||
        text.find(u'\0') != std::u16string::npos)
        return ProfileValue::kWrong;
    *name = std::move(text);
    return ProfileValue::kUsable;
}

}  // namespace

std::u16string ProfilesKeyPath() {
    return std::u16string(kProductKey) + u"\\" + std::u16string(kProfilesKeyName);
}

std::u16string CurrentProfileName() {
    registry::ScopedKey key;
    std::u16string name;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ProfilesKeyPath().c_str(), 0, KEY_READ, key.Receive()) ==
            ERROR_SUCCESS &&
        ReadProfileValue(key.get(), &name) == ProfileValue::kUsable)
        return name;
    return std::u16string(kDefaultProfileName);
}

void EnsureUserProfile(CommandLine& line) {
    const std::u16string profiles = ProfilesKeyPath();
    registry::ScopedKey key;
    // Opens the key or creates it with any missing parents, the product key among them.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, profiles.c_str(), 0, nullptr, 0,
                                     KEY_READ | KEY_WRITE, nullptr, key.Receive(), nullptr);
    if (status != ERROR_SUCCESS) {
        line.Print(u"The user's settings (" + registry::JoinKeyPath(HKEY_CURRENT_USER, profiles) +
                   u") cannot be opened: " + ErrorText(static_cast<DWORD>(status)) + u".\n");
        return;
    }
    std::u16string name;
    switch (ReadProfileValue(key.get(), &name)) {
        case ProfileValue::kUsable:
            break;
        case ProfileValue::kMissing: {
            name = std::u16string(kDefaultProfileName);
            // REG_SZ data should include its terminating null, so one is added before the bytes
            // are counted.
            const std::u16string data = name + u'\0';
            RegSetValueExW(key.get(), nullptr, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size() * sizeof(WCHAR)));
            break;
        }
        case ProfileValue::kWrong:
            name = std::u16string(kDefaultProfileName);
            line.Print(u"The current profile named in " +
                       registry::JoinKeyPath(HKEY_CURRENT_USER, profiles) +
                       u" (its default value) is not a profile name; the profile " + name +
                       u" is used.\n");
            break;
    }
    // Created below the profiles key; a key that is already there is just opened.
    registry::ScopedKey profile;
    RegCreateKeyExW(key.get(), name.c_str(), 0, nullptr, 0, KEY_READ, nullptr, profile.Receive(),
                    nullptr);
}

}  // namespace vrelion
