// The host's tooltip control: the framework's tooltip, created as the palette's tips want it
// (shown whether or not the window is active, long texts wrapped).
#pragma once

#include "framework/tool_tip_ctrl.h"

class CNwToolTipCtrl : public CToolTipCtrl {
    CONTORA_DECLARE_DYNAMIC(CNwToolTipCtrl)
public:
    // Texts wider than this wrap, in pixels.
    static constexpr int kMaxTipWidth = 300;

    CNwToolTipCtrl() = default;

    // A topmost pop-up owned by parent, with TTS_ALWAYSTIP unless the style says otherwise,
    // and the maximum tip width.
    BOOL Create(CWnd* parent, DWORD style = TTS_ALWAYSTIP);
};
