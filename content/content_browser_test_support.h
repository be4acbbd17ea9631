// Shared by the contract tests: the real content frame in a headless host (the frame tests'
// fixture), COM initialised, the test extension module registered from its .reg fixture in
// the test's own hives, a browser object pointed at the frame and published, and the module's
// record of what its objects were asked.
#pragma once

#include "content/browser_frame_test_support.h"
#include "content/test_extension/test_extension.h"

namespace content::testing {

class ContractTest : public BrowserFrameTest {
protected:
    void SetUp() override {
        BrowserFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTestExtension();
        if (HasFatalFailure())
            return;
        m_module = LoadLibraryW(ModulePath().c_str());
        ASSERT_NE(m_module, nullptr);
        auto record = reinterpret_cast<TestExtensionRecordFunction>(
            GetProcAddress(m_module, kTestExtensionRecordExport));
        ASSERT_NE(record, nullptr);
        m_record = record();
        *m_record = TestExtensionState{};
        OpenFrame();
    }

    void TearDown() override {
        CloseFrame();
        if (m_module)
            FreeLibrary(m_module);
        BrowserFrameTest::TearDown();
    }

    static std::u16string ModulePath() {
        return fs::HostPathToWindows(TEST_EXTENSION_PATH).value_or(u"");
    }

    // The module's .reg fixture with the module path and the product path filled in.
    void RegisterTestExtension() {
        std::string reg = ReadTextFile(TEST_EXTENSION_REG_FILE);
        ASSERT_FALSE(reg.empty());
        Replace(&reg, "$M", RegEscaped(ModulePath()));
        Replace(&reg, "$P", contora::testing::U8(m_productPath));
        const registry::RegFileStatus status = registry::ImportRegText(base::Utf8ToUtf16(reg));
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // Text as a .reg file's string value holds it: each backslash doubled.
    static std::string RegEscaped(const std::u16string& text) {
        std::string escaped;
        for (char c : contora::testing::U8(text))
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    }

    // The .reg lines that make `module` the in-process server of the class `clsid` ("{...}").
    static std::string ServerRegistration(const std::string& clsid, const std::u16string& module) {
        return "[HKEY_CLASSES_ROOT\\CLSID\\" + clsid + "\\InprocServer32]\n@=\"" +
               RegEscaped(module) + "\"\n";
    }

    // The .reg lines that make the host's drawing component (VrelionDocs.dll in the program
    // folder) the server of its class.
    static std::string DocumentsComponentRegistration() {
        const auto documents = fs::HostPathToWindows(
            (std::filesystem::path(VRELION_PROGRAM_DIR) / "VrelionDocs.dll").string());
        EXPECT_TRUE(documents) << "no Windows path for VrelionDocs.dll";
        return ServerRegistration("{3F0B7C2F-91A4-4D6B-8E25-6C1D0A9B4E71}",
                                  documents.value_or(u""));
    }

    // The frame reads the registrations when it is made: imports `registrations` (.reg lines)
    // and makes the frame again, the browser pointed at it and published.
    void RemakeFrame(const std::string& registrations) {
        DeleteBar();
        m_frame = nullptr;
        Import(registrations);
        if (HasFatalFailure())
            return;
        m_frame = MakeFrame();
        ASSERT_NE(m_frame, nullptr);
        m_browser->SetFrame(m_frame);
        content::PublishBrowser(m_browser);
    }

    // A sample drawing of the build by its file name ("Furniture.dxf"), as a Windows path.
    static std::u16string SamplePath(const char* name) {
        return fs::HostPathToWindows(
                   (std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" / name)
                       .string())
            .value_or(u"");
    }

    static VARIANT Long(LONG value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    static VARIANT LongLong(LONGLONG value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I8;
        v.llVal = value;
        return v;
    }
    static VARIANT Empty() {
        VARIANT v;
        VariantInit(&v);
        return v;
    }

    static std::u16string ResourceText(UINT id) {
        CString text;
        text.LoadString(contora::Pointers().resources, id);
        return text.str();
    }

    HMODULE m_module = nullptr;
    TestExtensionState* m_record = nullptr;
};

}  // namespace content::testing
