/*
 * Implements region algebra on lists of half-open rectangles. Two-list operations go through one
 * evaluator that cuts the plane along every edge of both inputs, tests each cell and merges the
 * kept cells into horizontal bands, so its results are disjoint and run top to bottom, then left
 * to right. The clipping and shifting helpers work rectangle by rectangle instead, so their output
 * is only as tidy as their input. Inputs are left unchanged and results are new lists.
 */
#include "region_ops.h"

#include <algorithm>

#include "win/gdi_objects.h"

namespace gdi {

// Inverted rectangles count as empty too, which is how IntersectRects detects inputs that miss
// each other.
bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Without this, disjoint inputs would give an inverted rectangle; callers get all zeros
    // instead.
    return IsEmptyRect(r) ? RECT{} : r;
}

namespace {

bool InAny(const RectList& rects, LONG x, LONG y) {
    for (const RECT& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return true;
        }
    }
    return false;
}

// Evaluates the operation on the grid of every edge of both lists: each cell is wholly inside
// or outside either list, so testing one corner decides it.
template <typename Inside>
RectList Evaluate(const RectList& a, const RectList& b, Inside inside) {
    std::vector<LONG> xs, ys;
    for (const RectList* list : {&a, &b}) {
        for (const RECT& r : *list) {
            // An empty rectangle holds no point, so its edges would only add needless cuts.
            if (IsEmptyRect(r)) {
                continue;
            }
            xs.push_back(r.left);
            xs.push_back(r.right);
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    }
    std::sort(xs.begin(), xs.end());
    // Repeated edges would produce cells of zero width or height.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    RectList result;
    std::vector<RECT> previous_band;  // spans of the band above, with its top and bottom
    // Written as yi + 1 so that an empty list ends the loop at once; size() - 1 would wrap around.
    for (std::size_t yi = 0; yi + 1 < ys.size(); ++yi) {
        std::vector<RECT> band;
        for (std::size_t xi = 0; xi + 1 < xs.size(); ++xi) {
            if (!inside(InAny(a, xs[xi], ys[yi]), InAny(b, xs[xi], ys[yi]))) {
                continue;
            }
            // Joins cells that touch within the band, so neighbours of equal height become one
            // span.
            if (!band.empty() && band.back().right == xs[xi]) {
                band.back().right = xs[xi + 1];
            } else {
                band.push_back(RECT{xs[xi], ys[yi], xs[xi + 1], ys[yi + 1]});
            }
        }
        // A band with the same spans as the one just above extends it downwards.
        bool same = !band.empty() && band.size() == previous_band.size() &&
                    previous_band.front().bottom == ys[yi];
        for (std::size_t i = 0; same && i < band.size(); ++i) {
            same = band[i].left == previous_band[i].left && band[i].right == previous_band[i].right;
        }
        if (same) {
            // The previous band is the tail of result, so its rectangles can be lengthened in
            // place. Squares (0,0,10,10) and (0,10,10,20) end up as one (0,0,10,20). previous_band
            // gets the new bottom as well, or a third matching band would not be seen as adjacent.
            std::size_t first = result.size() - previous_band.size();
            for (std::size_t i = 0; i < band.size(); ++i) {
                result[first + i].bottom = ys[yi + 1];
                previous_band[i].bottom = ys[yi + 1];
            }
        } else {
            result.insert(result.end(), band.begin(), band.end());
            // Done after the insert has copied the band. An empty band is stored too, which stops
            // merging across a gap.
            previous_band = std::move(band);
        }
    }
    return result;
}

}  // namespace

// The union of the list with nothing: overlaps vanish and mergeable pieces are joined.
RectList Canonical(const RectList& rects) {
    return Evaluate(rects, {}, [](bool in_a, bool) { return in_a; });
}

RectList Combine(const RectList& a, const RectList& b, RegionOp op) {
    switch (op) {
        case RegionOp::kAnd:
            return Evaluate(a, b, [](bool x, bool y) { return x && y; });
        case RegionOp::kOr:
            return Evaluate(a, b, [](bool x, bool y) { return x || y; });
        case RegionOp::kXor:
            return Evaluate(a, b, [](bool x, bool y) { return x != y; });
        case RegionOp::kDiff:
            return Evaluate(a, b, [](bool x, bool y) { return x && !y; });
    }
    // Reached only if op holds a value outside the enumerators above.
    return {};
}

RectList Intersect(const RectList& a, const RECT& r) {
    RectList out;
    for (const RECT& each : a) {
        RECT i = IntersectRects(each, r);
        if (!IsEmptyRect(i)) {
            out.push_back(i);
        }
    }
    return out;  // disjoint, though not always canonical: enough for clipping
}

RectList Offset(const RectList& rects, int dx, int dy) {
    RectList out = rects;
    for (RECT& r : out) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return out;
}

RECT BoundingBox(const RectList& rects) {
    if (rects.empty()) {
        return RECT{};
    }
    // Starts from a real rectangle; starting from zeros would drag the origin into the box.
    RECT box = rects.front();
    for (const RECT& r : rects) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

bool Contains(const RectList& rects, int x, int y) {
    return InAny(rects, x, y);
}

// Judges by the number of rectangles, so the list should be canonical: a single rectangle stored
// as two halves would be reported as COMPLEXREGION.
int KindOf(const RectList& rects) {
    if (rects.empty()) {
        return NULLREGION;
    }
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace gdi
