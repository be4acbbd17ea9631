// Key events of the display as the window manager's key input (win/input.h). The virtual key
// sent for a press is remembered by hardware key, so that the release sends the same key
// even when the modifiers changed in between, and so that every key still down can be let go
// when the display takes the keyboard away (focus moved to another program).
#pragma once

#include <gdk/gdk.h>

#include <map>

#include "win/types.h"

namespace present {

class KeyboardInput {
public:
    // Each answers whether it queued input.
    bool Press(const GdkEventKey& event);
    bool Release(const GdkEventKey& event);
    bool ReleaseAll();

private:
    std::map<guint16, UINT> m_down;  // hardware keycode -> virtual key sent for its press
};

}  // namespace present
