// Painting shared by the controls: the modern push-button face, the focus rectangle, the
// check box and radio glyphs and the drop-down arrow, all in the system colours so that a
// colour-scheme change repaints right.
#pragma once

#include "win/types.h"

namespace controls {

enum class FaceState { kNormal, kHot, kPressed, kDisabled };

struct PushButtonFace {
    FaceState state = FaceState::kNormal;
    bool is_default = false;  // the default button of its dialog: a highlight-coloured border
    bool flat = false;        // BS_FLAT and tool buttons: no border unless hot or pressed
};

// Fills `rect` with the face and draws its border: a one-pixel frame in the shadow colour
// (two pixels in the highlight colour for the default button), a hot face tinted towards the
// highlight colour, a pressed face darker. Answers the content rectangle inside the border.
RECT DrawPushButtonFace(HDC hdc, const RECT& rect, const PushButtonFace& face);

// The dotted focus frame, `inset` pixels inside `rect`.
void DrawFocusRectangle(HDC hdc, const RECT& rect, int inset = 0);

// A square check box (13 by 13 at 96 dpi) at `box`: a window-coloured square with a shadow
// frame, and a check mark (checked) or a filled square (indeterminate).
enum class CheckState { kUnchecked, kChecked, kIndeterminate };
void DrawCheckBoxGlyph(HDC hdc, const RECT& box, CheckState state, FaceState face);
void DrawRadioGlyph(HDC hdc, const RECT& box, bool checked, FaceState face);

// A small downward triangle centred in `rect` (combo boxes, drop-down parts).
void DrawDropDownArrow(HDC hdc, const RECT& rect, COLORREF color);
// A small triangle pointing up, down, left or right centred in `rect` (up-down arrows,
// scroll arrows).
enum class ArrowDirection { kUp, kDown, kLeft, kRight };
void DrawArrow(HDC hdc, const RECT& rect, ArrowDirection direction, COLORREF color);

// A colour `percent` of the way from `from` to `to`.
COLORREF BlendColor(COLORREF from, COLORREF to, int percent);

}  // namespace controls
