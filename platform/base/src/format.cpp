/*
 * Renders printf-style formats as UTF-16 text with its own parser. FormatInto walks the format
 * once, copies literal runs and gives each '%' sequence to ParseSpec; Convert then reads the
 * arguments and writes through WriteInteger or WriteText. The text gathers in an Output, whose
 * limit is what separates the growing entry points from the bounded ones. FormatV returns that
 * text directly, while FormatToV and wvsprintfW pass it to Store, which copies, terminates and
 * reports a cut. A sequence that does not parse reads no argument, so the later conversions still
 * match theirs.
 */
#include "base/format.h"

#include <algorithm>
#include <limits>

namespace {

// Collects output up to a limit and notes whether anything was left out, so that a bounded
// call never builds more text than it can keep, whatever width a format asks for.
class Output {
public:
    // The limit leaves out the terminating null, so callers with a buffer pass one less than its
    // size.
    explicit Output(std::size_t limit) : m_limit(limit) {}

    void Append(WCHAR c, std::size_t count = 1) {
        // m_text never grows past m_limit, so the subtraction cannot wrap.
        const std::size_t room = m_limit - m_text.size();
        if (count > room) {
            count = room;
            m_truncated = true;
        }
        m_text.append(count, c);
    }
    void Append(std::u16string_view text) {
        const std::size_t room = m_limit - m_text.size();
        if (text.size() > room) {
            text = text.substr(0, room);
            m_truncated = true;
        }
        m_text.append(text);
    }

    bool Truncated() const { return m_truncated; }
    // Moves the text out, so call it after the last Append.
    std::u16string Take() {
        // A high surrogate at a cut has lost its partner: drop it rather than leave half a pair.
        if (m_truncated && !m_text.empty() && m_text.back() >= 0xD800 && m_text.back() <= 0xDBFF) {
            m_text.pop_back();
        }
        return std::move(m_text);
    }

private:
    std::u16string m_text;
    std::size_t m_limit;
    bool m_truncated = false;
};

// Argument size named by the prefix. ReadSigned and ReadUnsigned turn it into the va_arg type; for
// integers kDefault, kLong and kInt32 end in the same 32-bit read.
enum class Size { kDefault, kLong, kLongLong, kInt32, kInt64, kPointer };

// One conversion (flags, width, precision, size, type), parsed before any argument is read.
struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool width_from_argument = false;
    bool precision_from_argument = false;
    // Never negative: ReadCount starts at 0 and Convert turns a negative argument into left
    // alignment. Pad relies on this when it casts to size_t.
    int width = 0;
    int precision = -1;  // -1: none
    Size size = Size::kDefault;
    WCHAR conversion = 0;
    const WCHAR* end = nullptr;  // just past the conversion character
};

bool IsDigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

// Reads a decimal count, saturating so that an absurd width cannot overflow.
int ReadCount(const WCHAR*& p) {
    long long value = 0;
    while (IsDigit(*p)) {
        // value is at most INT_MAX before each step, so value * 10 + 9 fits in a long long. Digits
        // past the cap are still consumed, which leaves p at the first non-digit.
        value = std::min<long long>(value * 10 + (*p - u'0'), std::numeric_limits<int>::max());
        ++p;
    }
    return static_cast<int>(value);
}

// Parses the conversion that starts just after a '%'. False when it is not one of ours.
bool ParseSpec(const WCHAR* p, Spec* spec) {
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" gives the zero
    // flag and width 5, not width 05.
    for (;; ++p) {
        if (*p == u'-') {
            spec->left = true;
        } else if (*p == u'0') {
            spec->zero = true;
        } else if (*p == u'+') {
            spec->plus = true;
        } else if (*p == u' ') {
            spec->space = true;
        } else if (*p == u'#') {
            spec->alternate = true;
        } else {
            break;
        }
    }
    if (*p == u'*') {
        spec->width_from_argument = true;
        ++p;
    } else {
        spec->width = ReadCount(p);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            spec->precision_from_argument = true;
            ++p;
        } else {
            // With no digits after the dot ReadCount returns 0, so "%.d" means precision 0, not
            // none.
            spec->precision = ReadCount(p);
        }
    }
    if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
        spec->size = Size::kInt64;
        p += 3;
    } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
        spec->size = Size::kInt32;
        p += 3;
    } else if (p[0] == u'I') {
        spec->size = Size::kPointer;
        p += 1;
    } else if (p[0] == u'l' && p[1] == u'l') {
        spec->size = Size::kLongLong;
        p += 2;
    } else if (p[0] == u'l') {
        spec->size = Size::kLong;
        p += 1;
    }
    // Both fields are set even when the result is false, because FormatInto needs them to copy the
    // sequence as written. If the format ended early, conversion is 0 and end lies one past the
    // null.
    spec->conversion = *p;
    spec->end = p + 1;
    switch (spec->conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            return true;
        case u's':
        case u'c':
            // Wide printf reads %ls and %lc as wide too; other sizes mean nothing here.
            return spec->size == Size::kDefault || spec->size == Size::kLong;
        default:
            return false;
    }
}

// Width is a minimum: text already that long gets no fill and is never cut.
void Pad(Output& out, std::size_t length, const Spec& spec, WCHAR fill = u' ') {
    const auto width = static_cast<std::size_t>(spec.width);
    if (width > length) {
        out.Append(fill, width - length);
    }
}

void WriteText(Output& out, std::u16string_view text, const Spec& spec) {
    // Precision cuts before the padding is measured, so "%5.2s" of "abc" gives three spaces and
    // "ab".
    if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
        text = text.substr(0, static_cast<std::size_t>(spec.precision));
    }
    if (!spec.left) {
        Pad(out, text.size(), spec);
    }
    out.Append(text);
    if (spec.left) {
        Pad(out, text.size(), spec);
    }
}

// The sign arrives apart from the magnitude, so the lowest 64-bit value needs no special case
// here.
void WriteInteger(Output& out, std::uint64_t magnitude, bool negative, const Spec& spec) {
    const bool hex = spec.conversion == u'x' || spec.conversion == u'X';
    const bool is_signed = spec.conversion == u'd' || spec.conversion == u'i';
    const char16_t* digits_of = spec.conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";

    // Large enough for 64 bits: at most 20 decimal or 16 hex digits. Precision zeros are added to
    // the string later, not here.
    WCHAR buffer[24];
    std::size_t count = 0;
    // Yields the lowest digit first, hence the reverse below. A magnitude of 0 yields no digits at
    // all.
    for (std::uint64_t v = magnitude; v != 0; v /= hex ? 16 : 10) {
        buffer[count++] = digits_of[v % (hex ? 16 : 10)];
    }
    std::u16string digits(buffer, count);
    std::reverse(digits.begin(), digits.end());
    if (spec.precision < 0 && magnitude == 0) {
        digits = u"0";  // with a precision, 0 prints no digit at precision 0
    }
    // Precision counts digits without the sign, so "%.3d" of -7 gives "-007".
    if (spec.precision > 0 && digits.size() < static_cast<std::size_t>(spec.precision)) {
        digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), u'0');
    }

    std::u16string prefix;
    // Only signed conversions show a sign; a minus wins over '+', and '+' over a space.
    if (is_signed) {
        if (negative) {
            prefix = u"-";
        } else if (spec.plus) {
            prefix = u"+";
        } else if (spec.space) {
            prefix = u" ";
        }
    } else if (hex && spec.alternate && magnitude != 0) {
        prefix = spec.conversion == u'X' ? u"0X" : u"0x";
    }

    const std::size_t length = prefix.size() + digits.size();
    if (spec.left) {
        out.Append(prefix);
        out.Append(digits);
        Pad(out, length, spec);
    } else if (spec.zero && spec.precision < 0) {
        // Zeros go between prefix and digits. For "%05d" of -42 the length is 3, so two zeros
        // follow the minus: "-0042". Left alignment or a precision keeps the code out of this
        // branch.
        out.Append(prefix);
        Pad(out, length, spec, u'0');
        out.Append(digits);
    } else {
        Pad(out, length, spec);
        out.Append(prefix);
        out.Append(digits);
    }
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negates in unsigned arithmetic, which wraps by definition. Negating the lowest int64_t as a
    // signed value would overflow; here it gives 2^63.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

// Takes the list by reference so that the caller's position moves on with each read.
std::int64_t ReadSigned(Size size, va_list& arguments) {
    switch (size) {
        case Size::kLongLong:
        case Size::kInt64:
            return va_arg(arguments, long long);
        case Size::kPointer:
            return va_arg(arguments, std::intptr_t);
        default:  // int, and long, which is 32 bits on Windows
            return va_arg(arguments, int);
    }
}

std::uint64_t ReadUnsigned(Size size, va_list& arguments) {
    switch (size) {
        case Size::kLongLong:
        case Size::kInt64:
            return va_arg(arguments, unsigned long long);
        case Size::kPointer:
            return va_arg(arguments, std::uintptr_t);
        default:
            // Read as 32 bits and widened without sign, so "%x" of -1 gives ffffffff, not sixteen
            // f's.
            return va_arg(arguments, unsigned int);
    }
}

void Convert(Output& out, Spec& spec, va_list& arguments) {
    // Arguments are read in the order the caller passed them: width, then precision, then the
    // value. Swapping these steps would mix them up.
    if (spec.width_from_argument) {
        const int width = va_arg(arguments, int);
        if (width < 0) {
            spec.left = true;
            // INT_MIN has no positive counterpart in int, so it becomes INT_MAX instead of
            // overflowing.
            spec.width =
                width == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -width;
        } else {
            spec.width = width;
        }
    }
    if (spec.precision_from_argument) {
        const int precision = va_arg(arguments, int);
        // A negative precision argument counts as none given.
        spec.precision = precision < 0 ? -1 : precision;
    }
    switch (spec.conversion) {
        case u'd':
        case u'i': {
            const std::int64_t value = ReadSigned(spec.size, arguments);
            WriteInteger(out, Magnitude(value), value < 0, spec);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
            WriteInteger(out, ReadUnsigned(spec.size, arguments), false, spec);
            break;
        case u'c': {
            // A 16-bit character is promoted to int when passed through "...", so it must be read
            // as int.
            const WCHAR c = static_cast<WCHAR>(va_arg(arguments, int));
            // Without this, "%.0c" would cut the character away in WriteText.
            spec.precision = -1;
            WriteText(out, std::u16string_view(&c, 1), spec);
            break;
        }
        case u's': {
            const auto* text = va_arg(arguments, const WCHAR*);
            WriteText(out, text ? std::u16string_view(text) : std::u16string_view(u"(null)"), spec);
            break;
        }
    }
}

void FormatInto(Output& out, const WCHAR* format, va_list arguments) {
    if (!format) {
        return;
    }
    va_list args;
    // The copy leaves the caller's list where it was. It also gives a real va_list object to bind
    // to va_list&, which a parameter is not on platforms where va_list is an array type.
    va_copy(args, arguments);
    const WCHAR* p = format;
    while (*p) {
        if (*p != u'%') {
            const WCHAR* run = p;
            while (*p && *p != u'%') {
                ++p;
            }
            out.Append(std::u16string_view(run, static_cast<std::size_t>(p - run)));
            continue;
        }
        // Matches only an immediate "%%". Something like "%5%" goes to ParseSpec, is refused and
        // is copied unchanged.
        if (p[1] == u'%') {
            out.Append(u'%');
            p += 2;
            continue;
        }
        // A new Spec for each sequence, so no flag or width carries over from the one before.
        Spec spec;
        if (ParseSpec(p + 1, &spec)) {
            Convert(out, spec, args);
            p = spec.end;
        } else {
            // Not ours: copy it as written. A '%' at the very end is copied alone.
            const WCHAR* end = spec.conversion ? spec.end : spec.end - 1;
            out.Append(std::u16string_view(p, static_cast<std::size_t>(end - p)));
            p = end;
        }
    }
    va_end(args);
}

// The buffer needs room for the Output's limit plus the null. After a cut the shortened text is
// still stored and terminated, and only the -1 tells of it.
int Store(Output& out, WCHAR* buffer) {
    const bool truncated = out.Truncated();
    const std::u16string text = out.Take();
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return truncated ? -1 : static_cast<int>(text.size());
}

}  // namespace

namespace base {

std::u16string FormatV(const WCHAR* format, va_list arguments) {
    // No practical limit, so a wide field is built in full here.
    Output out(std::numeric_limits<std::size_t>::max());
    FormatInto(out, format, arguments);
    return out.Take();
}

std::u16string Format(const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::u16string text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

int FormatToV(WCHAR* buffer, std::size_t size, const WCHAR* format, va_list arguments) {
    // There is no room even for the null, so nothing is written. With size 1 the limit is 0: the
    // buffer gets just the null, and any output counts as cut.
    if (!buffer || size == 0) {
        return -1;
    }
    Output out(size - 1);
    FormatInto(out, format, arguments);
    return Store(out, buffer);
}

int FormatTo(WCHAR* buffer, std::size_t size, const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = FormatToV(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

}  // namespace base

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list arguments) {
    if (!buffer) {
        return 0;
    }
    // No size is passed in, so the caller must provide room for the whole result and its null, up
    // to kWsprintfMaxChars characters.
    Output out(base::kWsprintfMaxChars - 1);
    FormatInto(out, format, arguments);
    const int written = Store(out, buffer);
    // Returns the stored length after a cut instead of Store's -1. It is counted again because
    // Take may have dropped a high surrogate, leaving one character fewer than the limit.
    return written < 0 ? static_cast<int>(StrLenW(buffer)) : written;
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int result = wvsprintfW(buffer, format, arguments);
    va_end(arguments);
    return result;
}
