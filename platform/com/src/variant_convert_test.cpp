/*
 * Checks VariantChangeType mostly through tables of cases: a source, a target type, the expected
 * HRESULT and the expected value. Make turns a row's source into a real VARIANT, Check converts it
 * into an empty one, and BitsOf brings integer results to a common 64-bit form for comparison.
 * In-place conversion, references and object counting need particular variants and are tested by
 * hand at the end.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "com/safearray.h"
#include "com/variant.h"
#include "test_object.h"

namespace {

// All four limits are LONGLONG, so that kI4Max + 1 and kI4Min - 1 in the tables are computed
// without overflowing.
constexpr LONGLONG kI8Min = std::numeric_limits<LONGLONG>::min();
constexpr LONGLONG kI8Max = std::numeric_limits<LONGLONG>::max();
constexpr LONGLONG kI4Min = std::numeric_limits<LONG>::min();
constexpr LONGLONG kI4Max = std::numeric_limits<LONG>::max();

// A source value: an integer type with its value, VT_BOOL (value 0 or -1), VT_R4/VT_R8
// with real, VT_BSTR with text (null text: a null BSTR), or any other type code.
struct Source {
    VARTYPE vt;
    LONGLONG value = 0;
    double real = 0;
    const char16_t* text = nullptr;
};

// Also serves codes without an integer payload, such as VT_NULL, VT_EMPTY or the unknown 99; Make
// then ignores the value.
Source Int(VARTYPE vt, LONGLONG value) {
    return {vt, value};
}
Source Real(double value) {
    return {VT_R8, 0, value};
}
Source Text(const char16_t* text) {
    return {VT_BSTR, 0, 0, text};
}

// The variant is zeroed before its type is set, so types without a case carry a zero payload:
// VT_UNKNOWN, for one, holds a null pointer that is harmless to clear.
void Make(const Source& source, VARIANT* v) {
    VariantInit(v);
    v->vt = source.vt;
    switch (source.vt) {
        case VT_I1:
            v->cVal = static_cast<CHAR>(source.value);
            break;
        case VT_UI1:
            v->bVal = static_cast<BYTE>(source.value);
            break;
        case VT_I2:
            v->iVal = static_cast<SHORT>(source.value);
            break;
        case VT_UI2:
            v->uiVal = static_cast<USHORT>(source.value);
            break;
        case VT_I4:
            v->lVal = static_cast<LONG>(source.value);
            break;
        case VT_UI4:
            v->ulVal = static_cast<ULONG>(source.value);
            break;
        case VT_INT:
            v->intVal = static_cast<INT>(source.value);
            break;
        case VT_UINT:
            v->uintVal = static_cast<UINT>(source.value);
            break;
        case VT_I8:
            v->llVal = source.value;
            break;
        case VT_UI8:
            // A row can pass -1 for the largest unsigned value, 18446744073709551615, which does
            // not fit the LONGLONG field.
            v->ullVal = static_cast<ULONGLONG>(source.value);
            break;
        case VT_BOOL:
            v->boolVal = static_cast<VARIANT_BOOL>(source.value);
            break;
        case VT_R4:
            v->fltVal = static_cast<float>(source.real);
            break;
        case VT_R8:
            v->dblVal = source.real;
            break;
        case VT_BSTR:
            // SysAllocString gives null for null, which is how a row asks for a null BSTR.
            // Otherwise the variant owns the string until Check clears it.
            v->bstrVal = SysAllocString(source.text);
            break;
        default:
            break;
    }
}

// The value of an integer or boolean result, sign-extended from its own width.
ULONGLONG BitsOf(const VARIANT& v) {
    switch (v.vt) {
        case VT_I1:
            // The steps matter: through signed char the sign is extended to 64 bits, so -1 gives
            // all ones and matches a row's -1 after the same cast. Going through a plain char
            // could give 255 where char is unsigned.
            return static_cast<ULONGLONG>(static_cast<LONGLONG>(static_cast<signed char>(v.cVal)));
        case VT_UI1:
            return v.bVal;
        // VARIANT_BOOL is a signed 16-bit value in the same union, so a true result reads as -1.
        case VT_I2:
        case VT_BOOL:
            return static_cast<ULONGLONG>(static_cast<LONGLONG>(v.iVal));
        case VT_UI2:
            return v.uiVal;
        case VT_I4:
            return static_cast<ULONGLONG>(static_cast<LONGLONG>(v.lVal));
        case VT_UI4:
            return v.ulVal;
        case VT_INT:
            return static_cast<ULONGLONG>(static_cast<LONGLONG>(v.intVal));
        case VT_UINT:
            return v.uintVal;
        case VT_I8:
            return static_cast<ULONGLONG>(v.llVal);
        case VT_UI8:
            return v.ullVal;
        default:
            // The return value cannot signal an error, so a wrong type is recorded as a test
            // failure here.
            ADD_FAILURE() << "not an integer: " << v.vt;
            return 0;
    }
}

// Rows leave out the trailing fields they do not need. A failing row has no expected value,
// because Check looks only at the result and at dest.
struct Case {
    Source source;
    VARTYPE target;
    HRESULT result;
    LONGLONG value = 0;              // integer and boolean targets
    const char16_t* text = nullptr;  // VT_BSTR targets
    USHORT flags = 0;
};

// Runs one row and reports its number and types with any failure. It uses EXPECT throughout, so
// both variants are cleared even when a check fails.
void Check(const Case& c, int row) {
    SCOPED_TRACE(testing::Message()
                 << "row " << row << ": vt " << c.source.vt << " to " << c.target);
    VARIANT source;
    Make(c.source, &source);
    VARIANT dest;
    VariantInit(&dest);
    EXPECT_EQ(VariantChangeType(&dest, &source, c.flags, c.target), c.result);
    if (SUCCEEDED(c.result)) {
        // If the type is wrong, the integer comparison below is skipped, as it would read the
        // wrong union member.
        EXPECT_EQ(dest.vt, c.target);
        if (c.target == VT_BSTR) {
            // The length is taken from the BSTR, so an extra character after an embedded null
            // would be noticed.
            EXPECT_EQ(std::u16string_view(dest.bstrVal, SysStringLen(dest.bstrVal)), c.text);
        } else if (dest.vt == c.target) {
            EXPECT_EQ(BitsOf(dest), static_cast<ULONGLONG>(c.value));
        }
    } else {
        // The variant was empty before the call, and a failed conversion must leave it so.
        EXPECT_EQ(dest.vt, VT_EMPTY);
    }
    EXPECT_EQ(VariantClear(&dest), S_OK);
    // The result is not checked, because a source with the unknown type 99 is rightly refused by
    // VariantClear.
    VariantClear(&source);
}

TEST(VariantChangeType, EveryIntegerTypeToI4I8AndBool) {
    // The limits are tested on both sides: kI4Max passes and kI4Max + 1 overflows, and likewise at
    // kI4Min. For VT_BOOL no value overflows; anything but 0 is true, including the smallest
    // VT_I8.
    const Case cases[] = {
        {Int(VT_I1, -128), VT_I4, S_OK, -128},
        {Int(VT_UI1, 255), VT_I4, S_OK, 255},
        {Int(VT_I2, -32768), VT_I4, S_OK, -32768},
        {Int(VT_UI2, 65535), VT_I4, S_OK, 65535},
        {Int(VT_I4, kI4Min), VT_I4, S_OK, kI4Min},
        {Int(VT_UI4, 4294967295), VT_I4, DISP_E_OVERFLOW},
        {Int(VT_UI4, kI4Max), VT_I4, S_OK, kI4Max},
        {Int(VT_INT, -5), VT_I4, S_OK, -5},
        {Int(VT_UINT, 7), VT_I4, S_OK, 7},
        {Int(VT_I8, kI4Max), VT_I4, S_OK, kI4Max},
        {Int(VT_I8, kI4Max + 1), VT_I4, DISP_E_OVERFLOW},
        {Int(VT_I8, kI4Min), VT_I4, S_OK, kI4Min},
        {Int(VT_I8, kI4Min - 1), VT_I4, DISP_E_OVERFLOW},
        {Int(VT_I8, kI8Min), VT_I4, DISP_E_OVERFLOW},
        {Int(VT_UI8, -1), VT_I4, DISP_E_OVERFLOW},
        {Int(VT_BOOL, VARIANT_TRUE), VT_I4, S_OK, -1},
        {Int(VT_BOOL, VARIANT_FALSE), VT_I4, S_OK, 0},
        {Int(VT_EMPTY, 0), VT_I4, S_OK, 0},

        {Int(VT_I1, -1), VT_I8, S_OK, -1},
        {Int(VT_UI4, 4294967295), VT_I8, S_OK, 4294967295},
        {Int(VT_I8, kI8Min), VT_I8, S_OK, kI8Min},
        {Int(VT_UI8, kI8Max), VT_I8, S_OK, kI8Max},
        {Int(VT_UI8, static_cast<LONGLONG>(1ull << 63)), VT_I8, DISP_E_OVERFLOW},
        {Int(VT_INT, -9), VT_I8, S_OK, -9},
        {Int(VT_BOOL, VARIANT_TRUE), VT_I8, S_OK, -1},

        {Int(VT_I1, -1), VT_BOOL, S_OK, VARIANT_TRUE},
        {Int(VT_UI1, 0), VT_BOOL, S_OK, VARIANT_FALSE},
        {Int(VT_I4, 1), VT_BOOL, S_OK, VARIANT_TRUE},
        {Int(VT_I8, kI8Min), VT_BOOL, S_OK, VARIANT_TRUE},
        {Int(VT_UI8, -1), VT_BOOL, S_OK, VARIANT_TRUE},
        {Int(VT_UINT, 0), VT_BOOL, S_OK, VARIANT_FALSE},
        {Int(VT_EMPTY, 0), VT_BOOL, S_OK, VARIANT_FALSE},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);
}

TEST(VariantChangeType, NarrowAndUnsignedTargetsCheckTheirRange) {
    // Each limit is met from the nearest side: -129 misses VT_I1 by one, 256 misses VT_UI1 and
    // 4294967296 misses VT_UI4. Negative numbers never fit an unsigned target. The expected -1 for
    // a true VT_UI8 is all ones once cast to unsigned.
    const Case cases[] = {
        {Int(VT_I4, -129), VT_I1, DISP_E_OVERFLOW},
        {Int(VT_I4, 127), VT_I1, S_OK, 127},
        {Int(VT_I4, 256), VT_UI1, DISP_E_OVERFLOW},
        {Int(VT_I4, -1), VT_UI1, DISP_E_OVERFLOW},
        {Int(VT_I4, -1), VT_UI4, DISP_E_OVERFLOW},
        {Int(VT_I8, 4294967295), VT_UI4, S_OK, 4294967295},
        {Int(VT_I8, 4294967296), VT_UI4, DISP_E_OVERFLOW},
        {Int(VT_I8, -1), VT_UI8, DISP_E_OVERFLOW},
        {Int(VT_UI4, 40000), VT_I2, DISP_E_OVERFLOW},
        {Int(VT_I4, -40000), VT_INT, S_OK, -40000},
        // A true boolean is all ones in an unsigned type.
        {Int(VT_BOOL, VARIANT_TRUE), VT_UI1, S_OK, 255},
        {Int(VT_BOOL, VARIANT_TRUE), VT_UI8, S_OK, -1},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);
}

TEST(VariantChangeType, StringsAreParsed) {
    // Covers signs, blanks, limits, rounding and malformed text. "2147483647.5" overflows because
    // its tie goes to the even 2147483648. Rounding does not affect VT_BOOL: "0.5" is true there
    // although ".5" gives 0 as an integer, and a number of 23 digits is true although it overflows
    // VT_I8.
    const Case cases[] = {
        {Text(u"42"), VT_I4, S_OK, 42},
        {Text(u"  -17 "), VT_I4, S_OK, -17},
        {Text(u"+5"), VT_I4, S_OK, 5},
        {Text(u"2147483647"), VT_I4, S_OK, kI4Max},
        {Text(u"2147483648"), VT_I4, DISP_E_OVERFLOW},
        {Text(u"2147483648"), VT_I8, S_OK, kI4Max + 1},
        {Text(u"-2147483648"), VT_I4, S_OK, kI4Min},
        {Text(u"9223372036854775807"), VT_I8, S_OK, kI8Max},
        {Text(u"9223372036854775808"), VT_I8, DISP_E_OVERFLOW},
        {Text(u"-9223372036854775808"), VT_I8, S_OK, kI8Min},
        {Text(u"99999999999999999999999"), VT_I8, DISP_E_OVERFLOW},
        {Text(u"-0"), VT_UI4, S_OK, 0},
        {Text(u"2.5"), VT_I4, S_OK, 2},
        {Text(u"3.5"), VT_I4, S_OK, 4},
        {Text(u"-2.5"), VT_I4, S_OK, -2},
        {Text(u"2.51"), VT_I4, S_OK, 3},
        {Text(u"0.49"), VT_I4, S_OK, 0},
        {Text(u".5"), VT_I4, S_OK, 0},
        {Text(u"2147483647.5"), VT_I4, DISP_E_OVERFLOW},
        {Text(u""), VT_I4, DISP_E_TYPEMISMATCH},
        {Text(nullptr), VT_I4, DISP_E_TYPEMISMATCH},
        {Text(u"abc"), VT_I4, DISP_E_TYPEMISMATCH},
        {Text(u"12abc"), VT_I8, DISP_E_TYPEMISMATCH},
        {Text(u"1 2"), VT_I8, DISP_E_TYPEMISMATCH},
        {Text(u"1e3"), VT_I4, DISP_E_TYPEMISMATCH},
        {Text(u"."), VT_I4, DISP_E_TYPEMISMATCH},
        {Text(u"-"), VT_I4, DISP_E_TYPEMISMATCH},

        {Text(u"True"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Text(u" false "), VT_BOOL, S_OK, VARIANT_FALSE},
        {Text(u"TRUE"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Text(u"0"), VT_BOOL, S_OK, VARIANT_FALSE},
        {Text(u"-1"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Text(u"0.0"), VT_BOOL, S_OK, VARIANT_FALSE},
        {Text(u"0.5"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Text(u"99999999999999999999999"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Text(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);
}

TEST(VariantChangeType, NumbersBecomeStrings) {
    // The 0 before each text only fills the value field, which string targets do not use. A
    // boolean is written as a number unless VARIANT_ALPHABOOL asks for words, and an empty source
    // gives an empty string.
    const Case cases[] = {
        {Int(VT_I4, -42), VT_BSTR, S_OK, 0, u"-42"},
        {Int(VT_UI8, -1), VT_BSTR, S_OK, 0, u"18446744073709551615"},
        {Int(VT_I8, kI8Min), VT_BSTR, S_OK, 0, u"-9223372036854775808"},
        {Int(VT_I1, -7), VT_BSTR, S_OK, 0, u"-7"},
        {Int(VT_BOOL, VARIANT_TRUE), VT_BSTR, S_OK, 0, u"-1"},
        {Int(VT_BOOL, VARIANT_FALSE), VT_BSTR, S_OK, 0, u"0"},
        {Int(VT_BOOL, VARIANT_TRUE), VT_BSTR, S_OK, 0, u"True", VARIANT_ALPHABOOL},
        {Int(VT_BOOL, VARIANT_FALSE), VT_BSTR, S_OK, 0, u"False", VARIANT_ALPHABOOL},
        {Int(VT_EMPTY, 0), VT_BSTR, S_OK, 0, u""},
        {Real(1.5), VT_BSTR, S_OK, 0, u"1.5"},
        {Real(0.1), VT_BSTR, S_OK, 0, u"0.1"},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);
}

TEST(VariantChangeType, RealsRoundHalfToEven) {
    // The tie at 2147483647.5 goes up to an even number that no longer fits, while .4 goes down
    // and passes. 9223372036854775808.0 is 2^63, which still fits the unsigned magnitude, so it is
    // the VT_I8 range check that refuses it. NaN counts as an overflow, and -0.4 loses its sign
    // with its fraction.
    const Case cases[] = {
        {Real(2.5), VT_I4, S_OK, 2},
        {Real(-3.5), VT_I4, S_OK, -4},
        {Real(0.4), VT_BOOL, S_OK, VARIANT_TRUE},
        {Real(2147483647.4), VT_I4, S_OK, kI4Max},
        {Real(2147483647.5), VT_I4, DISP_E_OVERFLOW},
        {Real(9223372036854775808.0), VT_I8, DISP_E_OVERFLOW},
        {Real(std::nan("")), VT_I4, DISP_E_OVERFLOW},
        {Real(-0.4), VT_UI4, S_OK, 0},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);
}

TEST(VariantChangeType, ImpossibleConversionsAndUnknownTypes) {
    // Two kinds of refusal: known types with no numeric meaning give a type mismatch, while the
    // code 99 is turned down as a bad type on either side before any conversion starts.
    const Case cases[] = {
        {Int(VT_NULL, 0), VT_I4, DISP_E_TYPEMISMATCH},
        {Int(VT_ERROR, 0), VT_I4, DISP_E_TYPEMISMATCH},
        {Int(VT_UNKNOWN, 0), VT_I8, DISP_E_TYPEMISMATCH},
        {Int(VT_I4, 1), VT_UNKNOWN, DISP_E_TYPEMISMATCH},
        {Int(VT_I4, 1), VT_ARRAY | VT_I4, DISP_E_TYPEMISMATCH},
        {Int(99, 0), VT_I4, DISP_E_BADVARTYPE},
        {Int(VT_I4, 1), 99, DISP_E_BADVARTYPE},
        {Int(VT_I4, 1), VT_R8, E_NOTIMPL},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        Check(cases[i], i);

    // An array is no number.
    com::Variant array = com::Variant::Array(SafeArrayCreateVector(VT_I8, 0, 1), VT_I8);
    VARIANT dest;
    VariantInit(&dest);
    // The element type equals the target, yet the array flag makes the codes differ, so this is a
    // real conversion and not a copy.
    EXPECT_EQ(VariantChangeType(&dest, array.Get(), 0, VT_I8), DISP_E_TYPEMISMATCH);
}

TEST(VariantChangeType, InPlace) {
    // Source and dest are the same variant, so the text must be parsed before it is freed and the
    // number stored only after that.
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"123");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);  // the string is freed
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 123);
    // Back again: now the variant owns a newly allocated string.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string_view(v.bstrVal), u"123");

    // A failed conversion leaves the value.
    SysFreeString(v.bstrVal);
    // The type is still VT_BSTR, so replacing the pointer by hand keeps the variant consistent.
    v.bstrVal = SysAllocString(u"abc");
    // Parsing fails before dest is cleared, so the string must still be there and still owned.
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_EQ(std::u16string_view(v.bstrVal), u"abc");
    EXPECT_EQ(VariantClear(&v), S_OK);

    // 2^40 is far beyond a 32-bit LONG, so the wrapper must report the overflow and keep its
    // VT_I8.
    com::Variant held = com::Variant::I8(1ll << 40);
    EXPECT_EQ(held.ChangeType(VT_I4), DISP_E_OVERFLOW);
    EXPECT_EQ(held.Type(), VT_I8);
}

TEST(VariantChangeType, ConvertsTheReferencedValue) {
    // The reference points at this local, which has to outlive the conversions that read it.
    SHORT small = 300;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I2;
    ref.piVal = &small;
    com::Variant result;
    ASSERT_EQ(VariantChangeType(result.Get(), &ref, 0, VT_I4), S_OK);
    EXPECT_EQ(result->lVal, 300);

    com::Bstr text(u"77");
    // A string reference needs the address of a BSTR variable, so the pointer is copied into one;
    // text stays the owner.
    BSTR raw = text.Get();
    ref.vt = VT_BYREF | VT_BSTR;
    ref.pbstrVal = &raw;
    // The result still holds the VT_I4 from above, which the call replaces.
    ASSERT_EQ(VariantChangeType(result.Get(), &ref, 0, VT_I8), S_OK);
    EXPECT_EQ(result->llVal, 77);
    EXPECT_EQ(text.View(), u"77");  // the referenced string is not the result's to free
}

TEST(VariantChangeType, SameTypeCopiesAndKeepsReferencesCounted) {
    // Declared before the variants, because the object's destructor writes to it and the variants
    // are destroyed first.
    int destroyed = 0;
    auto* object = com::testing::TestObject::Create(&destroyed);
    com::Variant source = com::Variant::Unknown(object);
    com::Variant dest;
    // Equal types take the copy path, which must share the object and add a reference instead of
    // moving the pointer.
    ASSERT_EQ(VariantChangeType(dest.Get(), source.Get(), 0, VT_UNKNOWN), S_OK);
    EXPECT_EQ(dest->punkVal, object);
    // One reference from Create, one held by source and one by dest.
    EXPECT_EQ(object->References(), 3u);
    // Gives back the reference from Create; the remaining two belong to the variants.
    object->Release();
}

}  // namespace
