// CCreateContext: what a frame or a splitter needs to make its views. It travels as the
// creation parameter (CWnd::Create's last argument, lpCreateParams of WM_CREATE) of the frame
// and of each view it creates.
#pragma once

#include "framework/object.h"

class CFrameWnd;
class CView;

struct CCreateContext {
    // The class of the view to create (dynamically creatable, derived from CWnd).
    CRuntimeClass* m_pNewViewClass = nullptr;
    // Documents are not part of this framework: always null.
    void* m_pCurrentDoc = nullptr;
    // The view the new one is made beside, and the frame it goes into.
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
