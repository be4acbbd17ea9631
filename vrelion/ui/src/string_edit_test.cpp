// The host's edit field in a dialog: subclassed from the template with DDX_Control, its text
// exchanged as a string, and F1 inside it still asking for the control's help topic.
#include "vrelion/ui/string_edit.h"

#include <gtest/gtest.h>

#include "dialog_test_support.h"
#include "framework/data_exchange.h"
#include "vrelion/ui/dialog.h"
#include "win/keys.h"

namespace vrui::testing {
namespace {

// Keeps the edit object and its text public, so the test can set the text before DoModal and
// inspect both afterwards.
class CNameDialog : public CVrUiDialog {
public:
    CNameDialog() : CVrUiDialog(kLibrariesDialog, nullptr, TestResources()) {}
    CVrUiStringEdit m_name_edit;
    CString m_name;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        // Attaches the edit object to the template's control; DDX_Text below then moves the text
        // in the direction that dx asks for.
        DDX_Control(dx, kNameEdit, m_name_edit);
        DDX_Text(dx, kNameEdit, m_name);
    }
};

class UiStringEditTest : public DialogTest {};

TEST_F(UiStringEditTest, StringEditsAreSubclassedAndExchangeTheirText) {
    CNameDialog dialog;
    dialog.SetContextHelpPrefix(u"VCTT");
    dialog.m_name = u"Blocks";
    bool subclassed = false;
    CString shown;
    controls::SetModalAnswerer([&](controls::ModalContext& ctx) {
        // Only the dialog's first round is answered; returning false declines the others.
        if (ctx.kind() != controls::ModalKind::kDialog || ctx.round() != 0) {
            return false;
        }
        // The permanent map holds only attached objects, so a control that was not subclassed
        // yields null here, not a temporary wrapper.
        CWnd* edit = CWnd::FromHandlePermanent(GetDlgItem(ctx.window(), kNameEdit));
        subclassed =
            edit == &dialog.m_name_edit && edit->IsKindOf(CONTORA_RUNTIME_CLASS(CVrUiStringEdit));
        // Read before typing, to catch the text that m_name supplied.
        dialog.m_name_edit.GetWindowText(shown);
        ctx.TypeInto(kNameEdit, u"Home - Space Planner");
        ctx.PressKey(VK_F1);
        ctx.ClickButton(IDOK);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(subclassed);
    EXPECT_EQ(shown, u"Blocks");
    // IDOK carried the typed text back into m_name.
    EXPECT_EQ(dialog.m_name, u"Home - Space Planner");
    EXPECT_EQ(m_help_topics, std::vector<std::u16string>{u"VCTT1001"});
    // The window is gone after DoModal, and the edit object has let go of its handle.
    EXPECT_EQ(dialog.m_name_edit.m_hWnd, nullptr);
}

}  // namespace
}  // namespace vrui::testing
