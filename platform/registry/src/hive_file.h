// The files of a hive: its folder, its creation with the right mode, and moving a damaged
// hive (with its write-ahead log) aside.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "base/types.h"

namespace registry::detail {

// Device and inode of a file: tells whether a path still names the file that was opened.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Creates the folders leading to path, with folder_mode (less the umask). Answers
// ERROR_SUCCESS or a Win32 code with *message naming what failed.
LONG MakeFoldersFor(const std::string& path, mode_t folder_mode, std::string* message);

bool FileExists(const std::string& path);

// Creates an empty file with exactly file_mode, whatever the umask; fails when it exists.
// Answers 0 or the errno value.
int CreateEmptyFile(const std::string& path, mode_t file_mode);

// Gives the file the name path unless a file of that name exists already (then another
// process was first, and its file stays), and removes the temporary name. Answers 0 or the
// errno value.
int LinkIntoPlace(const std::string& temporary, const std::string& path);

// Renames the hive to "<path>.damaged-<UTC time>" (and its "-wal" log beside it) and removes
// its shared-memory index, so that a fresh hive can take its place. Answers the new path, or
// nothing with *message saying why it could not.
std::optional<std::string> MoveHiveAside(const std::string& path, std::string* message);

}  // namespace registry::detail
