// VrCtToolbarItems: the main toolbar's addressable items as the frame reaches them, and the
// flag that the navigation under way comes from the back or forward list.
//
// The toolbar's buttons and flyouts are not made yet, so every pointer stays null; the frame
// checks each before use.
#pragma once

class CWnd;

struct VrCtToolbarItems {
    CWnd* m_upButton = nullptr;
    CWnd* m_previewButton = nullptr;
    CWnd* m_descriptionButton = nullptr;
    CWnd* m_treeButton = nullptr;
    CWnd* m_viewModeFlyout = nullptr;
    CWnd* m_backFlyout = nullptr;
    CWnd* m_forwardFlyout = nullptr;
    bool m_navigatingFromHistoryList = false;
};
