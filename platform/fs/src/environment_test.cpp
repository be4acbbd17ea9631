/*
 * Exercises the environment calls against the real process environment: setting and removing,
 * lookup without regard to case, derived variables and expansion of names between percent signs.
 * The fixture saves and clears the variables that could influence the derived values, then points
 * HOME and TMPDIR into the test folder. After each test it puts the saved state back.
 */
#include "fs/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/error.h"
#include "fs/files.h"
#include "test_support.h"

namespace {

class EnvironmentTest : public fs::testing::DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        for (const char* name : {"HOME", "TMPDIR", "SystemDrive", "TEMP", "TMP", "USERPROFILE"}) {
            const char* value = std::getenv(name);
            // The optional keeps a variable that was unset apart from one that was set to an empty
            // text, so TearDown can restore either state.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        unsetenv("FsTestVariable");
        // Both folders lie in the test's own folder, which is why the derived paths below start
        // with T:.
        setenv("HOME", m_temp.File("home/anna").string().c_str(), 1);
        setenv("TMPDIR", m_temp.File("tmp").string().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        unsetenv("FsTestVariable");
        DriveTest::TearDown();
    }
    static std::u16string Get(const char16_t* name) {
        WCHAR buffer[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
        return n && n < MAX_PATH ? std::u16string(buffer, n) : u"<none>";
    }
    static std::u16string Expand(const char16_t* text) {
        WCHAR buffer[MAX_PATH];
        DWORD n = ExpandEnvironmentStringsW(text, buffer, MAX_PATH);
        // Here the count includes the null, hence the comparison with "<=" and the length n - 1.
        return n && n <= MAX_PATH ? std::u16string(buffer, n - 1) : u"<too long>";
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(EnvironmentTest, SetGetAndRemove) {
    EXPECT_EQ(Get(u"FsTestVariable"), u"<none>");
    EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
    ASSERT_TRUE(SetEnvironmentVariableW(u"FsTestVariable", u"Wert \u00FC\u65E5"));
    EXPECT_EQ(Get(u"FsTestVariable"), u"Wert \u00FC\u65E5");
    EXPECT_EQ(Get(u"FSTESTVARIABLE"), u"Wert \u00FC\u65E5");  // names ignore case
    // The host side holds UTF-8: two bytes for the first special character and three for the
    // second.
    EXPECT_STREQ(std::getenv("FsTestVariable"), "Wert \xC3\xBC\xE6\x97\xA5");
    // Setting under another case replaces the same variable.
    ASSERT_TRUE(SetEnvironmentVariableW(u"fstestvariable", u"second"));
    EXPECT_STREQ(std::getenv("FsTestVariable"), "second");

    WCHAR small[3];
    // "second" has 6 characters, so 7 units are needed with the null.
    EXPECT_EQ(GetEnvironmentVariableW(u"FsTestVariable", small, 3), 7u);
    ASSERT_TRUE(SetEnvironmentVariableW(u"FsTestVariable", nullptr));
    EXPECT_EQ(Get(u"FsTestVariable"), u"<none>");
    EXPECT_FALSE(SetEnvironmentVariableW(u"bad=name", u"x"));
}

TEST_F(EnvironmentTest, DerivedVariables) {
    EXPECT_EQ(Get(u"SystemDrive"), u"C:");
    // TMPDIR gives "T:\tmp\" as the temporary path, and the derived value loses the final
    // backslash.
    EXPECT_EQ(Get(u"TEMP"), u"T:\\tmp");
    EXPECT_EQ(Get(u"tmp"), u"T:\\tmp");
    EXPECT_EQ(Get(u"USERPROFILE"), u"T:\\home\\anna");
    // A value the environment holds wins.
    ASSERT_TRUE(SetEnvironmentVariableW(u"SystemDrive", u"D:"));
    EXPECT_EQ(Get(u"SystemDrive"), u"D:");
}

TEST_F(EnvironmentTest, ExpandsKnownNamesAndKeepsTheRest) {
    ASSERT_TRUE(SetEnvironmentVariableW(u"FsTestVariable", u"value"));
    EXPECT_EQ(Expand(u"%FsTestVariable%\\x"), u"value\\x");
    EXPECT_EQ(Expand(u"%fstestvariable%%FsTestVariable%"), u"valuevalue");
    EXPECT_EQ(Expand(u"%SystemDrive%\\Data"), u"C:\\Data");
    EXPECT_EQ(Expand(u"%USERPROFILE%\\Favorites"), u"T:\\home\\anna\\Favorites");
    EXPECT_EQ(Expand(u"%NoSuchVariable%\\x"), u"%NoSuchVariable%\\x");
    EXPECT_EQ(Expand(u"100% and %FsTestVariable%"), u"100% and value");
    EXPECT_EQ(Expand(u"lone % sign"), u"lone % sign");
    // The empty name between the signs is unknown, so the first "%" is kept; the second then has
    // no partner and is kept too.
    EXPECT_EQ(Expand(u"%%"), u"%%");

    // The size needed with its null, also when the buffer is too small.
    WCHAR small[4] = u"abc";
    // "value!" takes 6 units and its null a seventh, so the buffer of 4 must keep its old text.
    EXPECT_EQ(ExpandEnvironmentStringsW(u"%FsTestVariable%!", small, 4), 7u);
    EXPECT_EQ(std::u16string(small), u"abc");
}

}  // namespace
