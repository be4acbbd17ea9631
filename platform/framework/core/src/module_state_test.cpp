/*
 * Checks the resource search order, temporary overrides and separate module states against two
 * real resource modules. The fixture puts a record for each module into the application's chain,
 * and the tests tell the modules apart by string ids that exist in one, in both or in all of them.
 * Module state is shared by the whole test binary, so each test has to leave the chain empty and
 * the handles as it found them.
 */
#include "framework/module_state.h"

#include <gtest/gtest.h>

#include "framework/cstring.h"
#include "test_support.h"
#include "win/resource.h"

namespace framework::testing {
namespace {

// Drops LoadString's result, so an id that isn't found shows up as an empty string.
CString Load(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// A chain of A then B (B is the newer record, searched first), taken down afterwards.
class FwCoreResourceChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxInitExtensionModule(m_a, ModuleA()));
        ASSERT_TRUE(AfxInitExtensionModule(m_b, ModuleB()));
        m_record_a = new CDynLinkLibrary(m_a);
        m_record_b = new CDynLinkLibrary(m_b);
    }
    // Terminating a module deletes the records made for its handle, so the tests don't free them.
    // The check on the list catches a record that would leak into the next test.
    void TearDown() override {
        AfxTermExtensionModule(m_b);
        AfxTermExtensionModule(m_a);
        EXPECT_EQ(AfxGetModuleState()->m_libraryList, nullptr);
    }

    AFX_EXTENSION_MODULE m_a;
    AFX_EXTENSION_MODULE m_b;
    // Not owning: the records are deleted by AfxTermExtensionModule, or by a test that deletes one
    // early.
    CDynLinkLibrary* m_record_a = nullptr;
    CDynLinkLibrary* m_record_b = nullptr;
};

TEST_F(FwCoreResourceChainTest, TheCurrentModuleComesFirstThenTheChainNewestFirst) {
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
    EXPECT_EQ(Load(100), u"From the application");  // everyone has 100: the current wins
    EXPECT_EQ(Load(300), u"B's copy");              // A and B: the newer record wins
    EXPECT_EQ(Load(200), u"Only in A");
    EXPECT_EQ(Load(400), u"Only in B");
    EXPECT_EQ(AfxFindStringResourceHandle(200), ModuleA());
    EXPECT_EQ(AfxFindStringResourceHandle(400), ModuleB());
}

TEST_F(FwCoreResourceChainTest, AMissingResourceAnswersTheCurrentModule) {
    EXPECT_EQ(AfxFindStringResourceHandle(9999), AfxGetResourceHandle());
    // The search returns the current module on a miss too, so equality here means not found rather
    // than found.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(77), RT_BITMAP), AfxGetResourceHandle());
    CString text(u"old");
    EXPECT_FALSE(text.LoadString(9999));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(FwCoreResourceChainTest, DeletingARecordTakesItOutOfTheSearch) {
    // The destructor unlinks the record, so TearDown finds none for B and doesn't delete it twice.
    delete m_record_b;
    EXPECT_EQ(Load(300), u"A and B both have this");
    EXPECT_EQ(Load(400), u"");
}

TEST_F(FwCoreResourceChainTest, TemporaryOverridesNestAndRestore) {
    {
        CTemporaryResourceOverride use_a(ModuleA());
        EXPECT_EQ(AfxGetResourceHandle(), ModuleA());
        EXPECT_EQ(Load(100), u"From module A");
        EXPECT_EQ(Load(300), u"A and B both have this");  // the current module before the chain
        {
            CTemporaryResourceOverride use_b(ModuleB());
            EXPECT_EQ(Load(100), u"From module B");
            EXPECT_EQ(Load(200), u"Only in A");  // still found through the chain
        }
        EXPECT_EQ(AfxGetResourceHandle(), ModuleA());
        EXPECT_EQ(Load(100), u"From module A");
    }
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
    EXPECT_EQ(Load(100), u"From the application");
}

TEST_F(FwCoreResourceChainTest, TheDefaultOverrideIsTheModuleSetForIt) {
    CTemporaryResourceOverride::SetDefaultResource(ModuleB());
    {
        CTemporaryResourceOverride scope;
        EXPECT_EQ(Load(100), u"From module B");
    }
    // The default outlives the scope and the test, so it is cleared for the tests that follow.
    CTemporaryResourceOverride::SetDefaultResource(nullptr);
    EXPECT_EQ(Load(100), u"From the application");
}

TEST_F(FwCoreResourceChainTest, AModuleStateHasItsOwnResourcesAndChain) {
    // Its chain starts empty, so only module A's own strings can be found while it is current.
    AFX_MODULE_STATE plugin_state;
    plugin_state.m_hCurrentInstanceHandle = ModuleA();
    plugin_state.m_hCurrentResourceHandle = ModuleA();
    {
        CONTORA_MANAGE_STATE(&plugin_state);
        EXPECT_EQ(AfxGetModuleState(), &plugin_state);
        EXPECT_EQ(AfxGetInstanceHandle(), ModuleA());
        EXPECT_EQ(Load(100), u"From module A");
        EXPECT_EQ(Load(400), u"");  // B is in the application's chain, not in this state's
        {
            // Switches back to the application's state inside the plugin's scope, which makes B's
            // record reachable again until the inner scope ends.
            CONTORA_MANAGE_STATE(AfxGetAppModuleState());
            EXPECT_EQ(Load(400), u"Only in B");
        }
        EXPECT_EQ(AfxGetModuleState(), &plugin_state);
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(Load(100), u"From the application");
}

TEST(FwCoreExtensionModuleTest, InitNeedsAModuleAndTermRemovesOnlyItsRecords) {
    AFX_EXTENSION_MODULE none;
    EXPECT_FALSE(AfxInitExtensionModule(none, nullptr));

    AFX_EXTENSION_MODULE palette;
    ASSERT_TRUE(AfxInitExtensionModule(palette, ModuleA()));
    // The pointer isn't kept: the record stays reachable through the chain, and the term call
    // deletes it by its module handle.
    new CDynLinkLibrary(palette);
    // The resource module's record, made with its own handle: it outlives the term of A.
    auto* resources = new CDynLinkLibrary(ModuleB(), ModuleB());
    AfxTermExtensionModule(palette);
    EXPECT_FALSE(palette.bInitialized);
    ASSERT_EQ(AfxGetModuleState()->m_libraryList, resources);
    EXPECT_EQ(resources->m_pNextDLL, nullptr);
    // No extension module was initialised with B's handle here, so no term call would remove this
    // record.
    delete resources;
    EXPECT_EQ(AfxGetModuleState()->m_libraryList, nullptr);
}

}  // namespace
}  // namespace framework::testing
