// The operations on one hive's keys and values, in SQL. Callers run them inside a
// transaction of the hive (see operation.h) and check access rights themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "hive.h"

namespace registry::detail {

// FILETIME units (100 ns since 1601) of now, for the keys' last write times.
std::int64_t NowAsFileTime();

// ERROR_SUCCESS with the key's last write time, or ERROR_KEY_DELETED.
LONG KeyWriteTime(Hive& hive, KeyId key, std::int64_t* written);
// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when there is no such subkey.
LONG FindChild(Hive& hive, KeyId parent, std::u16string_view name, KeyId* child);
LONG CreateChild(Hive& hive, KeyId parent, std::u16string_view name, KeyId* child);
LONG TouchKey(Hive& hive, KeyId key);

struct KeyStats {
    DWORD subkeys = 0;
    DWORD longest_subkey = 0;  // characters
    DWORD values = 0;
    DWORD longest_value_name = 0;  // characters
    DWORD longest_data = 0;        // bytes
};
LONG StatsOf(Hive& hive, KeyId key, KeyStats* stats);

// The subkey at index in case-insensitive name order; ERROR_NO_MORE_ITEMS past the end.
LONG ChildAt(Hive& hive, KeyId parent, DWORD index, std::u16string* name, std::int64_t* written);
LONG HasChildren(Hive& hive, KeyId key, bool* has_children);
// Deletes the key with everything below it.
LONG DeleteKeyTree(Hive& hive, KeyId key);
// Deletes the subkeys and values of the key and keeps the key.
LONG DeleteKeyContents(Hive& hive, KeyId key);

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};
// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when the key has no such value.
LONG GetValue(Hive& hive, KeyId key, std::u16string_view name, Value* value);
LONG SetValue(Hive& hive, KeyId key, std::u16string_view name, DWORD type, const BYTE* data,
              DWORD size);
LONG DeleteValue(Hive& hive, KeyId key, std::u16string_view name);
// The value at index in creation order; ERROR_NO_MORE_ITEMS past the end.
LONG ValueAt(Hive& hive, KeyId key, DWORD index, Value* value);

}  // namespace registry::detail
