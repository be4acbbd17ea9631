// The palette's persisted per-user state: the window, its docking, the panes and their sizes,
// the current tab and location, the folders tab's home and the search dialog's window and last
// search. Loaded from and saved to two keys below the per-user product path:
//   ...\NordwickApps\VrelCT\History\Finder\Last State    the search dialog
//   ...\NordwickApps\VrelCT\History\Contora\Last State   the palette
// Both are opened, never created: a user without them keeps nothing (the history tab makes
// them with its own key).
#pragma once

#include <string>

#include "base/types.h"
#include "win/types.h"

struct VrCtPaletteState {
    RECT m_searchDialogRect;  // all 0: no saved position
    RECT m_paletteRect;       // empty: no saved position
    bool m_docked = false;
    DWORD m_dockFlag = 4096;
    LONG m_dockWidth = 280;
    std::u16string m_searchLastLocation;
    std::u16string m_searchLastType;
    LONG m_activeTab = 0;  // 0 folders, 1 open drawings, 2 custom, 3 history; never 4
    std::u16string m_selectedItem;
    std::u16string m_home;
    std::u16string m_titleBarLocation;  // "right" (any case) or left
    std::u16string m_autoRollUp;        // "on" (any case) or off
    bool m_navigatorShown = true;
    bool m_previewShown = true;
    bool m_descriptionShown = true;
    bool m_viewModeKnown = false;  // "PaletteViewMode" was read; never written itself
    LONG m_navigatorWidth = 180;
    LONG m_paletteHeight = -1;  // -1: not yet known
    LONG m_previewHeight = -1;
    LONG m_descriptionHeight = -1;
    LONG m_paletteViewMode = 0;

    // The two sides and modes as the palette set applies them.
    bool IsTitleBarRight() const;
    bool IsAutoRollUpOn() const;
};

namespace content {

// The keys, relative to the per-user product path.
inline constexpr char16_t kSearchStateKey[] =
    u"\\NordwickApps\\VrelCT\\History\\Finder\\Last State";
inline constexpr char16_t kPaletteStateKey[] =
    u"\\NordwickApps\\VrelCT\\History\\Contora\\Last State";

// Reads both keys below HKEY_CURRENT_USER\user_path into state. A key that does not open is
// skipped; a value that cannot be read leaves the field as it was.
void LoadPaletteState(const std::u16string& user_path, VrCtPaletteState* state);
// Writes both keys, search dialog first, each value in its fixed order and by its rule. A
// key that does not exist gets nothing. Each key is written in one transaction, so that it
// never holds half a save. Answers ERROR_SUCCESS or the first failure.
LONG SavePaletteState(const std::u16string& user_path, const VrCtPaletteState& state);

}  // namespace content
