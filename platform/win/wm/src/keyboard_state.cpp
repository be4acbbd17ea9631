// The two keyboard states: the asynchronous one that input changes at once, and the one of the
// messages retrieved so far that GetKeyState answers.

#include <cstring>

#include "base/error.h"
#include "internal.h"
#include "win/keys.h"
#include "win/messages.h"

namespace win::detail {
namespace {

// Each byte holds one virtual key: 0x80 is set while the key is down, 0x01 flips with each press.
struct KeyStates {
    BYTE sync[256] = {};
    BYTE async[256] = {};
};

KeyStates& States() {
    static KeyStates states;
    return states;
}

void SetOne(BYTE* state, UINT vkey, bool down) {
    BYTE& key = state[vkey & 0xFF];
    if (down) {
        // A repeated down finds 0x80 already set and leaves the toggle alone. Press, release,
        // press, release takes a key through 0x81, 0x01, 0x80, 0x00.
        if (!(key & 0x80)) {
            key ^= 0x01;  // each press toggles
        }
        key |= 0x80;
    } else {
        key &= static_cast<BYTE>(~0x80);
    }
}

}  // namespace

void SetKeyDown(BYTE* state, UINT vkey, bool down) {
    SetOne(state, vkey, down);
    // The generic and the left-hand codes of the modifiers move together.
    auto pair = [&](UINT generic, UINT left, UINT right) {
        // A press of the generic code is recorded as the left-hand key.
        if (vkey == generic) {
            SetOne(state, left, down);
        } else if (vkey == left || vkey == right) {
            // The generic key stays down while either side is held: with both Shifts down,
            // releasing the left one still leaves VK_SHIFT down.
            bool any = (state[left] & 0x80) || (state[right] & 0x80);
            SetOne(state, generic, any);
        }
    };
    pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    pair(VK_MENU, VK_LMENU, VK_RMENU);
}

BYTE* SyncKeyState() {
    return States().sync;
}

BYTE* AsyncKeyState() {
    return States().async;
}

void ResetKeyState() {
    States() = KeyStates{};
}

WPARAM MouseKeyFlags(const BYTE* state) {
    WPARAM flags = 0;
    if (state[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (state[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (state[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    // The generic codes suffice here because SetKeyDown keeps them in step with both sides.
    if (state[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (state[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace win::detail

SHORT GetKeyState(int vkey) {
    BYTE key = win::detail::SyncKeyState()[vkey & 0xFF];
    // 0xFF80 includes the sign bit, so callers can test for a negative result: 0x81 becomes
    // 0xFF81, while a released but toggled key gives 1.
    return static_cast<SHORT>(((key & 0x80) ? 0xFF80 : 0) | (key & 0x01));
}

SHORT GetAsyncKeyState(int vkey) {
    BYTE key = win::detail::AsyncKeyState()[vkey & 0xFF];
    return static_cast<SHORT>((key & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::memcpy(state, win::detail::SyncKeyState(), 256);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* state) {
    if (!state) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the retrieved state is replaced; GetAsyncKeyState keeps its answers.
    std::memcpy(win::detail::SyncKeyState(), state, 256);
    return TRUE;
}
