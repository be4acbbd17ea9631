/*
 * Tests SAFEARRAY creation, element access, bounds, locking, copying and destruction. Strings,
 * 64-bit integers, interfaces and variants each exercise a different way of copying elements.
 * Ownership is checked by comparing string pointers and by following the reference count of a
 * TestObject through the arrays that hold it. The remaining cases check that bad indices,
 * unsupported shapes and the destruction of a locked array are refused.
 */
#include "com/safearray.h"

#include <gtest/gtest.h>

#include "test_object.h"

namespace {

TEST(SafeArray, OfStringsCopiesInAndOut) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(BSTR));
    VARTYPE type;
    ASSERT_EQ(SafeArrayGetVartype(array, &type), S_OK);
    EXPECT_EQ(type, VT_BSTR);
    EXPECT_TRUE(array->fFeatures & FADF_BSTR);

    // The third string has a null in the middle, so its length of 3 survives just if the copy goes
    // by stored length rather than by terminator.
    com::Bstr paths[] = {com::Bstr(u"C:\\a.dwg\\Blocks"), com::Bstr(u"C:\\a.dwg\\Layers"),
                         com::Bstr(std::u16string_view(u"x\0y", 3))};
    for (LONG i = 0; i < 3; ++i)
        ASSERT_EQ(SafeArrayPutElement(array, &i, paths[i].Get()), S_OK);
    // The array holds copies: the callers' strings stay theirs.
    BSTR* data;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    // Different pointers show that the array made its own copy.
    EXPECT_NE(data[0], paths[0].Get());
    EXPECT_EQ(SysStringLen(data[2]), 3u);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);

    // Putting over an element frees the old string; putting null stores null.
    LONG index = 1;
    com::Bstr other(u"Styles");
    ASSERT_EQ(SafeArrayPutElement(array, &index, other.Get()), S_OK);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
    EXPECT_NE(out, other.Get());
    EXPECT_EQ(std::u16string_view(out), u"Styles");
    SysFreeString(out);
    index = 2;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
    // The view needs the explicit length, because one built from the pointer alone would stop at
    // the embedded null after x.
    EXPECT_EQ(std::u16string_view(out, SysStringLen(out)), std::u16string_view(u"x\0y", 3));
    SysFreeString(out);
    index = 0;
    ASSERT_EQ(SafeArrayPutElement(array, &index, nullptr), S_OK);
    ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
    EXPECT_EQ(out, nullptr);

    EXPECT_EQ(SafeArrayDestroy(array), S_OK);  // frees the strings it holds (ASan checks)
}

TEST(SafeArray, OfI8WithBounds) {
    // Four elements from -2 give the indices -2, -1, 0 and 1, so index and position in the data
    // differ by 2.
    SAFEARRAYBOUND bound{4, -2};
    SAFEARRAY* array = SafeArrayCreate(VT_I8, 1, &bound);
    ASSERT_NE(array, nullptr);
    LONG lower, upper;
    ASSERT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
    EXPECT_EQ(lower, -2);
    EXPECT_EQ(upper, 1);
    for (LONG i = lower; i <= upper; ++i) {
        // The values need more than 32 bits, so a copy of the wrong element size would show. Index
        // -2 stores -(2 * 2^40), which is data[0] below, and index 1 stores 2^40, which is
        // data[3].
        LONGLONG value = (1ll << 40) * i;
        ASSERT_EQ(SafeArrayPutElement(array, &i, &value), S_OK);
    }
    LONGLONG* data;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(data[0], -(2ll << 40));
    EXPECT_EQ(data[3], 1ll << 40);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);

    // Index -1 is the second element, holding -(2^40).
    LONG index = -1;
    LONGLONG value = 0;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &value), S_OK);
    EXPECT_EQ(value, -(1ll << 40));
    // The array has one dimension and dimensions count from 1, so both 2 and 0 are out of range.
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &lower), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(array, 0, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, IndexOutsideTheBoundsIsRefused) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I8, 1, 2);  // indices 1 and 2
    LONGLONG value = 5;
    // 0 and 3 lie just outside the bounds. The two extremes test the offset arithmetic: the
    // smallest LONG minus the lower bound 1 is -2147483649, which does not fit in a LONG.
    for (LONG index : {0, 3, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(SafeArrayPutElement(array, &index, &value), DISP_E_BADINDEX) << index;
        EXPECT_EQ(SafeArrayGetElement(array, &index, &value), DISP_E_BADINDEX) << index;
    }
    // The refused reads must leave the output alone.
    EXPECT_EQ(value, 5);
    SafeArrayDestroy(array);

    // An array without elements is valid and has an upper bound below its lower one, so even index
    // 0 is refused.
    SAFEARRAY* empty = SafeArrayCreateVector(VT_BSTR, 0, 0);
    ASSERT_NE(empty, nullptr);
    LONG upper;
    ASSERT_EQ(SafeArrayGetUBound(empty, 1, &upper), S_OK);
    EXPECT_EQ(upper, -1);
    LONG index = 0;
    BSTR out;
    EXPECT_EQ(SafeArrayGetElement(empty, &index, &out), DISP_E_BADINDEX);
    SafeArrayDestroy(empty);
}

TEST(SafeArray, LockedArrayCannotBeDestroyed) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    com::Bstr text(u"kept");
    ASSERT_EQ(SafeArrayPutElement(array, &index, text.Get()), S_OK);
    void* data;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    // The second lock on top of the one from SafeArrayAccessData makes the count 2. One unlock
    // leaves it at 1, and destruction is still refused.
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayUnlock(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(std::u16string_view(static_cast<BSTR*>(data)[0]), u"kept");  // still intact
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    // Both locks are already given back, so one more unlock is an error and does not take the
    // count below zero.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, ElementsOfInterfacesAndVariants) {
    int destroyed = 0;
    auto* object = com::testing::TestObject::Create(&destroyed);
    SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
    LONG index = 0;
    // The cast matters because the parameter is a void pointer that the array code turns back into
    // an IUnknown pointer, so exactly that type must go in.
    ASSERT_EQ(SafeArrayPutElement(objects, &index, static_cast<IUnknown*>(object)), S_OK);
    EXPECT_EQ(object->References(), 2u);
    IUnknown* out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(objects, &index, &out), S_OK);
    EXPECT_EQ(out, object);
    EXPECT_EQ(object->References(), 3u);
    // Gives back the reference from SafeArrayGetElement, leaving 2: the caller's and the one in
    // objects.
    out->Release();

    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    com::Variant text = com::Variant::String(u"Blocks");
    ASSERT_EQ(SafeArrayPutElement(variants, &index, text.Get()), S_OK);
    index = 1;
    com::Variant held = com::Variant::Unknown(object);
    ASSERT_EQ(SafeArrayPutElement(variants, &index, held.Get()), S_OK);
    com::Variant back;
    // Variants are read into existing storage without releasing its contents, so back has to be
    // empty here.
    ASSERT_EQ(SafeArrayGetElement(variants, &index, back.Get()), S_OK);
    EXPECT_EQ(back->punkVal, object);
    EXPECT_EQ(object->References(), 5u);  // caller, objects, held, variants, back

    // A copy of the array is deep; destroying the arrays releases what they hold.
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(variants, &copy), S_OK);
    // The copied variant adds its own reference to the same object, taking the count from 5 to 6.
    EXPECT_EQ(object->References(), 6u);
    index = 0;
    // Afterwards back holds a string and no longer the object, which the final count of 1 depends
    // on.
    ASSERT_EQ(SafeArrayGetElement(copy, &index, back.Put()), S_OK);
    EXPECT_EQ(std::u16string_view(back->bstrVal), u"Blocks");
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    held.Clear();
    // With the three arrays destroyed and held cleared, just the caller's reference is left.
    EXPECT_EQ(object->References(), 1u);
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(SafeArray, UnsupportedShapesAreRefused) {
    // Two valid bounds are supplied, so the dimension count alone causes the refusals.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I8, 2, bounds), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I8, 0, bounds), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(99, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
    LONG index = 0;
    // The same variable can serve as index and output, because the null array is rejected before
    // either is used.
    EXPECT_EQ(SafeArrayGetElement(nullptr, &index, &index), E_INVALIDARG);
}

}  // namespace
