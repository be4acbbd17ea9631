/*
 * Turns the bytes of a .url file into sections and back, and reads or replaces the address in
 * them. ParseUrlFile picks an encoding, then splits the text into sections and entries;
 * WriteUrlFile joins them again in the ANSI code page. UrlOf and SetUrlOf work on the parsed
 * sections between the two, with UTF-7 for the wide address. Both must agree on which section
 * wins: UrlOf prefers a wide section, so SetUrlOf has to remove any wide address it does not
 * replace.
 */
#include "url_file.h"

#include "ansi_code_page.h"
#include "base/text.h"

namespace shell {
namespace {

constexpr char16_t kSection[] = u"InternetShortcut";
constexpr char16_t kWideSection[] = u"InternetShortcut.W";
// Another spelling met in files written by other programs; read, never written.
constexpr char16_t kWideSectionAlt[] = u"InternetShortcutW";
constexpr char16_t kUrlKey[] = u"URL";

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The -1 also marks the end of a base64 run in DecodeUtf7 and tells EncodeUtf7 when a run needs no
// closing '-'.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The lead byte's count of continuation bytes, or -1 for a byte that cannot lead.
int ContinuationCount(unsigned char lead) {
    if (lead < 0x80)
        return 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they cannot lead; from 0xF5 up
    // the code point would pass U+10FFFF.
    if (lead >= 0xC2 && lead < 0xE0)
        return 1;
    if (lead >= 0xE0 && lead < 0xF0)
        return 2;
    if (lead >= 0xF0 && lead < 0xF5)
        return 3;
    return -1;
}

bool IsWellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const int extra = ContinuationCount(static_cast<unsigned char>(s[i]));
        // The sequence needs extra + 1 bytes. With E2 82 at the end, extra is 2 and 2 bytes
        // remain, so the cut-off character is rejected before s[i + k] could read past the end.
        if (extra < 0 || s.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The order matters: a byte order mark decides first, then well-formed UTF-8 is tried, and the
// ANSI code page takes the rest. An 0xE9 followed by a plain letter is not UTF-8, for example, and
// so is read as ANSI.
std::u16string DecodeText(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        std::u16string text;
        // Little-endian units: 41 00 becomes 0x0041. An odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
        return text;
    }
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (raw.starts_with("\xEF\xBB\xBF"))
        return base::Utf8ToUtf16(raw.substr(3));
    bool ascii = true;
    for (char c : raw)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii && IsWellFormedUtf8(raw))
        return base::Utf8ToUtf16(raw);
    return AnsiToUtf16(raw);
}

std::u16string_view Trim(std::u16string_view s) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first section of that name wins. The pointer goes into file.sections and is valid only until
// that vector changes.
const IniSection* FindSection(const UrlFile& file, std::u16string_view name) {
    for (const IniSection& section : file.sections) {
        if (base::EqualsNoCase(section.name, name))
            return &section;
    }
    return nullptr;
}

// Takes a null section, so that the result of FindSection can be passed straight in.
const std::u16string* FindValue(const IniSection* section, std::u16string_view key) {
    if (!section)
        return nullptr;
    for (const auto& [name, value] : section->entries) {
        if (base::EqualsNoCase(name, key))
            return &value;
    }
    return nullptr;
}

// The position counts only when the section is missing, and is clamped to the end. Inserting moves
// other sections, so references to them taken earlier no longer hold.
IniSection& EnsureSection(UrlFile& file, std::u16string_view name, std::size_t at) {
    for (IniSection& section : file.sections) {
        if (base::EqualsNoCase(section.name, name))
            return section;
    }
    at = std::min(at, file.sections.size());
    return *file.sections.insert(file.sections.begin() + static_cast<std::ptrdiff_t>(at),
                                 IniSection{std::u16string(name), {}});
}

// Replaces the first matching entry in place, keeping its position and the spelling of its key.
void SetValue(IniSection& section, std::u16string_view key, const std::u16string& value) {
    for (auto& [name, old] : section.entries) {
        if (base::EqualsNoCase(name, key)) {
            old = value;
            return;
        }
    }
    // The address goes first, where Windows puts it.
    section.entries.insert(section.entries.begin(), {std::u16string(key), value});
}

// Removes every entry with the key, but only from the first section of that name. A section left
// empty goes too, except the main one. The loop must end after the erase, which invalidates the
// iterator.
void RemoveValue(UrlFile& file, std::u16string_view section_name, std::u16string_view key) {
    for (auto it = file.sections.begin(); it != file.sections.end(); ++it) {
        if (!base::EqualsNoCase(it->name, section_name))
            continue;
        std::erase_if(it->entries, [&](const auto& e) { return base::EqualsNoCase(e.first, key); });
        if (it->entries.empty() && section_name != kSection)
            file.sections.erase(it);
        return;
    }
}

}  // namespace

// Size is the only reason for failure: empty or malformed input still gives a file, perhaps
// without sections.
UrlParseResult ParseUrlFile(std::span<const std::uint8_t> bytes) {
    UrlParseResult result;
    if (bytes.size() > kMaxUrlFileSize) {
        result.error = "the file is too large for an Internet shortcut";
        return result;
    }
    const std::u16string text = DecodeText(bytes);
    UrlFile file;
    IniSection* current = nullptr;
    std::size_t at = 0;
    // Position text.size() is still a valid start and gives an empty last line; at then becomes
    // size + 1 and ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", at);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string_view line = Trim(std::u16string_view(text).substr(at, end - at));
        at = end + 1;
        // Skips the LF of a CRLF pair, while a lone CR also ends a line.
        if (end < text.size() && text[end] == u'\r' && at < text.size() && text[at] == u'\n')
            ++at;
        // Blank lines and comments are not kept, so they are gone after a save.
        if (line.empty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const std::size_t close = line.find(u']');
            if (close == std::u16string_view::npos)
                continue;  // not a section header: ignored, as the profile calls do
            file.sections.push_back({std::u16string(Trim(line.substr(1, close - 1))), {}});
            // Taken again after each push_back, which may move the sections.
            current = &file.sections.back();
            continue;
        }
        // Splits at the first '=', so "URL=x?a=1" keeps "x?a=1" as its value. Entries before the
        // first section header are dropped.
        const std::size_t equals = line.find(u'=');
        if (!current || equals == std::u16string_view::npos)
            continue;
        current->entries.emplace_back(std::u16string(Trim(line.substr(0, equals))),
                                      std::u16string(Trim(line.substr(equals + 1))));
    }
    result.file = std::move(file);
    return result;
}

// The encoding the file was read in is not remembered: the result has CRLF line ends and no byte
// order mark.
std::vector<std::uint8_t> WriteUrlFile(const UrlFile& file) {
    std::u16string text;
    for (const IniSection& section : file.sections) {
        text += u"[" + section.name + u"]\r\n";
        for (const auto& [key, value] : section.entries)
            text += key + u"=" + value + u"\r\n";
    }
    const std::string ansi = Utf16ToAnsi(text);
    return std::vector<std::uint8_t>(ansi.begin(), ansi.end());
}

std::u16string UrlOf(const UrlFile& file) {
    for (const char16_t* wide : {kWideSection, kWideSectionAlt}) {
        if (const std::u16string* encoded = FindValue(FindSection(file, wide), kUrlKey)) {
            // UTF-7 is plain ASCII, so the trip through the code page gives back its bytes. A wide
            // address that fails to decode or is empty falls through to the next section.
            if (auto decoded = DecodeUtf7(Utf16ToAnsi(*encoded)); decoded && !decoded->empty())
                return *decoded;
        }
    }
    const std::u16string* plain = FindValue(FindSection(file, kSection), kUrlKey);
    return plain ? *plain : std::u16string();
}

void SetUrlOf(UrlFile& file, const std::u16string& url) {
    // Must go in every case, or UrlOf would find the old address there once the usual wide section
    // is gone.
    RemoveValue(file, kWideSectionAlt, kUrlKey);
    if (url.empty()) {
        RemoveValue(file, kSection, kUrlKey);
        RemoveValue(file, kWideSection, kUrlKey);
        return;
    }
    bool lossless = false;
    const std::string ansi = Utf16ToAnsi(url, &lossless);
    // Converted to ANSI and back, so that memory holds what the saved file will hold.
    SetValue(EnsureSection(file, kSection, 0), kUrlKey, AnsiToUtf16(ansi));
    if (lossless) {
        RemoveValue(file, kWideSection, kUrlKey);
        return;
    }
    // The main section exists by now, so the wide one is inserted right after it.
    std::size_t after = 0;
    while (after < file.sections.size() && !base::EqualsNoCase(file.sections[after].name, kSection))
        ++after;
    SetValue(EnsureSection(file, kWideSection, after + 1), kUrlKey, AnsiToUtf16(EncodeUtf7(url)));
}

// U+00E9 becomes "+AOk": its 16 bits split into 0, 14 and a rest of 1001, padded to 36. Before "a"
// it is "+AOk-a", before "." just "+AOk.".
std::string EncodeUtf7(std::u16string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A run of characters that are not printable ASCII, as base64 of their UTF-16 units.
        out.push_back('+');
        std::uint32_t bits = 0;
        int count = 0;
        while (i < text.size() && !(text[i] >= 0x20 && text[i] < 0x7F)) {
            // At most 4 bits are left over from the unit before, so the 20 in use fit; older bits
            // fall off the top.
            bits = (bits << 16) | text[i++];
            count += 16;
            while (count >= 6) {
                count -= 6;
                out.push_back(kBase64[(bits >> count) & 0x3F]);
            }
        }
        if (count > 0)
            out.push_back(kBase64[(bits << (6 - count)) & 0x3F]);
        // The run ends with '-' when the next character could be read as base64 (or is '-').
        if (i < text.size() && (Base64Value(static_cast<char>(text[i])) >= 0 || text[i] == u'-'))
            out.push_back('-');
    }
    return out;
}

// Gives nullopt for a byte outside ASCII or a badly ended run; empty text decodes to an empty
// string.
std::optional<std::u16string> DecodeUtf7(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c != '+') {
            if (static_cast<unsigned char>(c) >= 0x80)
                return std::nullopt;
            out.push_back(static_cast<char16_t>(c));
            continue;
        }
        if (i < text.size() && text[i] == '-') {
            out.push_back(u'+');
            ++i;
            continue;
        }
        // "AOk" collects 18 bits: 16 make U+00E9 and the 2 left are zero, as required. A lone "+A"
        // leaves 6 bits and is refused.
        std::uint32_t bits = 0;
        int count = 0;
        while (i < text.size() && Base64Value(text[i]) >= 0) {
            bits = (bits << 6) | static_cast<std::uint32_t>(Base64Value(text[i++]));
            count += 6;
            if (count >= 16) {
                count -= 16;
                out.push_back(static_cast<char16_t>((bits >> count) & 0xFFFF));
            }
        }
        // Leftover bits must be zero padding of fewer than six bits.
        if (count >= 6 || (bits & ((1u << count) - 1)) != 0)
            return std::nullopt;
        // A closing '-' belongs to the run and is swallowed; any other character is left for the
        // outer loop.
        if (i < text.size() && text[i] == '-')
            ++i;
    }
    return out;
}

}  // namespace shell
