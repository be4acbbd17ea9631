// Registered clipboard formats over the window system's atom table.
#include "win/clipboard_formats.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "internal.h"

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

}  // namespace

UINT RegisterClipboardFormatW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return win::detail::AddAtom(name);
}

// Copies at most max_count - 1 characters and terminates the result, so a short buffer holds a cut
// name: 20 characters with max_count 5 give 4 and a zero. The answer leaves the terminator out.
int GetClipboardFormatNameW(UINT format, LPWSTR name, int max_count) {
    if (!name || max_count < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string registered;
    // The range is checked before the cast, because narrowing to 16 bits would turn 0x1C000 into
    // 0xC000 and could find another format's name.
    if (format < kFirstRegisteredFormat || format > 0xFFFF ||
        !win::detail::AtomName(static_cast<ATOM>(format), &registered)) {
        name[0] = u'\0';
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::size_t count = std::min(registered.size(), static_cast<std::size_t>(max_count) - 1);
    std::copy_n(registered.begin(), count, name);
    name[count] = u'\0';
    return static_cast<int>(count);
}
