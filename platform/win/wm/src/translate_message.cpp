// TranslateMessage on the US keyboard layout: which character a key makes with the keyboard
// state (Shift, Caps Lock, Ctrl), and the US symbols of the digit and punctuation keys.

#include <optional>

#include "internal.h"
#include "keyboard_layout.h"
#include "win/keys.h"
#include "win/message_queue.h"

namespace win::detail {
namespace {

struct SymbolKey {
    UINT vkey;
    WCHAR plain;
    WCHAR shifted;
};

// Read in both directions: CharacterOfKey goes from key to character and KeyOfCharacter back. No
// character stands in two rows, so the way back is unambiguous. The digit keys have the codes of
// their ASCII digits.
constexpr SymbolKey kSymbolKeys[] = {
    {'0', u'0', u')'},          {'1', u'1', u'!'},          {'2', u'2', u'@'},
    {'3', u'3', u'#'},          {'4', u'4', u'$'},          {'5', u'5', u'%'},
    {'6', u'6', u'^'},          {'7', u'7', u'&'},          {'8', u'8', u'*'},
    {'9', u'9', u'('},          {VK_OEM_1, u';', u':'},     {VK_OEM_PLUS, u'=', u'+'},
    {VK_OEM_COMMA, u',', u'<'}, {VK_OEM_MINUS, u'-', u'_'}, {VK_OEM_PERIOD, u'.', u'>'},
    {VK_OEM_2, u'/', u'?'},     {VK_OEM_3, u'`', u'~'},     {VK_OEM_4, u'[', u'{'},
    {VK_OEM_5, u'\\', u'|'},    {VK_OEM_6, u']', u'}'},     {VK_OEM_7, u'\'', u'"'},
    {VK_SPACE, u' ', u' '},
};

}  // namespace

// keys is indexed by virtual key: bit 0x80 means the key is down, bit 0x01 that it is toggled on,
// which is what counts for Caps Lock. Returns nullopt for a key that makes no character.
std::optional<WCHAR> CharacterOfKey(UINT vkey, const BYTE* keys) {
    bool shift = (keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    if (vkey >= 'A' && vkey <= 'Z') {
        // Tested before Shift and Caps Lock, so Ctrl+Shift+A is 0x01 as well; Ctrl+Z gives 0x1A.
        if (ctrl) {
            return static_cast<WCHAR>(vkey - 'A' + 1);  // Ctrl+A is 0x01
        }
        // Shift and Caps Lock cancel each other: with both on, the A key gives a lowercase a.
        bool upper = shift != caps;
        return static_cast<WCHAR>(upper ? vkey : vkey - 'A' + 'a');
    }
    switch (vkey) {
        case VK_RETURN:
            return ctrl ? u'\n' : u'\r';
        case VK_ESCAPE:
            return u'\x1B';
        case VK_BACK:
            return ctrl ? u'\x7F' : u'\b';
        case VK_TAB:
            return ctrl ? std::nullopt : std::optional<WCHAR>(u'\t');
        default:
            break;
    }
    if (vkey >= VK_NUMPAD0 && vkey <= VK_NUMPAD9) {
        return static_cast<WCHAR>(u'0' + (vkey - VK_NUMPAD0));
    }
    // Ctrl with a digit, punctuation key or space makes no character. The test has to come after
    // the letters and Enter, Escape, Backspace and Tab, which treat Ctrl in their own way.
    if (ctrl) {
        return std::nullopt;
    }
    for (const auto& key : kSymbolKeys) {
        if (key.vkey == vkey) {
            // Caps Lock plays no part here: with it on, the 1 key still gives 1, and only Shift
            // gives an exclamation mark.
            return shift ? key.shifted : key.plain;
        }
    }
    return std::nullopt;
}

// The reverse of CharacterOfKey for a keyboard with Caps Lock off; the flag in the result says
// whether Shift is needed. Returns nullopt for a character the layout cannot type, such as an
// accented letter.
std::optional<KeyStroke> KeyOfCharacter(WCHAR ch) {
    if (ch >= u'a' && ch <= u'z') {
        return KeyStroke{static_cast<UINT>(ch - u'a' + 'A'), false};
    }
    if (ch >= u'A' && ch <= u'Z') {
        return KeyStroke{static_cast<UINT>(ch), true};
    }
    switch (ch) {
        case u'\r':
        // A line feed also becomes plain Enter, so it comes back from CharacterOfKey as a carriage
        // return.
        case u'\n':
            return KeyStroke{VK_RETURN, false};
        case u'\t':
            return KeyStroke{VK_TAB, false};
        case u'\b':
            return KeyStroke{VK_BACK, false};
        case u'\x1B':
            return KeyStroke{VK_ESCAPE, false};
        default:
            break;
    }
    for (const auto& key : kSymbolKeys) {
        // The plain column is tried first, so a space, which stands in both columns, needs no
        // Shift.
        if (key.plain == ch) {
            return KeyStroke{key.vkey, false};
        }
        if (key.shifted == ch) {
            return KeyStroke{key.vkey, true};
        }
    }
    return std::nullopt;
}

}  // namespace win::detail

// TRUE means that the message was a key message, not that a character was made: key-up messages
// and keys such as F1 return TRUE and post nothing.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) {
        return FALSE;
    }
    switch (msg->message) {
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            break;
        default:
            return FALSE;
    }
    UINT vkey = LOWORD(msg->wParam);
    std::optional<WCHAR> ch;
    // VK_PACKET carries a ready character in the high word: a wParam of 0x20AC00E7 gives U+20AC,
    // the euro sign, without looking at the layout or the key state.
    if (vkey == VK_PACKET) {
        ch = static_cast<WCHAR>(HIWORD(msg->wParam));
    } else {
        ch = win::detail::CharacterOfKey(vkey, win::detail::SyncKeyState());
    }
    if (ch) {
        UINT char_message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        // Posted, not sent, so the window gets the character from a later trip through the message
        // loop. lParam is that of the key-down message, with its repeat count and scan code.
        PostMessageW(msg->hwnd, char_message, *ch, msg->lParam);
    }
    return TRUE;
}
