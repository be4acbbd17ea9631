/*
 * Exercises blob checking, lookup and key conversion on the blob of a real compiled module. Each
 * test works on its own copy, so it can damage bytes without affecting the module or the other
 * tests. The damage tests look for a fragment of the reported reason, which shows that the
 * intended check refused the blob and not an earlier one.
 */
#include "resource_blob.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_modules.h"
#include "win/resource_format.h"
#include "win/types.h"

namespace {

// A copy of ResTest.dll's blob, as its lookup function hands it out.
std::vector<BYTE> ResTestBlob() {
    const auto lookup = reinterpret_cast<win::resource_format::BlobFunction>(
        GetProcAddress(win::testing::ResTest(), win::resource_format::kBlobSymbol));
    std::size_t size = 0;
    const BYTE* bytes = lookup(&size);
    return std::vector<BYTE>(bytes, bytes + size);
}

TEST(ResourceBlob, OpensTheCompilersBlob) {
    const std::vector<BYTE> blob = ResTestBlob();
    std::string problem;
    const auto opened = win::ResourceBlob::Open(blob, &problem);
    ASSERT_TRUE(opened) << problem;
    win::ResourceBlob::Miss miss;
    EXPECT_TRUE(opened->Find(win::ResourceKeyFromId(2), win::ResourceKeyFromId(212), &miss));
    // Type 2 exists, so the miss is blamed on the name; type 99 below has no entries at all.
    EXPECT_FALSE(opened->Find(win::ResourceKeyFromId(2), win::ResourceKeyFromId(211), &miss));
    EXPECT_EQ(miss, win::ResourceBlob::Miss::kNoName);
    EXPECT_FALSE(opened->Find(win::ResourceKeyFromId(99), win::ResourceKeyFromId(1), &miss));
    EXPECT_EQ(miss, win::ResourceBlob::Miss::kNoType);
    // Lower-case text matches because the conversion upper-cases it.
    EXPECT_TRUE(
        opened->Find(win::ResourceKeyFromText(u"custom"), win::ResourceKeyFromText(u"thing")));
}

TEST(ResourceBlob, RefusesDamagedBlobsWithTheReason) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<BYTE>&);
        const char* reason;
    };
    // Each case must get past the checks that precede its own: 10 bytes still hold the signature
    // and version, but not the whole size field.
    const Case cases[] = {
        {"empty", [](std::vector<BYTE>& b) { b.clear(); }, "signature"},
        {"wrong magic", [](std::vector<BYTE>& b) { b[0] = 'X'; }, "signature"},
        {"header cut", [](std::vector<BYTE>& b) { b.resize(10); }, "header is cut short"},
        {"truncated", [](std::vector<BYTE>& b) { b.resize(b.size() / 2); }, "truncated"},
        {"other version", [](std::vector<BYTE>& b) { b[4] = 7; }, "format version 7"},
        {"changed data", [](std::vector<BYTE>& b) { b[b.size() - 5] ^= 0x55; }, "checksum"},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> blob = ResTestBlob();
        c.damage(blob);
        std::string problem;
        EXPECT_FALSE(win::ResourceBlob::Open(blob, &problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(ResourceBlob, RefusesOffsetsOutsideTheBlobEvenWithAGoodChecksum) {
    std::vector<BYTE> blob = ResTestBlob();
    // The first entry's data offset (after the 20-byte header, type and name keys).
    blob[20 + 8 + 3] = 0x7F;
    // The checksum covers what follows the 20-byte header, so it must be recomputed after the
    // change, or Open would stop there and not reach the offset check. It is stored low byte first
    // in bytes 16 to 19.
    const DWORD hash = win::resource_format::Fnv1a(blob.data() + 20, blob.size() - 20);
    for (int i = 0; i < 4; ++i) {
        blob[16 + i] = static_cast<BYTE>(hash >> (8 * i));
    }
    std::string problem;
    EXPECT_FALSE(win::ResourceBlob::Open(blob, &problem));
    EXPECT_NE(problem.find("points outside"), std::string::npos) << problem;
}

TEST(ResourceKey, NamesIdsAndHashNumbers) {
    EXPECT_EQ(win::ResourceKeyFromName(MAKEINTRESOURCEW(23))->id, 23);
    EXPECT_EQ(win::ResourceKeyFromName(u"#23")->id, 23);
    // 70000 is above 65535, so the text is kept as a name, with its "#".
    EXPECT_EQ(win::ResourceKeyFromName(u"#70000")->name, u"#70000");
    EXPECT_EQ(win::ResourceKeyFromName(u"Frameset.htm")->name, u"FRAMESET.HTM");
    EXPECT_FALSE(win::ResourceKeyFromName(nullptr));
    EXPECT_FALSE(win::ResourceKeyFromName(u""));
}

}  // namespace
