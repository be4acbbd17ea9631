/*
 * Checks handle identity, sizes, lock counts and error codes of the global memory calls through
 * their public interface. A fixed handle is the data address itself, while a moveable handle has
 * to go through GlobalLock to reach the data. Where a check first sets the last error to another
 * value, it does so to prove that the call under test wrote the expected one.
 */
#include "base/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/error.h"

namespace {

TEST(GlobalMemory, FixedBlockIsItsOwnAddressAndHasNoLocks) {
    HGLOBAL block = GlobalAlloc(GPTR, 24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(GlobalSize(block), 24u);
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    SetLastError(NO_ERROR);
    // Locking a fixed block only returns its address and counts nothing, so this unlock finds a
    // count of 0 and fails.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsItsLocks) {
    HGLOBAL block = GlobalAlloc(GHND, 8);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, block);
    std::memcpy(first, "contora", 8);
    void* second = GlobalLock(block);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(GlobalUnlock(block));  // one lock left
    // The last unlock returns FALSE although it succeeds, so only the last error tells it from a
    // failure.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), NO_ERROR);  // now unlocked
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "contora");
    // Freeing a locked block is allowed.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, StaleAndForeignHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    // From here the old handle serves only as a lookup key and is never dereferenced.
    ASSERT_EQ(GlobalFree(block), nullptr);
    int local = 0;
    for (HGLOBAL bad : {block, static_cast<HGLOBAL>(&local), static_cast<HGLOBAL>(nullptr)}) {
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        SetLastError(NO_ERROR);
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

TEST(GlobalMemory, EmptyBlocksAreDistinctAndUnknownFlagsFail) {
    HGLOBAL a = GlobalAlloc(GMEM_FIXED, 0);
    HGLOBAL b = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both blocks are still live here, which is what forces their addresses to differ.
    EXPECT_NE(a, b);
    EXPECT_EQ(GlobalSize(a), 0u);
    GlobalFree(a);
    GlobalFree(b);
    SetLastError(NO_ERROR);
    EXPECT_EQ(GlobalAlloc(0x0100 /* GMEM_DISCARDABLE */, 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
