/*
 * Tests the dropped-file block from both sides: blocks built by MakeDropFiles are read back
 * through DragQueryFileW and DragQueryPoint, and hand-made byte images supply narrow, shifted and
 * damaged lists. The fixture records the blocks it makes and frees them after the test, so a test
 * must not call DragFinish on them itself.
 */
#include "shell/dropped_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/error.h"

namespace {

class DroppedFiles : public ::testing::Test {
protected:
    void TearDown() override {
        for (HDROP drop : m_drops)
            DragFinish(drop);
    }
    HDROP Make(std::vector<std::u16string> paths, POINT point = {}, bool non_client = false) {
        HGLOBAL block = shell::MakeDropFiles(paths, point, non_client);
        EXPECT_NE(block, nullptr);
        m_drops.push_back(reinterpret_cast<HDROP>(block));
        return m_drops.back();
    }
    // A block holding exactly `bytes`.
    HDROP Raw(const std::vector<BYTE>& bytes) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        m_drops.push_back(reinterpret_cast<HDROP>(block));
        return m_drops.back();
    }

    std::vector<HDROP> m_drops;
};

TEST_F(DroppedFiles, LayoutIsTheSystemOne) {
    HDROP drop = Make({u"C:\\a.dxf", u"D:\\b"}, POINT{7, 9});
    HGLOBAL block = reinterpret_cast<HGLOBAL>(drop);
    // Header, "C:\a.dxf\0", "D:\b\0", "\0".
    ASSERT_EQ(GlobalSize(block), 20u + (9 + 5 + 1) * 2);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    // As five DWORDs the header is pFiles, the point's x and y, fNC and fWide: 20 bytes, which is
    // also where the list starts.
    DWORD header[5];
    std::memcpy(header, bytes, sizeof(header));
    EXPECT_EQ(header[0], 20u);  // pFiles
    EXPECT_EQ(header[1], 7u);
    EXPECT_EQ(header[2], 9u);
    EXPECT_EQ(header[3], 0u);  // fNC
    EXPECT_EQ(header[4], 1u);  // fWide
    std::u16string list(reinterpret_cast<const char16_t*>(bytes + 20), 15);
    EXPECT_EQ(list, std::u16string(u"C:\\a.dxf\0D:\\b\0\0", 15));
    GlobalUnlock(block);
}

TEST_F(DroppedFiles, QueryTable) {
    HDROP drop = Make({u"C:\\Data\\plan.dxf", u"C:\\x"});
    struct Case {
        UINT index;
        bool with_buffer;
        UINT size;
        UINT answer;
        std::u16string text;  // what the buffer holds afterwards
    };
    const Case cases[] = {
        {0xFFFFFFFF, false, 0, 2, u""},             // the count
        {0xFFFFFFFF, true, 260, 2, u"untouched"},   // the count ignores the buffer
        {0, false, 0, 16, u""},                     // required size without terminator
        {0, true, 260, 16, u"C:\\Data\\plan.dxf"},  // whole path
        {0, true, 17, 16, u"C:\\Data\\plan.dxf"},   // exactly enough
        {0, true, 16, 15, u"C:\\Data\\plan.dx"},    // one short: cut, still terminated
        {0, true, 1, 0, u""},                       // room for the terminator only
        {0, true, 0, 0, u"untouched"},              // no room at all
        {1, true, 260, 4, u"C:\\x"},                // second path
        {2, true, 260, 0, u"untouched"},            // past the end
        {2, false, 0, 0, u""},                      // past the end, no buffer
    };
    for (const Case& c : cases) {
        std::u16string buffer(300, u'#');
        // Ten characters include the null of "untouched", so a call that writes nothing leaves
        // that word readable. The '#' fill behind it would show up as extra text if a cut path
        // lacked its terminator.
        std::char_traits<WCHAR>::copy(buffer.data(), u"untouched", 10);
        UINT answer =
            DragQueryFileW(drop, c.index, c.with_buffer ? buffer.data() : nullptr, c.size);
        EXPECT_EQ(answer, c.answer) << c.index << " size " << c.size;
        if (c.with_buffer) {
            EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << c.index << " size " << c.size;
        }
    }
}

TEST_F(DroppedFiles, PointAndNonClientFlag) {
    POINT point{};
    EXPECT_TRUE(DragQueryPoint(Make({u"C:\\a"}, POINT{3, 4}), &point));
    EXPECT_EQ(point, (POINT{3, 4}));
    // FALSE for a non-client drop is not a failure: the point is still written, as the next check
    // expects.
    EXPECT_FALSE(DragQueryPoint(Make({u"C:\\a"}, POINT{-1, 2}, true), &point));
    EXPECT_EQ(point, (POINT{-1, 2}));
}

TEST_F(DroppedFiles, NarrowListsAndOtherOffsetsAreRead) {
    // A narrow list placed after four bytes of padding, as other programs may write it.
    std::vector<BYTE> bytes(24, 0);
    // pFiles is 24, so the list starts after the padding; fWide 0 makes it a byte list, decoded as
    // UTF-8.
    const DWORD header[5] = {24, 0, 0, 0, 0};
    std::memcpy(bytes.data(), header, sizeof(header));
    const char list[] = "C:\\caf\xc3\xa9.dxf\0E:\\z\0";  // and the literal's own null
    bytes.insert(bytes.end(), list, list + sizeof(list));
    HDROP drop = Raw(bytes);
    ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    WCHAR path[MAX_PATH];
    // The path is stored in 12 bytes, but C3 A9 decodes to one character, so the answer is 11.
    EXPECT_EQ(DragQueryFileW(drop, 0, path, MAX_PATH), 11u);
    EXPECT_EQ(std::u16string(path), u"C:\\caf\u00e9.dxf");
}

TEST_F(DroppedFiles, DamagedBlocksAnswerNothingAndReadNoFurther) {
    // A list without its final terminators: only complete paths count.
    std::vector<BYTE> bytes(20, 0);
    const DWORD header[5] = {20, 0, 0, 0, 1};
    std::memcpy(bytes.data(), header, sizeof(header));
    // The length 19 ends inside the second path. The scan passes "C:\a", then reaches the end of
    // the block without meeting another null, so the count is 1.
    for (char16_t ch : std::u16string(u"C:\\a\0C:\\unterminated", 19)) {
        bytes.push_back(static_cast<BYTE>(ch & 0xFF));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    EXPECT_EQ(DragQueryFileW(Raw(bytes), 0xFFFFFFFF, nullptr, 0), 1u);

    std::vector<BYTE> far_offset(bytes);
    // This replaces pFiles, the header's first field, with an offset beyond the block's 58 bytes,
    // so the block is rejected before its list is scanned.
    const DWORD beyond = 4096;
    std::memcpy(far_offset.data(), &beyond, sizeof(beyond));
    // Cleared first, so that the code checked below must come from this call. It also has to
    // survive the unlock, after which DropBlock's destructor restores it.
    SetLastError(NO_ERROR);
    EXPECT_EQ(DragQueryFileW(Raw(far_offset), 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    SetLastError(NO_ERROR);
    EXPECT_EQ(DragQueryFileW(Raw(std::vector<BYTE>(8, 0)), 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The address of a local variable is no global block; the expected code is the one set when
    // locking gives null.
    int not_a_block = 0;
    SetLastError(NO_ERROR);
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(&not_a_block), 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(DroppedFiles, BuilderRefusesListsItCannotWrite) {
    // An empty path would read as the end of the list, and a path with a null inside would read
    // back as two. The explicit length 6 is what gets that null into the string.
    for (const std::vector<std::u16string>& paths :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"C:\\a", u""},
          std::vector<std::u16string>{std::u16string(u"C:\\a\0b", 6)}}) {
        SetLastError(NO_ERROR);
        EXPECT_EQ(shell::MakeDropFiles(paths), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

}  // namespace
