// The drive map read from the machine hive and handed to platform/fs.

#include "registry/drive_map_loader.h"

#include <gtest/gtest.h>

#include "fs/drive_map.h"
#include "registry/registry.h"
#include "test_support.h"

namespace registry {
namespace {

using testing::HiveTest;
using testing::SetDword;
using testing::SetString;

// Saves the drive map before each test and puts it back afterwards. The map is held by fs, not by
// the hives, so without this a map set by one test would still be there in the next.
class DriveMapLoader : public HiveTest {
protected:
    void SetUp() override {
        HiveTest::SetUp();
        m_saved = fs::CurrentDriveMap();
    }
    void TearDown() override {
        fs::SetDriveMap(m_saved);
        HiveTest::TearDown();
    }
    std::vector<fs::DriveMapping> m_saved;
};

// Counts newline characters, which gives the number of skipped entries because Skip ends each
// message with one.
std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Mixes three valid entries with five that are each wrong in one way, so that the messages and the
// resulting map together show that a bad entry does not stop the good ones.
TEST_F(DriveMapLoader, SetsTheValidEntriesAndSkipsWrongOnes) {
    constexpr char16_t kMap[] = u"System\\Vrelion\\DriveMap\\";
    auto key = [&](const char16_t* letter) { return std::u16string(kMap) + letter; };
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"C").c_str(), u"Root", u"/"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_LOCAL_MACHINE, key(u"C").c_str(), u"Type", DRIVE_FIXED), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"C").c_str(), u"Label", u"System"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"D").c_str(), u"Root", u"/srv/share/"),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_LOCAL_MACHINE, key(u"D").c_str(), u"Type", DRIVE_REMOTE),
              ERROR_SUCCESS);
    // A lower-case key with neither Type nor Label: it must come back as 'E' with DRIVE_FIXED and
    // an empty label.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"e").c_str(), u"Root", u"/media/Ünï stick"),
              ERROR_SUCCESS);
    // Wrong ones.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"CC").c_str(), u"Root", u"/cc"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"F").c_str(), u"Root", u"relative/path"),
              ERROR_SUCCESS);
    // The root is valid here, so only the Type of 9, above the upper limit of 6, can reject the
    // entry.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"G").c_str(), u"Root", u"/g"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(HKEY_LOCAL_MACHINE, key(u"G").c_str(), u"Type", 9), ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"H").c_str(), u"Label", u"no root"),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, key(u"1").c_str(), u"Root", u"/one"), ERROR_SUCCESS);

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadDriveMapFromMachineHive());
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(messages), 5u) << messages;
    // The space after each name marks where the name ends in the message, so a longer name cannot
    // match by its beginning.
    for (const char* entry :
         {"DriveMap\\CC ", "DriveMap\\F ", "DriveMap\\G ", "DriveMap\\H ", "DriveMap\\1 "})
        EXPECT_NE(messages.find(entry), std::string::npos) << entry << "\n" << messages;

    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    ASSERT_EQ(map.size(), 3u);
    std::optional<fs::DriveMapping> c = fs::FindDriveMapping(u'C');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->host_root, "/");
    EXPECT_EQ(c->type, DRIVE_FIXED);
    EXPECT_EQ(c->label, u"System");
    std::optional<fs::DriveMapping> d = fs::FindDriveMapping(u'D');
    ASSERT_TRUE(d);
    EXPECT_EQ(d->host_root, "/srv/share");
    EXPECT_EQ(d->type, DRIVE_REMOTE);
    std::optional<fs::DriveMapping> e = fs::FindDriveMapping(u'E');
    ASSERT_TRUE(e);
    EXPECT_EQ(e->letter, u'E');
    // The UTF-16 text comes back as UTF-8: U+00DC is C3 9C and U+00EF is C3 AF.
    EXPECT_EQ(e->host_root, "/media/\xC3\x9Cn\xC3\xAF stick");
    EXPECT_EQ(e->type, DRIVE_FIXED);
    EXPECT_EQ(e->label, u"");
}

TEST_F(DriveMapLoader, WithoutAValidEntryTheMapStaysAsItWas) {
    // A marker entry that is not in the hive, so finding Q at the end proves that the map was not
    // replaced.
    fs::SetDriveMap({fs::DriveMapping{u'Q', "/q", DRIVE_FIXED, u"q"}});
    EXPECT_FALSE(LoadDriveMapFromMachineHive());  // no DriveMap key at all
    // The only entry has the root "c", which does not begin with a slash, so ReadEntry rejects it
    // and the collected map stays empty.
    ASSERT_EQ(SetString(HKEY_LOCAL_MACHINE, u"System\\Vrelion\\DriveMap\\C", u"Root", u"c"),
              ERROR_SUCCESS);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadDriveMapFromMachineHive());
    EXPECT_EQ(CountLines(::testing::internal::GetCapturedStderr()), 1u);
    std::vector<fs::DriveMapping> map = fs::CurrentDriveMap();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].letter, u'Q');
}

}  // namespace
}  // namespace registry
