// CCmdTarget: the base of every class that handles messages and commands through a message
// map, and CCmdUI, which asks a handler whether a command is enabled, checked or named.
//
// Commands (menus, accelerators, buttons) and control notifications reach OnCmdMsg with the
// command or control id and a code: CN_COMMAND (0) or a WM_COMMAND notification code (the
// high word of wParam: BN_CLICKED, EN_CHANGE...), CN_UPDATE_COMMAND_UI with a CCmdUI in
// pExtra, or MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra. The base OnCmdMsg looks
// the entry up in the object's message map and its bases' maps; frames and views override it
// to route a command on to other objects.
#pragma once

#include "framework/message_map_types.h"
#include "framework/object.h"
#include "win/messages.h"

class CCmdTarget;
class CMenu;
class CWnd;

inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg instead of calling the handler: who would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const framework::MessageMapEntry* pEntry = nullptr;
};

// What OnCmdMsg carries for WM_NOTIFY entries.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

// The state of one command's user interface: a menu item (m_pMenu and m_nIndex) or a window
// (m_pOther: a button, a static or another control).
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (buttons only).
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCWSTR text);
    // Lets the routing go on to the next command target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Runs the target's update handler; when none touched the enabled state and
    // disable_if_no_handler is set, disables the item unless the target handles the command.
    // Answers whether an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler);
};

class CCmdTarget : public CObject {
    CONTORA_DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks the command up in the message map chain and calls its handler; with
    // pHandlerInfo only tells who handles it. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor: nested calls count; the cursor returns when the count is back at 0.
    // RestoreWaitCursor shows it again after something (a message box) changed the cursor.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    virtual const framework::MessageMap* GetMessageMap() const;

protected:
    static const framework::MessageMap* GetThisMessageMap();
};
