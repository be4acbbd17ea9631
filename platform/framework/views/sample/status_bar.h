// The sample's status bar: a control bar along the bottom of the frame with one line of text,
// as high as the default GUI font needs.
#pragma once

#include "framework/control_bar.h"

class CSampleStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent);
    void SetText(const CString& text);
    const CString& GetText() const { return m_text; }

    // As long as the side, one text line high.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void OnPaint();
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    CString m_text;
};
