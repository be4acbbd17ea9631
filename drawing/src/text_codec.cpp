/*
 * Turns stored bytes into UTF-16 and back through ICU converters. ConverterName translates a
 * drawing's code page into an ICU name, and both directions open their converter through it, with
 * windows-1252 as the next choice. Decoding first turns the bytes into UTF-16 and only then
 * expands escapes, so the escape scan sees whole characters. TextDecoder keeps its converter
 * between calls, while EncodeText opens one for each call that has non-ASCII text and a code page.
 * Pure ASCII skips ICU in both directions.
 */
#include "text_codec.h"

#include <unicode/ucnv.h>

#include <cstdio>

#include "base/text.h"

namespace drawing::detail {
namespace {

void CloseConverter(UConverter* c) {
    if (c) {
        ucnv_close(c);
    }
}

// Null means that the name was empty, as ConverterName returns for a page it does not list, or
// that ICU has no such converter. Callers own the result and choose their own fallback.
UConverter* OpenConverter(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return c;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// One character that is not a hex digit makes the whole value -1. Callers pass four digits, so the
// result is at most 0xFFFF and cannot overflow; "00E9" gives 14 * 16 + 9 = 233.
int HexValue(std::u16string_view s) {
    int v = 0;
    for (char16_t c : s) {
        int d = HexDigit(c);
        if (d < 0) {
            return -1;
        }
        v = v * 16 + d;
    }
    return v;
}

// The double-byte code pages of \M+n escapes.
const char* MultibyteConverter(char16_t n) {
    switch (n) {
        case u'1':
            return "windows-932";
        case u'2':
            return "windows-950";
        case u'3':
            return "windows-949";
        case u'4':
            return "ibm-1361";
        case u'5':
            return "windows-936";
        default:
            return nullptr;
    }
}

std::u16string ConvertToUnicode(UConverter* c, std::string_view raw) {
    // One byte yields at most one surrogate pair, hence two units a byte. A failed conversion
    // falls back to reading the same bytes as UTF-8.
    std::u16string out(raw.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(c);
    int32_t n = ucnv_toUChars(c, out.data(), static_cast<int32_t>(out.size()), raw.data(),
                              static_cast<int32_t>(raw.size()), &status);
    if (U_FAILURE(status)) {
        return base::Utf8ToUtf16(raw);
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

// Matching ignores case. "ansi_1251" becomes "ANSI_1251", its number "1251" has four characters
// and starts with "125", and the result is "windows-1251".
std::string ConverterName(std::u16string_view codepage) {
    std::string cp = base::Utf16ToUtf8(base::ToUpper(codepage));
    if (cp.rfind("ANSI_", 0) == 0) {
        std::string number = cp.substr(5);
        if (number == "932" || number == "936" || number == "949" || number == "950" ||
            number == "874" || (number.size() == 4 && number.rfind("125", 0) == 0)) {
            return "windows-" + number;
        }
        if (number == "1361") {
            return "ibm-1361";
        }
        return {};
    }
    if (cp.rfind("DOS", 0) == 0) {
        // The rest of the name is not checked here: "DOS850" gives "ibm-850", and a number ICU
        // does not know fails later in OpenConverter.
        std::string number = cp.substr(3);
        return number.empty() ? std::string() : "ibm-" + number;
    }
    if (cp == "BIG5") {
        return "windows-950";
    }
    if (cp == "GB2312") {
        return "windows-936";
    }
    return {};
}

TextDecoder::TextDecoder() : m_converter(nullptr, CloseConverter) {}
TextDecoder::~TextDecoder() = default;

// Leaves UTF-8 mode, so the later of UseUtf8 and UseCodePage decides. If even the fallback cannot
// be opened the converter is null, and Decode reads UTF-8.
void TextDecoder::UseCodePage(std::u16string_view codepage) {
    m_utf8 = false;
    UConverter* c = OpenConverter(ConverterName(codepage));
    if (!c) {
        c = OpenConverter("windows-1252");
    }
    m_converter.reset(c);
}

// Though const, this changes the state of the shared ICU converter, so two threads must not decode
// with one object at the same time.
std::u16string TextDecoder::Decode(std::string_view raw) const {
    std::u16string out;
    bool ascii = true;
    bool backslash = false;
    for (char ch : raw) {
        ascii &= static_cast<unsigned char>(ch) < 0x80;
        // Only a cheap hint: the byte may be the second half of a double-byte character, such as
        // 0x83 0x5C in windows-932. DecodeEscapes searches the converted text again.
        backslash |= ch == '\\';
    }
    if (ascii) {
        out.assign(raw.begin(), raw.end());
    } else if (m_utf8 || !m_converter) {
        out = base::Utf8ToUtf16(raw);
    } else {
        out = ConvertToUnicode(m_converter.get(), raw);
    }
    if (backslash) {
        DecodeEscapes(out);
    }
    return out;
}

void DecodeEscapes(std::u16string& text) {
    size_t at = text.find(u'\\');
    if (at == std::u16string::npos) {
        return;
    }
    std::u16string out(text, 0, at);
    size_t i = at;
    while (i < text.size()) {
        char16_t c = text[i];
        // The length test comes first, so the later reads stay inside the text. An escape is seven
        // units: backslash, U, plus and four digits.
        if (c == u'\\' && i + 7 <= text.size() && (text[i + 1] == u'U' || text[i + 1] == u'u') &&
            text[i + 2] == u'+') {
            int v = HexValue(std::u16string_view(text).substr(i + 3, 4));
            if (v >= 0) {
                // The value is appended as a single UTF-16 unit, so two escapes in a row can
                // rebuild a surrogate pair. Output is not scanned again, so an escaped backslash
                // cannot start a new escape.
                out += static_cast<char16_t>(v);
                i += 7;
                continue;
            }
        }
        if (c == u'\\' && i + 8 <= text.size() && (text[i + 1] == u'M' || text[i + 1] == u'm') &&
            text[i + 2] == u'+') {
            const char* name = MultibyteConverter(text[i + 3]);
            int v = HexValue(std::u16string_view(text).substr(i + 4, 4));
            if (name && v >= 0) {
                std::unique_ptr<UConverter, void (*)(UConverter*)> conv(OpenConverter(name),
                                                                        CloseConverter);
                if (conv) {
                    // The high byte goes first. In \M+182A0 the 1 selects windows-932 and 82A0
                    // becomes the bytes 0x82 0xA0, which decode to U+3042.
                    char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
                    out += ConvertToUnicode(conv.get(), std::string_view(bytes, 2));
                    i += 8;
                    continue;
                }
            }
        }
        // A malformed or unconvertible escape also ends here: its backslash is copied and the scan
        // moves on by one unit, so it stays as written.
        out += c;
        ++i;
    }
    text = std::move(out);
}

std::string EncodeText(std::u16string_view text, std::u16string_view codepage) {
    if (codepage.empty()) {
        return base::Utf16ToUtf8(text);
    }
    bool ascii = true;
    for (char16_t c : text) {
        ascii &= c < 0x80;
    }
    if (ascii) {
        return std::string(text.begin(), text.end());
    }
    std::unique_ptr<UConverter, void (*)(UConverter*)> conv(OpenConverter(ConverterName(codepage)),
                                                            CloseConverter);
    if (!conv) {
        conv.reset(OpenConverter("windows-1252"));
    }
    std::string out;
    UErrorCode status = U_ZERO_ERROR;
    // ICU would otherwise write a substitute character and report success; stopping makes the
    // failure visible, so the loop can write an escape instead.
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    for (size_t i = 0; i < text.size(); ++i) {
        // Characters are converted one at a time so that a failure affects just that character. A
        // surrogate pair must go in together, as neither half converts alone.
        size_t len = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF) ? 2 : 1;
        char buffer[8];
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(conv.get());
        int32_t n = conv ? ucnv_fromUChars(conv.get(), buffer, sizeof buffer, text.data() + i,
                                           static_cast<int32_t>(len), &status)
                         : 0;
        if (conv && U_SUCCESS(status) && n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else {
            // A pair becomes two escapes, which DecodeEscapes joins again: U+1F600 in windows-1252
            // is written as \U+D83D\U+DE00.
            for (size_t k = 0; k < len; ++k) {
                char esc[16];
                std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(text[i + k]));
                out += esc;
            }
        }
        i += len - 1;
    }
    return out;
}

}  // namespace drawing::detail
