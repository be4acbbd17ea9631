// Animation strips: the frames of an animation (such as the search animation an animation
// control plays) as one bitmap of frames side by side, with the frame size and delay. The
// script's `animation` statement makes them; they are resources of type "AVI", the type an
// animation control opens.
#pragma once

#include <optional>

#include "fs/module.h"
#include "win/types.h"

namespace win {

struct AnimationStrip {
    HBITMAP bitmap = nullptr;  // frame_count frames of frame_width, left to right; the caller
                               // deletes it (DeleteObject)
    int frame_width = 0;
    int frame_height = 0;
    int frame_count = 0;
    UINT frame_delay_ms = 0;
};

// Nothing on a miss (the resource error), or with ERROR_INVALID_DATA for damaged data.
std::optional<AnimationStrip> LoadAnimationStrip(HINSTANCE instance, LPCWSTR id);

}  // namespace win
