// VrCtCustomView: the custom tab (tab 2). It attaches to the frame with its one image and
// starts its navigator with the root node named by resource string 61235.
//
// What it does not do yet: the registered applications' nodes below the root and their content
// extensions: GoToPath refuses every path (the base's
// answer, TRUE for doing nothing, would make the navigate commands report a navigation that
// did not happen).
#pragma once

#include "content/content_view.h"

class VrCtCustomView : public VrCtContentView {
public:
    // The tab's image strips: image count, small (16 by 16) and large (32 by 32) bitmap ids.
    static constexpr int kImageCount = 1;
    static constexpr int kSmallBitmap = 147;
    static constexpr int kLargeBitmap = 148;

    VrCtCustomView();
    ~VrCtCustomView() override;

    // Fails unless the frame has a window; stores it and creates the tab's panes.
    BOOL AttachToFrame(CVrCtContentFrame* frame) override;
    // Loads the tab's images into the shared lists and inserts the root node.
    BOOL InitializeTab() override;
    // FALSE: this tab cannot go to paths yet.
    BOOL GoToPath(LPCWSTR path) override;
    HTREEITEM GetRootNode() const { return m_root; }

private:
    HTREEITEM m_root = nullptr;
};
