#include "keyboard_input.h"

#include "key_map.h"
#include "win/input.h"

namespace present {
namespace {

// The key's keysym without Shift and Caps Lock, in the same group (layout) and with the other
// modifiers (Num Lock decides between the keypad's digits and its navigation keys).
guint BaseKeyval(const GdkEventKey& event) {
    GdkDisplay* display =
        event.window ? gdk_window_get_display(event.window) : gdk_display_get_default();
    guint keyval = 0;
    auto state = static_cast<GdkModifierType>(event.state & ~(GDK_SHIFT_MASK | GDK_LOCK_MASK));
    if (display && gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(display),
                                                       event.hardware_keycode, state, event.group,
                                                       &keyval, nullptr, nullptr, nullptr)) {
        return keyval;
    }
    return event.keyval;
}

void QueueCodePoint(char32_t ch) {
    if (ch >= 0x10000) {
        ch -= 0x10000;
        win::QueueCharacter(static_cast<WCHAR>(0xD800 + (ch >> 10)));
        win::QueueCharacter(static_cast<WCHAR>(0xDC00 + (ch & 0x3FF)));
    } else {
        win::QueueCharacter(static_cast<WCHAR>(ch));
    }
}

}  // namespace

bool KeyboardInput::Press(const GdkEventKey& event) {
    bool shift = (event.state & GDK_SHIFT_MASK) != 0;
    bool caps = (event.state & GDK_LOCK_MASK) != 0;
    char32_t character = gdk_keyval_to_unicode(event.keyval);
    TranslatedKey press = TranslateKeyPress(BaseKeyval(event), character, shift, caps);
    if (press.vkey != 0) {
        win::QueueKey(press.vkey, true);
        m_down[event.hardware_keycode] = press.vkey;
        return true;
    }
    if (press.character != 0) {
        QueueCodePoint(press.character);
        return true;
    }
    return false;
}

bool KeyboardInput::Release(const GdkEventKey& event) {
    auto it = m_down.find(event.hardware_keycode);
    if (it == m_down.end()) {
        return false;  // its press went as a character, or began before we had the keyboard
    }
    win::QueueKey(it->second, false);
    m_down.erase(it);
    return true;
}

bool KeyboardInput::ReleaseAll() {
    bool any = !m_down.empty();
    for (const auto& [keycode, vkey] : m_down) {
        win::QueueKey(vkey, false);
    }
    m_down.clear();
    return any;
}

}  // namespace present
