// The module's COM class table: objects are made only between Init and Term, and only of
// the classes in the table.
#include "host/com_module.h"

#include <gtest/gtest.h>

#include "com/com_ptr.h"

// An interface known only to this test, so the object under test depends on no real class of the
// palette.
struct IContoraProbe : IUnknown {
    virtual int Answer() = 0;

protected:
    // Protected and not virtual, so nobody can delete a probe through the interface; references
    // alone decide its life.
    ~IContoraProbe() = default;
};
COM_INTERFACE_ID(IContoraProbe, "{0E6A1F52-7C3B-4D29-8B14-5F2E9A6C3D71}");

namespace contora {
namespace {

constexpr CLSID kClsidProbe = base::MakeGuid("{A7C3E9B1-2D4F-4E6A-9C81-3B5D7F9E1A24}");
// Left out of the table below, to reach the answer for an unknown class.
constexpr CLSID kClsidOther = base::MakeGuid("{4F1B8D2C-6E3A-4B97-A5C2-8D1E3F7B9A60}");

class Probe final : public com::Object<Probe, IContoraProbe> {
public:
    int Answer() override { return 42; }

private:
    ~Probe() override = default;
};

constexpr com::ClassEntry kProbeClasses[] = {{kClsidProbe, com::CreateObject<Probe>}};

TEST(ContoraComModuleTest, MakesObjectsOfItsClassesOnlyWhileInitialised) {
    ComModule module;
    com::ComPtr<IContoraProbe> probe;
    EXPECT_EQ(module.CreateInstance(kClsidProbe, IID_PPV_ARGS(probe.Put())), CO_E_NOTINITIALIZED);
    EXPECT_FALSE(probe);

    module.Init(kProbeClasses);
    ASSERT_EQ(module.CreateInstance(kClsidProbe, IID_PPV_ARGS(probe.Put())), S_OK);
    EXPECT_EQ(probe->Answer(), 42);
    // Starts as non-null, so that the null check after the failed call proves the call cleared it.
    void* other = &module;
    EXPECT_EQ(module.CreateInstance(kClsidOther, IID_IUnknown, &other), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(module.CreateInstance(kClsidProbe, IID_IUnknown, nullptr), E_POINTER);

    module.Term();
    // A fresh pointer, because probe must go on holding the object made before Term.
    com::ComPtr<IContoraProbe> after;
    EXPECT_EQ(module.CreateInstance(kClsidProbe, IID_PPV_ARGS(after.Put())), CO_E_NOTINITIALIZED);
    EXPECT_FALSE(after);
    EXPECT_EQ(probe->Answer(), 42);  // objects made before stay alive
}

}  // namespace
}  // namespace contora
