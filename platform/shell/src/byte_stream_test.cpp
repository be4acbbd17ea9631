/*
 * Checks the byte reader and writer against each other and on small fixed arrays: byte order,
 * patching, the lasting failure after a read that does not fit, and strings with and without a
 * terminator.
 */
#include "byte_stream.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(ShellByteStream, WritesAndReadsLittleEndian) {
    ByteWriter w;
    w.U8(0x01);
    w.U16(0x0302);
    w.U32(0x07060504);
    w.U64(0x0F0E0D0C0B0A0908ull);
    // Overwrites the U16 at bytes 1 and 2; d[3] still holding 0x04 shows that the next field is
    // untouched.
    w.PatchU16(1, 0xBEEF);
    const auto& d = w.Data();
    ASSERT_EQ(d.size(), 15u);
    EXPECT_EQ(d[1], 0xEF);
    EXPECT_EQ(d[2], 0xBE);
    EXPECT_EQ(d[3], 0x04);
    ByteReader r(d);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0xBEEF);
    EXPECT_EQ(r.U32(), 0x07060504u);
    EXPECT_EQ(r.U64(), 0x0F0E0D0C0B0A0908ull);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ShellByteStream, ReadPastTheEndFailsAndStaysFailed) {
    const std::uint8_t data[] = {1, 2, 3};
    ByteReader r(data);
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0u);  // the last byte is there, but the reader stays failed
    ByteReader s(data);
    s.Seek(3);
    EXPECT_TRUE(s.Ok());
    s.Seek(4);
    EXPECT_FALSE(s.Ok());
    ByteReader huge(data);
    // The largest possible count has to be refused by comparing it with the bytes that remain.
    EXPECT_TRUE(huge.Bytes(SIZE_MAX).empty());
    EXPECT_FALSE(huge.Ok());
}

TEST(ShellByteStream, TerminatedStringsNeedTheirTerminator) {
    const std::uint8_t wide[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
    auto t = ReadTerminatedUtf16(wide);
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.text, u"ab");
    // Four bytes cover only 'a' and 'b'; the partial text is dropped, not returned.
    auto open = ReadTerminatedUtf16(std::span(wide, 4));
    EXPECT_FALSE(open.found);
    EXPECT_TRUE(open.text.empty());
    const std::uint8_t narrow[] = {'x', 'y'};
    EXPECT_FALSE(ReadTerminatedAnsi(narrow).found);
    const std::uint8_t closed[] = {'x', 0, 'y'};
    EXPECT_EQ(ReadTerminatedAnsi(closed).text, "x");
}

}  // namespace
}  // namespace shell
