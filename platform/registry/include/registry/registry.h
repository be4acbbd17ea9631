// The registry calls: three roots, each backed by a hive file (see registry/hives.h), with
// the Win32 signatures and error codes.
//
// Keys and value names are case-insensitive and case-preserving. Subkeys enumerate in
// case-insensitive name order ("Entry10" before "Entry2"); values in the order they were
// created. Every call is one transaction; registry::Transaction groups several.
//
// Left out: key classes (accepted, never stored: they read back empty), security
// descriptors, volatile keys (REG_OPTION_VOLATILE fails with ERROR_INVALID_PARAMETER),
// change notification, symbolic links, HKEY_USERS and the other roots, the 32/64-bit views
// (KEY_WOW64_* are ignored), and the ANSI ("A") forms.
#pragma once

#include "base/error.h"
#include "base/time.h"
#include "base/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// Declared only: the registry keeps no security descriptors, so callers pass null.
struct _SECURITY_ATTRIBUTES;

// The predefined roots, with their usual handle values. HKEY_CLASSES_ROOT is a view of the
// machine hive's "Software\Classes" key.
#define HKEY_CLASSES_ROOT \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE \
    (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))

// Access rights of a key handle.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
// STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY.
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
// STANDARD_RIGHTS_WRITE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY.
inline constexpr REGSAM KEY_WRITE = 0x00020006;
// STANDARD_RIGHTS_ALL (DELETE among them) and every key right.
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// RegCreateKeyExW options and dispositions.
inline constexpr DWORD REG_OPTION_RESERVED = 0x00000000;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x00000000;
inline constexpr DWORD REG_OPTION_VOLATILE = 0x00000001;
inline constexpr DWORD REG_CREATED_NEW_KEY = 0x00000001;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 0x00000002;

// Value types. Data is kept as raw bytes with its type; the registry never converts it.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
inline constexpr DWORD REG_LINK = 6;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;
inline constexpr DWORD REG_QWORD_LITTLE_ENDIAN = 11;

// Opens an existing key. A null or empty lpSubKey opens a new handle to hKey's own key.
// The handle may do only what samDesired grants: a key opened with KEY_READ refuses writes
// with ERROR_ACCESS_DENIED. Write access to a hive that is read-only here is refused too.
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult);

// Opens a key, creating it and any missing intermediate keys. Creating needs
// KEY_CREATE_SUB_KEY on hKey; opening an existing key needs nothing of it.
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                        DWORD dwOptions, REGSAM samDesired,
                        const _SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition);

LSTATUS RegCloseKey(HKEY hKey);

// A null or empty value name is the key's default (unnamed) value. With lpData null the
// size is answered; with a buffer that is too small, ERROR_MORE_DATA and the size needed.
// The data comes back exactly as stored: a string stored without its terminating null
// comes back without one.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData);

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData);

// Subkey dwIndex in case-insensitive name order; ERROR_NO_MORE_ITEMS past the last one.
// *lpcchName is the buffer size in characters on entry and the name's length without the
// null on return; a buffer too small for the name and its null gives ERROR_MORE_DATA.
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                      LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                      PFILETIME lpftLastWriteTime);

// Value dwIndex in creation order. Deleting values while enumerating again from index 0
// works.
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);

// Deletes a key without subkeys; a key with subkeys gives ERROR_ACCESS_DENIED. An empty
// lpSubKey deletes hKey's own key, which needs DELETE access (KEY_ALL_ACCESS has it).
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);

// Deletes lpSubKey with everything below it; with a null or empty lpSubKey, deletes the
// subkeys and values of hKey's key and keeps the key.
LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

// Counts and longest lengths: subkey and value names in characters without the null,
// data in bytes. The class is empty and the security descriptor size 0.
LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);

// Every committed write already survives the writing process being killed; RegFlushKey
// also makes it survive a power failure (it syncs the hive's write-ahead log to disk).
LSTATUS RegFlushKey(HKEY hKey);
