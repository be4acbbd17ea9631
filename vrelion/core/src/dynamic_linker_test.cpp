// The dynamic linker with real modules: TestApp.vrx and the broken ones built beside the tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "com/activation.h"
#include "com/com_ptr.h"
#include "registry/registry.h"
#include "test_app.h"
#include "test_support.h"
#include "vrelion/core/ui_hooks.h"

namespace vrelion {
namespace {

using testing::HostTest;
using testing::U8;
using testing::WindowsPathOf;

const std::filesystem::path kModules = VRELION_TEST_MODULES_DIR;

// The result has a folder in it, so the linker loads exactly this file and does not try the
// program folder.
std::u16string ModulePath(const std::string& file) {
    return WindowsPathOf(kModules / file);
}

// Starts a host before each test and discards its start-up text, so the first NewOutput() in a
// test returns only what that test caused.
class HostDynamicLinkerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        NewOutput();
    }
    VrRxDynamicLinker& Linker() { return *vrrxDynamicLinker(); }
};

// TestApp prints the number of each message it hears: 1 is kInitAppMsg, sent by the load, and 2 is
// kUnloadAppMsg.
TEST_F(HostDynamicLinkerTest, LoadSendsInitWithTheModuleHandleAndUnloadSendsUnload) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    EXPECT_EQ(NewOutput(), "[TestApp] message 1\n");
    HMODULE handle = GetModuleHandleW(u"TestApp.vrx");
    ASSERT_NE(handle, nullptr);
    // The application id it got is its module handle: the linker knows it by that.
    EXPECT_FALSE(Linker().isApplicationLocked(handle));  // it unlocked itself
    EXPECT_TRUE(Linker().isAppMDIAware(handle));
    // The module was loaded by its full path; a bare name still finds it through the file name
    // part, whatever the case.
    EXPECT_TRUE(Linker().isModuleLoaded(u"testapp.VRX"));

    ASSERT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_EQ(NewOutput(), "[TestApp] message 2\n");
    EXPECT_FALSE(Linker().isModuleLoaded(u"TestApp.vrx"));
    // A null handle shows that the library itself was freed, not just the linker's record of it.
    EXPECT_EQ(GetModuleHandleW(u"TestApp.vrx"), nullptr);
}

// The load count goes 1, 2, 1, and the second unload is the real one. Only the first load and the
// last unload reach the entry point, so the calls between them print nothing.
TEST_F(HostDynamicLinkerTest, EachLoadNeedsItsUnload) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    ASSERT_TRUE(vrrxLoadModule(u"TestApp.vrx", true));  // by its name now: the same module
    EXPECT_EQ(NewOutput(), "[TestApp] message 1\n");
    ASSERT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_TRUE(Linker().isModuleLoaded(u"TestApp.vrx"));
    EXPECT_EQ(NewOutput(), "");
    ASSERT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_EQ(NewOutput(), "[TestApp] message 2\n");
    // With the record gone the name is unknown, which is a failure and not a silent success.
    EXPECT_FALSE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// PlainApp does not unlock itself, so it keeps the lock that every new record starts with.
TEST_F(HostDynamicLinkerTest, ALockedModuleStaysUntilUnlocked) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("PlainApp.vrx").c_str(), true));
    HMODULE handle = GetModuleHandleW(u"PlainApp.vrx");
    EXPECT_TRUE(Linker().isApplicationLocked(handle));
    EXPECT_FALSE(vrrxUnloadModule(u"PlainApp.vrx"));
    // The message starts with the name used at load, here a full path, so only its end is looked
    // for.
    EXPECT_NE(NewOutput().find("PlainApp.vrx is locked and cannot be unloaded."),
              std::string::npos);
    EXPECT_TRUE(Linker().unlockApplication(handle));
    EXPECT_TRUE(vrrxUnloadModule(u"PlainApp.vrx"));
    EXPECT_NE(NewOutput().find("[PlainApp] message 2"), std::string::npos);
}

// The cases stop loadModule at different steps: opening the file, finding the entry point,
// comparing versions and judging the answer to the init message. After each one the host must
// still be able to open and close a drawing.
TEST_F(HostDynamicLinkerTest, BadModulesGiveAClearMessageAndTheHostKeepsRunning) {
    testing::WriteFile(m_folder.File("Text.vrx"), "this is not a shared object\n");
    struct Case {
        std::u16string name;
        std::string message;
    };
    const Case cases[] = {
        {ModulePath("Missing.vrx"),
         "Missing.vrx cannot be loaded: The specified module could "
         "not be found"},
        {WindowsPathOf(m_folder.File("Text.vrx")), "Text.vrx cannot be loaded: "},
        {ModulePath("NoEntry.vrx"), "NoEntry.vrx has no entry point (vrrxEntryPoint)."},
        {ModulePath("OldApi.vrx"),
         "OldApi.vrx was built for host API 18.0; this host has API "
         "19.0."},
        {ModulePath("FailingApp.vrx"),
         "FailingApp.vrx failed to start: its entry point "
         "answered 3."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(vrrxLoadModule(c.name.c_str(), true)) << U8(c.name);
        const std::string output = NewOutput();
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_FALSE(Linker().isModuleLoaded(c.name.c_str()));
        // The host still runs commands.
        Line().Submit(u"NEW");
        EXPECT_NE(vrDocManagerPtr()->curDocument(), nullptr);
        // Closed again so that open drawings do not pile up from one case to the next.
        vrDocManagerPtr()->closeDocument(vrDocManagerPtr()->curDocument());
        NewOutput();
    }
    // Output() also covers text that NewOutput() has already returned, so this looks at the whole
    // run. The version check comes before the first message, hence no line from the module.
    EXPECT_EQ(Output().find("[OldApi]"), std::string::npos);  // never started
}

// FailingApp registers things and then answers its init message with an error. Discard must purge
// them before the library is freed.
TEST_F(HostDynamicLinkerTest, WhatAFailedModuleLeftBehindGoesWithIt) {
    EXPECT_FALSE(vrrxLoadModule(ModulePath("FailingApp.vrx").c_str(), true));
    EXPECT_NE(NewOutput().find("FailingApp.vrx left 1 command, 1 reactor and 0 system registry "
                               "entries behind; they were removed."),
              std::string::npos);
    // Its command and its reactor would run code that is no longer loaded.
    Line().Submit(u"FailingCmd");
    // The exact text shows that the name is no longer found at all, rather than found and failing.
    EXPECT_EQ(NewOutput(), "Command: FailingCmd\nUnknown command \"FailingCmd\".\n");
    Line().Submit(u"NEW");
    EXPECT_EQ(Output().find("[FailingApp] reactor"), std::string::npos);
}

TEST_F(HostDynamicLinkerTest, TheProgramFolderComesFirstThenTheSearchPath) {
    // Restart with a program folder of this test's own.
    m_host.reset();
    // Declared after the fixture's host was ended; the new host below uses this folder as its
    // program folder.
    testing::TempFolder program;
    std::filesystem::copy_file(kModules / "TestApp.vrx", program.File("TestApp.vrx"));
    ::setenv("VRELION_MODULE_PATH", kModules.c_str(), 1);
    // TestApp.vrx can now be found in both places, so the path of the loaded module tells which
    // one was used.
    StartHost(false, program.Windows());
    ASSERT_TRUE(vrrxLoadModule(u"TestApp.vrx", true));
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(GetModuleHandleW(u"TestApp.vrx"), path, MAX_PATH);
    EXPECT_TRUE(base::EqualsNoCase(path, program.Windows("TestApp.vrx"))) << U8(path);
    ASSERT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));

    // Not in the program folder: found along the search path.
    ASSERT_TRUE(vrrxLoadModule(u"PlainApp.vrx", true));
    // PlainApp.vrx was not copied to the program folder, so OpenModuleFile passes the bare name on
    // to the loader's own search.
    GetModuleFileNameW(GetModuleHandleW(u"PlainApp.vrx"), path, MAX_PATH);
    EXPECT_TRUE(base::EqualsNoCase(path, ModulePath("PlainApp.vrx"))) << U8(path);
    ::unsetenv("VRELION_MODULE_PATH");
    // Ended here because program is a local and is destroyed before the fixture's members; the
    // host must not outlive its program folder.
    m_host.reset();
}

// Follows the dependency count through 0, 1, 2, 1, 0. Only the steps from 0 to 1 and from 1 to 0
// send a message, 10 and 11, and the module is locked in between.
TEST_F(HostDynamicLinkerTest, AServiceDependencyLocksItsModuleUntilTheLastOneGoes) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    HMODULE handle = GetModuleHandleW(u"TestApp.vrx");
    VrRxService* service = vrrxLookupService(u"TestAppService");
    ASSERT_NE(service, nullptr);
    // The same service object must also be reachable through the service dictionary in the system
    // registry.
    EXPECT_EQ(vrrxSysRegistryLookup<VrRxDictionary>(VRRX_SERVICE_DICTIONARY)->at(u"TestAppService"),
              service);
    NewOutput();

    service->addDependency();
    EXPECT_EQ(NewOutput(), "[TestApp] message 10\n");
    EXPECT_TRUE(Linker().isApplicationLocked(handle));
    service->addDependency();
    EXPECT_EQ(NewOutput(), "");  // only the first dependent is told
    EXPECT_FALSE(vrrxUnloadModule(u"TestApp.vrx"));
    // unloadModule tests the lock before the dependents, so the lock is the reason given although
    // both apply.
    EXPECT_NE(NewOutput().find("TestApp.vrx is locked and cannot be unloaded."), std::string::npos);
    service->removeDependency();
    EXPECT_EQ(NewOutput(), "");
    service->removeDependency();
    EXPECT_EQ(NewOutput(), "[TestApp] message 11\n");
    EXPECT_FALSE(Linker().isApplicationLocked(handle));

    // The service goes with its module, and the name is free again.
    ASSERT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_FALSE(vrrxServiceIsRegistered(u"TestAppService"));
    // A second load would not get its service registered if the first one had left the name taken.
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    EXPECT_TRUE(vrrxServiceIsRegistered(u"TestAppService"));
}

// Removes the lock that came with the dependency, so that unloadModule gets past it to its
// separate check for dependents.
TEST_F(HostDynamicLinkerTest, AModuleCannotGoWhileItsServiceHasDependents) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    VrRxService* service = vrrxLookupService(u"TestAppService");
    service->addDependency();
    // Even unlocked by hand, the dependency holds it.
    Linker().unlockApplication(GetModuleHandleW(u"TestApp.vrx"));
    EXPECT_FALSE(vrrxUnloadModule(u"TestApp.vrx"));
    EXPECT_NE(NewOutput().find("other modules depend on its service"), std::string::npos);
    // The count is back at 0, so neither the lock nor a dependent is left to stop the unload.
    service->removeDependency();
    EXPECT_TRUE(vrrxUnloadModule(u"TestApp.vrx"));
}

// A name stays with whoever registered it first. The module still loads although it cannot have
// the name.
TEST_F(HostDynamicLinkerTest, AServiceNameBelongsToItsModule) {
    // The test executable registers first; the module may not take the name over.
    VrRxService* mine = vrrxRegisterService(u"TestAppService");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(vrrxRegisterService(u"TestAppService"), mine);  // its owner gets it again
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    EXPECT_EQ(vrrxLookupService(u"TestAppService"), mine);
    NewOutput();
    mine->addDependency();
    // The owner is the test executable, which has no record in the linker, so
    // SendDependencyMessage finds no module to tell.
    EXPECT_EQ(NewOutput(), "");  // not the module's service: nothing sent to it
}

// PlainApp is loaded first and TestApp second, so TestApp comes first in both passes. Both modules
// hear message 8 before either one is unloaded with message 2.
TEST_F(HostDynamicLinkerTest, QuitSendsQuitToEveryModuleThenUnloadsThemNewestFirst) {
    ASSERT_TRUE(vrrxLoadModule(ModulePath("PlainApp.vrx").c_str(), true));
    ASSERT_TRUE(vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), true));
    std::u16string heard;
    // Gathers the text of both modules in one string, so that the order between them can be
    // compared exactly.
    Line().SetOutputListener([&](std::u16string_view text) { heard += text; });
    m_host->Shutdown();
    EXPECT_EQ(U8(heard),
              "[TestApp] message 8\n[PlainApp] message 8\n"
              "[TestApp] message 2\n[PlainApp] message 2\n");  // PlainApp is locked: goes anyway
    // Both libraries must be out of the process, the locked one included.
    EXPECT_EQ(GetModuleHandleW(u"TestApp.vrx"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"PlainApp.vrx"), nullptr);
}

// A failed load gives a will-load and an aborted event; a load and unload that work give two
// events each, in that order.
TEST_F(HostDynamicLinkerTest, LinkerReactorsHearLoadsAndUnloads) {
    struct Recorder : VrRxDLinkerReactor {
        void rxAppWillBeLoaded(const WCHAR* n) override { events += "willLoad " + U8(n) + "\n"; }
        void rxAppLoaded(const WCHAR* n) override { events += "loaded " + U8(n) + "\n"; }
        void rxAppLoadAborted(const WCHAR* n) override { events += "aborted " + U8(n) + "\n"; }
        void rxAppWillBeUnloaded(const WCHAR* n) override {
            events += "willUnload " + U8(n) + "\n";
        }
        void rxAppUnloaded(const WCHAR* n) override { events += "unloaded " + U8(n) + "\n"; }
        std::string events;
    } recorder;
    Linker().addReactor(&recorder);
    vrrxLoadModule(u"NoSuch.vrx", false);
    vrrxLoadModule(ModulePath("TestApp.vrx").c_str(), false);
    vrrxUnloadModule(u"TestApp.vrx");
    // The recorder is a local and the linker keeps only a pointer to it, so it must be taken out
    // before the test returns.
    Linker().removeReactor(&recorder);
    const std::string path = U8(ModulePath("TestApp.vrx"));
    // The unload was asked for by bare name, yet the events carry the full path: reactors hear the
    // name recorded at load.
    EXPECT_EQ(recorder.events, "willLoad NoSuch.vrx\naborted NoSuch.vrx\nwillLoad " + path +
                                   "\nloaded " + path + "\nwillUnload " + path + "\nunloaded " +
                                   path + "\n");
}

// Tries the rule from both sides: a loaded module that is not MDI aware stops a second drawing,
// and a second drawing stops such a module from loading.
TEST_F(HostDynamicLinkerTest, AModuleThatIsNotMdiAwareKeepsTheHostToOneDocument) {
    Line().Submit(u"NEW");
    ASSERT_TRUE(vrrxLoadModule(ModulePath("PlainApp.vrx").c_str(), true));
    NewOutput();
    Line().Submit(u"NEW");
    // The second NEW was refused, so the count is still 1.
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 1);
    EXPECT_NE(NewOutput().find("Only one drawing can be open while "), std::string::npos);

    // With two documents open, such a module does not stay.
    Linker().unlockApplication(GetModuleHandleW(u"PlainApp.vrx"));
    // With PlainApp gone nothing limits the number of drawings, and the next NEW brings the count
    // to 2.
    ASSERT_TRUE(vrrxUnloadModule(u"PlainApp.vrx"));
    Line().Submit(u"NEW");
    ASSERT_EQ(vrDocManagerPtr()->documentCount(), 2);
    EXPECT_FALSE(vrrxLoadModule(ModulePath("PlainApp.vrx").c_str(), true));
    // This refusal comes after the module was started, so it has already heard its init message
    // and is unloaded again by force.
    EXPECT_NE(Output().find("does not work with several open drawings"), std::string::npos);
    EXPECT_FALSE(Linker().isModuleLoaded(u"PlainApp.vrx"));
}

// COM activation must take the same way as a load by name, so that the module gets a record and an
// init message and not just a mapped library.
TEST_F(HostDynamicLinkerTest, ComActivationOfAVrxServerGoesThroughTheLinker) {
    // Register TestApp's class under HKEY_CLASSES_ROOT as a ".vrx" in-process server.
    const std::u16string key =
        u"CLSID\\" + std::u16string(kClsidTestAppObjectText) + u"\\InprocServer32";
    HKEY server = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &server, nullptr),
              ERROR_SUCCESS);
    const std::u16string path = ModulePath("TestApp.vrx");
    // RegSetValueExW takes the size in bytes, and a REG_SZ value counts its terminating null,
    // hence the plus one.
    RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(server);

    {
        // The inner scope releases the object while the module that holds its code is still
        // loaded.
        com::ComPtr<ITestAppObject> object;
        ASSERT_EQ(CoCreateInstance(kClsidTestAppObject, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(object.Put())),
                  S_OK);
        LONG answer = 0;
        object->GetAnswer(&answer);
        EXPECT_EQ(answer, 42);
    }
    // The module started as a module: its entry point heard message 1, its commands exist.
    EXPECT_EQ(NewOutput(), "[TestApp] message 1\n");
    EXPECT_TRUE(Linker().isModuleLoaded(u"TestApp.vrx"));
    EXPECT_NE(vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)->lookupCmd(u"hallo"),
              nullptr);
}

TEST_F(HostDynamicLinkerTest, TheUtilitiesModuleRecordsTheRefreshState) {
    // The host loaded it at start-up (its machine hive here has no registrations): load it.
    ASSERT_TRUE(vrrxLoadModule(VRCTUTILS_MODULE_NAME, true));
    // The address points into the module, so it may be called only until the unload below.
    auto set_is_refresh = reinterpret_cast<SetIsRefreshFunction>(
        Linker().getSymbolAddress(VRCTUTILS_MODULE_NAME, "setIsRefresh"));
    ASSERT_NE(set_is_refresh, nullptr);
    EXPECT_FALSE(IsRefreshInProgress());
    set_is_refresh(true);
    EXPECT_TRUE(IsRefreshInProgress());
    set_is_refresh(false);
    EXPECT_FALSE(IsRefreshInProgress());
    // Left on deliberately: the unload has to reset the state, as no one could switch it off
    // through the module afterwards.
    set_is_refresh(true);
    ASSERT_TRUE(vrrxUnloadModule(VRCTUTILS_MODULE_NAME));
    EXPECT_FALSE(IsRefreshInProgress());
}

// Does not start the host in SetUp, because the registry must be filled before the host reads it
// at start-up.
class HostStartupApplicationsTest : public HostTest {};

TEST_F(HostStartupApplicationsTest, TheMachineHiveListsTheModulesToLoadAtStart) {
    // Four registrations, of which only A_Test is to be loaded. B_NotAtStart has another LOADCTRLS
    // value, C_WrongControls stores it as a string instead of a DWORD, and D_NoLoader names no
    // file.
    const std::string reg =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409"
        "\\Applications\\A_Test]\n"
        "\"LOADER\"=\"" +
        [] {
            std::string p = U8(ModulePath("TestApp.vrx"));
            std::string escaped;
            // A backslash is the escape character in .reg strings, so each one in the path is
            // doubled: C:\a becomes C:\\a.
            for (char c : p)
                escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
            return escaped;
        }() +
        "\"\n\"LOADCTRLS\"=dword:00000002\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409"
        "\\Applications\\B_NotAtStart]\n"
        "\"LOADER\"=\"PlainApp.vrx\"\n\"LOADCTRLS\"=dword:00000004\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409"
        "\\Applications\\C_WrongControls]\n"
        "\"LOADER\"=\"PlainApp.vrx\"\n\"LOADCTRLS\"=\"2\"\n\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409"
        "\\Applications\\D_NoLoader]\n"
        "\"LOADCTRLS\"=dword:00000002\n";
    testing::WriteFile(m_folder.File("apps.reg"), reg);
    ASSERT_TRUE(registry::ImportRegFile(m_folder.File("apps.reg").string()).ok());
    StartHost(true);
    const std::string output = Output();
    EXPECT_NE(output.find("[TestApp] message 1"), std::string::npos);
    // B_NotAtStart and C_WrongControls both name PlainApp.vrx, so this one check covers the two of
    // them.
    EXPECT_EQ(output.find("[PlainApp]"), std::string::npos);
    EXPECT_NE(output.find("C_WrongControls is not loaded: its LOADCTRLS is not a DWORD."),
              std::string::npos)
        << output;
    // A faulty registration is reported by its key name and skipped, and the start-up carries on.
    EXPECT_NE(output.find("D_NoLoader is not loaded: its LOADER is missing or not a file name."),
              std::string::npos);
    // The host's own registration: the utilities module.
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(VRCTUTILS_MODULE_NAME));
}

}  // namespace
}  // namespace vrelion
