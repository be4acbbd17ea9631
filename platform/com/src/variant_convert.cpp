// VariantChangeType. Every source is first read into one normalised number (sign,
// magnitude, rounding already applied) or taken as text; every target then checks its range
// on that number. See com/variant.h for what converts to what.
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "com/variant.h"

namespace {

// A value on its way between types. Doubles and fractions in strings are already rounded
// half to even; is_true records a VT_BOOL true, which unsigned targets take as all ones.
struct Number {
    // Zero is never negative: both -0 and -0.4 end up as plain 0, which lets unsigned targets
    // accept them.
    bool negative = false;
    ULONGLONG magnitude = 0;
    // Set for values beyond 64 bits, infinities and NaN. The magnitude means nothing then, so test
    // this flag first.
    bool too_large = false;
    // Taken from the value before rounding: 0.4 has magnitude 0 but still converts to a true
    // VT_BOOL.
    bool nonzero = false;
    bool is_true = false;
};

struct IntegerType {
    VARTYPE type;
    int bits;
    bool is_signed;
};

constexpr IntegerType kIntegerTypes[] = {
    {VT_I1, 8, true},  {VT_UI1, 8, false},  {VT_I2, 16, true},  {VT_UI2, 16, false},
    {VT_I4, 32, true}, {VT_UI4, 32, false}, {VT_INT, 32, true}, {VT_UINT, 32, false},
    {VT_I8, 64, true}, {VT_UI8, 64, false},
};

// Null means that the type is not an integer, which sends Convert on to its other targets.
const IntegerType* FindIntegerType(VARTYPE type) {
    for (const IntegerType& entry : kIntegerTypes) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

Number FromSigned(LONGLONG value) {
    Number n;
    n.negative = value < 0;
    // Negates in unsigned arithmetic because the smallest LONGLONG has no positive counterpart.
    // For -5 the complement is 4 and adding 1 gives 5; for the minimum the result is 2^63.
    n.magnitude = n.negative ? ~static_cast<ULONGLONG>(value) + 1 : static_cast<ULONGLONG>(value);
    n.nonzero = value != 0;
    return n;
}

Number FromUnsigned(ULONGLONG value) {
    Number n;
    n.magnitude = value;
    n.nonzero = value != 0;
    return n;
}

Number FromDouble(double value) {
    Number n;
    n.nonzero = value != 0;
    if (!std::isfinite(value)) {
        n.too_large = true;
        return n;
    }
    const double rounded = std::nearbyint(value);  // the default mode: half to even
    // The constant is 2^64. Casting a double this large to ULONGLONG is undefined, so the test
    // must come before the cast.
    if (std::fabs(rounded) >= 18446744073709551616.0) {
        n.too_large = true;
        return n;
    }
    n.magnitude = static_cast<ULONGLONG>(std::fabs(rounded));
    // A value such as -0.4 rounds to negative zero, and the magnitude check drops its sign.
    n.negative = rounded < 0 && n.magnitude != 0;
    return n;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Decimal text: blanks, an optional sign, digits with an optional fraction, blanks.
std::optional<Number> ParseNumber(std::u16string_view text) {
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && IsBlank(text[at]))
        ++at;
    while (end > at && IsBlank(text[end - 1]))
        --end;
    Number n;
    // Takes at most one sign; a second one is no digit and fails the end check below.
    if (at < end && (text[at] == u'+' || text[at] == u'-'))
        n.negative = text[at++] == u'-';
    bool any_digit = false;
    for (; at < end && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        any_digit = true;
        const unsigned digit = text[at] - u'0';
        // Tests before multiplying, so the magnitude never wraps. With 1844674407370955161 read so
        // far, a digit 5 gives exactly the 64-bit maximum, while a 6 lowers the limit to
        // 1844674407370955160 and is too large. The loop runs on regardless, so trailing junk is
        // still reported as a type mismatch rather than an overflow.
        if (n.magnitude > (std::numeric_limits<ULONGLONG>::max() - digit) / 10)
            n.too_large = true;
        else
            n.magnitude = n.magnitude * 10 + digit;
    }
    n.nonzero = n.magnitude != 0 || n.too_large;
    // The first fraction digit and whether anything nonzero follows are enough to round exactly,
    // however long the fraction is and without going through a double.
    int first_fraction_digit = 0;
    bool rest_nonzero = false;
    if (at < end && text[at] == u'.') {
        ++at;
        bool first = true;
        for (; at < end && text[at] >= u'0' && text[at] <= u'9'; ++at) {
            any_digit = true;
            const int digit = text[at] - u'0';
            if (first)
                first_fraction_digit = digit;
            else if (digit != 0)
                rest_nonzero = true;
            first = false;
            if (digit != 0)
                n.nonzero = true;
        }
    }
    // At least one digit is needed on either side of the point, so "5." and ".5" pass while "."
    // and "-" do not. Unread characters, as in "1e3" or "1 2", reject the whole text.
    if (!any_digit || at != end)
        return std::nullopt;
    // Half to even: 2.5 is exactly half and 2 is even, so it stays 2; 3.5 becomes 4; 2.51 is above
    // half and becomes 3.
    const bool above_half = first_fraction_digit > 5 || (first_fraction_digit == 5 && rest_nonzero);
    const bool exactly_half = first_fraction_digit == 5 && !rest_nonzero;
    if (!n.too_large && (above_half || (exactly_half && (n.magnitude & 1)))) {
        // Adding 1 to the 64-bit maximum would wrap to 0, so it counts as too large instead.
        if (n.magnitude == std::numeric_limits<ULONGLONG>::max())
            n.too_large = true;
        else
            ++n.magnitude;
    }
    if (n.magnitude == 0 && !n.too_large)
        n.negative = false;
    return n;
}

// Only text is folded to lower case, so word must already be lower case.
bool EqualsAsciiNoCase(std::u16string_view text, std::u16string_view word) {
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// Strips the same blanks as ParseNumber, spaces and tabs, so words and numbers tolerate the same
// padding.
std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A null BSTR reads as an empty string. The length comes from the BSTR itself, so embedded nulls
// stay in the view.
std::u16string_view TextOf(BSTR bstr) {
    return {bstr ? bstr : u"", SysStringLen(bstr)};
}

// The number a scalar source stands for; DISP_E_TYPEMISMATCH when it is not one.
HRESULT ReadNumber(const VARIANT& source, Number* number) {
    // Compares the complete type code, so a code that still carries an array or reference flag
    // falls through to the mismatch.
    switch (source.vt) {
        case VT_EMPTY:
            *number = Number{};
            return S_OK;
        // Plain char may be unsigned on some platforms; the cast makes sure that -1 is not read as
        // 255.
        case VT_I1:
            *number = FromSigned(static_cast<signed char>(source.cVal));
            return S_OK;
        case VT_I2:
            *number = FromSigned(source.iVal);
            return S_OK;
        case VT_I4:
            *number = FromSigned(source.lVal);
            return S_OK;
        case VT_INT:
            *number = FromSigned(source.intVal);
            return S_OK;
        case VT_I8:
            *number = FromSigned(source.llVal);
            return S_OK;
        case VT_UI1:
            *number = FromUnsigned(source.bVal);
            return S_OK;
        case VT_UI2:
            *number = FromUnsigned(source.uiVal);
            return S_OK;
        case VT_UI4:
            *number = FromUnsigned(source.ulVal);
            return S_OK;
        case VT_UINT:
            *number = FromUnsigned(source.uintVal);
            return S_OK;
        case VT_UI8:
            *number = FromUnsigned(source.ullVal);
            return S_OK;
        case VT_R4:
            *number = FromDouble(source.fltVal);
            return S_OK;
        case VT_R8:
            *number = FromDouble(source.dblVal);
            return S_OK;
        // Any nonzero boolVal counts as true and becomes -1, so signed targets and strings see -1.
        // The extra flag serves the unsigned targets, which would otherwise refuse a negative
        // number.
        case VT_BOOL:
            *number = FromSigned(source.boolVal != VARIANT_FALSE ? -1 : 0);
            number->is_true = source.boolVal != VARIANT_FALSE;
            return S_OK;
        case VT_BSTR:
            if (std::optional<Number> parsed = ParseNumber(TextOf(source.bstrVal))) {
                *number = *parsed;
                return S_OK;
            }
            return DISP_E_TYPEMISMATCH;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Works out the result's bit pattern in 64 bits first and then narrows it into the union member
// for the target. The output is written only after the range checks pass.
HRESULT ToInteger(const Number& n, const IntegerType& target, VARIANT* out) {
    ULONGLONG bits;
    // Shifting a 64-bit value by 64 is undefined, so the full width has its own case. For 8 bits
    // the mask is 255.
    const ULONGLONG width_mask = target.bits == 64 ? ~0ull : (1ull << target.bits) - 1;
    // Must precede the sign check: true is stored as -1 and would overflow every unsigned target.
    if (n.is_true && !target.is_signed) {
        bits = width_mask;
    } else if (n.too_large) {
        return DISP_E_OVERFLOW;
    } else if (n.negative) {
        // A signed type reaches one further below zero than above: with 8 bits, magnitude 128
        // passes as -128 and 129 overflows.
        if (!target.is_signed || n.magnitude > (1ull << (target.bits - 1)))
            return DISP_E_OVERFLOW;
        // Two's complement again: magnitude 128 becomes a pattern whose low byte is 0x80, which
        // reads as -128 in a VT_I1.
        bits = ~n.magnitude + 1;
    } else {
        const ULONGLONG max = target.is_signed ? (1ull << (target.bits - 1)) - 1 : width_mask;
        if (n.magnitude > max)
            return DISP_E_OVERFLOW;
        bits = n.magnitude;
    }
    out->vt = target.type;
    // Clears the whole union, so no stale bytes remain beside a narrow member.
    out->llVal = 0;
    switch (target.type) {
        case VT_I1:
            out->cVal = static_cast<CHAR>(static_cast<signed char>(bits));
            break;
        case VT_UI1:
            out->bVal = static_cast<BYTE>(bits);
            break;
        case VT_I2:
            out->iVal = static_cast<SHORT>(bits);
            break;
        case VT_UI2:
            out->uiVal = static_cast<USHORT>(bits);
            break;
        case VT_I4:
            out->lVal = static_cast<LONG>(bits);
            break;
        case VT_UI4:
            out->ulVal = static_cast<ULONG>(bits);
            break;
        case VT_INT:
            out->intVal = static_cast<INT>(bits);
            break;
        case VT_UINT:
            out->uintVal = static_cast<UINT>(bits);
            break;
        case VT_I8:
            out->llVal = static_cast<LONGLONG>(bits);
            break;
        // VT_UI8 is the one table entry without a case of its own.
        default:
            out->ullVal = bits;
            break;
    }
    return S_OK;
}

// The words are tried before the number, because ParseNumber would reject them as a type mismatch.
// Case and surrounding blanks do not matter.
HRESULT ToBool(const VARIANT& source, VARIANT* out) {
    bool value;
    if (source.vt == VT_BSTR && EqualsAsciiNoCase(Trimmed(TextOf(source.bstrVal)), u"true")) {
        value = true;
    } else if (source.vt == VT_BSTR &&
               EqualsAsciiNoCase(Trimmed(TextOf(source.bstrVal)), u"false")) {
        value = false;
    } else {
        Number n;
        if (HRESULT hr = ReadNumber(source, &n); FAILED(hr))
            return hr;
        // Uses the value before rounding and needs no range check, so "0.5" and a number too long
        // for 64 bits are both true.
        value = n.nonzero;
    }
    out->vt = VT_BOOL;
    out->llVal = 0;
    out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ToString(const VARIANT& source, USHORT flags, VARIANT* out) {
    std::u16string text;
    if (source.vt == VT_BOOL && (flags & VARIANT_ALPHABOOL)) {
        text = source.boolVal != VARIANT_FALSE ? u"True" : u"False";
    } else if (source.vt == VT_R4 || source.vt == VT_R8) {
        // Ample for the longest output: sign, 15 digits, a point and an exponent such as E-308
        // take 22 characters.
        char buffer[40];
        // Seven and fifteen significant digits are what float and double reliably hold, so 0.1
        // prints as 0.1 without a tail of noise digits.
        if (source.vt == VT_R4)
            std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(source.fltVal));
        else
            std::snprintf(buffer, sizeof buffer, "%.15G", source.dblVal);
        for (const char* c = buffer; *c; ++c)
            text.push_back(static_cast<char16_t>(*c));
    } else if (source.vt != VT_EMPTY) {
        Number n;
        if (HRESULT hr = ReadNumber(source, &n); FAILED(hr))
            return hr;
        ULONGLONG rest = n.magnitude;
        // The loop runs at least once, so 0 gives "0" rather than an empty string. Digits come out
        // lowest first and are therefore inserted at the front.
        do {
            text.insert(text.begin(), static_cast<char16_t>(u'0' + rest % 10));
            rest /= 10;
        } while (rest != 0);
        if (n.negative)
            text.insert(text.begin(), u'-');
    }
    // An empty source arrives here with no text and yields an allocated string of length 0, not a
    // null one.
    BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!bstr)
        return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    out->llVal = 0;
    out->bstrVal = bstr;
    return S_OK;
}

// A view of source with one level of VT_BYREF taken away; the view owns nothing.
HRESULT Dereference(const VARIANT& source, VARIANT* plain) {
    *plain = source;
    // Without a reference the bitwise copy is already the view. The caller must not clear it,
    // since strings, objects and arrays in it still belong to the source.
    if (!(source.vt & VT_BYREF))
        return S_OK;
    if (!source.byref)
        return E_INVALIDARG;
    const VARTYPE base = source.vt & VT_TYPEMASK;
    if (source.vt & VT_ARRAY) {
        plain->vt = source.vt & ~VT_BYREF;
        plain->parray = *source.pparray;
        return S_OK;
    }
    if (base == VT_VARIANT) {
        // A reference to a variant that is itself a reference is refused rather than followed, so
        // the result never carries VT_BYREF.
        if (source.pvarVal->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        *plain = *source.pvarVal;
        return S_OK;
    }
    plain->vt = base;
    // The union is cleared first because the cases below fill only as many bytes as the type has.
    plain->llVal = 0;
    // Types of equal width share a case: the bits are copied through one member and later read
    // through the type's own.
    switch (base) {
        case VT_I1:
        case VT_UI1:
            plain->bVal = *source.pbVal;
            break;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            plain->iVal = *source.piVal;
            break;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_ERROR:
            plain->lVal = *source.plVal;
            break;
        case VT_R4:
            plain->fltVal = *source.pfltVal;
            break;
        case VT_I8:
        case VT_UI8:
            plain->llVal = *source.pllVal;
            break;
        case VT_R8:
            plain->dblVal = *source.pdblVal;
            break;
        case VT_BSTR:
            plain->bstrVal = *source.pbstrVal;
            break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            plain->punkVal = *source.ppunkVal;
            break;
        // Reached by VT_EMPTY and VT_NULL with VT_BYREF, which IsValidType lets through.
        default:
            return DISP_E_BADVARTYPE;
    }
    return S_OK;
}

// VT_VARIANT is accepted only with an array or reference flag; a bare variant type is no value of
// its own.
bool IsValidType(VARTYPE type) {
    const VARTYPE base = type & VT_TYPEMASK;
    if ((type & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) != 0)
        return false;
    if (type & (VT_ARRAY | VT_BYREF))
        return base == VT_VARIANT || com::IsKnownScalarType(base);
    return com::IsKnownScalarType(base);
}

// Expects a source without VT_BYREF and an initialised, empty out. The order of the tests matters:
// equal types and VT_EMPTY are settled before arrays are refused.
HRESULT Convert(const VARIANT& source, USHORT flags, VARTYPE type, VARIANT* out) {
    // Types can match here although they differed in the caller, as when a VT_BYREF | VT_BSTR
    // source is asked for VT_BSTR. The copy gives out a string of its own.
    if (source.vt == type)
        return VariantCopy(out, &source);
    if (type == VT_EMPTY)
        return S_OK;  // out is already empty
    if ((source.vt & VT_ARRAY) || (type & (VT_ARRAY | VT_BYREF)))
        return DISP_E_TYPEMISMATCH;
    if (const IntegerType* integer = FindIntegerType(type)) {
        Number n;
        if (HRESULT hr = ReadNumber(source, &n); FAILED(hr))
            return hr;
        return ToInteger(n, *integer, out);
    }
    switch (type) {
        case VT_BOOL:
            return ToBool(source, out);
        case VT_BSTR:
            return ToString(source, flags, out);
        case VT_R4:
        case VT_R8:
            return E_NOTIMPL;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

// Checks both types, strips a reference, converts into a local result and only then replaces dest.
// Source and dest may be the same variant.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type) {
    if (!dest || !source)
        return E_INVALIDARG;
    if (!IsValidType(type) || !IsValidType(source->vt))
        return DISP_E_BADVARTYPE;
    // Decided before the reference is followed, so asking for the same VT_BYREF type copies the
    // pointer and not the value behind it.
    if (source->vt == type)
        return dest == source ? S_OK : VariantCopy(dest, source);
    VARIANT plain;
    if (HRESULT hr = Dereference(*source, &plain); FAILED(hr))
        return hr;
    VARIANT result;
    VariantInit(&result);
    // Building a string may throw std::bad_alloc, which has to become an HRESULT before it leaves
    // this function.
    try {
        if (HRESULT hr = Convert(plain, flags, type, &result); FAILED(hr))
            return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Only now is dest given up, so that a failed conversion leaves it as it was and an
    // in-place conversion reads its source before the source is freed.
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        // The result has not been handed over, so a string or object in it would leak without
        // this.
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}
