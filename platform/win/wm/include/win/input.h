// Mouse and keyboard input. The entry points take screen coordinates and queue raw input, as
// the hardware does on Windows: the display presenter and the test helpers below both use
// them. Queued input becomes messages when the loop retrieves it (hit testing, capture,
// WM_SETCURSOR, WM_MOUSEACTIVATE and activation, double clicks), so nothing happens until the
// queue is pumped.
#pragma once

#include <string_view>

#include "win/types.h"

namespace win {

enum class MouseButton { kLeft, kRight, kMiddle };

void QueueMouseMove(POINT screen);
void QueueMouseButton(MouseButton button, bool down, POINT screen);
// delta in multiples of WHEEL_DELTA (120) per notch; positive away from the user.
void QueueMouseWheel(int delta, POINT screen);
void QueueKey(UINT vkey, bool down);
// A character that no key makes: a VK_PACKET press whose translation is the character.
void QueueCharacter(WCHAR ch);

}  // namespace win

// The double-click time (milliseconds) and area (SM_CXDOUBLECLK by SM_CYDOUBLECLK).
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);

// Input at a point of a window (client coordinates of that window, converted to the screen),
// for tests and scripts. Each call queues input only; PumpUntilIdle processes it. A click
// takes no time, so two clicks at one place make a double click, as a fast user's do: advance
// the clock (win::AdvanceTimeForTesting) past GetDoubleClickTime() to keep them apart.
namespace win::input {

enum Modifier : unsigned {
    kNoModifier = 0,
    kShift = 1,
    kControl = 2,
    kAlt = 4,
};

// Each answers false (and queues nothing) for a bad window.
bool MoveMouse(HWND hwnd, POINT client);
bool Click(HWND hwnd, POINT client, MouseButton button = MouseButton::kLeft,
           unsigned modifiers = kNoModifier);
bool DoubleClick(HWND hwnd, POINT client, MouseButton button = MouseButton::kLeft,
                 unsigned modifiers = kNoModifier);
bool RightClick(HWND hwnd, POINT client, unsigned modifiers = kNoModifier);
// Press at `from`, `steps` moves on the straight line to `to`, release there.
bool Drag(HWND hwnd, POINT from, POINT to, int steps = 4, MouseButton button = MouseButton::kLeft,
          unsigned modifiers = kNoModifier);
bool Wheel(HWND hwnd, POINT client, int delta, unsigned modifiers = kNoModifier);

void KeyDown(UINT vkey);
void KeyUp(UINT vkey);
// Modifiers down, the key down and up, modifiers up.
void KeyPress(UINT vkey, unsigned modifiers = kNoModifier);
// Each character as the key that types it on the US layout (with Shift where needed), or as
// a VK_PACKET character.
void TypeText(std::u16string_view text);

// Retrieves, translates and dispatches messages (input, posted, paint, due timers) until none
// is pending; answers how many were dispatched. It does not wait for timers that are not due,
// leaves a WM_QUIT queued for the real loop, and stops after a million messages (a window that
// never validates its WM_PAINT).
int PumpUntilIdle();

}  // namespace win::input
