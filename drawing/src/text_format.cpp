/*
 * Reduces marked-up drawing text to plain characters and maps font files to installed families.
 * The two text functions each make one pass from left to right, copying what is not a code and
 * moving the index past what is. They handle different syntaxes, backslash codes in one and
 * percent codes in the other, and share no state.
 */
#include "text_format.h"

#include "base/text.h"

namespace drawing::detail {

// For example "{\fArial;A}\PB" gives "A", a line break and "B": the braces go, \f is skipped
// through its semicolon and \P becomes the break.
std::u16string PlainMText(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'{' || c == u'}') {
            continue;
        }
        // A backslash at the very end has no code after it and is kept as text.
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char16_t code = text[++i];
        // Case matters: \P is a paragraph break, while \p takes a value and falls to the default
        // branch.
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
            // These switches carry no value. In the default branch they would swallow the visible
            // text up to the next semicolon.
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
                // The index stops on the semicolon and the loop steps over it. Without one, the
                // stack runs to the end of the text, and the loop ends.
                i = end == std::u16string_view::npos ? text.size() : end;
                break;
            }
            default: {
                // \f…; \H…; \C…; \W…; \Q…; \A…; \T…; \p…; and any other code with a value.
                size_t end = text.find(u';', i + 1);
                // With no semicolon, everything after the code is dropped.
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
            // %%c diameter, %%d degree, %%p plus-minus, %%% percent, in either case; %%u and
            // %%o switch underline and overline, which plain text has not.
            char16_t code = text[i + 2];
            if (code >= u'A' && code <= u'Z') {
                code = static_cast<char16_t>(code - u'A' + u'a');
            }
            bool known = true;
            switch (code) {
                case u'c':
                    out += u'\u2300';
                    break;
                case u'd':
                    out += u'\u00B0';
                    break;
                case u'p':
                    out += u'\u00B1';
                    break;
                case u'%':
                    out += u'%';
                    break;
                case u'u':
                case u'o':
                    break;
                default:
                    known = false;
                    break;
            }
            // An unknown code such as "%%x" stays as written: one percent sign is copied and the
            // scan resumes at the second.
            if (known) {
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string FontFamily(std::u16string_view font_file) {
    std::string name = base::Utf16ToUtf8(base::ToLower(font_file));
    // The directory goes before the extension, since a dot in a directory name could otherwise be
    // taken for the extension's. "C:\Fonts\CourBD.TTF" becomes "courbd", which matches "cour".
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name = name.substr(0, dot);
    }
    // The name is already in lower case, so prefixes must be too. An empty name matches none and
    // gets the sans family.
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
