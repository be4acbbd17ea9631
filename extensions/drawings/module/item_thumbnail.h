// The thumbnails of drawing files that the folders tab shows in its large-icon mode.
#pragma once

#include <cairo.h>

#include <string>

#include "win/types.h"

namespace drawings {

// The drawing file's thumbnail as a 32-bit bitmap of size x size pixels that the caller deletes:
// the image embedded in the file when it has one (read without parsing the rest of the file),
// scaled to fit and centred on white, else a rendering of its model space. Null with the last
// error set when the file cannot be read: the path's error (ERROR_FILE_NOT_FOUND...) or
// ERROR_INVALID_DATA for a file that is not a readable drawing; ERROR_INVALID_PARAMETER for a
// size below 1 or above 1024.
HBITMAP DrawingThumbnail(const std::u16string& drawing_path, int size);

// A 32-bit top-down DIB section of width x height pixels and, in *surface, a cairo image
// surface over its bits; the caller destroys the surface before deleting the bitmap. Null
// (and no surface) when the size is not positive or the memory cannot be had.
HBITMAP CreateCanvasBitmap(int width, int height, cairo_surface_t** surface);

// Image lists take magenta (255, 0, 255) as their transparent colour, which is also colour 6 of
// every drawing: such pixels of the size x size canvas become the colour next to it, so that
// they stay drawn.
void KeepOffTheMaskColour(cairo_surface_t* canvas, int size);

}  // namespace drawings
