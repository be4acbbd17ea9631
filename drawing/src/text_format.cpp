#include "text_format.h"

#include "base/text.h"

namespace drawing::detail {

std::u16string PlainMText(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'{' || c == u'}') {
            continue;
        }
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char16_t code = text[++i];
        switch (code) {
            case u'P':
                out += u'\n';
                break;
            case u'~':
                out += u'\u00A0';
                break;
            case u'\\':
            case u'{':
            case u'}':
                out += code;
                break;
            case u'L':
            case u'l':
            case u'O':
            case u'o':
            case u'K':
            case u'k':
                break;
            case u'S': {
                // \Stop^bottom; or \Stop/bottom; or \Stop#bottom;
                size_t end = text.find(u';', i + 1);
                std::u16string_view stack =
                    text.substr(i + 1, end == std::u16string_view::npos ? std::u16string_view::npos
                                                                        : end - i - 1);
                for (char16_t s : stack) {
                    out += (s == u'^' || s == u'#') ? u'/' : s;
                }
                i = end == std::u16string_view::npos ? text.size() : end;
                break;
            }
            default: {
                // \f…; \H…; \C…; \W…; \Q…; \A…; \T…; \p…; and any other code with a value.
                size_t end = text.find(u';', i + 1);
                i = end == std::u16string_view::npos ? text.size() : end;
                break;
            }
        }
    }
    return out;
}

std::u16string PlainText(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%') {
            char16_t code = text[i + 2];
            switch (code) {
                case u'c':
                case u'C':
                    out += u'\u2300';
                    i += 2;
                    continue;
                case u'd':
                case u'D':
                    out += u'\u00B0';
                    i += 2;
                    continue;
                case u'p':
                case u'P':
                    out += u'\u00B1';
                    i += 2;
                    continue;
                case u'%':
                    out += u'%';
                    i += 2;
                    continue;
                case u'u':
                case u'U':
                case u'o':
                case u'O':
                    i += 2;
                    continue;
                default:
                    break;
            }
        }
        out += text[i];
    }
    return out;
}

std::string FontFamily(std::u16string_view font_file) {
    std::string name = base::Utf16ToUtf8(base::ToLower(font_file));
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name = name.substr(0, dot);
    }
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("mono") || starts("cour") || starts("consol") || starts("lucon")) {
        return "DejaVu Sans Mono";
    }
    if (starts("romant") || starts("romanc") || starts("times") || starts("georgia") ||
        starts("gothic") || starts("italic") || starts("script")) {
        return "DejaVu Serif";
    }
    // txt, simplex, romans, romand, isocp, iso…, arial, calibri, verdana and the rest.
    return "DejaVu Sans";
}

}  // namespace drawing::detail
