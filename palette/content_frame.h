// CVrCtContentFrame: the one palette inside the palette set, the frame that will create and
// lay out the palette's toolbars, tab strip, pane groups and status bar and own the content
// views.
//
// Left out for now: the whole creation sequence (registry object, toolbars, status bar,
// content browser, image lists, tab strip, the four views), layout, focus, the frame's
// commands and every registered message but "EnableViewSizing". The frame makes its window
// and nothing else, so navigating always fails and there is never a custom tab.
#pragma once

#include "framework/cstring.h"
#include "vrelion/ui/palette.h"

class CVrCtContentFrame : public CNwUiPalette {
    CONTORA_DECLARE_DYNAMIC(CVrCtContentFrame)
public:
    // View indices (the tabs of the content views).
    static constexpr int kFoldersView = 0;
    static constexpr int kOpenDrawingsView = 1;
    static constexpr int kCustomView = 2;
    static constexpr int kHistoryView = 3;

    CVrCtContentFrame();
    ~CVrCtContentFrame() override;

    // Makes view_index the current view when it is not, then asks it to go to path (a
    // Windows path with backslashes). FALSE when there is no such view or it cannot go there;
    // with no content views yet, always FALSE.
    BOOL GoToPath(int view_index, const CString& path);
    // Whether a registered application provides a custom view (so that there is a custom tab).
    BOOL HasCustomTab() const;

    // Set by "EnableViewSizing" (the set posts it after adding the frame).
    BOOL IsViewSizingEnabled() const { return m_viewSizingEnabled; }

protected:
    LRESULT OnEnableViewSizing(WPARAM wp, LPARAM lp);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    BOOL m_viewSizingEnabled = FALSE;
};
