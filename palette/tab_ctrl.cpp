/*
 * Fills a tab strip and turns key presses on it into tab switches in the content frame. SetupTabs
 * stores the frame and rebuilds the strip, so it can be run again. m_tabIds runs parallel to the
 * inserted items: a position in the control is also the index of its id. Keys go through
 * ActivateTab, which selects the tab and tells the frame, whereas SelectTabById moves the
 * selection without telling it.
 */
#include "palette/tab_ctrl.h"

#include "framework/cstring.h"
#include "palette/content_frame.h"
#include "registry/registry.h"
#include "win/gdi_objects.h"
#include "win/keys.h"

namespace {

constexpr UINT kFoldersText = 6110;
constexpr UINT kOpenDrawingsText = 6120;
constexpr UINT kCustomText = 6130;
constexpr UINT kHistoryText = 6140;
constexpr UINT kOnlineText = 6142;

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CVrCtTabCtrl, CTabCtrl)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtTabCtrl, CTabCtrl)
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_GETDLGCODE()
CONTORA_END_MESSAGE_MAP()

CVrCtTabCtrl::CVrCtTabCtrl() = default;
CVrCtTabCtrl::~CVrCtTabCtrl() = default;

// Each failure gives an empty string, which makes AddTab fall back to the string resource.
std::u16string CVrCtTabCtrl::ReadCustomCaption(const std::u16string& product_path) {
    HKEY key = nullptr;
    const std::u16string path = product_path + u"\\Kovrik\\Contora";
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    WCHAR buffer[256] = {};
    DWORD type = 0;
    // One WCHAR is held back from the 256, so the zeroed buffer stays terminated even if the
    // stored value has no terminator. A longer value fails the query and counts as absent.
    DWORD size = sizeof(buffer) - sizeof(WCHAR);
    const LONG result = RegQueryValueExW(key, u"VrelCTCustomTabString", nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return {};
    return std::u16string(buffer);
}

void CVrCtTabCtrl::AddTab(UINT text_id, int id, const std::u16string& caption) {
    CString text;
    if (caption.empty())
        text.LoadString(text_id);
    else
        text = caption.c_str();
    InsertItem(TCIF_TEXT | TCIF_PARAM, GetItemCount(), text, -1, id);
    m_tabIds.push_back(id);
}

void CVrCtTabCtrl::SetupTabs(CVrCtContentFrame* frame, int count, int current_id,
                             bool custom_present, const std::u16string& product_path) {
    m_frame = frame;
    DeleteAllItems();
    m_tabIds.clear();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (count < 1)
        return;
    AddTab(kFoldersText, CVrCtContentFrame::kFoldersView);
    if (count > 1)
        AddTab(kOpenDrawingsText, CVrCtContentFrame::kOpenDrawingsView);
    // The custom tab uses up one of the count when present. A count of 3 gives folders, open
    // drawings and custom with it, but folders, open drawings and history without it.
    if (count > 2) {
        if (custom_present)
            AddTab(kCustomText, CVrCtContentFrame::kCustomView, ReadCustomCaption(product_path));
        if (static_cast<int>(m_tabIds.size()) < count)
            AddTab(kHistoryText, CVrCtContentFrame::kHistoryView);
        if (static_cast<int>(m_tabIds.size()) < count)
            AddTab(kOnlineText, CVrCtContentFrame::kOnlineTab);
    }
    SelectTabById(current_id);
}

int CVrCtTabCtrl::TabId(int position) const {
    if (position < 0 || position >= static_cast<int>(m_tabIds.size()))
        return -1;
    return m_tabIds[static_cast<std::size_t>(position)];
}

// An unknown id leaves the selection as it is.
void CVrCtTabCtrl::SelectTabById(int id) {
    for (std::size_t position = 0; position < m_tabIds.size(); ++position) {
        if (m_tabIds[position] == id) {
            SetCurSel(static_cast<int>(position));
            return;
        }
    }
}

void CVrCtTabCtrl::ActivateTab(int position) {
    const int id = TabId(position);
    if (id < 0)
        return;
    // SetCurSel sends no selection notification, so the frame has to be told directly.
    SetCurSel(position);
    if (m_frame)
        m_frame->SwitchTab(id);
    // Comes after the switch so that the keyboard stays on the strip.
    SetFocus();
}

UINT CVrCtTabCtrl::OnGetDlgCode() {
    // The strip handles Tab itself (into the panes), also inside a dialog-like parent.
    return CTabCtrl::OnGetDlgCode() | DLGC_WANTTAB | DLGC_WANTARROWS;
}

// Handled keys return without the base class, which would otherwise move the selection too. The
// arrows stop at both ends; with no selection (-1) Right picks the first tab and Left does
// nothing.
void CVrCtTabCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const int count = static_cast<int>(m_tabIds.size());
    const int current = GetCurSel();
    switch (key) {
        case VK_LEFT:
            if (current > 0)
                ActivateTab(current - 1);
            return;
        case VK_RIGHT:
            if (current + 1 < count)
                ActivateTab(current + 1);
            return;
        case VK_HOME:
            if (count > 0)
                ActivateTab(0);
            return;
        case VK_END:
            if (count > 0)
                ActivateTab(count - 1);
            return;
        case VK_TAB:
            // A negative key state means Shift is down.
            if (m_frame)
                m_frame->FocusFromTabStrip(GetKeyState(VK_SHIFT) < 0);
            return;
        default:
            CTabCtrl::OnKeyDown(key, repeat, flags);
    }
}
