// Whole-file reading and writing through the Windows file calls, for the shortcut objects.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace shell {

// S_OK with the file's bytes; HRESULT_FROM_WIN32 of the file error (ERROR_FILE_NOT_FOUND,
// ERROR_PATH_NOT_FOUND...), or of ERROR_INVALID_DATA for a file larger than max_size.
HRESULT ReadWholeFile(LPCWSTR path, std::size_t max_size, std::vector<std::uint8_t>* bytes);
// Creates or replaces the file.
HRESULT WriteWholeFile(LPCWSTR path, std::span<const std::uint8_t> bytes);

// The text copied into a caller's buffer of size characters, cut to fit with its null.
// E_INVALIDARG for a null buffer or a size below 1.
HRESULT CopyToBuffer(std::u16string_view text, LPWSTR buffer, int size);
// A copy from the task allocator; E_OUTOFMEMORY when it cannot be had.
HRESULT TaskAllocString(std::u16string_view text, LPWSTR* out);

}  // namespace shell
