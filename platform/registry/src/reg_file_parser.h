// Parsing of .reg text into the operations it asks for, before anything is applied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry/registry.h"

namespace registry::detail {

struct RegOperation {
    enum class Kind { kCreateKey, kDeleteKey, kSetValue, kDeleteValue };
    Kind kind = Kind::kCreateKey;
    int line = 0;
    HKEY root = nullptr;
    std::u16string key;   // below root; the key of the section a value line belongs to
    std::u16string name;  // value name; empty for the default value
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegParseError {
    int line = 0;
    std::string message;
};

// Answers false with *error on the first line that is not valid .reg syntax.
bool ParseRegText(std::u16string_view text, std::vector<RegOperation>* operations,
                  RegParseError* error);

}  // namespace registry::detail
