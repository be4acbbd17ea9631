// Curves as point lists: arcs, polyline bulges, ellipses and splines.
#pragma once

#include <vector>

#include "drawing/entity.h"
#include "drawing/geometry.h"

namespace drawing::detail {

using Points = std::vector<Point3>;

// Segments for an arc of `sweep` radians whose radius is `radius_px` on the device.
int SegmentsFor(double sweep, double radius_px);

// Appends the arc from start to end (radians, counter-clockwise when sweep > 0).
void AppendArc(Points& out, const Point3& center, double radius, double start, double sweep,
               int segments);
// Appends the segment from a to b with a bulge, a excluded.
void AppendBulge(Points& out, const Point3& a, const Point3& b, double bulge, double scale);
// The polyline's outline, closed when it is (first point repeated).
Points PolylinePoints(const Polyline& p, double scale);
Points EllipsePoints(const Point3& center, const Point3& major, double ratio, double start,
                     double end, double scale);
Points SplinePoints(const Spline& s, double scale);

}  // namespace drawing::detail
