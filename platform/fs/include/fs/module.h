// Modules: shared objects loaded by their Windows names ("VrCtFrameRes.dll" is an ELF
// shared object that keeps that name).
//
// A name without a folder is looked for, ignoring case, in the executable's folder, then
// the current directory, then each folder of the environment variable VRELION_MODULE_PATH
// (host folders separated by ':'); a name without an extension gets ".dll", and a trailing
// "." means none. Loading a module that is already loaded gives the same handle and counts
// one more reference; FreeLibrary unloads it when the count reaches 0.
//
// Errors: ERROR_MOD_NOT_FOUND for a missing file (or a missing library it needs),
// ERROR_BAD_EXE_FORMAT for a file that is not a shared object of this machine,
// ERROR_PROC_NOT_FOUND for a missing export (also for a symbol the module needs that no
// loaded library provides), ERROR_INVALID_HANDLE for a handle that is not a loaded module.
#pragma once

#include "base/types.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
// void (*)() rather than the system's INT_PTR (*)(): GCC lets it be cast to any function
// type without -Wcast-function-type, and every caller casts it to the export's own type.
using FARPROC = void (*)();

inline constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

HMODULE LoadLibraryW(LPCWSTR file_name);
// Flags: 0; LOAD_LIBRARY_AS_DATAFILE loads as usual; DONT_RESOLVE_DLL_REFERENCES binds the
// module's functions lazily, on first call. Other flags fail with ERROR_INVALID_PARAMETER.
// The file handle argument must be null.
HMODULE LoadLibraryExW(LPCWSTR file_name, HANDLE file, DWORD flags);
// Plain undecorated names; ordinals are not supported (ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR proc_name);
BOOL FreeLibrary(HMODULE module);
// Null gives the executable; a name finds a module loaded through LoadLibrary (by file
// name ignoring case, or by full path) without counting a reference.
HMODULE GetModuleHandleW(LPCWSTR module_name);
// The module's Windows path (null: the executable's). A buffer that is too small receives
// the path cut short with a null; the result is then buffer_size and the last error
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD buffer_size);
