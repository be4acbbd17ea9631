/*
 * Exercises resource lookup and the calls that read what it found, using test modules with good,
 * absent and damaged resources. Hits are compared with the source files byte for byte, or only for
 * being present where the compiler changes the format. Misses are checked through the last-error
 * code, so the tests clear it before the call they examine. Modules loaded inside a test are freed
 * at its end, while ResTest is shared by the others.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/error.h"
#include "test_modules.h"
#include "win/resource.h"

namespace {

using win::testing::LoadTestModule;
using win::testing::ResTest;

// Binary mode keeps line endings as they are, which a byte comparison needs. A file that cannot be
// opened gives an empty string, and that cannot match a resource already found to be larger than
// zero.
std::string TestFile(const char* name) {
    std::ifstream in(std::string(RESOURCES_TESTDATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length comes from SizeofResource because resource data has no terminator and may contain
// zero bytes.
std::string ResourceText(HMODULE module, HRSRC found) {
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return std::string(data, SizeofResource(module, found));
}

TEST(FindResource, FindsEachKindByIdAndByName) {
    struct Case {
        LPCWSTR type;
        LPCWSTR name;
        const char* file;  // the file the resource holds as it is, or null
    };
    // Several rows reach the same resource by different spellings: id 300 and "#300", or "Thing"
    // and "THING". The row with type 4000 shows that a numeric type needs no predefined RT_ name.
    const Case cases[] = {
        {RT_BITMAP, MAKEINTRESOURCEW(212), "bitmap24.bmp"},
        {RT_BITMAP, MAKEINTRESOURCEW(213), "picture.png"},
        {RT_HTML, u"FRAMESET.HTM", "frameset.htm"},
        {RT_HTML, u"frameset.htm", "frameset.htm"},  // names ignore case
        {RT_RCDATA, MAKEINTRESOURCEW(300), "notes.bin"},
        {RT_RCDATA, u"#300", "notes.bin"},  // "#n" is the id n
        {u"CUSTOM", u"Thing", "notes.bin"},
        {u"custom", u"THING", "notes.bin"},
        {MAKEINTRESOURCEW(4000), MAKEINTRESOURCEW(5), "notes.bin"},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(210), nullptr},
        {RT_MENU, MAKEINTRESOURCEW(124), nullptr},
        {RT_DIALOG, MAKEINTRESOURCEW(102), nullptr},
        {RT_DIALOG, u"Search", nullptr},
        {RT_STRING, MAKEINTRESOURCEW(1), nullptr},  // block 1: ids 0 to 15
        {u"AVI", MAKEINTRESOURCEW(129), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const HRSRC found = FindResourceW(ResTest(), c.name, c.type);
        ASSERT_NE(found, nullptr);
        // FindResourceExW takes the type before the name, the reverse of FindResourceW. The same
        // handle must come back because the language is ignored.
        EXPECT_EQ(FindResourceExW(ResTest(), c.type, c.name, 0x0409), found);
        EXPECT_GT(SizeofResource(ResTest(), found), 0u);
        if (c.file) {
            EXPECT_EQ(ResourceText(ResTest(), found), TestFile(c.file));
        }
    }
    EXPECT_FALSE(
        FreeResource(LoadResource(ResTest(), FindResourceW(ResTest(), u"Thing", u"CUSTOM"))));
}

// Follows each group entry to the image it names. The entries start after the 6-byte header, so
// they lie at 6 and 20 and the whole group is 34 bytes. Each gives its width at byte 0, its data
// size at byte 8 and its image id at byte 12.
TEST(FindResource, IconsAreSplitIntoAGroupAndItsImages) {
    const auto group = win::ResourceBytes(ResTest(), RT_GROUP_ICON, MAKEINTRESOURCEW(210));
    ASSERT_TRUE(group);
    // GRPICONDIR: reserved 0, type 1, count 2, then 14-byte entries ending in the image id.
    ASSERT_EQ(group->size(), 6u + 2 * 14);
    EXPECT_EQ((*group)[2], 1);
    EXPECT_EQ((*group)[4], 2);
    for (int i = 0; i < 2; ++i) {
        const BYTE* entry = group->data() + 6 + 14 * i;
        const WORD image_id = static_cast<WORD>(entry[12] | (entry[13] << 8));
        // Three of the four size bytes are combined, enough for images under 16 MiB.
        const DWORD bytes = entry[8] | (entry[9] << 8) | (entry[10] << 16);
        const HRSRC image = FindResourceW(ResTest(), MAKEINTRESOURCEW(image_id), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(ResTest(), image), bytes);
        EXPECT_EQ(entry[0], i == 0 ? 16 : 32);
    }
}

// The type is judged before the name, so an unknown or null type gives the type error even beside
// a name that exists under another type. Once the type is present, an empty or null name counts as
// a name miss.
TEST(FindResource, MissesSayWhatIsMissing) {
    struct Case {
        HMODULE module;
        LPCWSTR type;
        LPCWSTR name;
        DWORD error;
    };
    const Case cases[] = {
        {ResTest(), RT_BITMAP, MAKEINTRESOURCEW(999), ERROR_RESOURCE_NAME_NOT_FOUND},
        {ResTest(), RT_HTML, u"MISSING.HTM", ERROR_RESOURCE_NAME_NOT_FOUND},
        {ResTest(), RT_DIALOG, MAKEINTRESOURCEW(103), ERROR_RESOURCE_NAME_NOT_FOUND},
        {ResTest(), RT_MENU, u"", ERROR_RESOURCE_NAME_NOT_FOUND},
        {ResTest(), RT_ACCELERATOR, MAKEINTRESOURCEW(1), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {ResTest(), u"NOSUCHTYPE", u"Thing", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {ResTest(), nullptr, u"Thing", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {ResTest(), RT_RCDATA, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, RT_BITMAP, MAKEINTRESOURCEW(212), ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Cleared for each case, since neighbouring rows expect the same code and a stale one
        // would pass.
        SetLastError(0);
        EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_FALSE(win::ResourceBytes(c.module, c.type, c.name));
    }
}

TEST(FindResource, AModuleWithoutResourcesHasNone) {
    const HMODULE plain = LoadTestModule(RESTEST_PLAIN_MODULE_PATH);
    SetLastError(0);
    EXPECT_EQ(FindResourceW(plain, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    // Filled beforehand, so that a zero in the first element proves LoadStringW wrote the
    // terminator on a miss.
    WCHAR buffer[4] = u"abc";
    EXPECT_EQ(LoadStringW(plain, 1, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    FreeLibrary(plain);
}

TEST(FindResource, ADamagedBlobIsReportedOnceAndActsAsNone) {
    const HMODULE damaged = LoadTestModule(RESTEST_DAMAGED_MODULE_PATH);
    // Capture has to begin before the first lookup, because the report is printed only once and
    // would otherwise be lost.
    testing::internal::CaptureStderr();
    SetLastError(0);
    EXPECT_EQ(FindResourceW(damaged, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    WCHAR buffer[4] = u"abc";
    EXPECT_EQ(LoadStringW(damaged, 1, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
    // The search for "damaged" is case-sensitive, so the capital D in ResDamaged.dll does not
    // count as a second report. Finding the same position from both ends means the word occurs
    // once.
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("ResDamaged.dll are damaged (it is truncated"), std::string::npos)
        << reported;
    // Once: the second lookup said nothing more.
    EXPECT_EQ(reported.find("damaged"), reported.rfind("damaged")) << reported;
    FreeLibrary(damaged);
}

// A handle is the address of an entry in its own module's directory, so the executable refuses one
// from ResTest by checking the address against its own entries. A null handle is refused even with
// the right module.
TEST(FindResource, HandlesFromAnotherModuleAreRefused) {
    const HRSRC found = FindResourceW(ResTest(), MAKEINTRESOURCEW(212), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(LoadResource(nullptr, found), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SizeofResource(ResTest(), nullptr), 0u);
}

}  // namespace
