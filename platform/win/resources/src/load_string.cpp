// String resources: Win32's blocks of 16 counted strings, block (id >> 4) + 1.

#include <algorithm>

#include "base/error.h"
#include "module_resources.h"
#include "win/resource.h"

namespace {

// The text of string id in its block, or nothing (with the resource error) when it is absent.
std::optional<std::u16string_view> FindString(HINSTANCE instance, UINT id) {
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    const auto block = win::ResourceBytes(instance, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1));
    if (!block) {
        return std::nullopt;
    }
    // Each string is a WORD length and its units. The compiler puts data on 8-byte boundaries,
    // so the units can be read (and handed out) in place.
    if (reinterpret_cast<ULONG_PTR>(block->data()) % alignof(WCHAR) != 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    std::size_t at = 0;
    const std::size_t words = block->size() / 2;
    const auto* units = reinterpret_cast<const WCHAR*>(block->data());
    for (UINT index = 0; index < (id & 15); ++index) {
        if (at >= words) {
            break;
        }
        at += 1 + units[at];
    }
    if (at >= words || units[at] == 0 || at + 1 + units[at] > words) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    return std::u16string_view(units + at + 1, units[at]);
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int buffer_max) {
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto text = FindString(instance, id);
    if (buffer_max == 0) {
        *reinterpret_cast<LPCWSTR*>(buffer) = text ? text->data() : nullptr;
        return text ? static_cast<int>(text->size()) : 0;
    }
    if (buffer_max < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::size_t count =
        text ? std::min(text->size(), static_cast<std::size_t>(buffer_max) - 1) : 0;
    if (text) {
        std::copy_n(text->begin(), count, buffer);
    }
    buffer[count] = 0;
    return static_cast<int>(count);
}

namespace win {

std::optional<std::u16string> LoadResourceString(HINSTANCE instance, UINT id) {
    const auto text = FindString(instance, id);
    return text ? std::optional<std::u16string>(*text) : std::nullopt;
}

}  // namespace win
