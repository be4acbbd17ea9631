// DXF text to UTF-16 and back: the drawing's code page before R2007, UTF-8 from R2007, and
// the \U+XXXX and \M+nXXXX escapes that carry characters the code page cannot hold.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace drawing::detail {

// The ICU converter name of a $DWGCODEPAGE value ("ANSI_1252" → "windows-1252"); empty for an
// unknown code page.
std::string ConverterName(std::u16string_view codepage);

class TextDecoder {
public:
    TextDecoder();
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    void UseUtf8() { m_utf8 = true; }
    // An unknown code page falls back to Windows-1252, the most common one.
    void UseCodePage(std::u16string_view codepage);

    std::u16string Decode(std::string_view raw) const;

private:
    bool m_utf8 = false;
    std::unique_ptr<UConverter, void (*)(UConverter*)> m_converter;
};

// Replaces \U+XXXX and \M+nXXXX in text that is already UTF-16.
void DecodeEscapes(std::u16string& text);

// Encodes for a file: UTF-8 when codepage is empty, otherwise the code page with \U+XXXX
// for each character it cannot hold.
std::string EncodeText(std::u16string_view text, std::u16string_view codepage);

}  // namespace drawing::detail
