// Shared by the tests that drive a content extension through the real palette: the content
// frame in a headless host (the frame tests' fixture) with COM initialised, a browser object
// pointed at the frame and published, and the error object's text at hand.
#pragma once

#include <string>

#include "com/activation.h"
#include "com/error_info.h"
#include "content/content_browser.h"
#include "content/extension_objects.h"
#include "controls/modal_answer.h"
#include "palette/content_frame_test_support.h"
#include "testing/temp_folder.h"

namespace content::testing {

class BrowserFrameTest : public contora::testing::ContoraFrameTest {
protected:
    // The frame fixture's set-up, then COM for the thread.
    void SetUp() override {
        ContoraFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        m_comInitialized = true;
    }

    void TearDown() override {
        CloseFrame();
        if (m_comInitialized)
            CoUninitialize();
        ContoraFrameTest::TearDown();
    }

    // The content frame and a browser object pointed at it, published; the modal log emptied.
    void OpenFrame() {
        m_frame = MakeFrame();
        ASSERT_NE(m_frame, nullptr);
        m_browser = VrCtContentBrowser::Create(m_frame);
        content::PublishBrowser(m_browser);
        controls::ClearModalLog();
    }

    // Lets the frame's extension objects go, deletes the set and withdraws the browser; the
    // extension modules may be unloaded after it.
    void CloseFrame() {
        if (m_frame)
            content::UninitializeExtensionObjects(m_frame->ExtensionObjects());
        DeleteBar();
        m_frame = nullptr;
        content::PublishBrowser(nullptr);
        if (m_browser)
            m_browser->Release();
        m_browser = nullptr;
    }

    // The text of a file (a .reg fixture); empty, with a failure, when it cannot be read.
    static std::string ReadTextFile(const char* path) {
        std::string text = contora::testing::ReadFile(path);
        EXPECT_FALSE(text.empty()) << "cannot read " << path;
        return text;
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

    CVrCtContentFrame* m_frame = nullptr;
    VrCtContentBrowser* m_browser = nullptr;
    bool m_comInitialized = false;
};

}  // namespace content::testing
