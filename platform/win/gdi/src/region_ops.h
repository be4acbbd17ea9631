// Set operations on lists of rectangles, used by regions and by the clip of DCs.
#pragma once

#include <vector>

#include "win/types.h"

namespace gdi {

using RectList = std::vector<RECT>;

enum class RegionOp { kAnd, kOr, kXor, kDiff };

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);
// The canonical form (see Region) of the union of the rectangles.
RectList Canonical(const RectList& rects);
RectList Combine(const RectList& a, const RectList& b, RegionOp op);
RectList Intersect(const RectList& a, const RECT& r);
RectList Offset(const RectList& rects, int dx, int dy);
RECT BoundingBox(const RectList& rects);
bool Contains(const RectList& rects, int x, int y);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int KindOf(const RectList& rects);

}  // namespace gdi
