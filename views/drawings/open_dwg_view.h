// VrCtOpenDwgView: the open drawings tab (tab 1). It attaches to the frame with its 6 images;
// its navigator starts empty, as its nodes are the drawings open in the host.
//
// What it does not do yet: the host's reactors and documents, the drawing nodes and their content
// types: the navigator stays empty and GoToPath answers as the base does.
#pragma once

#include "content/content_view.h"

class VrCtOpenDwgView : public VrCtContentView {
public:
    // The tab's image strips: image count, small (16 by 16) and large (32 by 32) bitmap ids.
    static constexpr int kImageCount = 6;
    static constexpr int kSmallBitmap = 145;
    static constexpr int kLargeBitmap = 146;

    VrCtOpenDwgView();
    ~VrCtOpenDwgView() override;

    // Fails unless the frame has a window; stores it and creates the tab's panes.
    BOOL AttachToFrame(CVrCtContentFrame* frame) override;
    // Loads the tab's images into the shared lists.
    BOOL InitializeTab() override;
};
