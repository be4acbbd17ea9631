/*
 * Tests the drive map in two stages. The first group derives default maps from mount tables,
 * either fixtures or text written by the test, together with folders of label links. The second
 * group replaces the process-wide map, checks how it is cleaned and sorted, and translates host
 * paths through it. That state outlives a single test, so its fixture saves the map and puts it
 * back.
 */
#include "fs/drive_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "fs/paths.h"
#include "test_support.h"

namespace {

using fs::DriveMapping;

std::string Fixture(const char* name) {
    return std::string(FS_TESTDATA_DIR) + "/" + name;
}

// The root is added to the messages so that a failure names the drive it belongs to.
void ExpectMapping(const DriveMapping& m, WCHAR letter, const std::string& root, UINT type,
                   const std::u16string& label) {
    EXPECT_EQ(m.letter, letter) << root;
    EXPECT_EQ(m.host_root, root);
    EXPECT_EQ(m.type, type) << root;
    EXPECT_EQ(m.label, label) << root;
}

TEST(DefaultDriveMapTest, DesktopMountsGetLettersByKind) {
    // udev's label links, as /dev/disk/by-label holds them.
    fs::testing::TempFolder labels;
    ASSERT_EQ(symlink("/dev/nvme0n1p2", labels.File("rootfs").c_str()), 0);
    // The link name holds a space escaped as \x20, which must come back decoded. The expected
    // label "USB STICK" differs from the mount folder's name STICK, which shows that a link takes
    // precedence over the folder name.
    ASSERT_EQ(symlink("/dev/sdb1", labels.File("USB\\x20STICK").c_str()), 0);
    // No drive below carries this label: letters come from the mount table, and a label link alone
    // creates none.
    ASSERT_EQ(symlink("/dev/nvme0n1p1", labels.File("EFI").c_str()), 0);

    auto map = fs::DefaultDriveMapFromMounts(Fixture("desktop.mountinfo"), labels.Path().string());
    // Must be an ASSERT, because the lines below index the vector up to 6.
    ASSERT_EQ(map.size(), 7u);
    ExpectMapping(map[0], u'C', "/", DRIVE_FIXED, u"rootfs");
    ExpectMapping(map[1], u'D', "/home", DRIVE_FIXED, u"");
    ExpectMapping(map[2], u'E', "/tmp", DRIVE_RAMDISK, u"");
    ExpectMapping(map[3], u'F', "/media/anna/STICK", DRIVE_REMOVABLE, u"USB STICK");
    ExpectMapping(map[4], u'G', "/mnt/projects", DRIVE_REMOTE, u"");
    // No label link: the folder udisks named after the label.
    ExpectMapping(map[5], u'H', "/media/anna/MY DISC", DRIVE_CDROM, u"MY DISC");
    ExpectMapping(map[6], u'I', "/mnt/scratch", DRIVE_RAMDISK, u"");
}

TEST(DefaultDriveMapTest, ContainerSkipsBindsAndDuplicates) {
    // A labels folder that cannot be opened yields no labels, not a failure.
    auto map = fs::DefaultDriveMapFromMounts(Fixture("container.mountinfo"), "/nonexistent");
    ASSERT_EQ(map.size(), 2u);
    ExpectMapping(map[0], u'C', "/", DRIVE_FIXED, u"");  // an overlay root is still C:
    ExpectMapping(map[1], u'D', "/data", DRIVE_FIXED, u"");
}

TEST(DefaultDriveMapTest, RelativeLabelLinksResolveFromTheirFolder) {
    // udev's links are relative ("../../sda1"); here the device folder is the test's own.
    fs::testing::TempFolder folder;
    std::string dev = folder.File("dev").string();
    std::filesystem::create_directories(dev + "/disk/by-label");
    // Joined to its folder, the target `dev/disk/by-label/../../sda1` reduces to `dev/sda1`, the
    // source named in the mount table. Paths are compared as text, so sda1 need not exist. The
    // \x2f in the name decodes to a slash within the label.
    ASSERT_EQ(symlink("../../sda1", (dev + "/disk/by-label/Work\\x2fData").c_str()), 0);
    fs::testing::WriteHostFile(folder.File("mountinfo").string(),
                               "1 0 8:1 / / rw - ext4 " + dev + "/sda1 rw\n");
    auto map =
        fs::DefaultDriveMapFromMounts(folder.File("mountinfo").string(), dev + "/disk/by-label");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].label, u"Work/Data");
}

TEST(DefaultDriveMapTest, UnreadableMountTableStillHasC) {
    // C: at "/" is added whether or not the table lists a root mount.
    auto map = fs::DefaultDriveMapFromMounts("/nonexistent/mountinfo", "/nonexistent");
    ASSERT_EQ(map.size(), 1u);
    ExpectMapping(map[0], u'C', "/", DRIVE_FIXED, u"");
}

TEST(DefaultDriveMapTest, EscapedMountPointsAndMalformedLines) {
    fs::testing::TempFolder folder;
    // Four lines give two drives: "garbage" and the line without the " - " separator are skipped
    // without stopping the lines around them.
    fs::testing::WriteHostFile(folder.File("mountinfo").string(),
                               "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                               "garbage\n"
                               "2 1 8:2 / /mnt/back\\134slash\\011tab rw - xfs /dev/sda2 rw\n"
                               "3 1 8:3 / /mnt/no-separator rw ext4 /dev/sda3 rw\n");
    auto map = fs::DefaultDriveMapFromMounts(folder.File("mountinfo").string(), "/nonexistent");
    ASSERT_EQ(map.size(), 2u);
    // The mount table writes special bytes in octal: \134 is 92, a backslash, and \011 is 9, a
    // tab.
    EXPECT_EQ(map[1].host_root, "/mnt/back\\slash\ttab");
}

// Restores the map after each test, also when an assertion ended it early, so that tests do not
// depend on their order.
class DriveMapStateTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = fs::CurrentDriveMap(); }
    void TearDown() override { fs::SetDriveMap(m_saved); }

private:
    std::vector<DriveMapping> m_saved;
};

TEST_F(DriveMapStateTest, SetDriveMapDropsBadLettersAndDuplicates) {
    fs::SetDriveMap({
        {u'e', "/media/usb/", DRIVE_REMOVABLE, u"USB"},  // lower case letter, trailing slash
        {u'C', "/", DRIVE_FIXED, u""},
        {u'E', "/other", DRIVE_FIXED, u""},    // a second E:
        {u'1', "/digit", DRIVE_FIXED, u""},    // not a letter
        {u'F', "relative", DRIVE_FIXED, u""},  // not an absolute folder
        {u'G', "/g", 77, u""},                 // a type the system does not have
    });
    // Six mappings leave three, sorted by letter. The first E: wins over the later one, and G: is
    // kept although its type 77 becomes DRIVE_UNKNOWN.
    auto map = fs::CurrentDriveMap();
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].letter, u'C');
    EXPECT_EQ(map[1].letter, u'E');
    EXPECT_EQ(map[1].host_root, "/media/usb");
    EXPECT_EQ(map[1].type, DRIVE_REMOVABLE);
    EXPECT_EQ(map[2].letter, u'G');
    EXPECT_EQ(map[2].type, DRIVE_UNKNOWN);
    ASSERT_TRUE(fs::FindDriveMapping(u'e'));
    EXPECT_EQ(fs::FindDriveMapping(u'e')->label, u"USB");
    EXPECT_FALSE(fs::FindDriveMapping(u'F'));
}

TEST_F(DriveMapStateTest, HostPathToWindowsTakesTheLongestRoot) {
    // The roots overlap: "/" holds each of these paths, so the longest matching root has to
    // decide.
    fs::SetDriveMap({{u'C', "/", DRIVE_FIXED, u""},
                     {u'E', "/media/usb", DRIVE_REMOVABLE, u""},
                     {u'F', "/media/usb/inner", DRIVE_FIXED, u""}});
    EXPECT_EQ(fs::HostPathToWindows("/"), u"C:\\");
    EXPECT_EQ(fs::HostPathToWindows("/home/anna/plan.dwg"), u"C:\\home\\anna\\plan.dwg");
    EXPECT_EQ(fs::HostPathToWindows("/media/usb"), u"E:\\");
    EXPECT_EQ(fs::HostPathToWindows("/media/usb/a/b"), u"E:\\a\\b");
    EXPECT_EQ(fs::HostPathToWindows("/media/usb2/a"), u"C:\\media\\usb2\\a");  // whole names only
    EXPECT_EQ(fs::HostPathToWindows("/media/usb/inner/x"), u"F:\\x");
    EXPECT_EQ(fs::HostPathToWindows("/media//usb/./a/"), u"E:\\a");
    // A colon cannot stand in a Windows name and becomes U+F03A, which is 0xF000 + 0x3A. The byte
    // 0xE9 is not valid UTF-8 here and becomes U+F7E9, which is 0xF700 + 0xE9.
    EXPECT_EQ(fs::HostPathToWindows("/home/a:b/caf\xE9"), u"C:\\home\\a\uF03Ab\\caf\uF7E9");
    EXPECT_FALSE(fs::HostPathToWindows("relative/path"));

    fs::SetDriveMap({{u'E', "/media/usb", DRIVE_REMOVABLE, u""}});
    EXPECT_FALSE(fs::HostPathToWindows("/home"));  // no drive holds it
}

}  // namespace
