// The real VrCtFrame.vrx in a headless host: loading, the commands it registers, start-up
// failures, the dependency messages and the shut-down that runs once.
#include <filesystem>

#include "framework/cstring.h"
#include "host/module_test_support.h"

namespace contora::testing {
namespace {

class ContoraModuleEntryTest : public ModuleTest {};

// What the command stack must answer for one command. The names are literals and not read from the
// resource module, so a changed string there fails the test.
struct ExpectedCommand {
    const char16_t* global_name;
    const char16_t* local_name;
    int flags;
};

// The commands in the order the module registers them.
constexpr ExpectedCommand kExpectedCommands[] = {
    {u"CONTORA", u"CONTORA", VRRX_CMD_TRANSPARENT},
    {u"CONTENT", u"CONTENT", VRRX_CMD_TRANSPARENT},
    {u"CONTORACLOSE", u"CONTORACLOSE", VRRX_CMD_TRANSPARENT},
    {u"CONTORAOPEN", u"CONTORAOPEN", VRRX_CMD_TRANSPARENT},
    {u"vctnavigate", u"VCTNAVIGATE", VRRX_CMD_MODAL},
    {u"vctnavigatecustom", u"VCTNAVIGATECUSTOM", VRRX_CMD_MODAL},
};

TEST_F(ContoraModuleEntryTest, LoadsAndRegistersTheServiceAndTheSixCommandsUnderBothNames) {
    // Without a main frame: loading and registering must work before there is any window for the
    // palette.
    StartHost({});
    ASSERT_TRUE(LoadModule()) << NewOutput();
    const HMODULE module = ModuleHandle();
    ASSERT_NE(module, nullptr);
    const HMODULE resources = GetModuleHandleW(u"VrCtFrameRes.dll");
    ASSERT_NE(resources, nullptr);

    EXPECT_TRUE(vrrxServiceIsRegistered(u"Contora"));
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));
    EXPECT_FALSE(vrrxDynamicLinker()->isApplicationLocked(module));  // it unlocked itself
    EXPECT_TRUE(vrrxDynamicLinker()->isAppMDIAware(module));

    for (const ExpectedCommand& expected : kExpectedCommands) {
        SCOPED_TRACE(U8(expected.global_name));
        VrEdCommand* command = Commands().lookupGlobalCmd(expected.global_name, u"VREL_CT");
        ASSERT_NE(command, nullptr);
        // Compares pointers: both names must lead to one command object, not to two that look
        // alike.
        EXPECT_EQ(Commands().lookupLocalCmd(expected.local_name, u"VREL_CT"), command);
        EXPECT_EQ(std::u16string(command->groupName()), u"VREL_CT");
        EXPECT_EQ(std::u16string(command->globalName()), expected.global_name);
        EXPECT_EQ(std::u16string(command->localName()), expected.local_name);
        EXPECT_EQ(command->commandFlags(), expected.flags);
        // This and the next two checks expect the last three arguments that RegisterCommands
        // passes to addCommand: no context, code -1 and the resource module.
        EXPECT_EQ(command->functionCode(), -1);
        EXPECT_EQ(command->UIContext(), nullptr);
        EXPECT_EQ(command->resourceHandle(), resources);
    }
    EXPECT_EQ(SendMessageToModule(0, nullptr), 0);
}

TEST_F(ContoraModuleEntryTest, ReportsTheHostApiItIsBuiltFor) {
    StartHost({});
    ASSERT_TRUE(LoadModule());
    // The linker hands out a bare address, so the function type named here must match the export:
    // no parameters and an unsigned result.
    auto version = reinterpret_cast<VrrxGetApiVersionFunction>(
        vrrxDynamicLinker()->getSymbolAddress(u"VrCtFrame.vrx", "vrrxGetApiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 0x130000u);
}

TEST_F(ContoraModuleEntryTest, ItsRegistrationLoadsItWhenTheHostStarts) {
    // Imports the registration files before the host starts. No LoadModule call follows, so the
    // load can only come from them.
    StartHost({.startup_registrations = true});
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(u"VrCtFrame.vrx")) << NewOutput();
    EXPECT_TRUE(GroupExists());
    // The typed name runs the module's command.
    EXPECT_NE(Type(u"vctnavigatecustom").find("No application provides a custom tab."),
              std::string::npos);
}

// A program folder with copies of the build's modules, leaving one out.
struct MissingModuleCase {
    // Compared letter for letter with the file list in the test; a name that matches none of them
    // would leave nothing out.
    const char* left_out;
};

// Runs one start per missing file, each in a host and program folder of its own.
class ContoraModuleStartUpFailureTest : public ModuleTest,
                                        public ::testing::WithParamInterface<MissingModuleCase> {};

TEST_P(ContoraModuleStartUpFailureTest, AMissingModuleFailsTheStartAndRegistersNothing) {
    const std::filesystem::path program = m_folder.File("program");
    std::filesystem::create_directories(program);
    // Three of these four are copied in each case. VrelionRes.dll is in every folder, so the file
    // left out is the only difference from a complete one.
    for (const char* file :
         {"VrCtFrame.vrx", "VrCtFrameRes.dll", "vrctutils.dll", "VrelionRes.dll"}) {
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string(file) != GetParam().left_out)
            std::filesystem::copy_file(kProgramDir / file, program / file);
    }
    StartHost({.program_folder = program});

    EXPECT_FALSE(LoadModule());
    EXPECT_NE(NewOutput().find("VrCtFrame.vrx"), std::string::npos);  // the linker says so
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(u"VrCtFrame.vrx"));
    EXPECT_FALSE(vrrxServiceIsRegistered(u"Contora"));
    EXPECT_FALSE(GroupExists());
    EXPECT_EQ(Commands().lookupCmd(u"CONTORA"), nullptr);
    // Nothing it loaded stays behind.
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));
    // For the case without vrctutils.dll this shows that the resource module did not stay loaded;
    // in the other case the file was never there.
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrameRes.dll"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modules, ContoraModuleStartUpFailureTest,
                         ::testing::Values(MissingModuleCase{"VrCtFrameRes.dll"},
                                           MissingModuleCase{"vrctutils.dll"}),
                         [](const auto& info) {
                             // The first letter tells the two apart: the capital of
                             // VrCtFrameRes.dll gives "Resources", the small one of vrctutils.dll
                             // gives "Utilities". A further case needs a name of its own, since
                             // GoogleTest refuses duplicates.
                             return std::string(info.param.left_out[0] == 'V' ? "Resources"
                                                                              : "Utilities");
                         });

TEST_F(ContoraModuleEntryTest, TheResourceModuleIsInTheResourceChainUntilShutDown) {
    StartHost({});
    CString name;
    EXPECT_FALSE(name.LoadString(6131));  // the test binary has no string 6131 of its own
    ASSERT_TRUE(LoadModule());
    ASSERT_TRUE(name.LoadString(6131));
    EXPECT_EQ(name, CString(u"Contora"));

    // Only the shut-down runs here and the module stays loaded, so the failed load after it is due
    // to the chain and not to the unload.
    EXPECT_EQ(SendMessageToModule(VrRx::kQuitMsg, nullptr), VrRx::kRetOK);
    EXPECT_FALSE(name.LoadString(6131));  // its record left the chain with the shut-down
    ASSERT_TRUE(vrrxUnloadModule(u"VrCtFrame.vrx"));
    EXPECT_FALSE(name.LoadString(6131));
}

TEST_F(ContoraModuleEntryTest, ASecondStartUpAnswers3AndChangesNothing) {
    StartHost({});
    ASSERT_TRUE(LoadModule());
    // Passes the module's real handle, so the refusal comes from the earlier start and not from a
    // wrong parameter.
    EXPECT_EQ(SendMessageToModule(VrRx::kInitAppMsg, ModuleHandle()), VrRx::kRetError);
    EXPECT_TRUE(GroupExists());

    // The one load of the utilities module is taken back with the module: a second start
    // would have added another.
    ASSERT_TRUE(vrrxUnloadModule(u"VrCtFrame.vrx"));
    // Loads are counted: with one load, the module's unload brings the count to 0 and the
    // utilities go. A second load would leave it at 1 and keep them here.
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrameRes.dll"), nullptr);
}

TEST_F(ContoraModuleEntryTest, QuitThenUnloadShutsDownOnce) {
    StartHost({});
    ASSERT_TRUE(LoadModule());
    // The count of loads is now 2. The module may take back one, so the utilities must outlive it.
    ASSERT_TRUE(vrrxLoadModule(u"vrctutils.dll", false));  // a second load, not the module's
    VCTSetState(1);
    // Taken after the 1 was recorded, so the comparison further down sees only what the shut-down
    // reports.
    const std::size_t before = m_states.Values().size();

    EXPECT_EQ(SendMessageToModule(VrRx::kQuitMsg, nullptr), VrRx::kRetOK);
    EXPECT_FALSE(GroupExists());
    EXPECT_EQ(ShownState(), 0);
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));

    // Message 2 skips the sequence, and takes back the module's one load of the utilities.
    ASSERT_TRUE(vrrxUnloadModule(u"VrCtFrame.vrx"));
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(u"VrCtFrame.vrx"));
    // Both messages call the shut-down, yet a single 0 is expected; running the sequence twice
    // would record a second one.
    EXPECT_EQ(std::vector<int>(m_states.Values().begin() + before, m_states.Values().end()),
              std::vector<int>{0});
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrameRes.dll"), nullptr);
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));
    // Takes back the test's own load, from 1 to 0; if this call left the module loaded, somebody
    // would still hold a load too many.
    ASSERT_TRUE(vrrxUnloadModule(u"vrctutils.dll"));
    EXPECT_FALSE(vrrxDynamicLinker()->isModuleLoaded(u"vrctutils.dll"));
}

TEST_F(ContoraModuleEntryTest, TheHostsQuitShutsTheModuleDownAndUnloadsIt) {
    StartHost({.startup_registrations = true});
    ASSERT_TRUE(vrrxDynamicLinker()->isModuleLoaded(u"VrCtFrame.vrx"));
    // The recorder must go before the host does, and the cleared flag tells TearDown that it is
    // already gone.
    vredEditor()->removeReactor(&m_states);
    m_reactorAdded = false;
    m_host->Shutdown();
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrame.vrx"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"VrCtFrameRes.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"vrctutils.dll"), nullptr);
    // Nothing of the module was left behind (the linker reports what a module leaves).
    EXPECT_EQ(U8(Line().Output()).find("left"), std::string::npos) << U8(Line().Output());
}

TEST_F(ContoraModuleEntryTest, OnlyItsOwnServiceLocksAndUnlocksTheModule) {
    StartHost({});
    ASSERT_TRUE(LoadModule());
    const HMODULE module = ModuleHandle();
    VrRxService* service = vrrxLookupService(u"Contora");
    ASSERT_NE(service, nullptr);
    // Only its address is used: the module compares the message's parameter with its own service,
    // and this one differs.
    int other_service = 0;

    // Another service's messages do nothing, whatever the lock.
    EXPECT_EQ(SendMessageToModule(VrRx::kDependencyMsg, &other_service), VrRx::kRetOK);
    EXPECT_FALSE(vrrxDynamicLinker()->isApplicationLocked(module));

    service->addDependency();  // the linker sends message 10 with the service
    EXPECT_TRUE(vrrxDynamicLinker()->isApplicationLocked(module));
    // The foreign message is tried in both states, since one that changes nothing on an unlocked
    // module could still release a locked one.
    EXPECT_EQ(SendMessageToModule(VrRx::kNoDependencyMsg, &other_service), VrRx::kRetOK);
    EXPECT_TRUE(vrrxDynamicLinker()->isApplicationLocked(module));
    // The refused unload must leave the module in place, because the service is used again below.
    EXPECT_FALSE(vrrxUnloadModule(u"VrCtFrame.vrx"));  // a dependent keeps it

    service->removeDependency();  // message 11
    EXPECT_FALSE(vrrxDynamicLinker()->isApplicationLocked(module));
    // The same call that was refused above now succeeds, so the lock alone had held the module.
    EXPECT_TRUE(vrrxUnloadModule(u"VrCtFrame.vrx"));
}

}  // namespace
}  // namespace contora::testing
