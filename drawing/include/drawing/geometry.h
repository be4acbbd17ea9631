// Points and 2D affine transforms shared by the model, the renderer and block copying.
#pragma once

#include <cmath>

namespace drawing {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// x' = a·x + c·y + e, y' = b·x + d·y + f (cairo's matrix layout). Drawings are shown in plan:
// z is carried in the model but not projected.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point3 Apply(const Point3& p) const {
        return {a * p.x + c * p.y + e, b * p.x + d * p.y + f, p.z};
    }
    Point3 ApplyVector(const Point3& v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y, v.z};
    }
    // The transform that applies this one and then outer.
    Transform Then(const Transform& outer) const {
        return {outer.a * a + outer.c * b,           outer.b * a + outer.d * b,
                outer.a * c + outer.c * d,           outer.b * c + outer.d * d,
                outer.a * e + outer.c * f + outer.e, outer.b * e + outer.d * f + outer.f};
    }
    double Determinant() const { return a * d - b * c; }
    // The mean scale of lengths, for radii, widths and text heights.
    double Scale() const { return std::sqrt(std::fabs(Determinant())); }

    static Transform Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform ScaleBy(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform Rotate(double radians) {
        double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }
};

inline constexpr double kPi = 3.14159265358979323846;
inline double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

}  // namespace drawing
