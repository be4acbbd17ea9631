#include "hive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/error.h"

namespace registry::detail {

namespace {

std::string ErrnoText(int error_number) {
    return std::strerror(error_number);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

LONG MakeFolders(const std::string& folder, mode_t mode, std::string* message) {
    if (folder.empty())
        return ERROR_SUCCESS;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return ERROR_SUCCESS;
        *message = "\"" + folder + "\" is not a folder";
        return ERROR_PATH_NOT_FOUND;
    }
    std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        LONG parent = MakeFolders(folder.substr(0, slash), mode, message);
        if (parent != ERROR_SUCCESS)
            return parent;
    }
    if (mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        int error_number = errno;
        *message = "cannot create the folder \"" + folder + "\": " + ErrnoText(error_number);
        return static_cast<LONG>(base::Win32ErrorFromErrno(error_number));
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

LONG MakeFoldersFor(const std::string& path, mode_t folder_mode, std::string* message) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return ERROR_SUCCESS;
    return MakeFolders(path.substr(0, slash), folder_mode, message);
}

bool FileExists(const std::string& path) {
    return Exists(path);
}

int CreateEmptyFile(const std::string& path, mode_t file_mode) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, file_mode);
    if (fd < 0)
        return errno;
    // The umask may have taken bits away; the file gets exactly the mode asked for.
    fchmod(fd, file_mode);
    close(fd);
    return 0;
}

int LinkIntoPlace(const std::string& temporary, const std::string& path) {
    int result = link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST ? 0 : errno;
    if (result == EPERM || result == EOPNOTSUPP || result == ENOSYS) {
        // A file system without hard links: a rename does it, though not atomically
        // against another process creating the same hive at this very moment.
        result = Exists(path) || rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    unlink(temporary.c_str());
    return result;
}

std::optional<std::string> MoveHiveAside(const std::string& path, std::string* message) {
    std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (rename(path.c_str(), target.c_str()) != 0) {
        *message = ErrnoText(errno);
        return std::nullopt;
    }
    // The log belongs to the damaged file: left in place, SQLite would replay it into the
    // fresh hive. The shared-memory index is rebuilt from the log, so it can simply go.
    rename((path + "-wal").c_str(), (target + "-wal").c_str());
    unlink((path + "-shm").c_str());
    return target;
}

}  // namespace registry::detail
