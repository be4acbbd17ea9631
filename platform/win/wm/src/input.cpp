// The input helpers of tests and scripts: window coordinates to screen, then the same queue
// entry points as the display presenter's.

#include "win/input.h"
#include "internal.h"
#include "keyboard_layout.h"
#include "win/keys.h"
#include "win/message_queue.h"

namespace win::input {
namespace {

// Fails for a handle with no window and then leaves *screen untouched.
bool ToScreen(HWND hwnd, POINT client, POINT* screen) {
    detail::Window* w = detail::GetWindowObject(hwnd);
    if (!w) {
        return false;
    }
    POINT origin = detail::ClientOriginOnScreen(w);
    *screen = POINT{client.x + origin.x, client.y + origin.y};
    return true;
}

// Releases run in the opposite order to presses, so that the keys nest. With kShift and kAlt,
// going down queues VK_SHIFT then VK_MENU; going up, `at` runs 2, 1, 0 and queues VK_MENU then
// VK_SHIFT.
void Modifiers(unsigned modifiers, bool down) {
    const UINT keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const unsigned flags[] = {kShift, kControl, kAlt};
    for (int i = 0; i < 3; ++i) {
        int at = down ? i : 2 - i;
        if (modifiers & flags[at]) {
            QueueKey(keys[at], down);
        }
    }
}

}  // namespace

bool MoveMouse(HWND hwnd, POINT client) {
    POINT screen;
    if (!ToScreen(hwnd, client, &screen)) {
        return false;
    }
    QueueMouseMove(screen);
    return true;
}

// The window is checked before anything is queued, so a false result leaves no modifier held down.
// A true result means that the events are queued; no window hears of them until a loop retrieves
// them.
bool Click(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    POINT screen;
    if (!ToScreen(hwnd, client, &screen)) {
        return false;
    }
    Modifiers(modifiers, true);
    QueueMouseMove(screen);
    QueueMouseButton(button, true, screen);
    QueueMouseButton(button, false, screen);
    Modifiers(modifiers, false);
    return true;
}

bool DoubleClick(HWND hwnd, POINT client, MouseButton button, unsigned modifiers) {
    POINT screen;
    if (!ToScreen(hwnd, client, &screen)) {
        return false;
    }
    Modifiers(modifiers, true);
    QueueMouseMove(screen);
    // Two plain clicks at one point. Whether the second press becomes a double click is decided at
    // retrieval, from the class, the time and the distance.
    for (int i = 0; i < 2; ++i) {
        QueueMouseButton(button, true, screen);
        QueueMouseButton(button, false, screen);
    }
    Modifiers(modifiers, false);
    return true;
}

bool RightClick(HWND hwnd, POINT client, unsigned modifiers) {
    return Click(hwnd, client, MouseButton::kRight, modifiers);
}

bool Drag(HWND hwnd, POINT from, POINT to, int steps, MouseButton button, unsigned modifiers) {
    POINT start;
    POINT end;
    // Both ends become screen points before the first event is queued, so a window that moves
    // while handling the drag does not shift the path.
    if (!ToScreen(hwnd, from, &start) || !ToScreen(hwnd, to, &end)) {
        return false;
    }
    // Guards the division below: zero or negative steps become one move straight to the end.
    steps = std::max(steps, 1);
    Modifiers(modifiers, true);
    QueueMouseMove(start);
    QueueMouseButton(button, true, start);
    // Starting at 1 leaves out the start point, already queued, and makes the last move land
    // exactly on `end`. From x = 105 to 255 in 2 steps the moves go to 105 + 150 * 1 / 2 = 180 and
    // then 255.
    for (int i = 1; i <= steps; ++i) {
        QueueMouseMove(POINT{start.x + (end.x - start.x) * i / steps,
                             start.y + (end.y - start.y) * i / steps});
    }
    QueueMouseButton(button, false, end);
    Modifiers(modifiers, false);
    return true;
}

bool Wheel(HWND hwnd, POINT client, int delta, unsigned modifiers) {
    POINT screen;
    if (!ToScreen(hwnd, client, &screen)) {
        return false;
    }
    Modifiers(modifiers, true);
    // The wheel event does not set the cursor position itself, so the move has to come first.
    QueueMouseMove(screen);
    QueueMouseWheel(delta, screen);
    Modifiers(modifiers, false);
    return true;
}

void KeyDown(UINT vkey) {
    QueueKey(vkey, true);
}

void KeyUp(UINT vkey) {
    QueueKey(vkey, false);
}

void KeyPress(UINT vkey, unsigned modifiers) {
    Modifiers(modifiers, true);
    QueueKey(vkey, true);
    QueueKey(vkey, false);
    Modifiers(modifiers, false);
}

void TypeText(std::u16string_view text) {
    for (WCHAR ch : text) {
        // A character with a key on the layout is typed as that key, with Shift where needed, and
        // takes the same way as real typing. The others are queued as VK_PACKET events that carry
        // the character.
        if (auto key = detail::KeyOfCharacter(ch)) {
            KeyPress(key->vkey, key->shift ? kShift : kNoModifier);
        } else {
            QueueCharacter(ch);
        }
    }
}

int PumpUntilIdle() {
    // A window whose WM_PAINT never validates would be painted for ever, as on Windows; the
    // pump gives up after this many messages so that a test fails instead of hanging.
    constexpr int kMaxMessages = 1000000;
    int count = 0;
    MSG msg;
    while (count < kMaxMessages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessageW has already removed WM_QUIT. Posting it again with its exit code and
            // leaving at once keeps it for the caller's loop; going on would fetch it over and
            // over. It is not counted.
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the real loop
            break;
        }
        // Translation comes before dispatch so that the character messages of a key press are
        // posted and picked up by a later turn of this loop.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

}  // namespace win::input
