// Keys of the display as the window manager's virtual keys. A key press reaches the window
// manager either as its virtual key, whose character TranslateMessage makes from the US layout,
// or, when the character the display's layout typed is not the one the US layout would make
// of that key, as the character itself (a VK_PACKET press).
//
// Left out: dead keys and input methods (the display's composed character arrives as a
// character only when the composition ends on a key press), and AltGr as Ctrl+Alt.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace present {

// The virtual key of an X keysym (GDK keyval) as it is on the key without Shift: letters,
// digits, F-keys, the keypad, navigation and editing keys, modifiers and the punctuation of
// the US layout. 0 for a keysym no virtual key stands for.
UINT VirtualKeyFromKeyval(std::uint32_t keyval);

// The character TranslateMessage makes of a virtual key on the US layout with this Shift and
// Caps Lock state; 0 for keys that make none.
WCHAR UsLayoutCharacter(UINT vkey, bool shift, bool caps_lock);

// What one key press becomes.
struct TranslatedKey {
    UINT vkey = 0;           // queue this virtual key (down, and up on release)
    char32_t character = 0;  // or, when vkey is 0, queue this character
};

// base_keyval: the key's keysym without Shift and Caps Lock (the virtual key comes from it);
// character: the character the press typed on the display's layout (0 for none).
TranslatedKey TranslateKeyPress(std::uint32_t base_keyval, char32_t character, bool shift,
                                bool caps_lock);

}  // namespace present
