// The system colours: a light scheme close to the usual desktop defaults.
#include <array>
#include <mutex>

#include "base/error.h"
#include "stock.h"
#include "win/sys_color.h"

namespace gdi {
namespace {

// Keeps the current system colours in one table, indexed by the COLOR_ constants and guarded by a
// mutex. The table starts as a copy of the default scheme, whose rows must stay in index order;
// the unused row 25 keeps COLOR_HOTLIGHT at 26. SetSysColors changes entries and then runs the
// change handler, while SetSysColorsForTesting resets the table silently. If kSysColorCount
// outgrew the list, the extra entries would be 0, which is black.
constexpr std::array<COLORREF, kSysColorCount> kDefaultScheme = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 99, 177),     // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25, unused
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// One mutex covers both the colours and the handler, so SetSysColors changes the table and picks
// up the handler in one step.
struct Scheme {
    std::mutex m_mutex;
    std::array<COLORREF, kSysColorCount> m_colors = kDefaultScheme;
    std::function<void()> m_on_change;
};

// Never deleted, so colours can still be read while other statics are being destroyed.
Scheme& TheScheme() {
    static Scheme* scheme = new Scheme;
    return *scheme;
}

}  // namespace

void SetSysColorsForTesting(std::span<const std::pair<int, COLORREF>> changes) {
    Scheme& scheme = TheScheme();
    std::lock_guard lock(scheme.m_mutex);
    // Starts from the defaults each time, so changes from earlier calls don't add up; an empty
    // span is a plain reset.
    scheme.m_colors = kDefaultScheme;
    for (auto [index, color] : changes) {
        if (index >= 0 && index < kSysColorCount) {
            // Keeps the three colour bytes and clears the top one, so colours compare equal to RGB
            // values.
            scheme.m_colors[index] = color & 0x00FFFFFF;
        }
    }
}

void SetSysColorChangeHandler(std::function<void()> handler) {
    Scheme& scheme = TheScheme();
    std::lock_guard lock(scheme.m_mutex);
    scheme.m_on_change = std::move(handler);
}

}  // namespace gdi

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount) {
        // 0 is also black, so the result alone doesn't show that the index was out of range.
        return 0;
    }
    gdi::Scheme& scheme = gdi::TheScheme();
    std::lock_guard lock(scheme.m_mutex);
    return scheme.m_colors[index];
}

HBRUSH GetSysColorBrush(int index) {
    return gdi::SysColorBrush(index);
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* colors) {
    // The arrays may be null only when count is 0; such a call changes no colour but still runs
    // the handler.
    if (count < 0 || (count > 0 && (!indices || !colors))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::function<void()> announce;
    {
        gdi::Scheme& scheme = gdi::TheScheme();
        std::lock_guard lock(scheme.m_mutex);
        for (int i = 0; i < count; ++i) {
            // Indices out of range are skipped and the call still succeeds. If an index comes
            // twice, the later colour wins.
            if (indices[i] >= 0 && indices[i] < kSysColorCount) {
                scheme.m_colors[indices[i]] = colors[i] & 0x00FFFFFF;
            }
        }
        announce = scheme.m_on_change;
    }
    if (announce) {
        announce();  // outside the lock: the handler reads the colours
    }
    return TRUE;
}
