// IVrCtPaneHost: what the panes of a pane group ask of the window that holds the pane groups
// (the content frame). The pane group finds it as its parent window; a parent that does not
// implement it gets the fallbacks noted on each call.
#pragma once

#include "win/types.h"

class CWnd;

class IVrCtPaneHost {
public:
    // Pane toggles, the commands of the tree, preview and description buttons.
    static constexpr UINT kTreeToggle = 40390;
    static constexpr UINT kPreviewToggle = 40391;
    static constexpr UINT kDescriptionToggle = 40392;

    // The tree or the item list gained the focus: it becomes the pane that gets the focus
    // back when the host does. Fallback: nothing.
    virtual void PaneFocused(CWnd* pane) = 0;
    // Shift+Tab or Tab leaves a pane for the tab strip. Fallback: the parent's child window of
    // class "SysTabControl32" gets the focus.
    virtual void FocusTabStrip() = 0;
    // Shift+Tab in the item list with the tree shown: true when the online tab took the
    // focus (the pane then does nothing more). Fallback: false.
    virtual bool OnlineTabTakesFocus() = 0;
    // F5 in a pane. Fallback: nothing.
    virtual void RefreshFromPane() = 0;
    // A pane's close button: one of the toggles above, for every pane group. Fallback: the
    // command is sent to the parent as WM_COMMAND.
    virtual void TogglePane(UINT command) = 0;
    // A key-down in the tree or the item list that the pane has no use for itself: true when
    // the host took it (the palette sends typed keys to the host's command line). The pane
    // asks before its form's dialog handling takes every key. Fallback (and a host that takes
    // no keys): false.
    virtual bool PaneKeyDown(const MSG&) { return false; }

protected:
    ~IVrCtPaneHost() = default;
};
