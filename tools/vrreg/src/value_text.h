// Value data as vrreg reads it from its command line and prints it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"

namespace vrreg {

// REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_MULTI_SZ (any letter case).
std::optional<DWORD> ParseTypeName(const std::string& name);
// "REG_SZ" and so on; "0x1234" for a type without a name.
std::string TypeName(DWORD type);

// The bytes DATA stands for: strings as UTF-16 with their null, numbers as decimal or 0x
// hexadecimal, binary as hex digits (commas and spaces between bytes allowed), multi-strings
// with the two characters \0 between the strings. Nothing, with *error, when DATA is wrong.
std::optional<std::vector<BYTE>> ParseData(DWORD type, const std::string& data, std::string* error);

// Data as one line of text: strings without their null, numbers in hex, the rest as hex bytes.
std::string FormatData(DWORD type, const std::vector<BYTE>& data);

}  // namespace vrreg
