// The host's resizable dialogs. A dialog is built from a template of the resource module it is
// constructed with (or of the resource chain when none is given) and gets:
//
// - a sizing frame (WS_THICKFRAME is added to the template's style) and a size grip in the
//   bottom-right corner; dragging the frame or the grip resizes the dialog;
// - controls that follow the size: each edge of a control moves by a share, in percent, of the
//   change of the dialog's client size since the template layout. The shares come from the
//   template's resize rules, or from SetControlProperty, which wins;
// - the template size as its minimum tracking size;
// - its size remembered per user under its dialog name: written when the window is
//   destroyed, read back at OnInitDialog and clamped to the work area (docs/host-ui-dialogs.md
//   names the key and values);
// - context help: F1 (WM_HELP), the Help button (IDHELP) or a click in context-help mode
//   (SC_CONTEXTHELP, then a click on a control; a right click or Escape leaves the mode) show a
//   host help topic made from the context-help prefix and the control's id, or the dialog's
//   help tag.
//
// Dialogs whose template has WS_CHILD (tab pages) get the control layout only: no frame, grip,
// minimum or remembered size.
//
// Left out: the caption's "?" button (the window manager draws none, so context-help mode is
// entered with SC_CONTEXTHELP), the help cursor (there is no IDC_HELP), the keyboard sizing of
// the system menu, and remembering the position.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "win/dialog_template.h"

class CNwUiSizeGrip;

class CNwUiBaseDialog : public CDialog {
    CONTORA_DECLARE_DYNAMIC(CNwUiBaseDialog)
public:
    // resources: the module of the template and of the controls' resources; null: the module
    // of the resource chain that has the template.
    explicit CNwUiBaseDialog(UINT template_id, CWnd* parent = nullptr,
                             HINSTANCE resources = nullptr);
    ~CNwUiBaseDialog() override;

    // The name under which the size is remembered; empty: not remembered. A name with a
    // backslash is refused (it would name a key path) and leaves the name as it was.
    BOOL SetDialogName(LPCWSTR name);
    const std::u16string& GetDialogName() const { return m_dialog_name; }
    void SetContextHelpPrefix(LPCWSTR prefix);
    void SetDialogHelpTag(LPCWSTR tag);

    // How control `id` follows the dialog's size: it moves right by move_x and down by move_y
    // percent of the change in width and height, and grows wider by grow_x and taller by
    // grow_y percent. Each share is 0 to 100 and move + grow at most 100 in each direction;
    // FALSE for other shares. May be called before or after the dialog exists.
    BOOL SetControlProperty(int id, int move_x, int move_y, int grow_x, int grow_y);

    INT_PTR DoModal() override;
    // Modeless, from the constructor's template.
    BOOL Create(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    // The help topic F1 on control `id` gives (id 0: the dialog itself): the context-help
    // prefix followed by the id in decimal when there is a prefix and the id is a control's
    // (neither 0 nor -1), otherwise the dialog's help tag. Empty: no help here, WM_HELP goes
    // on to the parent or owner.
    std::u16string HelpTopicFor(int id) const;
    // HKEY_CURRENT_USER's key of the remembered size; empty when there is no name or no
    // running host to name the profile.
    virtual std::u16string SizeRegistryKey() const;
    // The template size in pixels of the window (the minimum tracking size); zero before
    // OnInitDialog.
    CSize GetMinimumSize() const { return m_minimum_size; }
    // Starts the sizing drag for a frame hit code (HTLEFT..HTBOTTOMRIGHT) at a screen point:
    // the frame and the size grip call it when pressed.
    void BeginSizing(LRESULT hit, POINT screen);
    // The module of the template: the one given at construction, else the resource chain's.
    HINSTANCE GetResourceModule() const;

protected:
    // Shows a help topic; the host's help (vredHelp) by default.
    virtual bool ShowHelpTopic(const std::u16string& topic);
    // Changes the template copy before the window is made (pages make it a child).
    virtual void AdjustTemplate(win::DialogTemplate& dialog_template);
    // The template the window is made from (with the frame added); null before the first
    // DoModal or Create, or when the module has no such template.
    const win::DialogTemplate* GetTemplate() const { return m_template ? &*m_template : nullptr; }
    // Another template id (0 keeps it), and the module to take it from when the constructor
    // named none; for windows made later (tab pages).
    void ChangeTemplate(UINT template_id, HINSTANCE fallback_resources);
    // True for dialogs with a sizing frame (not tab pages).
    bool IsResizable() const { return m_resizable; }
    // Places every control for the current client size.
    void LayoutControls();
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnNcLButtonDown(UINT hit, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnHelpCommand();
    void OnSysCommand(UINT id, LPARAM lp);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    // Escape leaves context-help mode before it cancels the dialog.
    void OnCancel() override;

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    struct ControlPlace {
        HWND hwnd = nullptr;
        RECT original{};  // in client coordinates at the template's client size
        std::optional<win::ResizeRule> template_rule;
    };
    struct SizingDrag {
        LRESULT hit = 0;
        POINT start{};
        RECT start_rect{};
    };

    // The template copy with the frame added, loaded on first use; null when missing.
    const win::DialogTemplate* PrepareTemplate();
    void CaptureLayout();
    ControlPlace* PlaceOf(HWND control);
    win::ResizeRule RuleOf(const ControlPlace& place) const;
    void RestoreRememberedSize();
    void SaveSize();
    void EndSizing();
    void EndContextHelp();

    UINT m_template_id;
    HINSTANCE m_resources;
    std::optional<win::DialogTemplate> m_template;
    bool m_resizable = false;

    std::u16string m_dialog_name;
    std::u16string m_help_prefix;
    std::u16string m_help_tag;

    std::map<int, win::ResizeRule> m_properties;
    std::vector<ControlPlace> m_places;
    bool m_layout_captured = false;
    SIZE m_original_client{};
    CSize m_minimum_size;
    CNwUiSizeGrip* m_grip = nullptr;
    std::optional<SizingDrag> m_sizing;
    bool m_context_help = false;
};

// The palette's dialogs derive from these; both behave as CNwUiBaseDialog.
class CNwUiDialog : public CNwUiBaseDialog {
    CONTORA_DECLARE_DYNAMIC(CNwUiDialog)
public:
    using CNwUiBaseDialog::CNwUiBaseDialog;
};

class CVrUiDialog : public CNwUiDialog {
    CONTORA_DECLARE_DYNAMIC(CVrUiDialog)
public:
    using CNwUiDialog::CNwUiDialog;
};
