/*
 * Converts percent shares into edge positions and back, with the same rounding in both directions
 * so that OriginalPlace exactly undoes FollowResize.
 */
#include "dialog_layout.h"

namespace vrui {

int ShareOf(int delta, int percent) {
    const int scaled = delta * percent;
    // Division cuts towards zero, so 50 is added to the magnitude: 5 at 50 percent gives (250 +
    // 50) / 100 = 3, and -5 gives -3.
    return scaled >= 0 ? (scaled + 50) / 100 : -((-scaled + 50) / 100);
}

RECT FollowResize(const RECT& original, const win::ResizeRule& rule, int dx, int dy) {
    return RECT{original.left + ShareOf(dx, rule.left), original.top + ShareOf(dy, rule.top),
                original.right + ShareOf(dx, rule.right),
                original.bottom + ShareOf(dy, rule.bottom)};
}

RECT OriginalPlace(const RECT& current, const win::ResizeRule& rule, int dx, int dy) {
    return RECT{current.left - ShareOf(dx, rule.left), current.top - ShareOf(dy, rule.top),
                current.right - ShareOf(dx, rule.right), current.bottom - ShareOf(dy, rule.bottom)};
}

std::optional<win::ResizeRule> RuleFromShares(int move_x, int move_y, int grow_x, int grow_y) {
    auto share = [](int value) { return value >= 0 && value <= 100; };
    if (!share(move_x) || !share(move_y) || !share(grow_x) || !share(grow_y) ||
        move_x + grow_x > 100 || move_y + grow_y > 100) {
        return std::nullopt;
    }
    // The right and bottom edges take both shares: move 30 and grow 50 give 30 for left and 80 for
    // right, so the width takes 50 percent.
    return win::ResizeRule{static_cast<BYTE>(move_x), static_cast<BYTE>(move_y),
                           static_cast<BYTE>(move_x + grow_x), static_cast<BYTE>(move_y + grow_y)};
}

}  // namespace vrui
