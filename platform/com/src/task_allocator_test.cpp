/*
 * Checks the task allocator through its free functions and through IMalloc, including the edge
 * sizes and null pointers. Blocks cross between the two interfaces to show that they share one
 * heap and one size record.
 */
#include "com/task_allocator.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "com/com_ptr.h"

namespace {

TEST(TaskAllocator, AllocReallocFree) {
    // Five letters and the terminator, 12 bytes in all.
    auto* text = static_cast<char16_t*>(CoTaskMemAlloc(6 * sizeof(char16_t)));
    ASSERT_NE(text, nullptr);
    // The hidden header must not disturb the alignment that malloc promises.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text) % alignof(std::max_align_t), 0u);
    std::memcpy(text, u"hello", 6 * sizeof(char16_t));
    text = static_cast<char16_t*>(CoTaskMemRealloc(text, 4096));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string_view(text), u"hello");  // the contents move along
    EXPECT_EQ(CoTaskMemRealloc(text, 0), nullptr);   // frees
    CoTaskMemFree(nullptr);

    // Two empty blocks must be distinct, and each needs its own free.
    void* zero = CoTaskMemAlloc(0);
    void* other = CoTaskMemAlloc(0);
    EXPECT_NE(zero, nullptr);
    EXPECT_NE(zero, other);
    CoTaskMemFree(zero);
    CoTaskMemFree(other);

    void* fresh = CoTaskMemRealloc(nullptr, 16);
    EXPECT_NE(fresh, nullptr);
    CoTaskMemFree(fresh);
    // The largest SIZE_T would wrap once the header is added, so it must be refused before malloc
    // is reached.
    EXPECT_EQ(CoTaskMemAlloc(static_cast<SIZE_T>(-1)), nullptr);
}

TEST(TaskAllocator, IMallocSharesTheHeap) {
    com::ComPtr<IMalloc> malloc;
    ASSERT_EQ(CoGetMalloc(MEMCTX_TASK, malloc.Put()), S_OK);
    ASSERT_TRUE(malloc);
    // Allocated through one, freed through the other, both ways (ASan checks the pairing).
    void* a = malloc->Alloc(10);
    EXPECT_EQ(malloc->GetSize(a), 10u);
    CoTaskMemFree(a);
    void* b = CoTaskMemAlloc(33);
    EXPECT_EQ(malloc->GetSize(b), 33u);
    // The recorded size must follow the reallocation, from 33 to 100.
    b = malloc->Realloc(b, 100);
    EXPECT_EQ(malloc->GetSize(b), 100u);
    malloc->Free(b);

    com::ComPtr<IUnknown> unknown;
    EXPECT_EQ(malloc.As(&unknown), S_OK);
    // An arbitrary non-null value, never dereferenced, that shows the failing call resets the
    // pointer.
    IMalloc* none = reinterpret_cast<IMalloc*>(1);
    EXPECT_EQ(CoGetMalloc(0, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
