// Bitmaps and icons from file data (BMP, PNG, ICO/CUR), as resource modules hold them, and the
// system's own icons and cursors.
#pragma once

#include <span>

#include "win/cursor.h"
#include "win/icon.h"
#include "win/types.h"

namespace gdi {

// A bitmap from BMP data (a file with BITMAPFILEHEADER, 1/4/8/16/24/32 bits per pixel,
// uncompressed or bit fields, bottom-up or top-down) or PNG data, told apart by their
// signatures. A 1-bit BMP whose palette is black and white becomes a monochrome bitmap; every
// other image a 32-bit one (PNG and 32-bit BMP keep their alpha). Null with ERROR_INVALID_DATA
// on damaged or unsupported data. DeleteObject frees it.
HBITMAP CreateBitmapFromImageData(std::span<const BYTE> data);

// An icon from .ico (or .cur) data whose entries are BMP (colour + mask) or PNG images. It picks
// the entry closest to the desired size, preferring more colours, and scales it when no entry
// has that size; a desired size of 0 takes the chosen entry's own size (the entry nearest to
// 32×32). Null with ERROR_INVALID_DATA on damaged data. DestroyIcon frees it.
HICON CreateIconFromIcoData(std::span<const BYTE> data, int desired_width, int desired_height);

}  // namespace gdi
