// CPoint, CSize and CRect: the Win32 POINT, SIZE and RECT with the usual arithmetic. They add
// no data, so a CRect is passed wherever a RECT* is expected.
#pragma once

#include <utility>

#include "win/rect.h"
#include "win/types.h"

// Value arithmetic over the Win32 SIZE, POINT and RECT. Each class derives from its structure and
// adds only functions, so objects convert to and from the plain structures without a cast. Points
// and sizes both serve as displacements: the compound point operators go through Offset, and the
// rectangle operators through OffsetRect, IntersectRect or UnionRect. A rectangle follows the
// Win32 half-open rule, with left and top inside and right and bottom just outside, so its width
// is right minus left. Coordinates are plain integer sums with no range check.
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr CSize(SIZE s) : SIZE(s) {}  // NOLINT: converts like the Win32 structure
    // Explicit, so a point becomes a size only where the caller writes the conversion.
    explicit constexpr CSize(POINT pt) : SIZE{pt.x, pt.y} {}

    CSize& operator+=(SIZE s) {
        cx += s.cx;
        cy += s.cy;
        return *this;
    }
    CSize& operator-=(SIZE s) {
        cx -= s.cx;
        cy -= s.cy;
        return *this;
    }
    constexpr CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    // Nothing is clamped, so a size can turn negative: (2, 3) - (5, 1) gives (-3, 2).
    constexpr CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    friend constexpr bool operator==(const CSize& a, const CSize& b) {
        return a.cx == b.cx && a.cy == b.cy;
    }
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT pt) : POINT(pt) {}  // NOLINT
    explicit constexpr CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // A point packed into a message's LPARAM (two signed 16-bit halves).
    explicit constexpr CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}

    // The compound operators below all end here, the subtracting ones with negated amounts.
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int x_, int y_) {
        x = x_;
        y = y_;
    }

    CPoint& operator+=(SIZE s) {
        Offset(s);
        return *this;
    }
    CPoint& operator-=(SIZE s) {
        Offset(-s.cx, -s.cy);
        return *this;
    }
    CPoint& operator+=(POINT pt) {
        Offset(pt);
        return *this;
    }
    CPoint& operator-=(POINT pt) {
        Offset(-pt.x, -pt.y);
        return *this;
    }
    constexpr CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    // Taking away a size moves the point and gives a point: (10, 10) - CSize(3, 4) is (7, 6).
    // Taking away another point gives a CSize instead.
    constexpr CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    constexpr CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // The distance between two points.
    constexpr CSize operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
    friend constexpr bool operator==(const CPoint& a, const CPoint& b) {
        return a.x == b.x && a.y == b.y;
    }
};

// Four edges, stored exactly as given. They may be out of order, in which case Width or Height is
// negative until NormalizeRect is called.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rc) : RECT(rc) {}  // NOLINT
    // Copies through the pointer at once, so rc must not be null.
    constexpr CRect(LPCRECT rc) : RECT(*rc) {}     // NOLINT
    // Turns a position and an extent into edges: (10, 20) with size (30, 40) gives (10, 20, 40,
    // 60).
    constexpr CRect(POINT pt, SIZE s) : RECT{pt.x, pt.y, pt.x + s.cx, pt.y + s.cy} {}
    constexpr CRect(POINT top_left, POINT bottom_right)
        : RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // The division truncates towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // The pointer refers to this object itself, so a call that fills a RECT changes the CRect in
    // place.
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT

    // Empty means without area, while IsRectNull wants all four edges zero: (5, 5, 5, 9) is empty
    // but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // (0, 0, 10, 10) contains (0, 0) but not (10, 10), as the right and bottom edges are outside.
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT rc) const { return ::EqualRect(this, rc); }

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT top_left, POINT bottom_right) {
        SetRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rc) { *static_cast<RECT*>(this) = *rc; }

    // Each amount applies to both opposite sides, so the width grows by twice dx: (10, 10, 20, 20)
    // inflated by (2, 3) becomes (8, 7, 22, 23).
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // The fields of rc are read as four margins, not as a rectangle.
    void InflateRect(LPCRECT rc) { InflateRect(rc->left, rc->top, rc->right, rc->bottom); }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    // The margins are not compared with the size: taking 6 from both sides of a width of 10 leaves
    // a width of -2.
    void DeflateRect(int l, int t, int r, int b) {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void DeflateRect(LPCRECT rc) { DeflateRect(rc->left, rc->top, rc->right, rc->bottom); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    void MoveToX(int x) {
        // The right edge comes first because Width() still needs the old left. Moving edges 10 and
        // 30 to x = 50 gives right = 20 + 50 = 70, then left = 50.
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y) {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y) {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    // Puts the edges in order, for instance after a drag up or to the left: (30, 0, 10, 5) becomes
    // (10, 0, 30, 5).
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // Answers FALSE and leaves this rectangle empty when a and b do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    // The smallest rectangle around both; an empty source is ignored.
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // The result has to stay one rectangle, so b is cut off only where it spans a completely in
    // one direction; otherwise the result is a itself.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    CRect& operator+=(POINT pt) {
        OffsetRect(pt);
        return *this;
    }
    CRect& operator-=(POINT pt) {
        OffsetRect(-pt.x, -pt.y);
        return *this;
    }
    CRect& operator+=(SIZE s) {
        OffsetRect(s);
        return *this;
    }
    CRect& operator-=(SIZE s) {
        OffsetRect(-s.cx, -s.cy);
        return *this;
    }
    // This rectangle is source and target at once. The BOOL answer is dropped, so test IsRectEmpty
    // afterwards to learn whether anything was left.
    CRect& operator&=(const RECT& rc) {
        ::IntersectRect(this, this, &rc);
        return *this;
    }
    CRect& operator|=(const RECT& rc) {
        ::UnionRect(this, this, &rc);
        return *this;
    }
    CRect operator+(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator&(const RECT& rc) const {
        CRect r;
        ::IntersectRect(&r, this, &rc);
        return r;
    }
    CRect operator|(const RECT& rc) const {
        CRect r;
        ::UnionRect(&r, this, &rc);
        return r;
    }
    // Compares edges and not areas, so two empty rectangles with different edges are unequal.
    friend bool operator==(const CRect& a, const CRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};
