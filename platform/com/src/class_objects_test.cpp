/*
 * Checks that a class object registered by the process serves activation with no registry entry,
 * up to the moment it is revoked. A counting factory stands in for a server: it counts the objects
 * it makes, and they count their own destruction into an int owned by the test. Together with the
 * values returned by AddRef and Release, this shows who holds a reference at each step.
 */
#include <gtest/gtest.h>

#include "com/activation.h"
#include "com/com_ptr.h"
#include "com/server.h"
#include "com/task_allocator.h"
#include "test_object.h"

namespace {

constexpr CLSID kClsidServed = base::MakeGuid("{6A0D2E11-3B7C-4F58-A1E2-7C9B3D5E0F21}");

// A class factory whose objects count their destruction into one counter.
class CountingFactory final : public com::Object<CountingFactory, IClassFactory> {
public:
    // Returns the factory with one reference, which the caller owns and must attach or release.
    static CountingFactory* Create(int* destroyed) {
        auto* factory = new CountingFactory(destroyed);
        factory->AddRef();
        return factory;
    }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // This pointer holds the creation reference, and a successful QueryInterface adds the
        // caller's. On return the creation reference goes, so an object that refused the interface
        // is destroyed here and counted.
        com::ComPtr<IUnknown> made;
        made.Attach(com::testing::TestObject::Create(m_destroyed));
        // Counted before the interface is asked for, so refused objects are included.
        ++created;
        return made->QueryInterface(iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    int created = 0;

private:
    explicit CountingFactory(int* destroyed) : m_destroyed(destroyed) {}
    ~CountingFactory() override = default;
    // Borrowed: the int must outlive the factory and its objects, which is why the tests declare
    // it first.
    int* m_destroyed;
};

class ComClassObjects : public ::testing::Test {
protected:
    // S_OK means this thread had no initialisation left over, so the one CoUninitialize in
    // TearDown balances it.
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(ComClassObjects, RegisteredClassIsCreatedWithoutRegistryEntryUntilRevoked) {
    int destroyed = 0;
    com::ComPtr<CountingFactory> factory;
    factory.Attach(CountingFactory::Create(&destroyed));
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidServed, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_NE(cookie, 0u);

    com::ComPtr<IUnknown> first;
    com::ComPtr<IUnknown> second;
    EXPECT_EQ(CoCreateInstance(kClsidServed, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               first.PutVoid()),
              S_OK);
    EXPECT_EQ(CoCreateInstance(kClsidServed, nullptr, CLSCTX_ALL, IID_IUnknown, second.PutVoid()),
              S_OK);
    EXPECT_EQ(factory->created, 2);
    EXPECT_NE(first.Get(), second.Get());

    com::ComPtr<IClassFactory> class_object;
    EXPECT_EQ(CoGetClassObject(kClsidServed, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               class_object.PutVoid()),
              S_OK);
    // Activation hands out the registered object itself, not a wrapper or a copy.
    EXPECT_EQ(class_object.Get(), static_cast<IClassFactory*>(factory.Get()));
    class_object = nullptr;

    // The object has no interface the caller asks for: its own answer, and a null pointer.
    void* nothing = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClsidServed, nullptr, CLSCTX_INPROC_SERVER, IID_IMalloc, &nothing),
              E_NOINTERFACE);
    EXPECT_EQ(nothing, nullptr);

    // The first call removes the entry, so the same cookie is unknown to the second. Objects
    // already created stay valid and are released further down.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
    com::ComPtr<IUnknown> third;
    EXPECT_EQ(CoCreateInstance(kClsidServed, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               third.PutVoid()),
              REGDB_E_CLASSNOTREG);
    first = nullptr;
    second = nullptr;
    EXPECT_EQ(destroyed, 3);  // the two objects and the one refused IMalloc
}

TEST_F(ComClassObjects, RegistrationKeepsItsOwnReference) {
    int destroyed = 0;
    CountingFactory* factory = CountingFactory::Create(&destroyed);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidServed, factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTI_SEPARATE, &cookie),
              S_OK);
    // The count is 1 from Create and 2 once registered, so this Release leaves 1. AddRef makes it
    // 2 again, revoking takes the table's reference away, and the final Release reaches 0.
    EXPECT_EQ(factory->Release(), 1u);  // the table's reference is left
    EXPECT_EQ(factory->AddRef(), 2u);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory->Release(), 0u);
}

TEST_F(ComClassObjects, RefusesWhatItCannotServe) {
    int destroyed = 0;
    com::ComPtr<CountingFactory> factory;
    factory.Attach(CountingFactory::Create(&destroyed));
    // Starts at a value other than 0, so that the check after the refusal proves the cookie was
    // cleared.
    DWORD cookie = 7;
    EXPECT_EQ(CoRegisterClassObject(kClsidServed, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_SINGLEUSE, &cookie),
              E_INVALIDARG);
    EXPECT_EQ(cookie, 0u);
    // The flags are acceptable here; the request fails because the context lacks the in-process
    // bit.
    EXPECT_EQ(CoRegisterClassObject(kClsidServed, factory.Get(), CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              E_INVALIDARG);
    EXPECT_EQ(CoRegisterClassObject(kClsidServed, nullptr, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              E_INVALIDARG);
    // No registration succeeded in this test, so the number belongs to no entry.
    EXPECT_EQ(CoRevokeClassObject(12345), E_INVALIDARG);
}

}  // namespace
