/*
 * Serves the Win32 find calls from opendir, readdir and statx. FindFirstFileW splits the last
 * component off the full path and resolves the rest as a folder; a plain name is then answered at
 * once, while a wildcard opens the folder and takes its first match from NextEntry. The search
 * enters the handle table only after a first result has been filled in, so a failed call leaves
 * nothing to close. FindNextFileW resumes the same object where it stopped, and FindClose takes it
 * out of the table.
 */
#include "fs/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "attribute_model.h"
#include "base/error.h"
#include "fs/names.h"
#include "handle_table.h"
#include "host_path.h"
#include "path_resolver.h"
#include "wildcard.h"

namespace {

using fs::detail::Fail;

struct FindSearch {
    DIR* dir = nullptr;  // null for a search of one name
    // Borrowed from dir through dirfd: closedir releases it, so it must not be closed separately.
    int dir_fd = -1;
    std::string entry_path;  // the folder and a '/', then the current entry's name
    // Counts the '/' too, so cutting entry_path back to this length leaves it ready for the next
    // name.
    std::size_t folder_length = 0;
    // Set only together with dir. NextDot and NextEntry use it unchecked, which holds because
    // NextEntry returns early when dir is null.
    std::optional<fs::detail::WildcardPattern> pattern;
    bool read_marks = false;
    bool read_only_volume = false;
    fs::detail::Caller caller = fs::detail::Caller::Current();
    int dots_pending = 0;  // 2: "." and ".." still to come, 1: "..", 0: none
    std::u16string name;

    // Runs when the last shared_ptr goes, so a search closed on one thread stays open until a call
    // still using it on another returns.
    ~FindSearch() {
        if (dir)
            closedir(dir);
    }
};

fs::detail::HandleTable<FindSearch>& Searches() {
    static fs::detail::HandleTable<FindSearch> table;
    return table;
}

FILETIME ToFileTime(const statx_timestamp& t) {
    return base::FileTimeFromUnix(t.tv_sec, t.tv_nsec);
}

bool EarlierThan(const statx_timestamp& a, const statx_timestamp& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

void FillFindData(const FindSearch& search, const struct statx& st, std::u16string_view name,
                  std::string_view host_name, DWORD stored, WIN32_FIND_DATAW* data) {
    data->dwFileAttributes =
        fs::detail::AttributesFromMetadata(search.caller, st.stx_mode, st.stx_uid, st.stx_gid,
                                           host_name, stored, search.read_only_volume);
    // Without a birth time, the earlier of the change and write times stands in.
    statx_timestamp created = (st.stx_mask & STATX_BTIME)               ? st.stx_btime
                              : EarlierThan(st.stx_ctime, st.stx_mtime) ? st.stx_ctime
                                                                        : st.stx_mtime;
    data->ftCreationTime = ToFileTime(created);
    data->ftLastAccessTime = ToFileTime(st.stx_atime);
    data->ftLastWriteTime = ToFileTime(st.stx_mtime);
    // Folders report size 0, whatever size the host gives them.
    std::uint64_t size = S_ISDIR(st.stx_mode) ? 0 : st.stx_size;
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    data->dwReserved0 = 0;
    data->dwReserved1 = 0;
    // Leaves room for the terminator. NextEntry has already dropped names this long, so the cut
    // can only apply to a plain-name search.
    std::size_t length = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.begin(), length, data->cFileName);
    data->cFileName[length] = u'\0';
    data->cAlternateFileName[0] = u'\0';
}

constexpr unsigned kStatxMask = STATX_BASIC_STATS | STATX_BTIME;

// Reads the entry name at dir_fd; false when it has vanished.
bool StatEntry(int dir_fd, const char* name, struct statx& st) {
    // Links are followed first, so a link shows the size and times of its target.
    if (statx(dir_fd, name, 0, kStatxMask, &st) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // A link whose target is gone is listed as itself.
    return statx(dir_fd, name, AT_SYMLINK_NOFOLLOW, kStatxMask, &st) == 0;
}

bool NextDot(FindSearch& search, WIN32_FIND_DATAW* data) {
    while (search.dots_pending > 0) {
        const char* host_name = search.dots_pending == 2 ? "." : "..";
        std::u16string_view name = search.dots_pending == 2 ? u"." : u"..";
        // Counted down before the tests, so a dot entry that does not match or cannot be read is
        // passed over instead of being tried again.
        --search.dots_pending;
        if (!search.pattern->Matches(name))
            continue;
        struct statx st;
        if (statx(search.dir_fd, host_name, 0, kStatxMask, &st) != 0)
            continue;
        FillFindData(search, st, name, host_name, 0, data);
        return true;
    }
    return false;
}

// The next matching entry; false at the end with the error (ERROR_NO_MORE_FILES or a read
// error) in *error.
bool NextEntry(FindSearch& search, WIN32_FIND_DATAW* data, DWORD* error) {
    // A plain-name search gave its single result in FindFirstFileW, so the next call ends here.
    if (!search.dir) {
        *error = ERROR_NO_MORE_FILES;
        return false;
    }
    if (NextDot(search, data))
        return true;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each turn because the calls below may have left a value in it.
        errno = 0;
        dirent* entry = readdir(search.dir);
        if (!entry) {
            *error = errno ? base::Win32ErrorFromErrno(errno) : ERROR_NO_MORE_FILES;
            return false;
        }
        const char* host_name = entry->d_name;
        // NextDot has already dealt with these two, or the folder is a root, which lists neither.
        if (host_name[0] == '.' &&
            (host_name[1] == '\0' || (host_name[1] == '.' && host_name[2] == '\0')))
            continue;
        search.name.clear();
        fs::AppendHostNameAsWindows(host_name, search.name);
        // The pattern is tested on the Windows form of the name, and before the metadata is read,
        // so entries that do not match cost no statx call.
        if (search.name.size() >= MAX_PATH || !search.pattern->Matches(search.name))
            continue;
        struct statx st;
        if (!StatEntry(search.dir_fd, host_name, st))
            continue;  // vanished since the folder was read
        DWORD stored = 0;
        if (search.read_marks) {
            // The same buffer serves every entry: "/a/x" is cut back to "/a/" and becomes "/a/y".
            search.entry_path.resize(search.folder_length);
            search.entry_path.append(host_name);
            stored = fs::detail::ReadStoredAttributes(search.entry_path);
        }
        FillFindData(search, st, search.name, host_name, stored, data);
        return true;
    }
}

// What failed here is the folder, so its absence is a missing path, not a missing file.
DWORD OpenFolderError(int error_number) {
    switch (error_number) {
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        default:
            return base::Win32ErrorFromErrno(error_number);
    }
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR file_name, LPWIN32_FIND_DATAW find_data) {
    if (!file_name || !find_data)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    fs::detail::WindowsPath full;
    if (DWORD error = fs::detail::MakeFullPath(file_name, full))
        return Fail(error, INVALID_HANDLE_VALUE);
    // A bare root or a path ending in a separator leaves no last component to search for.
    if (full.components.empty() || full.trailing_separator)
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::u16string last = std::move(full.components.back());
    full.components.pop_back();

    fs::detail::ResolvedPath folder;
    if (DWORD error = fs::detail::ResolveFullPath(full, fs::PathLookup::kExisting, folder))
        return Fail(error == ERROR_FILE_NOT_FOUND ? DWORD{ERROR_PATH_NOT_FOUND} : error,
                    INVALID_HANDLE_VALUE);
    for (WCHAR c : last) {
        if (fs::detail::IsSeparator(c))
            return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
    }

    auto search = std::make_shared<FindSearch>();
    // Joining an empty name only adds the '/': "/a" becomes "/a/", and "/" stays as it is.
    search->entry_path = fs::detail::JoinHostPath(folder.host, "");
    search->folder_length = search->entry_path.size();
    search->read_only_volume = fs::detail::IsReadOnlyVolume(folder.host);

    if (!fs::detail::HasWildcards(last)) {
        std::string host_name;
        struct stat plain;
        // host_name receives the entry's name as the host spells it, so a search for BIG.DWG
        // reports big.dwg.
        if (!fs::detail::FindNameInFolder(folder.host, last, host_name, &plain))
            return Fail(errno == EACCES ? DWORD{ERROR_ACCESS_DENIED} : DWORD{ERROR_FILE_NOT_FOUND},
                        INVALID_HANDLE_VALUE);
        std::string path = search->entry_path + host_name;
        struct statx st;
        if (!StatEntry(AT_FDCWD, path.c_str(), st))
            return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
        FillFindData(*search, st, fs::HostNameToWindows(host_name), host_name,
                     fs::detail::StoredAttributesInFolder(folder.host, path), find_data);
        return Searches().Add(std::move(search));
    }

    search->dir = opendir(folder.host.c_str());
    if (!search->dir)
        return Fail(OpenFolderError(errno), INVALID_HANDLE_VALUE);
    search->dir_fd = dirfd(search->dir);
    search->pattern.emplace(last);
    search->dots_pending = folder.IsRoot() ? 0 : 2;
    search->read_marks = fs::detail::HasMarkedChildren(folder.host);
    DWORD error = NO_ERROR;
    // An empty result is "file not found" on the first call but "no more files" on later ones.
    // Returning here drops the only reference, which closes the folder.
    if (!NextEntry(*search, find_data, &error))
        return Fail(error == ERROR_NO_MORE_FILES ? DWORD{ERROR_FILE_NOT_FOUND} : error,
                    INVALID_HANDLE_VALUE);
    return Searches().Add(std::move(search));
}

BOOL FindNextFileW(HANDLE find_file, LPWIN32_FIND_DATAW find_data) {
    auto search = Searches().Find(find_file);
    if (!search)
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (!find_data)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    DWORD error = NO_ERROR;
    if (!NextEntry(*search, find_data, &error))
        return Fail(error, FALSE);
    return TRUE;
}

BOOL FindClose(HANDLE find_file) {
    // The removed object is a temporary that dies at the end of this condition, after the table's
    // lock is released, so closedir does not run under the lock.
    if (!Searches().Remove(find_file))
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    return TRUE;
}
