// The .url file: INI text with the address under "[InternetShortcut]" as "URL=". Windows
// writes the file in the ANSI code page and, for an address that the code page cannot hold,
// adds "[InternetShortcut.W]" with the address in UTF-7. Reading accepts CRLF, LF or CR line
// ends, a UTF-8 or UTF-16 byte order mark, UTF-8 without one (when the bytes are well-formed
// UTF-8) and otherwise the ANSI code page.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// Larger files are not Internet shortcuts and are not read.
inline constexpr std::size_t kMaxUrlFileSize = 1 << 20;

struct IniSection {
    std::u16string name;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
};

struct UrlFile {
    // Every section of the file, in order, so that saving keeps what others wrote
    // (icon, hot key, properties).
    std::vector<IniSection> sections;
};

struct UrlParseResult {
    std::optional<UrlFile> file;
    std::string error;
};

UrlParseResult ParseUrlFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteUrlFile(const UrlFile& file);

// The address: the UTF-7 one of "[InternetShortcut.W]" when it is there and decodes, else
// the one of "[InternetShortcut]"; empty when the file has none.
std::u16string UrlOf(const UrlFile& file);
// Sets the address (both sections as Windows writes them); an empty url removes it.
void SetUrlOf(UrlFile& file, const std::u16string& url);

// UTF-7 (RFC 2152) as the W section uses it.
std::string EncodeUtf7(std::u16string_view text);
std::optional<std::u16string> DecodeUtf7(std::string_view text);

}  // namespace shell
