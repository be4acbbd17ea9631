// The ANSI code page of the shell's file formats (the narrow strings of .lnk files and the
// text of .url files). This system's ANSI code page is Windows-1252, the code page of
// Western-language Windows installations.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Every byte decodes: the five bytes Windows-1252 leaves undefined become the C1 control of
// the same value, as the system's conversion does.
std::u16string AnsiToUtf16(std::string_view ansi);

// Characters without a Windows-1252 byte become '?'; *lossless (when given) tells whether
// every character had one.
std::string Utf16ToAnsi(std::u16string_view text, bool* lossless = nullptr);

}  // namespace shell
