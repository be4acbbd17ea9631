// POSITION: the opaque place of an element in a framework list or map, or of a selected item
// while iterating a list control's selection. Null is "none" (before the first, after the last).
#pragma once

struct PositionTag;
using POSITION = PositionTag*;
