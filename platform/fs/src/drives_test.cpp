/*
 * Checks what Windows programs learn about drive letters that are mapped onto host folders: the
 * drive type, the letter mask, the list of root strings and the volume details. The fixture
 * installs one table of seven drives before each test, and the tests query it through the Windows
 * calls. Some cases first change the current directory, because a null root stands for the drive
 * that holds it.
 */
#include "fs/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/error.h"
#include "test_support.h"

namespace {

class DrivesTest : public fs::testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        mkdir(Host("usb").c_str(), 0755);
        mkdir(Host("cd").c_str(), 0755);
        // M points at a folder that is not created, so the tests can tell a mapped drive without
        // its folder from a letter with no mapping, such as Q. E and U share one folder and differ
        // in the type they report.
        fs::SetDriveMap({
            {u'C', "/", DRIVE_FIXED, u"ROOT"},
            {u'E', Host("usb"), DRIVE_REMOVABLE, u"STICK"},
            {u'H', Host("cd"), DRIVE_CDROM, u"MY DISC"},
            {u'M', Host("gone"), DRIVE_REMOTE, u""},
            {u'P', "/proc", DRIVE_RAMDISK, u""},
            {u'T', m_temp.Path().string(), DRIVE_FIXED, u"Test Disk"},
            {u'U', Host("usb"), 0, u""},  // a type the hive did not know
        });
    }
};

TEST_F(DrivesTest, DriveTypes) {
    struct Case {
        const char16_t* path;
        UINT type;
    };
    const Case cases[] = {
        {u"C:\\", DRIVE_FIXED},
        {u"c:", DRIVE_FIXED},
        {u"E:\\", DRIVE_REMOVABLE},
        {u"E:\\some\\folder", DRIVE_REMOVABLE},  // a path on the drive
        {u"H:\\", DRIVE_CDROM},
        {u"M:\\", DRIVE_REMOTE},  // mapped although its folder is gone
        {u"P:\\", DRIVE_RAMDISK},
        {u"U:\\", DRIVE_UNKNOWN},
        {u"Q:\\", DRIVE_NO_ROOT_DIR},  // no mapping
        {u"\\\\server\\share\\", DRIVE_REMOTE},
        {u"\\\\server\\share\\folder", DRIVE_REMOTE},
        {u"\\\\server", DRIVE_NO_ROOT_DIR},
        {u"relative\\path", DRIVE_NO_ROOT_DIR},
        {u"", DRIVE_NO_ROOT_DIR},
        {u"1:\\", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDriveTypeW(c.path), c.type) << std::string(c.path, c.path + StrLenW(c.path));
    // A null path takes its drive from the current directory, so this step must succeed before the
    // next check means anything.
    ASSERT_TRUE(SetCurrentDirectoryW(u"E:\\"));
    EXPECT_EQ(GetDriveTypeW(nullptr), DRIVE_REMOVABLE);
}

TEST_F(DrivesTest, LogicalDrives) {
    DWORD expected = 0;
    // The loop over the literal also visits its closing null, which the test below skips. Bit 0 is
    // A, so C sets bit 2 and U bit 20; the seven letters together give 0x189094.
    for (WCHAR letter : u"CEHMPTU")
        if (letter)
            expected |= 1u << (letter - u'A');
    EXPECT_EQ(GetLogicalDrives(), expected);

    // The length is given because the string holds nulls. Seven roots of four units, such as "C:\"
    // and its null, make 28, and the list ends with one more null.
    const std::u16string all(u"C:\\\0E:\\\0H:\\\0M:\\\0P:\\\0T:\\\0U:\\\0", 28);
    WCHAR buffer[64];
    EXPECT_EQ(GetLogicalDriveStringsW(64, buffer), 28u);
    EXPECT_EQ(std::u16string(buffer, 29), all + u'\0');
    EXPECT_EQ(GetLogicalDriveStringsW(28, buffer), 29u);  // one short: the size needed
    EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), 29u);
}

TEST_F(DrivesTest, VolumeInformation) {
    WCHAR label[32], file_system[32];
    DWORD serial = 0, max_length = 0, flags = 0;
    ASSERT_TRUE(
        GetVolumeInformationW(u"H:\\", label, 32, &serial, &max_length, &flags, file_system, 32));
    EXPECT_EQ(std::u16string(label), u"MY DISC");
    EXPECT_EQ(max_length, 255u);
    EXPECT_TRUE(flags & FILE_CASE_PRESERVED_NAMES);

    // Two drives on one file system share its serial number; /proc has another one.
    DWORD serial_t = 0, serial_p = 0;
    ASSERT_TRUE(
        GetVolumeInformationW(u"T:\\", nullptr, 0, &serial_t, nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(
        GetVolumeInformationW(u"P:\\", label, 32, &serial_p, nullptr, nullptr, file_system, 32));
    EXPECT_EQ(serial, serial_t);
    EXPECT_NE(serial_p, serial_t);
    EXPECT_EQ(std::u16string(file_system), u"proc");
    EXPECT_EQ(std::u16string(label), u"");

    ASSERT_TRUE(SetCurrentDirectoryW(u"T:\\"));
    ASSERT_TRUE(GetVolumeInformationW(nullptr, label, 32, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(std::u16string(label), u"Test Disk");
}

TEST_F(DrivesTest, VolumeInformationErrors) {
    WCHAR label[4];
    // A mapped drive whose folder is gone and a letter without a mapping give the same error.
    EXPECT_FALSE(GetVolumeInformationW(u"M:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    EXPECT_FALSE(GetVolumeInformationW(u"Q:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    // The folder exists, so the refusal comes from the path not being the root of a drive.
    EXPECT_FALSE(
        GetVolumeInformationW(u"T:\\usb", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    // "MY DISC" needs 8 units with its null, and the buffer has 4.
    EXPECT_FALSE(GetVolumeInformationW(u"H:\\", label, 4, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
