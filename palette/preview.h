// CVrCtPreview: the preview pane.
#pragma once

#include "framework/wnd.h"

class CVrCtPreview : public CWnd {
public:
    // A new capture at the next paint.
    void RequestRedraw() { Invalidate(); }
};
