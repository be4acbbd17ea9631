// VrCtDesktopView: the folders tab (tab 0). It attaches to the frame with its 44 images and
// starts its navigator with the desktop root node, named by resource string 61204.
//
// What it does not do yet: the shell namespace below the desktop (computer, drives, network,
// folders, drawings and their content types), its item lists, network connections, dropping
// and dragging, and going to paths: GoToPath refuses every path (the base's
// answer, TRUE for doing nothing, would make the navigate commands report a navigation that
// did not happen).
#pragma once

#include "content/content_view.h"

class VrCtDesktopView : public VrCtContentView {
public:
    // The tab's image strips: image count, small (16 by 16) and large (32 by 32) bitmap ids.
    static constexpr int kImageCount = 44;
    static constexpr int kSmallBitmap = 141;
    static constexpr int kLargeBitmap = 142;

    VrCtDesktopView();
    ~VrCtDesktopView() override;

    // Fails unless the frame has a window; stores it and creates the tab's panes.
    BOOL AttachToFrame(CVrCtContentFrame* frame) override;
    // Loads the tab's images into the shared lists and inserts the root node.
    BOOL InitializeTab() override;
    // FALSE: this tab cannot go to paths yet.
    BOOL GoToPath(LPCWSTR path) override;
    // The home location: where the Home command and the first navigation go.
    void SetHome(const CString& home) { m_home = home; }
    const CString& GetHome() const { return m_home; }
    HTREEITEM GetDesktopNode() const { return m_desktopNode; }

    // ---- palette contents: filling, columns, sorting, status text, opening, shortcuts,
    // ---- context menus, home and favourites (desktop_palette*.cpp and neighbours) ----

    // ---- end of palette contents ----

private:
    // ---- palette contents' members ----

    // ---- end of palette contents' members ----

    CString m_home;
    HTREEITEM m_desktopNode = nullptr;
};
