/*
 * Reads, sets and expands environment variables for Windows callers on top of the host's own
 * environment. Names are matched without regard to case, and values pass between UTF-16 and UTF-8
 * on the way. Reading and expanding share one lookup, which asks the host first and then derives a
 * few variables that Windows programs expect. Results depend on the process environment at the
 * moment of the call, as nothing is cached here.
 */
#include "fs/environment.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "buffer_out.h"
#include "fs/files.h"
#include "fs/paths.h"
#include "path_resolver.h"

extern char** environ;

using fs::detail::Fail;

namespace {

// The host name of a variable: the exact name when it is set, else one equal ignoring case.
std::optional<std::string> FindHostName(std::u16string_view name) {
    std::string exact = base::Utf16ToUtf8(name);
    // The exact spelling goes first because the host may hold two names that differ only in case.
    if (std::getenv(exact.c_str()))
        return exact;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text = *entry;
        std::size_t equals = text.find('=');
        // An entry without "=" or with an empty name cannot be matched and is passed over.
        if (equals == std::string_view::npos || equals == 0)
            continue;
        std::string_view host_name = text.substr(0, equals);
        if (base::EqualsNoCase(base::Utf8ToUtf16(host_name), name))
            return std::string(host_name);
    }
    return std::nullopt;
}

// Works out a value for a variable that the host does not set; nothing is written back to the
// environment.
std::optional<std::u16string> DerivedValue(std::u16string_view name) {
    if (base::EqualsNoCase(name, u"SystemDrive"))
        return u"C:";
    if (base::EqualsNoCase(name, u"TEMP") || base::EqualsNoCase(name, u"TMP")) {
        WCHAR buffer[MAX_PATH + 1];
        DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
        if (n == 0 || n > MAX_PATH)
            return std::nullopt;
        std::u16string path(buffer, n);
        // GetTempPathW ends its path with a backslash, which is dropped here: "T:\tmp\" becomes
        // "T:\tmp". A bare root such as "C:\" has 3 characters and keeps its backslash.
        if (path.size() > 3 && path.back() == u'\\')
            path.pop_back();
        return path;
    }
    if (base::EqualsNoCase(name, u"USERPROFILE")) {
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/')
            return fs::HostPathToWindows(home);
    }
    return std::nullopt;
}

std::optional<std::u16string> LookUp(std::u16string_view name) {
    if (name.empty())
        return std::nullopt;
    if (auto host_name = FindHostName(name))
        return base::Utf8ToUtf16(std::getenv(host_name->c_str()));
    return DerivedValue(name);
}

}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size) {
    if (!name)
        return Fail(ERROR_INVALID_PARAMETER, DWORD{0});
    auto value = LookUp(name);
    if (!value)
        return Fail(ERROR_ENVVAR_NOT_FOUND, DWORD{0});
    return fs::detail::CopyOut(*value, buffer, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
    if (!name || !*name || std::u16string_view(name).find(u'=') != std::u16string_view::npos)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // An existing variable keeps its host spelling. Without this lookup, setting "fstestvariable"
    // beside "FsTestVariable" would leave two variables.
    std::string host_name = FindHostName(name).value_or(base::Utf16ToUtf8(name));
    int result = value ? setenv(host_name.c_str(), base::Utf16ToUtf8(value).c_str(), 1)
                       : unsetenv(host_name.c_str());
    if (result != 0)
        return Fail(base::Win32ErrorFromErrno(errno), FALSE);
    return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size) {
    if (!source)
        return Fail(ERROR_INVALID_PARAMETER, DWORD{0});
    std::u16string_view text = source;
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find(u'%', i);
        if (open == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        std::size_t close = text.find(u'%', open + 1);
        if (close == std::u16string_view::npos) {
            out.append(text.substr(open));
            break;
        }
        std::u16string_view name = text.substr(open + 1, close - open - 1);
        if (auto value = LookUp(name)) {
            // The value goes in as it is; percent signs inside it are not expanded again.
            out.append(*value);
            i = close + 1;
        } else {
            // Unknown: the first "%" stays, and the second may open the next name.
            out.append(text.substr(open, close - open));
            // In "100% and %X%" the name " and " is unknown, so "% and " is copied and the second
            // "%" then opens X.
            i = close;
        }
    }
    DWORD needed = static_cast<DWORD>(out.size() + 1);
    // A buffer that is too small is left untouched; the result still tells the size to provide,
    // with the null.
    if (destination && needed <= size) {
        std::copy(out.begin(), out.end(), destination);
        destination[out.size()] = u'\0';
    }
    return needed;
}
