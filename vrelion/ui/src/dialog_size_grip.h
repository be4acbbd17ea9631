// The size grip of a resizable dialog: a small child in the bottom-right corner, above the
// other controls, that answers hit tests as the frame's bottom-right corner and starts the
// dialog's sizing drag when pressed.
#pragma once

#include "framework/wnd.h"

class CNwUiBaseDialog;

class CNwUiSizeGrip : public CWnd {
public:
    // Side of the square grip, in pixels.
    static constexpr int kSize = 14;

    explicit CNwUiSizeGrip(CNwUiBaseDialog* dialog) : m_dialog(dialog) {}
    // Creates the grip in the corner of the dialog's client area, at the top of the z-order.
    BOOL CreateGrip();
    // Puts the grip back into the corner (after a size change); hidden while maximised.
    void Place();

protected:
    void OnPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT hit, CPoint point);
    void PostNcDestroy() override;

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    CNwUiBaseDialog* m_dialog;
};
