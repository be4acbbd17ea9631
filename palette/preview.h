// CVrCtPreview: the preview pane (form template 170). The owning content view draws the
// selected item straight into the pane once; the pane then copies those pixels into one
// picture shared by all preview panes and, until the next change, repaints by scaling that
// picture to its height with the aspect kept, with up to two 16 by 16 overlay icons.
//
// A capture happens only while the whole pane lies inside the desktop work area (pixels
// under a task bar are not the pane's), so a pane partly below it keeps the last picture
// until it is fully visible and painted again.
#pragma once

#include "framework/form_view.h"
#include "framework/gdi_objects.h"
#include "palette/preview_close_button.h"

class CVrCtViewFrame;

class CVrCtPreview : public CFormView {
    CONTORA_DECLARE_DYNCREATE(CVrCtPreview)
public:
    static constexpr UINT kTemplate = 170;
    // Overlays: bitmap 150 at the bottom right, bitmap 211 at the bottom left.
    static constexpr UINT kFirstOverlayBitmap = 150;
    static constexpr UINT kSecondOverlayBitmap = 211;
    static constexpr UINT kShowFirstOverlay = WM_USER + 1;
    static constexpr UINT kHideFirstOverlay = WM_USER + 2;
    static constexpr UINT kShowSecondOverlay = WM_USER + 3;
    static constexpr UINT kHideSecondOverlay = WM_USER + 4;

    CVrCtPreview();
    ~CVrCtPreview() override;

    // A new capture at the next paint.
    void RequestRedraw();

    bool NeedsCapture() const { return m_needsCapture != 0; }
    bool FirstOverlayShown() const { return m_firstOverlayShown != 0; }
    bool SecondOverlayShown() const { return m_secondOverlayShown != 0; }
    CVrCtPaneCloseButton& GetCloseButton() { return m_closeButton; }

    // The picture shared by all preview panes (null before the first capture) and its size.
    static HBITMAP CapturedPicture();
    static CSize CapturedSize();

protected:
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnRButtonUp(UINT nFlags, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint pt);
    void OnSysColorChange();
    LRESULT OnShowFirstOverlay(WPARAM, LPARAM);
    LRESULT OnHideFirstOverlay(WPARAM, LPARAM);
    LRESULT OnShowSecondOverlay(WPARAM, LPARAM);
    LRESULT OnHideSecondOverlay(WPARAM, LPARAM);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    // Step 1 of drawing: false when the picture could not be taken now.
    bool Capture(CDC* dc);
    void DrawScaled(CDC* dc) const;
    void DrawOverlays(CDC* dc);
    void SetOverlay(BYTE& flag, bool shown);
    bool LiesInsideWorkArea() const;

    CVrCtPaneCloseButton m_closeButton;
    CVrCtViewFrame* m_paneGroup = nullptr;
    BYTE m_needsCapture = 1;
    BYTE m_firstOverlayShown = 0;
    BYTE m_secondOverlayShown = 0;
    CBitmap m_firstOverlay;
    CBitmap m_secondOverlay;
};
