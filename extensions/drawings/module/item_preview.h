// The preview of one named item of a drawing, drawn straight into the palette's preview
// window while it paints: the preview pane copies whatever is in its client area right after.
#pragma once

#include "content_item.h"
#include "drawing/model.h"
#include "win/types.h"

namespace drawings {

// Draws the item into the preview window's client area (its whole area, background included),
// scaled to fit; S_OK, or an HRESULT with an error object set (SetErrorInfo, help context 4:
// the palette shows the text in its status area) when it cannot draw: a window that is gone,
// an item the drawing does not hold. An xref whose drawing cannot be found draws a text that
// says so and answers S_OK.
HRESULT DrawItemPreview(HWND window, const drawing::Drawing& drawing, const ItemRef& item);

}  // namespace drawings
