/*
 * Checks the ownership rules of VariantInit, VariantClear and VariantCopy on raw VARIANTs, and of
 * the com::Variant holder built around one. Ownership is watched from outside: TestObject bumps
 * the destroyed counter given to Create, and References() shows how many references are out.
 * Several tests reuse one variant for case after case, so each case relies on the state the
 * previous one left.
 */
#include "com/variant.h"

#include <gtest/gtest.h>

#include "com/safearray.h"
#include "test_object.h"

namespace {

using com::testing::TestObject;

TEST(Variant, ClearReleasesWhatItHolds) {
    int destroyed = 0;
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = TestObject::Create(&destroyed);  // the variant owns this reference
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(v.vt, VT_EMPTY);

    // A string and an array of strings are freed (ASan reports a leak otherwise).
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"Layers");
    EXPECT_EQ(VariantClear(&v), S_OK);
    v.vt = VT_ARRAY | VT_BSTR;
    v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    // Index 1 is the last of the two elements. Element 0 stays a null string, so the clear has to
    // cope with that too.
    LONG index = 1;
    com::Bstr blocks(u"Blocks");
    ASSERT_EQ(SafeArrayPutElement(v.parray, &index, blocks.Get()), S_OK);
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(Variant, ClearOfAReferenceLeavesTheReferencedValue) {
    int destroyed = 0;
    IUnknown* object = TestObject::Create(&destroyed);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | VT_UNKNOWN;
    v.ppunkVal = &object;
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(destroyed, 0);
    // The variant only pointed at the local pointer, so the one reference is still the test's to
    // release.
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Variant, ClearRefusesUnknownTypesAndLockedArrays) {
    VARIANT v;
    VariantInit(&v);
    v.vt = 99;
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
    EXPECT_EQ(v.vt, 99);
    v.vt = VT_VARIANT;  // only by reference or in arrays
    EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);

    // Overwriting vt without a clear loses nothing here, because the refused types above owned
    // nothing.
    v.vt = VT_ARRAY | VT_I8;
    v.parray = SafeArrayCreateVector(VT_I8, 0, 1);
    ASSERT_EQ(SafeArrayLock(v.parray), S_OK);
    EXPECT_EQ(VariantClear(&v), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_I8);
    // The refused clear left the array with v. Without this unlock the last clear would fail as
    // well and the array would leak.
    ASSERT_EQ(SafeArrayUnlock(v.parray), S_OK);
    EXPECT_EQ(VariantClear(&v), S_OK);
}

TEST(Variant, CopyIsDeep) {
    int destroyed = 0;
    com::Variant text = com::Variant::String(u"C:\\plan.dwg\\Blocks");
    com::Variant copy;
    ASSERT_EQ(VariantCopy(copy.Get(), text.Get()), S_OK);
    EXPECT_EQ(copy.Type(), VT_BSTR);
    EXPECT_NE(copy->bstrVal, text->bstrVal);
    EXPECT_EQ(std::u16string_view(copy->bstrVal), u"C:\\plan.dwg\\Blocks");

    TestObject* object = TestObject::Create(&destroyed);
    {
        com::Variant held = com::Variant::Unknown(object);
        com::Variant second;
        ASSERT_EQ(VariantCopy(second.Get(), held.Get()), S_OK);
        // One reference from Create, one taken by held and one by the copy. Leaving the block
        // drops the last two.
        EXPECT_EQ(object->References(), 3u);
    }
    EXPECT_EQ(object->References(), 1u);
    object->Release();
    EXPECT_EQ(destroyed, 1);

    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    com::Bstr x(u"x");
    ASSERT_EQ(SafeArrayPutElement(array, &index, x.Get()), S_OK);
    // From here paths owns the array, so the test does not destroy it.
    com::Variant paths = com::Variant::Array(array, VT_BSTR);
    ASSERT_EQ(VariantCopy(copy.Get(), paths.Get()), S_OK);  // frees the string copy held
    EXPECT_EQ(copy.Type(), VT_ARRAY | VT_BSTR);
    EXPECT_NE(copy->parray, array);
    BSTR element = nullptr;
    ASSERT_EQ(SafeArrayGetElement(copy->parray, &index, &element), S_OK);
    EXPECT_EQ(std::u16string_view(element), u"x");
    // SafeArrayGetElement hands out a copy of the string, which the caller must free.
    SysFreeString(element);
}

TEST(Variant, FailedCopyLeavesTheDestination) {
    com::Variant dest = com::Variant::I4(7);
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x0FFF;
    // The source type has to be refused before the destination is cleared, or the 7 would be lost.
    EXPECT_EQ(VariantCopy(dest.Get(), &bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(dest.Type(), VT_I4);
    EXPECT_EQ(dest->lVal, 7);
    // Copying onto itself must not clear first, since the destination is also the source.
    EXPECT_EQ(VariantCopy(dest.Get(), dest.Get()), S_OK);
    EXPECT_EQ(dest->lVal, 7);
}

TEST(Variant, HolderMovesAndDetaches) {
    com::Variant a = com::Variant::String(u"Blocks");
    com::Variant b = std::move(a);
    EXPECT_EQ(a.Type(), VT_EMPTY);
    EXPECT_EQ(b.Type(), VT_BSTR);
    VARIANT raw;
    // Detach overwrites raw, so it needs no VariantInit, and passes ownership on: raw must then be
    // cleared by hand.
    b.Detach(&raw);
    EXPECT_EQ(b.Type(), VT_EMPTY);
    EXPECT_EQ(std::u16string_view(raw.bstrVal), u"Blocks");
    EXPECT_EQ(VariantClear(&raw), S_OK);

    com::Variant flag = com::Variant::Bool(true);
    EXPECT_EQ(flag->boolVal, VARIANT_TRUE);
    // Put empties the holder before giving out its address, so a callee can fill it as an out
    // parameter.
    VARIANT* out = flag.Put();
    EXPECT_EQ(out->vt, VT_EMPTY);
}

}  // namespace
