// The basic controls' page of the control gallery: every control in its states (normal, hot,
// pressed, disabled, focused, selected, default), painted headless into PNG files.
#pragma once

#include <string>

namespace controls {

// Registers the basic controls if needed, builds the page's windows, writes basic-*.png into
// `folder` (which must exist) and destroys the windows again. The animation panel plays
// animation 129 of the executable when it has one. False when a file cannot be written.
bool RenderBasicGallery(const std::string& folder);

}  // namespace controls
