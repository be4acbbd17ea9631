// Shared by the folders tab's palette tests: the tree fixture (headless host, real frame, test
// drive T:, the drawing types registered) with TestExtension.dll registered from its .reg
// fixture, and readers of what the palette shows.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "com/activation.h"
#include "content/test_extension/test_extension.h"
#include "controls/modal_answer.h"
#include "palette/list_ctrl.h"
#include "views/folders/desktop_test_support.h"

namespace contora::testing {

class DesktopPaletteTest : public DesktopTreeTest {
protected:
    void SetUp() override {
        DesktopTreeTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTestExtension();
        controls::ClearModalLog();
    }
    void TearDown() override {
        controls::SetModalAnswerer({});
        DesktopTreeTest::TearDown();
        if (m_module)
            FreeLibrary(m_module);
        unsetenv("VRELION_LANGUAGE_GROUPS");
    }

    // TestExtension.dll's classes and its ".tea" (class A) and ".teb" (class B) file types.
    void RegisterTestExtension() {
        std::ifstream file(TEST_EXTENSION_REG_FILE);
        ASSERT_TRUE(file) << TEST_EXTENSION_REG_FILE;
        std::stringstream text;
        text << file.rdbuf();
        std::string reg = text.str();
        const std::string header = "Windows Registry Editor Version 5.00";
        if (reg.rfind(header, 0) == 0)
            reg.erase(0, header.size());
        const std::u16string module = fs::HostPathToWindows(TEST_EXTENSION_PATH).value_or(u"");
        ASSERT_FALSE(module.empty());
        std::string escaped;
        for (char c : U8(module))
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        Replace(&reg, "$M", escaped);
        Import(reg);
        m_module = LoadLibraryW(module.c_str());
        ASSERT_NE(m_module, nullptr);
        auto record = reinterpret_cast<TestExtensionRecordFunction>(
            GetProcAddress(m_module, kTestExtensionRecordExport));
        ASSERT_NE(record, nullptr);
        m_extension = record();
        *m_extension = TestExtensionState{};
    }

    // The folders tab showing a place on the test drive ("" for its root).
    VrCtDesktopView* ShowFolder(const std::string& relative) {
        VrCtDesktopView* view = MakeFoldersTab();
        if (!view)
            return nullptr;
        EXPECT_TRUE(view->GoToPath(OnTestDrive(relative).c_str()));
        Pump();
        return view;
    }

    static std::vector<std::u16string> ItemTexts(VrCtDesktopView* view) {
        std::vector<std::u16string> texts;
        CListCtrl* list = view->GetList();
        for (int item = 0; item < list->GetItemCount(); ++item)
            texts.push_back(list->GetItemText(item, 0).str());
        return texts;
    }
    static int ItemNamed(VrCtDesktopView* view, std::u16string_view text) {
        CListCtrl* list = view->GetList();
        for (int item = 0; item < list->GetItemCount(); ++item) {
            if (list->GetItemText(item, 0).str() == text)
                return item;
        }
        return -1;
    }
    static const _ItemInfo* ItemRecord(VrCtDesktopView* view, int item) {
        return reinterpret_cast<const _ItemInfo*>(view->GetList()->GetItemData(item));
    }
    static std::u16string Column(VrCtDesktopView* view, int item, int column) {
        return view->GetList()->GetItemText(item, column).str();
    }
    // Selects one item as a click does (the others lose the selection).
    static void SelectItem(VrCtDesktopView* view, int item) {
        CListCtrl* list = view->GetList();
        for (int other = 0; other < list->GetItemCount(); ++other)
            list->SetItemState(other, other == item ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                               LVIS_SELECTED | LVIS_FOCUSED);
        Pump();
    }
    // Answers every message box with the button and records its text.
    void AnswerMessageBoxes(int button) {
        controls::SetModalAnswerer([button](controls::ModalContext& context) {
            if (context.kind() != controls::ModalKind::kMessageBox)
                return false;
            context.ClickButton(button);
            return true;
        });
    }
    static std::vector<std::u16string> MessageTexts() {
        std::vector<std::u16string> texts;
        for (const controls::ModalRecord& record : controls::ModalLog()) {
            if (record.kind == controls::ModalKind::kMessageBox)
                texts.push_back(record.text);
        }
        return texts;
    }

    HMODULE m_module = nullptr;
    TestExtensionState* m_extension = nullptr;
};

}  // namespace contora::testing
