/*
 * Exercises the COM server helpers on a class table with one entry, a class that implements two
 * interfaces. Objects are made directly or through a class factory, and the tests then check
 * identity, failure results, the unload rule and error reporting. The object and lock counts
 * belong to the whole process, so a test must give back what it takes; the fixture checks the
 * object count before and after.
 */
#include "com/server.h"

#include <gtest/gtest.h>

#include "com/com_ptr.h"

// The protected, non-virtual destructor makes a delete through an IFirst pointer fail to compile,
// so clients can only let go with Release.
struct IFirst : IUnknown {
    virtual int First() = 0;

protected:
    ~IFirst() = default;
};
COM_INTERFACE_ID(IFirst, "{BD5DEC71-476F-4CFF-9EE3-A988EFA9E633}");

struct ISecond : IUnknown {
    virtual int Second() = 0;

protected:
    ~ISecond() = default;
};
COM_INTERFACE_ID(ISecond, "{1B8429CF-3B7B-4A34-A7AF-8B5C7824126B}");

namespace {

constexpr CLSID kClsidBoth = base::MakeGuid("{38DCFFA5-E1AA-4098-8365-5EAAA22E2307}");
constexpr CLSID kClsidMissing = base::MakeGuid("{5C7243E0-AA83-4C7E-AFE3-EDCBED898FBF}");

// The private destructor rules out stack instances and deletes from outside; the reference count
// decides when an object dies.
class Both final : public com::Object<Both, IFirst, ISecond> {
public:
    int First() override { return 1; }
    int Second() override { return 2; }

private:
    ~Both() override = default;
};

constexpr com::ClassEntry kClasses[] = {{kClsidBoth, com::CreateObject<Both>}};

// The test binary is a module too: its objects and locks are what CanUnloadNow counts.
class ServerTest : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, so a count left over from an earlier test is not
    // blamed on this one.
    void SetUp() override {
        ASSERT_EQ(com::LiveObjectCount(), 0);
        ASSERT_EQ(com::ModuleLockCount(), 0);
    }
    // EXPECT rather than ASSERT, so that the thread's error object is cleared even when the count
    // is wrong.
    void TearDown() override {
        EXPECT_EQ(com::LiveObjectCount(), 0);
        SetErrorInfo(0, nullptr);
    }
};

TEST_F(ServerTest, ObjectAnswersItsInterfacesWithOneIdentity) {
    com::ComPtr<IFirst> first;
    ASSERT_EQ(com::CreateObject<Both>(nullptr, IID_PPV_ARGS(first.Put())), S_OK);
    EXPECT_EQ(com::LiveObjectCount(), 1);
    EXPECT_EQ(first->First(), 1);

    com::ComPtr<ISecond> second;
    ASSERT_EQ(first.As(&second), S_OK);
    EXPECT_EQ(second->Second(), 2);
    // Each interface is a base of its own with its own vtable pointer, so the two addresses differ
    // within one object.
    EXPECT_NE(static_cast<void*>(first.Get()), static_cast<void*>(second.Get()));

    // COM compares identity by the IUnknown pointer: asking for it through either interface must
    // give the same address.
    com::ComPtr<IUnknown> from_first, from_second;
    ASSERT_EQ(first.As(&from_first), S_OK);
    ASSERT_EQ(second.As(&from_second), S_OK);
    EXPECT_EQ(from_first, from_second);

    com::ComPtr<IClassFactory> not_one;
    EXPECT_EQ(second.As(&not_one), E_NOINTERFACE);
    EXPECT_EQ(not_one.Get(), nullptr);
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    first.Reset();
    second.Reset();
    from_first.Reset();
    // Three of the four references are gone; the last one alone must keep the object alive.
    EXPECT_EQ(com::LiveObjectCount(), 1);
    from_second.Reset();
    EXPECT_EQ(com::LiveObjectCount(), 0);
}

TEST_F(ServerTest, ClassTableGivesFactories) {
    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(com::GetClassObject(kClasses, kClsidBoth, IID_PPV_ARGS(factory.Put())), S_OK);
    EXPECT_EQ(com::CanUnloadNow(), S_FALSE);  // the factory is alive

    com::ComPtr<ISecond> second;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(second.Put())), S_OK);
    EXPECT_EQ(second->Second(), 2);

    // Aggregation is refused; the out pointer is null on every failure.
    void* out = &out;
    // The out pointer starts out non-null, so finding null afterwards proves that the failing call
    // wrote it.
    EXPECT_EQ(factory->CreateInstance(second.Get(), IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);

    out = &out;
    EXPECT_EQ(com::GetClassObject(kClasses, kClsidMissing, IID_IClassFactory, &out),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(com::GetClassObject(kClasses, kClsidBoth, com::IidOf<IFirst>(), &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // The object and its factory both count as live, so both must go before the module may unload.
    second.Reset();
    factory.Reset();
    EXPECT_EQ(com::CanUnloadNow(), S_OK);
}

TEST_F(ServerTest, LockServerKeepsTheModule) {
    com::ComPtr<IClassFactory> factory;
    ASSERT_EQ(com::GetClassObject(kClasses, kClsidBoth, IID_PPV_ARGS(factory.Put())), S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    // The lock is counted apart from objects: with the factory gone the live count is 0, yet the
    // module must stay.
    factory.Reset();
    EXPECT_EQ(com::LiveObjectCount(), 0);
    EXPECT_EQ(com::CanUnloadNow(), S_FALSE);
    // Balances LockServer(TRUE) without needing a factory; a lock left here would fail SetUp of
    // the next test.
    com::UnlockModule();
    EXPECT_EQ(com::CanUnloadNow(), S_OK);
}

TEST_F(ServerTest, ReportErrorLeavesAnErrorObject) {
    // The HRESULT passed in comes back as the result, so a method can report and return in one
    // statement.
    EXPECT_EQ(com::ReportError(com::IidOf<IFirst>(), u"Cannot read the drawing.", 4,
                               DISP_E_EXCEPTION, u"Both"),
              DISP_E_EXCEPTION);
    com::ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
    com::Bstr text;
    ASSERT_EQ(info->GetDescription(text.Put()), S_OK);
    EXPECT_EQ(text.View(), u"Cannot read the drawing.");
    ASSERT_EQ(info->GetSource(text.Put()), S_OK);
    EXPECT_EQ(text.View(), u"Both");
    DWORD context;
    ASSERT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 4u);
    GUID guid;
    ASSERT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_EQ(guid, com::IidOf<IFirst>());
}

}  // namespace
