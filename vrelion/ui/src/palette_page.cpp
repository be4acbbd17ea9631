/*
 * Implements one page of a palette set: a child window that carries a name, has hooks to refuse
 * activation, and stores its name in a registry key. Create only makes the window; the set's
 * AddPalette lists it and links it back through m_set, which RemovePalette clears. EditName asks
 * the validation hook while Load does its own blank check, and both end in SetName.
 */
#include "vrelion/ui/palette.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "controls/tooltip.h"
#include "vrelion/ui/palette_set.h"

namespace {

bool IsBlank(LPCWSTR name) {
    if (!name) {
        return true;
    }
    for (LPCWSTR c = name; *c; ++c) {
        if (*c != u' ' && *c != u'\t') {
            return false;
        }
    }
    return true;
}

constexpr WCHAR kNameValue[] = u"Name";

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CNwUiPalette, CWnd)

CONTORA_BEGIN_MESSAGE_MAP(CNwUiPalette, CWnd)
CONTORA_END_MESSAGE_MAP()

CNwUiPalette::CNwUiPalette() = default;

// Leaves the set while the window part of the object still exists, since RemovePalette may hide
// it. Overrides of OnKillActive in derived classes no longer run at this point.
CNwUiPalette::~CNwUiPalette() {
    if (m_set) {
        m_set->RemovePalette(this);
    }
}

BOOL CNwUiPalette::Create(DWORD style, LPCWSTR name, CNwUiPaletteSet* set, DWORD flags) {
    if (!set || !set->GetSafeHwnd()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    m_name = name ? name : u"";
    m_flags = flags;
    return CWnd::Create(nullptr, m_name, style | WS_CHILD | WS_CLIPCHILDREN, CRect(), set, 0);
}

void CNwUiPalette::SetName(LPCWSTR name) {
    m_name = name ? name : u"";
    if (m_hWnd) {
        SetWindowText(m_name);
    }
    if (m_set && m_set->GetSafeHwnd()) {
        m_set->Invalidate();
    }
}

BOOL CNwUiPalette::CanFrameworkTakeFocus() {
    return m_hWnd && IsWindowEnabled() && IsWindowVisible();
}

// The set's SetActivePalette takes FALSE from here or from OnKillActive as a refusal; AddPalette
// and RemovePalette ignore the result.
BOOL CNwUiPalette::OnSetActive() {
    return TRUE;
}

BOOL CNwUiPalette::OnKillActive() {
    return TRUE;
}

CString CNwUiPalette::GetClassName() const {
    return CString(base::Utf8ToUtf16(GetRuntimeClass()->m_lpszClassName));
}

void CNwUiPalette::GetMinimumSize(CSize& size) {
    size = CSize(0, 0);
}

void CNwUiPalette::GetMaximumSize(CSize& size) {
    size = CSize(32767, 32767);
}

BOOL CNwUiPalette::NameEditValidation(LPCWSTR name) {
    return !IsBlank(name);
}

BOOL CNwUiPalette::EditName(LPCWSTR name) {
    if (!NameEditValidation(name)) {
        return FALSE;
    }
    SetName(name);
    return TRUE;
}

BOOL CNwUiPalette::Load(HKEY key) {
    WCHAR buffer[256];
    DWORD type = 0;
    DWORD bytes = sizeof(buffer);
    if (!key ||
        RegQueryValueExW(key, kNameValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return FALSE;
    }
    // A stored string need not end in a null, so one is added. A saved "Content" reads as 16
    // bytes, giving length 8 and a second null; a full 512-byte buffer gives 256, cut to 255 to
    // stay inside.
    std::size_t length = std::min<std::size_t>(bytes / sizeof(WCHAR), 255);
    buffer[length] = 0;
    if (IsBlank(buffer)) {
        return FALSE;
    }
    SetName(buffer);
    return TRUE;
}

BOOL CNwUiPalette::Save(HKEY key) {
    if (!key) {
        return FALSE;
    }
    const std::u16string& name = m_name.str();
    return RegSetValueExW(key, kNameValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                          static_cast<DWORD>((name.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
}

BOOL CNwUiPalette::OnToolTipText(UINT, NMHDR*, LRESULT*) {
    return FALSE;
}

BOOL CNwUiPalette::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (header && header->code == TTN_NEEDTEXTW) {
        // The tool's id is the control's window handle with TTF_IDISHWND, else its id.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        UINT id = static_cast<UINT>(header->idFrom);
        if (info->uFlags & TTF_IDISHWND) {
            id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
        }
        // FALSE from OnToolTipText lets the request go on to CWnd.
        if (OnToolTipText(id, header, result)) {
            return TRUE;
        }
    }
    return CWnd::OnNotify(wp, lp, result);
}
