// The module as COM and the host see it: every content class of the registration is created
// through HKEY_CLASSES_ROOT and the host's loader, answers the extension interface and error
// information, and the module holds the eight icons the registrations index.
#include "drawings/content_classes.h"
#include "extension_test_support.h"
#include "shell/icons.h"
#include "vrelion/rx_dynamic_linker.h"
#include "vrelion/testing/host_fixture.h"
#include "win/bitmap.h"
#include "win/dc.h"
#include "win/gdi_objects.h"
#include "win/icon.h"

namespace drawings::testing {
namespace {

class ModuleTest : public DrawingExtensionTest {};

TEST_F(ModuleTest, EveryContentClassIsCreatedThroughItsRegistration) {
    for (const CLSID& clsid :
         {CLSID_VrCtDrawingBlocks, CLSID_VrCtDrawingLayers, CLSID_VrCtDrawingLinetypes,
          CLSID_VrCtDrawingTextStyles, CLSID_VrCtDrawingDimensionStyles, CLSID_VrCtDrawingLayouts,
          CLSID_VrCtDrawingTableStyles}) {
        IVrCtContentView* view = nullptr;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&view)),
                  S_OK);
        ISupportErrorInfo* support = nullptr;
        ASSERT_EQ(view->QueryInterface(IID_PPV_ARGS(&support)), S_OK);
        EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IVrCtContentView), S_OK);
        support->Release();
        // Initialize needs the browser; without one it refuses.
        VARIANT empty;
        VariantInit(&empty);
        EXPECT_EQ(view->Initialize(empty, empty), E_INVALIDARG);
        com::Variant browser = com::Variant::Unknown(m_browser);
        EXPECT_EQ(view->Initialize(*browser.Get(), empty), S_OK);
        EXPECT_EQ(view->Start(), S_OK);
        VARIANT expandable;
        BSTR path = SysAllocString(u"C:\\Plan.dxf\\Layers\\Walls");
        EXPECT_EQ(view->IsExpandable(path, &expandable), S_OK);
        EXPECT_EQ(expandable.vt, VT_BOOL);
        EXPECT_EQ(expandable.boolVal, VARIANT_FALSE);
        SysFreeString(path);
        EXPECT_EQ(view->Uninitialize(), S_OK);
        view->Release();
    }
    // The module is a host plug-in: the host's linker loaded it.
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(kVrCtDrawingsModule));
    // A class the module does not serve.
    IVrCtContentView* none = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_VrCtContentBrowser, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&none)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ModuleTest, TheModuleHoldsAnIconForEachContentType) {
    const std::u16string module = contora::testing::WindowsPathOf(DRAWINGS_MODULE_PATH);
    EXPECT_EQ(ExtractIconExW(module.c_str(), -1, nullptr, nullptr, 0), 8u);
    // Each kind's icon differs from the others'.
    std::vector<std::vector<uint32_t>> pixels;
    for (int index = 0; index < 8; ++index) {
        HICON small = nullptr;
        ASSERT_EQ(ExtractIconExW(module.c_str(), index, nullptr, &small, 1), 1u) << index;
        ASSERT_NE(small, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(small, &info));
        BITMAP bitmap{};
        ASSERT_TRUE(GetObjectW(info.hbmColor, sizeof bitmap, &bitmap));
        EXPECT_EQ(bitmap.bmWidth, 16);
        std::vector<uint32_t> bits(16 * 16);
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        format.bmiHeader.biWidth = 16;
        format.bmiHeader.biHeight = -16;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        EXPECT_EQ(GetDIBits(dc, info.hbmColor, 0, 16, bits.data(), &format, DIB_RGB_COLORS), 16);
        DeleteDC(dc);
        for (const auto& other : pixels)
            EXPECT_NE(other, bits) << index;
        pixels.push_back(bits);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(small);
    }
}

// The program as installed: a host whose program folder holds the module, the machine hive
// with the module's registration, and no module search path. The registration names the
// module bare; COM finds it in the program folder through the host's loader.
class InstalledModuleTest : public vrelion::testing::HostFixture {
protected:
    void SetUp() override {
        unsetenv("VRELION_MODULE_PATH");
        HostFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::ifstream file(DRAWINGS_REG_FILE);
        std::stringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(registry::ImportRegText(base::Utf8ToUtf16(text.str())).ok());
        ASSERT_TRUE(StartHost(ProgramFolder(), false).IsRunning());
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));  // the host has it initialised already
    }
    void TearDown() override {
        CoUninitialize();
        HostFixture::TearDown();
    }
};

TEST_F(InstalledModuleTest, ABareModuleNameIsFoundInTheProgramFolder) {
    IVrCtContentView* view = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VrCtDrawingLayers, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&view)),
              S_OK);
    view->Release();
    // The host's linker loaded it from the program folder, once.
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(kVrCtDrawingsModule));
    EXPECT_TRUE(vrrxDynamicLinker()->isModuleLoaded(
        (ProgramFolder() + u"\\" + std::u16string(kVrCtDrawingsModule)).c_str()));
}

}  // namespace
}  // namespace drawings::testing
