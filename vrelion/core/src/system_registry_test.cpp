// The system registry of named host objects and their run-time class descriptions.
#include <gtest/gtest.h>

#include "test_support.h"

namespace vrelion {
namespace {

using testing::HostTest;

// A module's own class, derived from a host class.
class SpecialReactor : public VrEditorReactor {
public:
    VRRX_DECLARE_MEMBERS(SpecialReactor);
};
// Gives the module's class a parent in the host, so its chain is SpecialReactor, VrEditorReactor,
// VrRxEventReactor, VrRxObject.
VRRX_DEFINE_MEMBERS(SpecialReactor, VrEditorReactor)

TEST(HostRxClassTest, IsDerivedFromFollowsTheParents) {
    struct Case {
        VrRxClass* cls;
        VrRxClass* other;
        bool derived;
    };
    // Covers one, two and three steps up the chain, the opposite direction, two unrelated classes,
    // a class with itself, and null, which must answer false.
    const Case cases[] = {
        {SpecialReactor::desc(), VrEditorReactor::desc(), true},
        {SpecialReactor::desc(), VrRxEventReactor::desc(), true},
        {SpecialReactor::desc(), VrRxObject::desc(), true},
        {VrEditorReactor::desc(), SpecialReactor::desc(), false},
        {VrEdCommandStack::desc(), VrRxDynamicLinker::desc(), false},
        {VrEdCommandStack::desc(), VrEdCommandStack::desc(), true},
        {VrEdCommandStack::desc(), nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cls->isDerivedFrom(c.other), c.derived)
            << testing::U8(c.cls->name()) << " / " << (c.other ? testing::U8(c.other->name()) : "");
    EXPECT_EQ(std::u16string(SpecialReactor::desc()->name()), u"SpecialReactor");
    EXPECT_EQ(SpecialReactor::desc()->myParent(), VrEditorReactor::desc());
    SpecialReactor reactor;
    // An instance must answer its own class and not that of the host base it derives from.
    EXPECT_EQ(reactor.isA(), SpecialReactor::desc());
    EXPECT_TRUE(reactor.isKindOf(VrRxEventReactor::desc()));
    EXPECT_EQ(VrEditorReactor::cast(&reactor), &reactor);
    EXPECT_EQ(VrEdCommandStack::cast(&reactor), nullptr);
}

// The shape of the palette's editor reactor: an editor reactor that is a linker reactor too.
class BothReactor : public VrEditorReactor, public VrRxDLinkerReactor {
public:
    // Gives the class a single description, although it has two host bases that both lead to
    // VrRxObject.
    VRRX_DECLARE_MEMBERS(BothReactor);
    void commandWillStart(const WCHAR*) override { ++commands; }
    void rxAppWillBeLoaded(const WCHAR*) override { ++loads; }
    int commands = 0;
    int loads = 0;
};
// The description names VrEditorReactor alone as its parent. The linker base is not in the chain.
VRRX_DEFINE_MEMBERS(BothReactor, VrEditorReactor)

class HostSystemRegistryTest : public HostTest {};

// Checks that a reactor with two host bases is found whole from either base and hears events
// through both. Submitting NEW counts as one command, and the attempt to load a module counts as
// one load event although nothing is loaded.
TEST_F(HostSystemRegistryTest, AReactorWithTwoHostBasesWorksThroughBoth) {
    StartHost();
    BothReactor reactor;
    // Each conversion names the base it goes through, because a direct one to VrRxObject could
    // mean either.
    VrRxObject* as_editor = static_cast<VrEditorReactor*>(&reactor);
    VrRxObject* as_linker = static_cast<VrRxDLinkerReactor*>(&reactor);
    EXPECT_EQ(BothReactor::cast(as_editor), &reactor);
    EXPECT_EQ(BothReactor::cast(as_linker), &reactor);
    EXPECT_EQ(as_linker->isA(), BothReactor::desc());
    vredEditor()->addReactor(&reactor);
    vrrxDynamicLinker()->addReactor(&reactor);
    Line().Submit(u"NEW");
    vrrxLoadModule(u"NoSuchModule.vrx", false);
    // The reactor is a local variable, so it leaves both lists before its lifetime ends.
    vredEditor()->removeReactor(&reactor);
    vrrxDynamicLinker()->removeReactor(&reactor);
    EXPECT_EQ(reactor.commands, 1);
    EXPECT_EQ(reactor.loads, 1);
}

// Compares classes with isDerivedFrom and not for equality, so the host may register an object of
// a class derived from the expected one.
TEST_F(HostSystemRegistryTest, TheHostsObjectsAreThereUnderTheirNamesAndClasses) {
    StartHost();
    VrRxDictionary* registry = vrrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    struct Case {
        const WCHAR* name;
        VrRxClass* cls;
    };
    const Case cases[] = {{VRED_COMMAND_STACK, VrEdCommandStack::desc()},
                          {VRRX_DYNAMIC_LINKER, VrRxDynamicLinker::desc()},
                          {VRED_EDITOR, VrEditor::desc()},
                          {VRRX_SERVICE_DICTIONARY, VrRxDictionary::desc()}};
    for (const Case& c : cases) {
        VrRxObject* object = registry->at(c.name);
        // An assertion, because the next line would dereference a null object.
        ASSERT_NE(object, nullptr) << testing::U8(c.name);
        EXPECT_TRUE(object->isA()->isDerivedFrom(c.cls));
    }
    // The typed lookup must lead to the same object as the global accessor, not just to one of the
    // same class.
    EXPECT_EQ(vrrxSysRegistryLookup<VrRxDynamicLinker>(VRRX_DYNAMIC_LINKER), vrrxDynamicLinker());
    EXPECT_EQ(vrrxSysRegistryLookup<VrEditor>(VRED_EDITOR), vredEditor());
    EXPECT_EQ(registry->at(u"dynamiclinker"), nullptr);  // names are exact
}

// Replaces the command stack's entry with an object of an unrelated class and later puts the
// original back. The typed lookup must answer null in between, and not a pointer of the wrong
// type.
TEST_F(HostSystemRegistryTest, AnObjectOfAnotherClassCountsAsAbsent) {
    StartHost();
    VrRxDictionary* registry = vrrxSysRegistry();
    SpecialReactor impostor;
    // atPut answers the entry it replaced, which is kept to restore it below.
    VrRxObject* stack = registry->atPut(VRED_COMMAND_STACK, &impostor);
    EXPECT_NE(stack, nullptr);
    EXPECT_EQ(vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK), nullptr);
    // The host itself does not depend on the entry: typing still finds the commands.
    Line().Submit(u"NEW");
    EXPECT_EQ(vrDocManagerPtr()->documentCount(), 1);
    // Restoring is needed before impostor, a local variable, goes out of scope.
    EXPECT_EQ(registry->atPut(VRED_COMMAND_STACK, stack), &impostor);
    EXPECT_EQ(vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK), stack);
}

// Takes one entry through adding, a refused replacement, removal and a second removal. The count
// is compared with the number at the start, because the host has entries of its own.
TEST_F(HostSystemRegistryTest, AModulesEntriesCanBeAddedAndRemoved) {
    StartHost();
    VrRxDictionary* registry = vrrxSysRegistry();
    const std::uint32_t before = registry->numEntries();
    SpecialReactor mine;
    EXPECT_EQ(registry->atPut(u"MyObject", &mine), nullptr);
    EXPECT_TRUE(registry->has(u"MyObject"));
    EXPECT_EQ(registry->numEntries(), before + 1);
    // A first atPut under a new name answers null as well, so the next line checks that the old
    // entry is still there.
    EXPECT_EQ(registry->atPut(u"MyObject", nullptr), nullptr);  // refused, nothing changes
    EXPECT_EQ(registry->at(u"MyObject"), &mine);
    EXPECT_EQ(registry->remove(u"MyObject"), &mine);
    EXPECT_FALSE(registry->has(u"MyObject"));
    EXPECT_EQ(registry->remove(u"MyObject"), nullptr);
}

// Uses plain TEST without the fixture, so no host is started. Accessors must answer null, loading
// false, and the calls that answer a result code RTERROR.
TEST(HostApiWithoutHostTest, TheApiAnswersQuietlyWithoutAHost) {
    EXPECT_EQ(vrrxSysRegistry(), nullptr);
    EXPECT_EQ(vrDocManagerPtr(), nullptr);
    EXPECT_FALSE(vrrxLoadModule(u"TestApp.vrx", true));
    EXPECT_EQ(vrutPrintf(u"x"), RTERROR);
    WCHAR buffer[4];
    EXPECT_EQ(vredGetString(1, u"?", buffer, 4), RTERROR);
    // Result buffers need no host: they are allocated and released as usual.
    resbuf* value = vrutNewRb(RTSHORT);
    EXPECT_EQ(vredGetVar(u"VCTSTATE", value), RTERROR);
    vrutRelRb(value);
    // Nothing is compared here; the call only has to return.
    VCTSetState(1);  // nothing to record it
}

}  // namespace
}  // namespace vrelion
