// VrCtHistoryView: the history tab (tab 3). It attaches to the frame with its one image and
// starts its navigator with the root node named "History" (resource string 6140).
//
// What it does not do yet: the recorded locations under the root, loading and saving them, and
// selecting them: GoToPath answers as the base does.
#pragma once

#include "content/content_view.h"

class VrCtHistoryView : public VrCtContentView {
public:
    // The tab's image strips: image count, small (16 by 16) and large (32 by 32) bitmap ids.
    static constexpr int kImageCount = 1;
    static constexpr int kSmallBitmap = 157;
    static constexpr int kLargeBitmap = 156;

    VrCtHistoryView();
    ~VrCtHistoryView() override;

    // Fails unless the frame has a window; stores it and creates the tab's panes.
    BOOL AttachToFrame(CVrCtContentFrame* frame) override;
    // Loads the tab's images into the shared lists and inserts the root node.
    BOOL InitializeTab() override;
    HTREEITEM GetRootNode() const { return m_root; }

private:
    HTREEITEM m_root = nullptr;
};
