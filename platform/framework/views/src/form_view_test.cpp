// CFormView: a view made from a dialog template of the resource chain, its creation order,
// data exchange both ways with a tree and a list bound by DDX_Control, the dialog keyboard
// through PreTranslateMessage, the focus it keeps, and a template that is missing.

#include "framework/form_view.h"

#include <gtest/gtest.h>

#include "controls/button.h"
#include "controls/dialog.h"
#include "controls/edit.h"
#include "framework/data_exchange.h"
#include "framework/frame_wnd.h"
#include "framework/list_ctrl.h"
#include "framework/tree_ctrl.h"
#include "views_test_support.h"
#include "win/keys.h"

namespace framework::testing {

// Template 200: a tree (1009), a list (1008), an edit (1010) and a check box (1011).
class ExchangeForm : public CFormView {
    CONTORA_DECLARE_DYNCREATE(ExchangeForm)
public:
    ExchangeForm() : CFormView(200) {}

    CTreeCtrl m_tree;
    CListCtrl m_list;
    CString m_name = u"plan.dxf";
    int m_details = BST_CHECKED;

    int m_creates = 0;
    bool m_controls_at_create = true;
    CRuntimeClass* m_class_at_create = nullptr;

    void DoDataExchange(CDataExchange* dx) override {
        CFormView::DoDataExchange(dx);
        DDX_Control(dx, 1009, m_tree);
        DDX_Control(dx, 1008, m_list);
        DDX_Text(dx, 1010, m_name);
        DDX_Check(dx, 1011, m_details);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFormView::OnCreate(cs) == -1) {
            return -1;
        }
        ++m_creates;
        m_controls_at_create = ::GetDlgItem(m_hWnd, 1009) != nullptr;
        if (auto* context = static_cast<CCreateContext*>(cs->lpCreateParams)) {
            m_class_at_create = context->m_pNewViewClass;
        }
        return 0;
    }
    CONTORA_DECLARE_MESSAGE_MAP()
};
CONTORA_IMPLEMENT_DYNCREATE(ExchangeForm, CFormView)
CONTORA_BEGIN_MESSAGE_MAP(ExchangeForm, CFormView)
CONTORA_ON_WM_CREATE()
CONTORA_END_MESSAGE_MAP()

// A form whose template is not in any module of the chain.
class MissingForm : public CFormView {
    CONTORA_DECLARE_DYNCREATE(MissingForm)
public:
    MissingForm() : CFormView(9999) {}
};
CONTORA_IMPLEMENT_DYNCREATE(MissingForm, CFormView)

namespace {

class FwViewsFormViewTest : public ViewsTest {
protected:
    ExchangeForm* MakeForm() {
        CCreateContext context;
        context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(ExchangeForm);
        m_frame = new CFrameWnd;
        if (!m_frame->Create(nullptr, u"form", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(30, 30, 480, 360), nullptr, 0, &context)) {
            m_frame = nullptr;
            return nullptr;
        }
        m_frame->InitialUpdateFrame(nullptr, TRUE);
        Pump();
        return static_cast<ExchangeForm*>(m_frame->GetActiveView());
    }
    void TearDown() override {
        if (m_frame && ::IsWindow(m_frame->m_hWnd)) {
            m_frame->DestroyWindow();
        }
        ViewsTest::TearDown();
    }
    static HWND Focus() { return GetFocus(); }

    CFrameWnd* m_frame = nullptr;
};

TEST_F(FwViewsFormViewTest, TheTemplatesControlsAreTheViewsChildrenBoundByDataExchange) {
    ExchangeForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDlgCtrlID(), 59648);
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    EXPECT_FALSE(form->GetStyle() & (WS_POPUP | WS_CAPTION));
    EXPECT_TRUE(form->GetExStyle() & WS_EX_CONTROLPARENT);
    // OnCreate ran once, before the controls, with the creation context.
    EXPECT_EQ(form->m_creates, 1);
    EXPECT_FALSE(form->m_controls_at_create);
    EXPECT_EQ(form->m_class_at_create, CONTORA_RUNTIME_CLASS(ExchangeForm));

    HWND tree = ::GetDlgItem(form->m_hWnd, 1009);
    HWND list = ::GetDlgItem(form->m_hWnd, 1008);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(GetParent(tree), form->m_hWnd);
    EXPECT_EQ(form->m_tree.m_hWnd, tree) << "DDX_Control subclassed it";
    EXPECT_EQ(CWnd::FromHandlePermanent(tree), &form->m_tree);
    EXPECT_EQ(form->m_list.m_hWnd, list);
    // Filled by OnInitialUpdate's UpdateData(FALSE).
    CString text;
    form->GetDlgItemText(1010, text);
    EXPECT_EQ(text.str(), u"plan.dxf");
    EXPECT_EQ(form->IsDlgButtonChecked(1011), static_cast<UINT>(BST_CHECKED));

    // The bound objects drive the controls.
    HTREEITEM root = form->m_tree.InsertItem(u"Drawings");
    form->m_tree.InsertItem(u"plan.dxf", root);
    EXPECT_EQ(::SendMessageW(tree, TVM_GETCOUNT, 0, 0), 2);
    form->m_list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
    form->m_list.InsertItem(0, u"Block A");
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);

    // And back: what the user types and clicks reaches the members.
    HWND edit = ::GetDlgItem(form->m_hWnd, 1010);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    win::input::TypeText(u"site.dxf");
    CRect check = ChildRect(::GetDlgItem(form->m_hWnd, 1011));
    win::input::Click(form->m_hWnd, check.CenterPoint());
    Pump();
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->m_name.str(), u"site.dxf");
    EXPECT_EQ(form->m_details, BST_UNCHECKED);
}

TEST_F(FwViewsFormViewTest, TheScrollSizesStartAsTheTemplatesSize) {
    ExchangeForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    CRect units(0, 0, 200, 150);
    ::MapDialogRect(form->m_hWnd, units);
    EXPECT_EQ(form->GetTotalSize(), units.Size());
    CRect client;
    form->GetClientRect(client);
    // The frame's client area (450 × 330 less the frame) is smaller than 200 × 150 units.
    EXPECT_EQ((form->GetStyle() & WS_VSCROLL) != 0, client.Height() < units.Height());
}

TEST_F(FwViewsFormViewTest, TabMovesThroughTheControlsThroughPreTranslateMessage) {
    ExchangeForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    HWND tree = ::GetDlgItem(form->m_hWnd, 1009);
    HWND list = ::GetDlgItem(form->m_hWnd, 1008);
    HWND edit = ::GetDlgItem(form->m_hWnd, 1010);
    HWND check = ::GetDlgItem(form->m_hWnd, 1011);
    ::SetFocus(tree);

    // The window system's own loop knows nothing of the view: the tree keeps the focus.
    win::input::KeyPress(VK_TAB);
    win::input::PumpUntilIdle();
    EXPECT_EQ(Focus(), tree);

    const HWND order[] = {list, edit, check, tree};
    for (HWND next : order) {
        win::input::KeyPress(VK_TAB);
        Pump();
        EXPECT_EQ(Focus(), next);
    }
    win::input::KeyPress(VK_TAB, win::input::kShift);
    Pump();
    EXPECT_EQ(Focus(), check);
}

TEST_F(FwViewsFormViewTest, TheFocusGoesBackToTheControlThatHadIt) {
    ExchangeForm* form = MakeForm();
    ASSERT_NE(form, nullptr);
    HWND edit = ::GetDlgItem(form->m_hWnd, 1010);
    ::SetFocus(edit);
    form->OnActivateView(FALSE, nullptr, form);
    ::SetFocus(m_frame->m_hWnd);  // the frame hands it to the active view...
    EXPECT_EQ(Focus(), edit) << "...which gives it to the control it remembered";
}

TEST_F(FwViewsFormViewTest, AMissingTemplateFailsTheViewAndItsFrame) {
    CCreateContext context;
    context.m_pNewViewClass = CONTORA_RUNTIME_CLASS(MissingForm);
    auto* frame = new CFrameWnd;
    EXPECT_FALSE(frame->Create(nullptr, u"form", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                               nullptr, 0, &context));
    // The frame deleted itself and the view too; the leak checker of the sanitizer build
    // sees that nothing stays behind.
}

}  // namespace
}  // namespace framework::testing
