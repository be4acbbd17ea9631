// PNG snapshots of windows, for headless runs and tests.
#pragma once

#include <string>

#include "win/types.h"

namespace win {

// Paints what is pending and writes the window with its children (its whole window rectangle)
// as a PNG file. A window that is not visible (hidden itself or inside a hidden parent) is
// painted for the snapshot into a surface of its own, as if shown, with its visible
// children; nothing on the screen changes. False for a bad window or an unwritable file.
bool SnapshotWindow(HWND hwnd, const std::string& png_path);

}  // namespace win
