/*
 * Reads a machine-wide registry switch once, when the holder is constructed, and keeps the answer;
 * a later change shows only in a new holder or another ReadEnabled call.
 */
#include "palette/online_holder.h"

#include "registry/registry.h"

namespace {

constexpr char16_t kAdminKey[] = u"\\Kovrik\\Contora";
constexpr char16_t kEnableValue[] = u"EnableContora";

}  // namespace

VrCtOnlineTabHolder::VrCtOnlineTabHolder(const std::u16string& product_path)
    : m_enabled(ReadEnabled(product_path)) {}

bool VrCtOnlineTabHolder::ReadEnabled(const std::u16string& product_path) {
    HKEY key = nullptr;
    const std::u16string path = product_path + kAdminKey;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result =
        RegQueryValueExW(key, kEnableValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The type is checked too, because a short value of another type could also be read into the
    // four bytes.
    return result == ERROR_SUCCESS && type == REG_DWORD && value == 1;
}
