/*
 * Turns arcs, polylines with bulges, ellipses and splines into point lists fine enough for the
 * device they are drawn on. The `scale` argument converts drawing units to pixels; PolylinePoints
 * passes it through AppendBulge to SegmentsFor, and EllipsePoints uses SegmentsFor directly, while
 * AppendArc takes a count from its caller and SplinePoints works out its own. The functions keep
 * no state and either append to the caller's list or return a new one.
 */
#include "tessellate.h"

#include <algorithm>
#include <cmath>

namespace drawing::detail {
namespace {

constexpr int kMaxSegments = 512;
constexpr size_t kMaxSplineSamples = 4096;

}  // namespace

int SegmentsFor(double sweep, double radius_px) {
    sweep = std::fabs(sweep);
    // Written as a negation so that NaN lands here too. Such radii get one segment per quarter
    // turn, 4 for a full circle.
    if (!(radius_px > 0.5) || !std::isfinite(radius_px)) {
        return std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 2))));
    }
    // A chord may be off the arc by a quarter of a pixel.
    double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / radius_px));
    // A radius of 100 pixels gives a step of 2 · acos(0.9975) ≈ 0.1415, so a full circle takes
    // ceil(44.4) = 45 segments. The lower limit on the step prevents a division by zero for huge
    // radii, where the cosine rounds to 1.
    int n = static_cast<int>(std::ceil(sweep / std::max(step, 1e-3)));
    return std::clamp(n, 2, kMaxSegments);
}

void AppendArc(Points& out, const Point3& center, double radius, double start, double sweep,
               int segments) {
    // Both ends are included, which makes segments + 1 points; segments must be at least 1 because
    // it divides.
    for (int i = 0; i <= segments; ++i) {
        double t = start + sweep * i / segments;
        out.push_back({center.x + radius * std::cos(t), center.y + radius * std::sin(t), center.z});
    }
}

void AppendBulge(Points& out, const Point3& a, const Point3& b, double bulge, double scale) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double chord = std::hypot(dx, dy);
    // Without a usable bulge or chord there is no circle to compute, so the segment is a straight
    // line to b.
    if (bulge == 0 || chord == 0 || !std::isfinite(bulge)) {
        out.push_back(b);
        return;
    }
    // The bulge is the tangent of a quarter of the arc's angle, negative for clockwise. Bulge 0.5
    // over a chord of 2 gives theta ≈ 1.8546, radius 2 / (2 · 0.8) = 1.25 and, below, h = 0.75.
    double theta = 4 * std::atan(bulge);
    double radius = chord / (2 * std::sin(std::fabs(theta) / 2));
    // The centre lies on the chord's perpendicular bisector, left of a→b when the arc runs
    // counter-clockwise.
    double h = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    Point3 c{(a.x + b.x) / 2 - dy / chord * h, (a.y + b.y) / 2 + dx / chord * h, a.z};
    double start = std::atan2(a.y - c.y, a.x - c.x);
    int n = SegmentsFor(theta, std::fabs(radius) * scale);
    for (int i = 1; i <= n; ++i) {
        double t = start + theta * i / n;
        out.push_back({c.x + radius * std::cos(t), c.y + radius * std::sin(t), a.z});
    }
    // Replaces the computed end with b itself, so rounding leaves no gap before the next segment.
    // SegmentsFor returns at least 1, so the last element is this arc's.
    out.back() = b;
}

Points PolylinePoints(const Polyline& p, double scale) {
    Points out;
    if (p.vertices.empty()) {
        return out;
    }
    out.push_back(p.vertices[0].point);
    size_t n = p.vertices.size();
    // A closed outline has one segment more, from the last vertex back to the first, reached
    // through the modulo below.
    size_t segments = p.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vertex& a = p.vertices[i];
        const Vertex& b = p.vertices[(i + 1) % n];
        AppendBulge(out, a.point, b.point, a.bulge, scale);
    }
    return out;
}

Points EllipsePoints(const Point3& center, const Point3& major, double ratio, double start,
                     double end, double scale) {
    Points out;
    double sweep = end - start;
    // An end at or before the start wraps round: 3 to 1 becomes -2 + 2π ≈ 4.28, and equal values
    // give the full ellipse.
    while (sweep <= 0) {
        sweep += 2 * kPi;
    }
    if (sweep > 2 * kPi + 1e-9) {
        sweep = 2 * kPi;
    }
    // The major axis turned a quarter counter-clockwise and shortened by the ratio.
    Point3 minor{-major.y * ratio, major.x * ratio, 0};
    double r = std::hypot(major.x, major.y);
    int n = SegmentsFor(sweep, r * scale);
    for (int i = 0; i <= n; ++i) {
        double t = start + sweep * i / n;
        double c = std::cos(t), s = std::sin(t);
        out.push_back(
            {center.x + major.x * c + minor.x * s, center.y + major.y * c + minor.y * s, center.z});
    }
    return out;
}

Points SplinePoints(const Spline& s, double scale) {
    Points out;
    const Points& ctrl = s.control_points;
    int degree = std::clamp(s.degree, 1, 10);
    if (ctrl.size() < 2) {
        return s.fit_points;  // fit points only: drawn through them
    }
    size_t n = ctrl.size();
    // A degree needs at least one more control point than its value, so it is lowered before the
    // knots are checked against it.
    if (n <= static_cast<size_t>(degree)) {
        degree = static_cast<int>(n) - 1;
    }
    std::vector<double> knots = s.knots;
    bool valid = knots.size() == n + static_cast<size_t>(degree) + 1 &&
                 std::is_sorted(knots.begin(), knots.end());
    if (!valid) {
        // Clamped and uniform.
        knots.clear();
        // Four points of degree 3 get 0 0 0 0 1 1 1 1; five get 0 0 0 0 1 2 2 2 2. The repeated
        // ends make the curve start and end on its outer control points.
        for (int i = 0; i <= degree; ++i) {
            knots.push_back(0);
        }
        for (size_t i = 1; i + degree < n; ++i) {
            knots.push_back(static_cast<double>(i));
        }
        for (int i = 0; i <= degree; ++i) {
            knots.push_back(static_cast<double>(n - static_cast<size_t>(degree)));
        }
    }
    bool rational = s.weights.size() == n;
    double t0 = knots[static_cast<size_t>(degree)], t1 = knots[n];
    if (!(t1 > t0)) {
        return ctrl;
    }
    // Samples from the control polygon's length on the device.
    double length = 0;
    for (size_t i = 1; i < n; ++i) {
        length += std::hypot(ctrl[i].x - ctrl[i - 1].x, ctrl[i].y - ctrl[i - 1].y);
    }
    size_t samples =
        std::clamp<size_t>(static_cast<size_t>(length * scale / 3), 8 * n, kMaxSplineSamples);
    std::vector<double> wx(static_cast<size_t>(degree) + 1), wy(wx.size()), ww(wx.size());
    for (size_t k = 0; k <= samples; ++k) {
        double t = t0 + (t1 - t0) * static_cast<double>(k) / static_cast<double>(samples);
        // The knot span holding t.
        size_t span = static_cast<size_t>(degree);
        // Stops at n - 1, so that t = t1 still falls in the last span instead of running past the
        // control points.
        while (span + 1 < n && knots[span + 1] <= t) {
            ++span;
        }
        // de Boor in homogeneous coordinates.
        for (int j = 0; j <= degree; ++j) {
            size_t i = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
            double w = rational ? s.weights[i] : 1.0;
            wx[static_cast<size_t>(j)] = ctrl[i].x * w;
            wy[static_cast<size_t>(j)] = ctrl[i].y * w;
            ww[static_cast<size_t>(j)] = w;
        }
        for (int r = 1; r <= degree; ++r) {
            // j runs downwards because each step reads the value at j - 1 from the previous round,
            // which must not be overwritten yet.
            for (int j = degree; j >= r; --j) {
                size_t i = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
                double denom =
                    knots[i + static_cast<size_t>(degree) + 1 - static_cast<size_t>(r)] - knots[i];
                // Repeated knots can make the interval empty; alpha is then 0 instead of a
                // division by zero.
                double alpha = denom != 0 ? (t - knots[i]) / denom : 0;
                size_t a = static_cast<size_t>(j), b = static_cast<size_t>(j - 1);
                wx[a] = (1 - alpha) * wx[b] + alpha * wx[a];
                wy[a] = (1 - alpha) * wy[b] + alpha * wy[a];
                ww[a] = (1 - alpha) * ww[b] + alpha * ww[a];
            }
        }
        size_t d = static_cast<size_t>(degree);
        double w = ww[d] != 0 ? ww[d] : 1;
        // Sampled points are flat, with z = 0.
        out.push_back({wx[d] / w, wy[d] / w, 0});
    }
    return out;
}

}  // namespace drawing::detail
