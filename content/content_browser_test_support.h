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
        std::string module = contora::testing::U8(ModulePath());
        std::string escaped;
        for (char c : module)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        Replace(&reg, "$M", escaped);
        Replace(&reg, "$P", contora::testing::U8(m_productPath));
        const registry::RegFileStatus status = registry::ImportRegText(base::Utf8ToUtf16(reg));
        ASSERT_TRUE(status.ok()) << status.message;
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
