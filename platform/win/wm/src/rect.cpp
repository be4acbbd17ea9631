/*
 * Plain arithmetic on RECT values, with no window or other state involved. Rectangles are half
 * open: left and top belong to them, right and bottom do not. Functions that write a result answer
 * FALSE on a null pointer without writing anything.
 */
#include "win/rect.h"

#include <algorithm>

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dest, const RECT* src) {
    if (!dest || !src) {
        return FALSE;
    }
    *dest = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    // A null pointer counts as empty, and so does a rectangle with swapped edges.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) {
        return FALSE;
    }
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) {
        return FALSE;
    }
    // Built in a local first, so dest may be a or b. Rectangles that only touch, such as {0, 0,
    // 10, 10} and {10, 0, 20, 10}, give an all-zero dest and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r) || IsRectEmpty(a) || IsRectEmpty(b)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) {
        return FALSE;
    }
    // An empty rectangle adds nothing, wherever it lies, so it must not stretch the union.
    if (IsRectEmpty(a)) {
        *dest = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *dest = *a;
    } else {
        *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                     std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dest);
}

// Only a b that covers a whole side of a shortens it, as on Windows.
BOOL SubtractRect(RECT* dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b) {
        return FALSE;
    }
    RECT r = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        // {0, 0, 100, 100} minus {0, 0, 100, 30} gives {0, 30, 100, 100}. A full-width band in the
        // middle, or a corner, leaves a as it is. If b covers all of a, top moves down to bottom
        // and the result is empty.
        if (overlap.left == a->left && overlap.right == a->right) {
            if (overlap.top == a->top) {
                r.top = overlap.bottom;
            } else if (overlap.bottom == a->bottom) {
                r.bottom = overlap.top;
            }
        } else if (overlap.top == a->top && overlap.bottom == a->bottom) {
            if (overlap.left == a->left) {
                r.left = overlap.right;
            } else if (overlap.right == a->right) {
                r.right = overlap.left;
            }
        }
    }
    if (IsRectEmpty(&r)) {
        *dest = RECT{};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // Two null pointers are not equal.
    return a && b && *a == *b;
}
