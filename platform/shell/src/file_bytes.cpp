/*
 * Moves whole files between disk and memory and copies UTF-16 text into buffers for COM-style
 * callers. The two file functions open, transfer and close within one call, so no handle outlives
 * it, and they turn the last error into an HRESULT. The two text functions add the closing null
 * themselves.
 */
#include "file_bytes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/error.h"
#include "com/task_allocator.h"
#include "fs/attributes.h"
#include "fs/files.h"

namespace shell {
namespace {

// Falls back to ERROR_INVALID_FUNCTION because HRESULT_FROM_WIN32 of ERROR_SUCCESS is S_OK, which
// would report a failed call as a success.
HRESULT LastErrorResult() {
    const DWORD error = GetLastError();
    return HRESULT_FROM_WIN32(error != ERROR_SUCCESS ? error : ERROR_INVALID_FUNCTION);
}

}  // namespace

HRESULT ReadWholeFile(LPCWSTR path, std::size_t max_size, std::vector<std::uint8_t>* bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    HRESULT hr = S_OK;
    // INVALID_FILE_SIZE is also a valid low half of a large size, so the last error has to tell
    // the two apart.
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        hr = LastErrorResult();
    } else if (high != 0 || low > max_size) {
        hr = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    } else {
        bytes->assign(low, 0);
        DWORD read = 0;
        if (!ReadFile(file, bytes->data(), low, &read, nullptr))
            hr = LastErrorResult();
        else
            bytes->resize(read);
    }
    CloseHandle(file);
    return hr;
}

HRESULT WriteWholeFile(LPCWSTR path, std::span<const std::uint8_t> bytes) {
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    DWORD written = 0;
    HRESULT hr = S_OK;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        hr = LastErrorResult();
    else if (written != bytes.size())
        hr = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    // A failed close counts as a failed write, but an earlier error is kept.
    if (!CloseHandle(file) && hr == S_OK)
        hr = LastErrorResult();
    return hr;
}

HRESULT CopyToBuffer(std::u16string_view text, LPWSTR buffer, int size) {
    if (!buffer || size < 1)
        return E_INVALIDARG;
    // One place is kept for the null: size 5 takes at most 4 characters, and size 1 gives an empty
    // string.
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), count * sizeof(WCHAR));
    buffer[count] = u'\0';
    return S_OK;
}

// The caller owns the copy and frees it with CoTaskMemFree; out is set only on success.
HRESULT TaskAllocString(std::u16string_view text, LPWSTR* out) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (!copy)
        return E_OUTOFMEMORY;
    std::memcpy(copy, text.data(), text.size() * sizeof(WCHAR));
    copy[text.size()] = u'\0';
    *out = copy;
    return S_OK;
}

}  // namespace shell
