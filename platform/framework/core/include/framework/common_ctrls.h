// The small common controls as framework objects: CSpinButtonCtrl ("msctls_updown32"),
// CProgressCtrl ("msctls_progress32"), CAnimateCtrl ("SysAnimate32") and CStatusBarCtrl
// ("msctls_statusbar32").
#pragma once

#include "controls/animation.h"
#include "controls/basic_controls.h"
#include "controls/progress.h"
#include "controls/status_bar.h"
#include "controls/up_down.h"
#include "framework/wnd.h"

// Range, position, base and buddy are all kept by the control, so these calls need a created
// window.
class CSpinButtonCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(UPDOWN_CLASSW, nullptr, style, rect, parent, id);
    }
    // The upper limit goes in the low word and the lower one in the high word, the reverse of
    // CProgressCtrl::SetRange: (0, 100) is sent as 0x00000064.
    void SetRange(short lower, short upper) {
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
    }
    // Carries full ints, for limits that do not fit in a short.
    void SetRange32(int lower, int upper) {
        SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    // The range as (lower, upper).
    void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const {
        // The control writes through both addresses itself, so there is no return value to unpack.
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                    reinterpret_cast<LPARAM>(&upper));
    }
    // Uses the 32-bit message, so positions beyond the short range survive. Answers the previous
    // position.
    int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32)); }
    int SetPos32(int pos) { return SetPos(pos); }
    int GetPos32(BOOL* error = nullptr) const {
        // When error is given, it is set to nonzero if the position could not be read. Without it,
        // a failed read cannot be told from a real position.
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    // A null buddy is sent as a null window handle. The answer is the previous buddy.
    CWnd* SetBuddy(CWnd* buddy) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
    }
    // The base is 10 or 16. Answers the previous base, or 0 when the new one is refused.
    int SetBase(int base) {
        return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base)));
    }
    UINT GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }
    // accel points to count entries, each giving the seconds a button is held and the step used
    // from then on, in ascending order of seconds.
    BOOL SetAccel(int count, UDACCEL* accel) {
        return static_cast<BOOL>(
            SendMessage(UDM_SETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
    }
    UINT GetAccel(int count, UDACCEL* accel) const {
        return static_cast<UINT>(
            SendMessage(UDM_GETACCEL, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(accel)));
    }
};

class CProgressCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(PROGRESS_CLASSW, nullptr, style, rect, parent, id);
    }
    void SetRange(short lower, short upper) {
        // Here the lower limit is in the low word: (0, 100) is sent as 0x00640000.
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper));
    }
    void SetRange32(int lower, int upper) {
        SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    void GetRange(int& lower, int& upper) const {
        PBRANGE range;
        // FALSE only chooses which limit the message returns. That value is ignored, because the
        // structure delivers both.
        SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        lower = range.iLow;
        upper = range.iHigh;
    }
    int SetPos(int pos) {
        return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // Moves by delta from the current position and, like SetPos, answers the position before the
    // move.
    int OffsetPos(int delta) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    int SetStep(int step) {
        return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
    }
    // Advances by the amount set with SetStep. Going past the upper limit starts over from the
    // beginning of the range instead of stopping there.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    // Answers the previous colour; CLR_DEFAULT goes back to the system's choice.
    COLORREF SetBarColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, color));
    }
    COLORREF SetBkColor(COLORREF color) {
        return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, color));
    }
};

class CAnimateCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(ANIMATE_CLASSW, nullptr, style, rect, parent, id);
    }
    // The "AVI" resource from the module of the resource chain that has it.
    BOOL Open(UINT id);
    BOOL Open(LPCWSTR name);
    // Opening a null name is how the control is told to unload its clip.
    BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, 0)); }
    // Frames from..to (to -1: the last), repeat times (-1: until stopped).
    BOOL Play(UINT from, UINT to, UINT repeat) {
        // The repeat count takes wParam, and both frames share lParam as 16-bit words. A to of -1
        // becomes 0xFFFF, so playing 0 to -1 sends 0xFFFF0000.
        return static_cast<BOOL>(
            SendMessage(ACM_PLAY, static_cast<WPARAM>(repeat),
                        MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to))));
    }
    BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
    // Playing a single frame once leaves that frame on show.
    BOOL Seek(UINT frame) { return Play(frame, frame, 1); }
    BOOL IsPlaying() const { return static_cast<BOOL>(SendMessage(ACM_ISPLAYING)); }
};

// Pane texts and widths are held by the control; panes are counted from 0.
class CStatusBarCtrl : public CWnd {
    CONTORA_DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(STATUSCLASSNAMEW, nullptr, style, rect, parent, id);
    }
    // pane SB_SIMPLEID for the simple pane; type SBT_* in the high byte.
    BOOL SetText(LPCWSTR text, int pane, int type = 0) {
        // Pane and type share one value, so the pane must fit in the low byte: pane 2 with
        // SBT_POPOUT (0x0200) gives 0x0202.
        return static_cast<BOOL>(SendMessage(SB_SETTEXTW, static_cast<WPARAM>(pane | type),
                                             reinterpret_cast<LPARAM>(text)));
    }
    CString GetText(int pane, int* type = nullptr) const;
    int GetTextLength(int pane, int* type = nullptr) const;
    // Takes right edges in client coordinates, not widths, and -1 runs the last pane to the
    // window's edge. {100, 200, -1} makes two panes of 100 pixels and a third with the rest.
    BOOL SetParts(int count, const int* right_edges) {
        return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(right_edges)));
    }
    // Fills at most count edges but answers how many panes the bar has, which can be more.
    int GetParts(int count, int* right_edges) const {
        return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(count),
                                            reinterpret_cast<LPARAM>(right_edges)));
    }
    // borders must have room for three ints: the horizontal border, the vertical border and the
    // gap between panes.
    BOOL GetBorders(int* borders) const {
        return static_cast<BOOL>(SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    }
    // The new height shows only after the bar has handled a WM_SIZE.
    void SetMinHeight(int height) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(height)); }
    // Simple mode shows a single text, set through SB_SIMPLEID. The normal panes keep their texts
    // and come back with FALSE.
    BOOL SetSimple(BOOL simple = TRUE) {
        return static_cast<BOOL>(SendMessage(SB_SIMPLE, static_cast<WPARAM>(simple)));
    }
    BOOL IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
    BOOL GetRect(int pane, LPRECT rect) const {
        return static_cast<BOOL>(
            SendMessage(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(rect)));
    }
};
