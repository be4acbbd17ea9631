/*
 * Reads and writes a window size as two numbers in the current user's registry and lets through
 * only sizes that could be real. The reader opens the key, fetches both numbers and gives nothing
 * unless both pass the type and range checks. The writer applies the same range before it creates
 * the key. Each path that opened the key closes it again.
 */
#include "dialog_size_store.h"

#include "registry/registry.h"

namespace vrui {
namespace {

constexpr LPCWSTR kWidth = u"Width";
constexpr LPCWSTR kHeight = u"Height";

std::optional<int> ReadExtent(HKEY key, LPCWSTR name) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // A value of the wrong type or size counts as missing. One longer than four bytes makes the
    // call itself fail, and a shorter one is caught by the size the call writes back.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    // Taken as signed, so a stored 0xFFFFFE70 becomes -400 and fails the lower bound.
    const auto extent = static_cast<LONG>(value);
    if (extent < 1 || extent > kMaxRememberedExtent) {
        return std::nullopt;
    }
    return extent;
}

bool WriteExtent(HKEY key, LPCWSTR name, LONG extent) {
    const auto value = static_cast<DWORD>(extent);
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof value) == ERROR_SUCCESS;
}

}  // namespace

std::optional<SIZE> ReadRememberedSize(const std::u16string& key_path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::optional<int> width = ReadExtent(key, kWidth);
    const std::optional<int> height = ReadExtent(key, kHeight);
    RegCloseKey(key);
    if (!width || !height) {
        return std::nullopt;
    }
    return SIZE{*width, *height};
}

bool WriteRememberedSize(const std::u16string& key_path, SIZE size) {
    if (size.cx < 1 || size.cy < 1 || size.cx > kMaxRememberedExtent ||
        size.cy > kMaxRememberedExtent) {
        return false;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool written = WriteExtent(key, kWidth, size.cx) && WriteExtent(key, kHeight, size.cy);
    RegCloseKey(key);
    return written;
}

}  // namespace vrui
