// How a control of a resizable dialog follows the dialog's size.
#pragma once

#include <optional>

#include "win/dialog_template.h"
#include "win/types.h"

namespace vrui {

// percent of delta, rounded half away from zero, so that growing and shrinking by the same
// amount give the same place back.
int ShareOf(int delta, int percent);

// The rectangle of a control whose template place is `original` after the dialog's client
// area changed by dx, dy: each edge moves by its share of the change.
RECT FollowResize(const RECT& original, const win::ResizeRule& rule, int dx, int dy);

// Where `current` was at the template size, for a control first seen after the dialog had
// already changed its size by dx, dy (the inverse of FollowResize).
RECT OriginalPlace(const RECT& current, const win::ResizeRule& rule, int dx, int dy);

// The rule of SetControlProperty's shares: move and grow, in percent, each direction's two
// shares together at most 100. Nothing for shares out of range.
std::optional<win::ResizeRule> RuleFromShares(int move_x, int move_y, int grow_x, int grow_y);

}  // namespace vrui
