// CCtStatusBar: the palette's status bar, an owner-drawn button (control id 1035) at the
// bottom of the content frame that shows the window text the frame gives it, in the default
// GUI font, on the button face, shortened with ellipses when it does not fit.
//
// What it does not do yet: the tooltip with the whole text when it is cut, passing right
// clicks to the frame and handing the focus back; it only records that the text was cut.
#pragma once

#include "framework/button.h"

class CCtStatusBar : public CButton {
    CONTORA_DECLARE_DYNAMIC(CCtStatusBar)
public:
    static constexpr UINT kControlId = 1035;

    CCtStatusBar();
    ~CCtStatusBar() override;

    // A visible owner-drawn child of `parent` with id 1035 and the default GUI font.
    BOOL CreateBar(CWnd* parent);
    // Whether the last drawing had to shorten the text.
    BOOL IsTextTruncated() const { return m_textTruncated; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    BOOL m_textTruncated = FALSE;
};
