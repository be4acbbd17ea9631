// CNwUiPalette: a page of a palette set. It is a child window of its set, shown over the set's
// palette area while it is the active palette, and names the tab it has when the set holds
// several.
#pragma once

#include "framework/wnd.h"
#include "registry/registry.h"

class CNwUiPaletteSet;

class CNwUiPalette : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CNwUiPalette)
public:
    CNwUiPalette();
    ~CNwUiPalette() override;

    // The palette's window as a child of `set` (WS_CHILD and WS_CLIPCHILDREN are added to
    // `style`), named `name`, with palette flags kept for the derived class. The palette is
    // not added to the set: AddPalette does that.
    virtual BOOL Create(DWORD style, LPCWSTR name, CNwUiPaletteSet* set, DWORD flags = 0);

    CNwUiPaletteSet* GetPaletteSet() const { return m_set; }
    CString GetName() const { return m_name; }
    void SetName(LPCWSTR name);
    DWORD GetPaletteFlags() const { return m_flags; }

    // Whether the framework may give the focus to the palette on a press; the base: yes
    // while the palette's window is enabled and visible.
    virtual BOOL CanFrameworkTakeFocus();

    // Overridables.
    // The palette becomes the active one / stops being it; FALSE refuses the change.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // The name the palette's kind is stored under.
    virtual CString GetClassName() const;
    // Sizing bounds of the palette; the defaults are 0 by 0 and no limit.
    virtual void GetMinimumSize(CSize& size);
    virtual void GetMaximumSize(CSize& size);
    // Renaming: EditName applies `name` when NameEditValidation accepts it (the base accepts
    // any name that is not empty or blank).
    virtual BOOL NameEditValidation(LPCWSTR name);
    virtual BOOL EditName(LPCWSTR name);
    // The palette's own settings under an open registry key; the base reads and writes the
    // palette's name as the value "Name".
    virtual BOOL Load(HKEY key);
    virtual BOOL Save(HKEY key);
    // A tooltip asks for its text (TTN_NEEDTEXTW from a child control, `info` a
    // NMTTDISPINFOW); TRUE when the text was given. The base gives none.
    virtual BOOL OnToolTipText(UINT id, NMHDR* info, LRESULT* result);

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CNwUiPaletteSet;
    CNwUiPaletteSet* m_set = nullptr;
    CString m_name;
    DWORD m_flags = 0;
};
