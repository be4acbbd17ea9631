/*
 * Decides whether a key press goes to the window manager as a virtual key or as a character.
 * TranslateKeyPress gets the key from VirtualKeyFromKeyval, then asks UsLayoutCharacter what that
 * key would type on the US layout and compares it with what was really typed. The two constant
 * tables serve the lookups that arithmetic on code ranges does not cover. No state is kept between
 * calls, so the caller passes in Shift and Caps Lock.
 */
#include "key_map.h"

#include <gdk/gdkkeysyms.h>

#include <array>

#include "win/keys.h"

namespace present {
namespace {

// Several keysyms may share one virtual key, so the table works in one direction only.
struct KeyvalKey {
    std::uint32_t keyval;
    UINT vkey;
};

// Searched from the start, and the first match wins. Letters, digits and F-keys are absent because
// VirtualKeyFromKeyval computes them. Left and right modifiers both map to the general key, so the
// side is lost here.
constexpr std::array kNamedKeys = {
    KeyvalKey{GDK_KEY_BackSpace, VK_BACK},
    KeyvalKey{GDK_KEY_Tab, VK_TAB},
    KeyvalKey{GDK_KEY_ISO_Left_Tab, VK_TAB},  // Shift+Tab's keysym on most layouts
    KeyvalKey{GDK_KEY_Clear, VK_CLEAR},
    KeyvalKey{GDK_KEY_Return, VK_RETURN},
    KeyvalKey{GDK_KEY_KP_Enter, VK_RETURN},
    KeyvalKey{GDK_KEY_Pause, VK_PAUSE},
    KeyvalKey{GDK_KEY_Escape, VK_ESCAPE},
    KeyvalKey{GDK_KEY_space, VK_SPACE},
    KeyvalKey{GDK_KEY_KP_Space, VK_SPACE},
    KeyvalKey{GDK_KEY_Page_Up, VK_PRIOR},
    KeyvalKey{GDK_KEY_Page_Down, VK_NEXT},
    KeyvalKey{GDK_KEY_End, VK_END},
    KeyvalKey{GDK_KEY_Home, VK_HOME},
    KeyvalKey{GDK_KEY_Left, VK_LEFT},
    KeyvalKey{GDK_KEY_Up, VK_UP},
    KeyvalKey{GDK_KEY_Right, VK_RIGHT},
    KeyvalKey{GDK_KEY_Down, VK_DOWN},
    KeyvalKey{GDK_KEY_Select, VK_SELECT},
    KeyvalKey{GDK_KEY_Print, VK_SNAPSHOT},
    KeyvalKey{GDK_KEY_Execute, VK_EXECUTE},
    KeyvalKey{GDK_KEY_Insert, VK_INSERT},
    KeyvalKey{GDK_KEY_Delete, VK_DELETE},
    KeyvalKey{GDK_KEY_Help, VK_HELP},
    KeyvalKey{GDK_KEY_Super_L, VK_LWIN},
    KeyvalKey{GDK_KEY_Super_R, VK_RWIN},
    KeyvalKey{GDK_KEY_Menu, VK_APPS},
    // The keypad without Num Lock answers the navigation keys it is marked with.
    KeyvalKey{GDK_KEY_KP_Home, VK_HOME},
    KeyvalKey{GDK_KEY_KP_Left, VK_LEFT},
    KeyvalKey{GDK_KEY_KP_Up, VK_UP},
    KeyvalKey{GDK_KEY_KP_Right, VK_RIGHT},
    KeyvalKey{GDK_KEY_KP_Down, VK_DOWN},
    KeyvalKey{GDK_KEY_KP_Page_Up, VK_PRIOR},
    KeyvalKey{GDK_KEY_KP_Page_Down, VK_NEXT},
    KeyvalKey{GDK_KEY_KP_End, VK_END},
    KeyvalKey{GDK_KEY_KP_Begin, VK_CLEAR},
    KeyvalKey{GDK_KEY_KP_Insert, VK_INSERT},
    KeyvalKey{GDK_KEY_KP_Delete, VK_DELETE},
    KeyvalKey{GDK_KEY_KP_Multiply, VK_MULTIPLY},
    KeyvalKey{GDK_KEY_KP_Add, VK_ADD},
    KeyvalKey{GDK_KEY_KP_Separator, VK_SEPARATOR},
    KeyvalKey{GDK_KEY_KP_Subtract, VK_SUBTRACT},
    KeyvalKey{GDK_KEY_KP_Decimal, VK_DECIMAL},
    KeyvalKey{GDK_KEY_KP_Divide, VK_DIVIDE},
    KeyvalKey{GDK_KEY_Shift_L, VK_SHIFT},
    KeyvalKey{GDK_KEY_Shift_R, VK_SHIFT},
    KeyvalKey{GDK_KEY_Control_L, VK_CONTROL},
    KeyvalKey{GDK_KEY_Control_R, VK_CONTROL},
    KeyvalKey{GDK_KEY_Alt_L, VK_MENU},
    KeyvalKey{GDK_KEY_Alt_R, VK_MENU},
    KeyvalKey{GDK_KEY_Meta_L, VK_MENU},
    KeyvalKey{GDK_KEY_Meta_R, VK_MENU},
    KeyvalKey{GDK_KEY_Caps_Lock, VK_CAPITAL},
    KeyvalKey{GDK_KEY_Num_Lock, VK_NUMLOCK},
    KeyvalKey{GDK_KEY_Scroll_Lock, VK_SCROLL},
    // The punctuation of the US layout, by the keysyms of its unshifted keys.
    KeyvalKey{GDK_KEY_semicolon, VK_OEM_1},
    KeyvalKey{GDK_KEY_equal, VK_OEM_PLUS},
    KeyvalKey{GDK_KEY_comma, VK_OEM_COMMA},
    KeyvalKey{GDK_KEY_minus, VK_OEM_MINUS},
    KeyvalKey{GDK_KEY_period, VK_OEM_PERIOD},
    KeyvalKey{GDK_KEY_slash, VK_OEM_2},
    KeyvalKey{GDK_KEY_grave, VK_OEM_3},
    KeyvalKey{GDK_KEY_bracketleft, VK_OEM_4},
    KeyvalKey{GDK_KEY_backslash, VK_OEM_5},
    KeyvalKey{GDK_KEY_bracketright, VK_OEM_6},
    KeyvalKey{GDK_KEY_apostrophe, VK_OEM_7},
};

// The US layout's characters of the punctuation and digit keys, unshifted and shifted, as
// TranslateMessage makes them (the keypad's operators make none there, so they go as
// characters).
struct KeyCharacters {
    // For the digit keys this is the ASCII code of the digit, hence the character literals in the
    // table.
    UINT vkey;
    WCHAR plain;
    WCHAR shifted;
};

// Letters and keypad digits are left out, as UsLayoutCharacter computes them. Space has the same
// character twice so that Shift+Space still matches its key.
constexpr std::array kUsCharacters = {
    KeyCharacters{'1', u'1', u'!'},           KeyCharacters{'2', u'2', u'@'},
    KeyCharacters{'3', u'3', u'#'},           KeyCharacters{'4', u'4', u'$'},
    KeyCharacters{'5', u'5', u'%'},           KeyCharacters{'6', u'6', u'^'},
    KeyCharacters{'7', u'7', u'&'},           KeyCharacters{'8', u'8', u'*'},
    KeyCharacters{'9', u'9', u'('},           KeyCharacters{'0', u'0', u')'},
    KeyCharacters{VK_OEM_1, u';', u':'},      KeyCharacters{VK_OEM_PLUS, u'=', u'+'},
    KeyCharacters{VK_OEM_COMMA, u',', u'<'},  KeyCharacters{VK_OEM_MINUS, u'-', u'_'},
    KeyCharacters{VK_OEM_PERIOD, u'.', u'>'}, KeyCharacters{VK_OEM_2, u'/', u'?'},
    KeyCharacters{VK_OEM_3, u'`', u'~'},      KeyCharacters{VK_OEM_4, u'[', u'{'},
    KeyCharacters{VK_OEM_5, u'\\', u'|'},     KeyCharacters{VK_OEM_6, u']', u'}'},
    KeyCharacters{VK_OEM_7, u'\'', u'"'},     KeyCharacters{VK_SPACE, u' ', u' '},
};

}  // namespace

// Expects the unshifted keysym: GDK_KEY_1 gives '1', but the keysym of "!" is in no range or table
// and gives 0.
UINT VirtualKeyFromKeyval(std::uint32_t keyval) {
    // Both letter cases give the same key: GDK_KEY_c and GDK_KEY_C are each 2 past their start, so
    // both give 'C'.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
        return 'A' + (keyval - GDK_KEY_a);
    }
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
        return 'A' + (keyval - GDK_KEY_A);
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return '0' + (keyval - GDK_KEY_0);
    }
    // Keypad digits keep their own virtual keys, apart from the digit row.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        return VK_NUMPAD0 + (keyval - GDK_KEY_KP_0);
    }
    // Works because F1 to F24 are consecutive in both numberings.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
        return VK_F1 + (keyval - GDK_KEY_F1);
    }
    for (const KeyvalKey& key : kNamedKeys) {
        if (key.keyval == keyval) {
            return key.vkey;
        }
    }
    return 0;
}

WCHAR UsLayoutCharacter(UINT vkey, bool shift, bool caps_lock) {
    if (vkey >= 'A' && vkey <= 'Z') {
        // Shift and Caps Lock cancel each other: with both on, 'Q' gives 'q'; with just one on, it
        // stays 'Q'.
        return static_cast<WCHAR>(shift != caps_lock ? vkey : vkey - 'A' + 'a');
    }
    if (vkey >= VK_NUMPAD0 && vkey <= VK_NUMPAD9) {
        return static_cast<WCHAR>(u'0' + (vkey - VK_NUMPAD0));
    }
    for (const KeyCharacters& key : kUsCharacters) {
        if (key.vkey == vkey) {
            // Caps Lock is ignored outside the letters, so with it on the '1' key still gives "1".
            return shift ? key.shifted : key.plain;
        }
    }
    return 0;
}

// Example: on a German layout Shift+2 types a double quote. The base keysym gives the key '2', for
// which the US layout would make "@", so the press goes as the character. An unshifted "2" matches
// and goes as the key.
TranslatedKey TranslateKeyPress(std::uint32_t base_keyval, char32_t character, bool shift,
                                bool caps_lock) {
    UINT vkey = VirtualKeyFromKeyval(base_keyval);
    // Control characters (Enter, Tab, Backspace, Escape, Delete) come from the key itself.
    bool printable = character >= 0x20 && character != 0x7F;
    // A key that makes no character yields 0 here, which never equals a printable one, so such a
    // press falls through to the character.
    if (vkey != 0 && (!printable || UsLayoutCharacter(vkey, shift, caps_lock) == character)) {
        return TranslatedKey{vkey, 0};
    }
    if (printable) {
        return TranslatedKey{0, character};
    }
    // Only a press with neither a key nor a printable character gets here, so both fields are 0
    // and there is nothing to queue.
    return TranslatedKey{vkey, 0};
}

}  // namespace present
