/*
 * Checks how a key press is turned into window manager input, without needing a display or a real
 * event. A table pairs the inputs of TranslateKeyPress with the virtual key or character expected
 * back, and one loop runs every row through it. A second test calls VirtualKeyFromKeyval directly
 * for keysyms that differ only by Shift.
 */
#include "key_map.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "win/keys.h"

namespace present {
namespace {

struct KeyCase {
    const char* what;
    // The keysym with Shift and Caps Lock taken out, as BaseKeyval supplies it: Shift+1 is listed
    // as GDK_KEY_1, with the '!' in character.
    std::uint32_t base_keyval;
    // What the layout typed with the modifiers applied, or 0 when the key types nothing.
    char32_t character;
    bool shift;
    bool caps;
    // 0 means no virtual key fits; KeyboardInput::Press then falls back to the character.
    UINT vkey;
    // Stays 0 in rows that expect a virtual key, since queueing both would enter the key twice.
    // When both are 0, Press queues nothing and returns false.
    char32_t queued_character;
};

// What a press becomes: the US key when TranslateMessage would type the same character from
// it, else the character the display's layout typed.
constexpr KeyCase kKeyCases[] = {
    {"a", GDK_KEY_a, U'a', false, false, 'A', 0},
    {"Shift+a", GDK_KEY_a, U'A', true, false, 'A', 0},
    {"Caps Lock a", GDK_KEY_a, U'A', false, true, 'A', 0},
    {"Shift+Caps Lock a", GDK_KEY_a, U'a', true, true, 'A', 0},
    {"Ctrl+c types the letter in GDK", GDK_KEY_c, U'c', false, false, 'C', 0},
    {"Shift+1", GDK_KEY_1, U'!', true, false, '1', 0},
    {"Shift+minus", GDK_KEY_minus, U'_', true, false, VK_OEM_MINUS, 0},
    {"Shift+apostrophe", GDK_KEY_apostrophe, U'"', true, false, VK_OEM_7, 0},
    {"space", GDK_KEY_space, U' ', false, false, VK_SPACE, 0},
    {"Return's control character", GDK_KEY_Return, U'\r', false, false, VK_RETURN, 0},
    {"Delete's control character", GDK_KEY_Delete, 0x7F, false, false, VK_DELETE, 0},
    {"Escape", GDK_KEY_Escape, 0x1B, false, false, VK_ESCAPE, 0},
    {"Shift+Tab", GDK_KEY_Tab, U'\t', true, false, VK_TAB, 0},
    {"F5", GDK_KEY_F5, 0, false, false, VK_F5, 0},
    {"F12", GDK_KEY_F12, 0, false, false, VK_F12, 0},
    {"Page Down", GDK_KEY_Page_Down, 0, false, false, VK_NEXT, 0},
    {"Left Shift", GDK_KEY_Shift_L, 0, false, false, VK_SHIFT, 0},
    {"Right Control", GDK_KEY_Control_R, 0, false, false, VK_CONTROL, 0},
    {"Alt", GDK_KEY_Alt_L, 0, false, false, VK_MENU, 0},
    {"keypad 1 with Num Lock", GDK_KEY_KP_1, U'1', false, false, VK_NUMPAD0 + 1, 0},
    {"keypad 1 without Num Lock", GDK_KEY_KP_End, 0, false, false, VK_END, 0},
    // TranslateMessage makes no character of the keypad's operators: they go as characters.
    {"keypad *", GDK_KEY_KP_Multiply, U'*', false, false, 0, U'*'},
    // Keys of other layouts: the US key's character is not what was typed.
    {"e acute", GDK_KEY_eacute, U'é', false, false, 0, U'é'},
    {"AltGr+q on a German layout", GDK_KEY_q, U'@', false, false, 0, U'@'},
    {"Shift+7 on a German layout", GDK_KEY_7, U'/', true, false, 0, U'/'},
    {"AZERTY's unshifted ampersand", GDK_KEY_ampersand, U'&', false, false, 0, U'&'},
    {"a character beyond the BMP", 0x1001F600, U'\U0001F600', false, false, 0, U'\U0001F600'},
    {"a dead key types nothing yet", GDK_KEY_dead_acute, 0, false, false, 0, 0},
    {"a key of no virtual key and no character", GDK_KEY_AudioMute, 0, false, false, 0, 0},
};

TEST(KeyMapTest, PressesBecomeUsKeysOrCharacters) {
    for (const KeyCase& c : kKeyCases) {
        TranslatedKey press = TranslateKeyPress(c.base_keyval, c.character, c.shift, c.caps);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label
        // tells which row failed.
        EXPECT_EQ(press.vkey, c.vkey) << c.what;
        EXPECT_EQ(static_cast<std::uint32_t>(press.character),
                  static_cast<std::uint32_t>(c.queued_character))
            << c.what;
    }
}

// Shifted keysyms can still arrive here, because BaseKeyval returns the event's own keysym when
// the keymap lookup fails.
TEST(KeyMapTest, UppercaseKeysymsNameTheSameKeyAsLowercase) {
    EXPECT_EQ(VirtualKeyFromKeyval(GDK_KEY_Q), 'Q');
    EXPECT_EQ(VirtualKeyFromKeyval(GDK_KEY_q), 'Q');
    // X11 layouts commonly report Shift+Tab as this separate keysym.
    EXPECT_EQ(VirtualKeyFromKeyval(GDK_KEY_ISO_Left_Tab), VK_TAB);
}

}  // namespace
}  // namespace present
