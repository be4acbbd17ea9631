// Shared by the contract tests: the real content frame in a headless host (the frame tests'
// fixture), COM initialised, the test extension module registered from its .reg fixture in
// the test's own hives, a browser object pointed at the frame and published, and the module's
// record of what its objects were asked.
#pragma once

#include <fstream>
#include <sstream>

#include "com/activation.h"
#include "com/error_info.h"
#include "content/content_browser.h"
#include "content/extension_objects.h"
#include "content/test_extension/test_extension.h"
#include "controls/modal_answer.h"
#include "palette/content_frame_test_support.h"

namespace content::testing {

class ContractTest : public contora::testing::ContoraFrameTest {
protected:
    void SetUp() override {
        ContoraFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        m_comInitialized = true;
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
        m_frame = MakeFrame();
        ASSERT_NE(m_frame, nullptr);
        m_browser = VrCtContentBrowser::Create(m_frame);
        content::PublishBrowser(m_browser);
        controls::ClearModalLog();
    }

    void TearDown() override {
        if (m_frame)
            content::UninitializeExtensionObjects(m_frame->ExtensionObjects());
        DeleteBar();
        m_frame = nullptr;
        content::PublishBrowser(nullptr);
        if (m_browser)
            m_browser->Release();
        m_browser = nullptr;
        if (m_module)
            FreeLibrary(m_module);
        if (m_comInitialized)
            CoUninitialize();
        ContoraFrameTest::TearDown();
    }

    static std::u16string ModulePath() {
        return fs::HostPathToWindows(TEST_EXTENSION_PATH).value_or(u"");
    }

    // The module's .reg fixture with the module path and the product path filled in.
    void RegisterTestExtension() {
        std::ifstream file(TEST_EXTENSION_REG_FILE);
        ASSERT_TRUE(file) << TEST_EXTENSION_REG_FILE;
        std::stringstream text;
        text << file.rdbuf();
        std::string reg = text.str();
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

    // The description of the error object in the thread's slot (emptied), or nothing.
    static std::u16string TakeErrorDescription() {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) != S_OK || !info)
            return u"";
        BSTR text = nullptr;
        info->GetDescription(&text);
        std::u16string description = text ? std::u16string(text, SysStringLen(text)) : u"";
        SysFreeString(text);
        info->Release();
        return description;
    }

    static std::u16string ResourceText(UINT id) {
        CString text;
        text.LoadString(contora::Pointers().resources, id);
        return text.str();
    }

    CVrCtContentFrame* m_frame = nullptr;
    VrCtContentBrowser* m_browser = nullptr;
    HMODULE m_module = nullptr;
    TestExtensionState* m_record = nullptr;
    bool m_comInitialized = false;
};

}  // namespace content::testing
