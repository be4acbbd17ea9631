// Splits a resource script (UTF-8 text) into words, numbers, strings and punctuation.
// '#' starts a comment that runs to the end of the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

namespace vrrc {

enum class TokenKind { kWord, kNumber, kString, kSymbol, kEnd };

struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;         // a word, the symbol, or the string's UTF-8 text after escapes
    std::int64_t number = 0;  // for kNumber
    int line = 0;
};

// Throws CompileError on a malformed token (unterminated string, bad escape, text that is
// not UTF-8, a number too large).
std::vector<Token> Tokenize(std::string_view source, const std::string& file_name);

// Names the token the way error messages quote it: 'word', number 12, string "x", end of file.
std::string Describe(const Token& token);

}  // namespace vrrc
