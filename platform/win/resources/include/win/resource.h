// Finding and reading a module's resources, and its strings. A module is one loaded with
// LoadLibraryW (a resource module such as "VrCtFrameRes.dll", or a plug-in that carries its
// own resources) or, for a null module, the executable.
//
// Left out: languages (one language per module: FindResourceExW accepts any), enumeration
// (EnumResourceNamesW and the like), updating resources, RT_VERSION and manifests.
#pragma once

#include <optional>
#include <span>

#include "fs/module.h"
#include "win/types.h"

CONTORA_DECLARE_HANDLE(HRSRC);
using HGLOBAL = HANDLE;

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_FONTDIR MAKEINTRESOURCEW(7)
#define RT_FONT MAKEINTRESOURCEW(8)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEW(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_HTML MAKEINTRESOURCEW(23)

// Resources are looked up by type and name: MAKEINTRESOURCEW(id), "#id", or a name (letter
// case ignored). A miss answers null with ERROR_RESOURCE_TYPE_NOT_FOUND (no resource of that
// type), ERROR_RESOURCE_NAME_NOT_FOUND, or ERROR_RESOURCE_DATA_NOT_FOUND (the module has no
// resources, or they are damaged: that is reported once on stderr).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The data stays valid while the module is loaded; it is read-only.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing: FALSE, as the system answers.
BOOL FreeResource(HGLOBAL data);

// The string of an id. buffer_max > 0: copies at most buffer_max - 1 characters and a
// terminator, and answers the number copied. buffer_max == 0: *(LPCWSTR*)buffer receives a
// read-only pointer to the text itself (not terminated), and the answer is its length. A
// missing id answers 0 (and an empty buffer when there is one).
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int buffer_max);

namespace win {

// The bytes of a resource (FindResourceW, LoadResource and SizeofResource in one), such as a
// page by name: ResourceBytes(module, RT_HTML, u"FRAMESET.HTM"). Nothing on a miss, with the
// error of FindResourceW.
std::optional<std::span<const BYTE>> ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name);

// The text of a string resource; nothing for a missing id.
std::optional<std::u16string> LoadResourceString(HINSTANCE instance, UINT id);

}  // namespace win
