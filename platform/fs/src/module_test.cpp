/*
 * Exercises the Win32 module calls against a real shared object: loading by full path and by bare
 * name, looking up exports, reference counting, error codes and the executable's own name. The
 * fixture clears the search variable before each test and puts the caller's value back afterwards,
 * so a test that needs a search folder sets it itself. Loaded modules belong to the whole process,
 * so a test that loads one also frees it; a leftover reference would break the checks that expect
 * a null handle.
 */
#include "fs/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/error.h"
#include "fs/paths.h"
#include "test_support.h"

namespace {

using fs::testing::WriteHostFile;

// The test module lives in a folder of its own (see CMakeLists.txt).
const std::string kModulePath = FS_TEST_MODULE_PATH;
const std::string kModuleFolder = std::filesystem::path(kModulePath).parent_path().string();

class ModuleTest : public fs::testing::DriveTest {
protected:
    // The old value is copied into a string before unsetenv, because the pointer from getenv need
    // not survive a change to the environment. The optional keeps "not set" apart from "set to an
    // empty string".
    void SetUp() override {
        DriveTest::SetUp();
        const char* saved = std::getenv("VRELION_MODULE_PATH");
        m_saved_search = saved ? std::optional<std::string>(saved) : std::nullopt;
        unsetenv("VRELION_MODULE_PATH");
    }
    // Undoes SetUp in reverse order, the variable first and the base fixture last.
    void TearDown() override {
        if (m_saved_search)
            setenv("VRELION_MODULE_PATH", m_saved_search->c_str(), 1);
        else
            unsetenv("VRELION_MODULE_PATH");
        DriveTest::TearDown();
    }
    // Needs a mapped drive that covers the module's folder: HostPathToWindows gives no value
    // otherwise, and the dereference relies on one.
    std::u16string ModuleWindowsPath() const { return *fs::HostPathToWindows(kModulePath); }

private:
    std::optional<std::string> m_saved_search;
};

using IntFunction = int (*)();

TEST_F(ModuleTest, LoadsByPathAndCallsExports) {
    HMODULE module = LoadLibraryW(ModuleWindowsPath().c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    auto answer = reinterpret_cast<IntFunction>(GetProcAddress(module, "FsTestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);

    WCHAR name[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, name, MAX_PATH);
    // The returned length leaves out the terminator, so name and n give exactly the path.
    EXPECT_EQ(std::u16string(name, n), ModuleWindowsPath());
    EXPECT_TRUE(std::u16string(name, n).ends_with(u"\\FsTestModule.dll"));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, BareNameIsSearchedThroughTheModulePath) {
    // Clears the last error so that the check below cannot pass on a code left by an earlier call.
    SetLastError(NO_ERROR);
    EXPECT_EQ(LoadLibraryW(u"FsTestModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // The first folder does not exist, so the search has to move on to the next entry instead of
    // giving up.
    setenv("VRELION_MODULE_PATH", ("/nonexistent:" + kModuleFolder).c_str(), 1);
    HMODULE module = LoadLibraryW(u"fstestmodule");  // any case; ".dll" added
    ASSERT_NE(module, nullptr);
    // A handle lookup takes no reference, which is why the single FreeLibrary below is enough to
    // unload the module.
    EXPECT_EQ(GetModuleHandleW(u"FSTESTMODULE.DLL"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(u"FsTestModule.dll"), nullptr);
}

TEST_F(ModuleTest, BareNameIsFoundInTheCurrentDirectory) {
    // SetUp removed the search variable, so this load depends on the current directory.
    ASSERT_TRUE(SetCurrentDirectoryW(fs::HostPathToWindows(kModuleFolder)->c_str()));
    HMODULE module = LoadLibraryExW(u"FsTestModule.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    FreeLibrary(module);
}

TEST_F(ModuleTest, LoadingTwiceGivesTheSameHandleWithACount) {
    HMODULE first = LoadLibraryW(ModuleWindowsPath().c_str());
    // The different flag must neither create a second copy nor skip the count: two loads need two
    // FreeLibrary calls.
    HMODULE second =
        LoadLibraryExW(ModuleWindowsPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    auto next = reinterpret_cast<IntFunction>(GetProcAddress(first, "FsTestModuleNextCount"));
    ASSERT_NE(next, nullptr);
    // The counter's starting value is not assumed, since an earlier test may have loaded the
    // module; only the step from count to count + 1 shows that its data survived the first
    // FreeLibrary.
    int count = next();
    EXPECT_TRUE(FreeLibrary(first));
    // Still loaded: the same copy, with its state.
    EXPECT_EQ(GetModuleHandleW(ModuleWindowsPath().c_str()), second);
    next = reinterpret_cast<IntFunction>(GetProcAddress(second, "FsTestModuleNextCount"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next(), count + 1);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetModuleHandleW(ModuleWindowsPath().c_str()), nullptr);
    // The last reference is gone, so the same handle value must now be refused.
    EXPECT_FALSE(FreeLibrary(second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ModuleTest, ErrorCases) {
    EXPECT_EQ(LoadLibraryW(Win(u"Missing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    WriteHostFile(Host("NotAModule.dll"), "this is text, not a shared object\n");
    EXPECT_EQ(LoadLibraryW(Win(u"NotAModule.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    // Three bytes, one short of the four-byte ELF magic. The literal is split because E is a hex
    // digit and would otherwise be read as part of the \x escape.
    WriteHostFile(Host("Short.dll"),
                  "\x7f"
                  "EL");
    EXPECT_EQ(LoadLibraryW(Win(u"Short.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    HMODULE module = LoadLibraryW(ModuleWindowsPath().c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // Win32 reads a name pointer below 0x10000 as an ordinal, so the value must not be
    // dereferenced as a string.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(7)), nullptr);  // an ordinal
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    FreeLibrary(module);

    // The path is the one that loaded above, so the failure can only come from the flags value.
    EXPECT_EQ(LoadLibraryExW(ModuleWindowsPath().c_str(), nullptr, 0x100), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(0x10), "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(ModuleTest, TheExecutable) {
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    WCHAR name[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
    ASSERT_GT(n, 0u);
    EXPECT_TRUE(std::u16string(name, n).ends_with(u"\\platform_fs_tests"));
    EXPECT_EQ(name[1], u':');
    EXPECT_EQ(GetModuleFileNameW(self, name, MAX_PATH), n);

    WCHAR small[5];
    // Five units hold four characters and the terminator. The result equals the buffer size, so
    // the error code is what tells a cut name from a complete one.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);  // cut short, with a null
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), std::u16string(name, 4));
}

}  // namespace
