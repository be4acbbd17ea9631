/*
 * Checks the reference counting of com::ComPtr with a TestObject, which shows its count through
 * References and reports its destruction through an int. One test follows a single object through
 * copy, move, Attach, Detach, CopyTo and Reset, and the other covers Put on a held object and As
 * on an empty pointer.
 */
#include "com/com_ptr.h"

#include <gtest/gtest.h>

#include "test_object.h"

namespace {

using com::testing::TestObject;

TEST(ComPtr, CountsReferencesVisibly) {
    int destroyed = 0;
    TestObject* raw = TestObject::Create(&destroyed);  // one reference, ours
    {
        com::ComPtr<TestObject> shared(raw);  // adds one
        EXPECT_EQ(raw->References(), 2u);
        com::ComPtr<TestObject> copy = shared;
        EXPECT_EQ(raw->References(), 3u);
        // A move hands over the reference, so copy is left null and the count stays at 3.
        com::ComPtr<TestObject> moved = std::move(copy);
        EXPECT_EQ(copy.Get(), nullptr);
        EXPECT_EQ(raw->References(), 3u);
        copy = moved;
        EXPECT_EQ(raw->References(), 4u);
        copy = nullptr;
        EXPECT_EQ(raw->References(), 3u);
    }
    EXPECT_EQ(raw->References(), 1u);

    com::ComPtr<TestObject> adopted;
    adopted.Attach(raw);  // takes our reference
    EXPECT_EQ(raw->References(), 1u);
    TestObject* given = adopted.Detach();
    EXPECT_FALSE(adopted);
    EXPECT_EQ(given, raw);

    adopted.Attach(given);
    TestObject* out = nullptr;
    ASSERT_EQ(adopted.CopyTo(&out), S_OK);
    EXPECT_EQ(out, raw);
    EXPECT_EQ(raw->References(), 2u);
    // CopyTo added a reference for out, so it is released by hand, leaving 1 for Reset to drop.
    out->Release();
    EXPECT_EQ(destroyed, 0);
    adopted.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(ComPtr, PutReleasesWhatWasHeld) {
    int destroyed = 0;
    com::ComPtr<IUnknown> object;
    object.Attach(TestObject::Create(&destroyed));
    IUnknown** slot = object.Put();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(*slot, nullptr);

    com::ComPtr<IUnknown> empty;
    com::ComPtr<IUnknown> other;
    EXPECT_EQ(empty.As(&other), E_POINTER);
}

}  // namespace
