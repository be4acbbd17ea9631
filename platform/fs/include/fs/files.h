// Files and folders: open, read, write, copy, move, delete; folders; the temporary path.
//
// Share modes are accepted and not enforced (POSIX has no mandatory sharing), and
// overlapped I/O is not supported. Handles come from CreateFileW and go to CloseHandle.
#pragma once

#include "base/types.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Access 0 opens for queries only (GetFileSize). A file created with FILE_ATTRIBUTE_HIDDEN
// or FILE_ATTRIBUTE_READONLY gets them as SetFileAttributesW sets them. A folder cannot be
// opened (ERROR_ACCESS_DENIED). CREATE_ALWAYS and OPEN_ALWAYS set ERROR_ALREADY_EXISTS
// when the file was there; CREATE_NEW fails with ERROR_FILE_EXISTS.
HANDLE CreateFileW(LPCWSTR file_name, DWORD desired_access, DWORD share_mode,
                   LPSECURITY_ATTRIBUTES security_attributes, DWORD creation_disposition,
                   DWORD flags_and_attributes, HANDLE template_file);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written,
               LPOVERLAPPED overlapped);
// Closes handles from CreateFileW; searches close with FindClose, modules with FreeLibrary.
BOOL CloseHandle(HANDLE object);
DWORD GetFileSize(HANDLE file, LPDWORD file_size_high);

// Copies the contents, the modification time, the permission bits and the stored
// attributes. With fail_if_exists, an existing target fails with ERROR_FILE_EXISTS; a
// read-only target fails with ERROR_ACCESS_DENIED; a partial copy is removed.
BOOL CopyFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name, BOOL fail_if_exists);
// Renames a file or folder; an existing target fails with ERROR_ALREADY_EXISTS, except the
// same file under another case of its name. Files also move across file systems.
BOOL MoveFileW(LPCWSTR existing_file_name, LPCWSTR new_file_name);
// A folder or a read-only file cannot be deleted (ERROR_ACCESS_DENIED).
BOOL DeleteFileW(LPCWSTR file_name);
BOOL CreateDirectoryW(LPCWSTR path_name, LPSECURITY_ATTRIBUTES security_attributes);
BOOL RemoveDirectoryW(LPCWSTR path_name);

// TMPDIR, or /tmp, as a Windows path with a trailing backslash. The length without the
// null, or the size needed when the buffer is too small; 0 when no drive holds the folder.
DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer);
