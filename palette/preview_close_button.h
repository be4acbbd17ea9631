// CVrCtPaneCloseButton: the small flat close button in the top right corner of the preview
// and the description pane (s by s - 1 pixels, s the vertical scroll bar width). A click
// runs the pane's toggle for every pane group.
#pragma once

#include "framework/button.h"

class CVrCtPaneCloseButton : public CButton {
    CONTORA_DECLARE_DYNAMIC(CVrCtPaneCloseButton)
public:
    static constexpr UINT kId = 1;

    explicit CVrCtPaneCloseButton(UINT toggle_command);
    ~CVrCtPaneCloseButton() override;

    // Makes the button as a child of pane.
    BOOL CreateIn(CWnd* pane);
    // Places the button in the top right corner of a pane width pixels wide.
    void PlaceAt(int width);
    UINT ToggleCommand() const { return m_toggle; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    // The button's size: s by s - 1.
    static CSize ButtonSize();

protected:
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    UINT m_toggle;
};
