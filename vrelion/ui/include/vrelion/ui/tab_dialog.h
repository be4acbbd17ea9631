// Dialogs with tab pages. The main dialog is a resizable dialog (vrelion/ui/dialog.h) whose
// template holds a tab control; the first "SysTabControl32" of the template becomes its
// CNwUiTab. Each page is a child dialog made from a template of its own and placed over the
// tab's display area, as a child of the main dialog beside the tab control.
//
// - Switching pages (a click on a tab, the tab control's keys, or Ctrl+Tab and Ctrl+Shift+Tab
//   anywhere in the dialog) first checks the page being left with its data exchange
//   (UpdateData(TRUE)); when that fails the tab stays. The page left is hidden and disabled,
//   the new one shown and enabled. Hidden pages keep their windows and their data.
// - The pages follow the tab control when the dialog is resized; their own controls follow
//   them by their control properties.
// - Enter in a page presses the main dialog's default button (the dialog manager handles the
//   keys of a page as the main dialog's); SetDefaultButton moves that default.
#pragma once

#include <vector>

#include "framework/tab_ctrl.h"
#include "vrelion/ui/dialog.h"

class CNwUiTabMainDialog;

// A page: a child dialog without a frame (WS_CHILD | DS_CONTROL whatever its template says).
class CNwUiTabChildDialog : public CNwUiDialog {
    CONTORA_DECLARE_DYNAMIC(CNwUiTabChildDialog)
public:
    // The template id may also come later, with AddTab.
    explicit CNwUiTabChildDialog(UINT template_id = 0, CWnd* parent = nullptr,
                                 HINSTANCE resources = nullptr);

protected:
    void AdjustTemplate(win::DialogTemplate& dialog_template) override;
    // A page never ends the dialog: Enter and Escape belong to the main dialog.
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class CNwUiTab;
    BOOL CreatePage(UINT template_id, HINSTANCE resources, CWnd* main_dialog);
};

class CVrUiTabChildDialog : public CNwUiTabChildDialog {
    CONTORA_DECLARE_DYNAMIC(CVrUiTabChildDialog)
public:
    using CNwUiTabChildDialog::CNwUiTabChildDialog;
};

// The tab control of a main dialog and its pages. The pages' objects belong to the caller and
// must outlive their tabs (or be removed with DestroyTab first); their windows are made by
// AddTab and destroyed by DestroyTab (or with the dialog).
class CNwUiTab : public CTabCtrl {
    CONTORA_DECLARE_DYNAMIC(CNwUiTab)
public:
    // Inserts a tab at index (clamped to the count) with its page made from template_id of
    // the main dialog's resource module (the page's own module when it was constructed with
    // one). The first page added is shown. FALSE when the page cannot be made.
    BOOL AddTab(int index, LPCWSTR caption, UINT template_id, CNwUiTabChildDialog* child);
    // Removes the tab and destroys its page. When it was the active one, the tab now at its
    // index (or the one before) becomes active; without tabs no page is active.
    BOOL DestroyTab(int index);
    // Shows the page of index and hides the others, without checking the page left.
    BOOL SetActiveTab(int index);
    // -1 when no page is active.
    int GetActiveTab() const { return m_active; }
    int GetTabCount() const { return static_cast<int>(m_pages.size()); }
    CNwUiTabChildDialog* GetTabChild(int index) const;
    // Gives the focus to the first control of the active page that takes it (the page itself
    // when none does). FALSE without an active page.
    BOOL SetChildFocus();
    // Switches to the next (or previous) page, wrapping around, as the user does: the page
    // left is checked first.
    BOOL SwitchTab(bool forward);

    // Places the pages over the display area (the tab's window less its tab row and border).
    void LayoutPages();

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    BOOL OnSelChanging(NMHDR* header, LRESULT* result);
    BOOL OnSelChange(NMHDR* header, LRESULT* result);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CNwUiTabMainDialog;
    void ShowPage(int index, bool show);
    // UpdateData(TRUE) of the active page; TRUE without one.
    BOOL ValidateActivePage();

    HINSTANCE m_resources = nullptr;
    std::vector<CNwUiTabChildDialog*> m_pages;  // in tab order
    int m_active = -1;
};

class CVrUiTab : public CNwUiTab {
    CONTORA_DECLARE_DYNAMIC(CVrUiTab)
};

// The main dialog: a resizable dialog with one tab control.
class CNwUiTabMainDialog : public CNwUiDialog {
    CONTORA_DECLARE_DYNAMIC(CNwUiTabMainDialog)
public:
    explicit CNwUiTabMainDialog(UINT template_id, CWnd* parent = nullptr,
                                HINSTANCE resources = nullptr);

    CNwUiTab& GetTab() { return m_tab; }
    BOOL AddTab(int index, LPCWSTR caption, UINT template_id, CNwUiTabChildDialog* child) {
        return m_tab.AddTab(index, caption, template_id, child);
    }
    BOOL DestroyTab(int index) { return m_tab.DestroyTab(index); }
    BOOL SetActiveTab(int index) { return m_tab.SetActiveTab(index); }
    int GetActiveTab() const { return m_tab.GetActiveTab(); }
    BOOL SetChildFocus() { return m_tab.SetChildFocus(); }
    // Makes button id the default: it gets BS_DEFPUSHBUTTON and the previous default loses
    // it; Enter anywhere in the dialog, its pages included, presses it.
    void SetDefaultButton(UINT id);

    BOOL OnInitDialog() override;

protected:
    // Ctrl+Tab reaches the dialog as the dialog manager's "next control" request.
    LRESULT OnNextDlgCtl(WPARAM wp, LPARAM lp);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    CVrUiTab m_tab;
};

class CVrUiTabMainDialog : public CNwUiTabMainDialog {
    CONTORA_DECLARE_DYNAMIC(CVrUiTabMainDialog)
public:
    using CNwUiTabMainDialog::CNwUiTabMainDialog;
};
