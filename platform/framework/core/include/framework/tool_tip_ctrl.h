// CToolTipCtrl: the "tooltips_class32" control as a framework object. Tools are windows
// (TTF_IDISHWND) or rectangles of a window; texts are strings, string ids of the resource
// chain, or LPSTR_TEXTCALLBACKW (the tool's window answers TTN_GETDISPINFOW).
#pragma once

#include "controls/basic_controls.h"
#include "controls/tooltip.h"
#include "framework/wnd.h"

class CToolTipCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A topmost pop-up owned by the parent.
    BOOL Create(CWnd* parent, DWORD style = 0);

    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
    // A window tool (rect null, id 0: the window itself) or a rectangle tool of the window.
    BOOL AddTool(CWnd* wnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr,
                 UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, UINT text_id, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    // Removes every tool.
    void DelAllTools();
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    BOOL GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id = 0) const;
    void SetToolInfo(const TOOLINFOW* info) {
        SendMessage(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(info));
    }
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect);
    void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR id = 0);
    void UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR id = 0);
    // Shows the mouse messages of tool windows to the control.
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    BOOL HitTest(CWnd* wnd, CPoint pt, TOOLINFOW* info) const;
    BOOL EnumTools(UINT index, TOOLINFOW* info) const {
        return static_cast<BOOL>(
            SendMessage(TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(info)));
    }
    int SetMaxTipWidth(int width) {
        return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width));
    }
    void SetDelayTime(UINT delay_ms) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, delay_ms); }
    void SetDelayTime(DWORD kind, int delay_ms) { SendMessage(TTM_SETDELAYTIME, kind, delay_ms); }
    int GetDelayTime(DWORD kind) const {
        return static_cast<int>(SendMessage(TTM_GETDELAYTIME, kind));
    }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }

    // A tool's TOOLINFOW for wnd and id, as AddTool fills it.
    static void FillInToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR id);
};
