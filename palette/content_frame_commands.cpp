// The content frame's own commands, sent by the palette's menus (and by the toolbar's buttons
// of the same meaning once the toolbar has them): Up, Favorites, Home, the tree, preview and
// description toggles, the view modes of the item list, the online tab switch, refresh, and
// the frame's key handling, which sends typed keys to the host's command line.
//
// Every command but the tab switches is refused (not handled, nothing changed) while the
// online tab is active. The toolbar's buttons are not made yet: a toggle presses or releases
// its button only when the button exists.
#include <cstddef>

#include "base/version.h"
#include "content/content_view.h"
#include "framework/module_state.h"
#include "palette/content_frame.h"
#include "palette/coolbar.h"
#include "palette/list_ctrl.h"
#include "palette/module_pointers.h"
#include "palette/navigator_view.h"
#include "palette/palette_view.h"
#include "palette/splitter_frame.h"
#include "palette/toolbar_items.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "palette/view_frame_undo.h"
#include "shell/special_folders.h"
#include "views/folders/desktop_view.h"
#include "vrelion/ed_functions.h"
#include "vrelion/rx_dynamic_linker.h"
#include "vrelion/vrctutils.h"
#include "win/keys.h"

namespace {

constexpr UINT kFavoritesShownName = 15142;  // the Favorites folder as the folders tree shows it
constexpr const WCHAR* kOnlineHelpTopic = u"VCTenterWindow";
// The first toggle of an optional pane without stored sizes: this share of the palette pane.
constexpr double kFirstToggleShare = 0.2;

CVrCtSplitterFrame* SplitterOf(const VrCtContentView* view) {
    CVrCtViewFrame* group = view ? view->GetPaneGroup() : nullptr;
    CVrCtSplitterFrame* splitter = group ? group->GetSplitterFrame() : nullptr;
    return splitter && splitter->GetSafeHwnd() ? splitter : nullptr;
}

// Whether the pane group has been laid out: the frame sizes only the current group, so a
// group never shown has no rows and columns yet, and closing one of them there would find
// nothing to close. Such a group takes the flags and lays itself out from its sizes.
bool IsLaidOut(CVrCtSplitterFrame* splitter) {
    CRect client;
    splitter->GetClientRect(&client);
    return !client.IsRectEmpty();
}

// Pressed or released look of a toolbar button, when the toolbar has made it.
void PressButton(CWnd* button, bool pressed) {
    if (button && button->GetSafeHwnd())
        button->SendMessage(BM_SETSTATE, pressed ? TRUE : FALSE);
}

// Tells the host's utilities module that a refresh runs, for one scope; nothing when the
// module is not loaded.
class RefreshMark {
public:
    RefreshMark() {
        if (VrRxDynamicLinker* linker = vrrxDynamicLinker())
            m_set = reinterpret_cast<SetIsRefreshFunction>(
                linker->getSymbolAddress(VRCTUTILS_MODULE_NAME, "setIsRefresh"));
        if (m_set)
            m_set(true);
    }
    ~RefreshMark() {
        if (m_set)
            m_set(false);
    }
    RefreshMark(const RefreshMark&) = delete;
    RefreshMark& operator=(const RefreshMark&) = delete;

private:
    SetIsRefreshFunction m_set = nullptr;
};

bool StartsWithFolder(const CString& path, const CString& folder) {
    if (path.CompareNoCase(folder) == 0)
        return true;
    return path.GetLength() > folder.GetLength() &&
           path.Left(folder.GetLength()).CompareNoCase(folder) == 0 &&
           path.GetAt(folder.GetLength()) == u'\\';
}

// A path inside the user's Favorites folder as the folders tree names it: on systems of major
// version 6 or later the tree shows that folder under string 15142 and matches paths by the
// texts it shows, so the folder's part of the path becomes its parent joined with that name.
CString PathAsFoldersTreeShowsIt(const CString& path) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(&version) || version.dwMajorVersion < 6)
        return path;
    WCHAR buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_FAVORITES, FALSE))
        return path;
    CString favorites(buffer);
    favorites.TrimRight(u'\\');
    const int slash = favorites.ReverseFind(u'\\');
    CString shown_name;
    if (slash <= 0 || !StartsWithFolder(path, favorites))
        return path;
    {
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        if (!shown_name.LoadString(kFavoritesShownName))
            return path;
    }
    return favorites.Left(slash) + u"\\" + shown_name + path.Mid(favorites.GetLength());
}

// The keys that keep their normal processing in the palette: moving around and modifiers.
bool IsNavigationKey(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
        case VK_TAB:
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CVrCtContentFrame::SelectFoldersView() {
    if (m_currentTab != kFoldersView)
        SwitchTab(kFoldersView);
}

BOOL CVrCtContentFrame::OnUp(UINT) {
    if (m_onlineActive)
        return FALSE;
    if (m_currentView)
        m_currentView->GoUp();
    SetFocus();
    return TRUE;
}

BOOL CVrCtContentFrame::OnFavorites(UINT) {
    if (m_onlineActive)
        return FALSE;
    SelectFoldersView();
    // The shell's Favorites folder may have moved or the palette's folder gone since the
    // start: derive it again (creating it) and hand it to the views.
    DetermineFavoritesFolder();
    for (VrCtContentView* view : m_views) {
        if (view)
            view->SetFavoritesFolder(m_favoritesFolder);
    }
    if (VrCtContentView* folders = View(kFoldersView))
        folders->GoToPath(PathAsFoldersTreeShowsIt(m_favoritesFolder));
    SetFocus();
    return TRUE;
}

BOOL CVrCtContentFrame::OnHome(UINT) {
    if (m_onlineActive)
        return FALSE;
    SelectFoldersView();
    auto* folders = static_cast<VrCtDesktopView*>(View(kFoldersView));
    if (!folders)
        return TRUE;
    if (const CString home = folders->GetHome(); !home.IsEmpty())
        folders->GoToPath(PathAsFoldersTreeShowsIt(home));
    folders->RefreshLocation();
    UpdateStatusText();
    return TRUE;
}

void CVrCtContentFrame::ShowItemCountStatus() {
    CString location;
    if (m_currentView)
        m_currentView->GetStatusText(location);
    CVrCtListCtrl* list = m_currentView ? m_currentView->GetList() : nullptr;
    const int count = list && list->GetSafeHwnd() ? list->GetItemCount() : 0;
    CString format;
    {
        CTemporaryResourceOverride resources(contora::Pointers().resources);
        format.LoadString(kItemCountText);
    }
    CString text;
    text.Format(format, count);
    SetStatusText(location, text);
}

BOOL CVrCtContentFrame::OnTreeToggle(UINT) {
    if (m_onlineActive)
        return FALSE;
    CWnd* button = m_toolbarItems ? m_toolbarItems->m_treeButton : nullptr;
    if (m_currentTab == kHistoryView) {
        // The history list is the navigator: it keeps the whole width whatever the flag.
        if (CVrCtSplitterFrame* splitter = SplitterOf(m_currentView)) {
            splitter->HistoryLayout();
            if (CVrCtNavigatorView* navigator = splitter->NavigatorPane())
                navigator->ShowHeader(FALSE);
        }
        PressButton(button, true);
    } else {
        m_treeShown = !m_treeShown;
        PressButton(button, m_treeShown);
        for (int index = 0; index < kViewCount; ++index) {
            if (index == kHistoryView)
                continue;
            CVrCtSplitterFrame* splitter = SplitterOf(View(index));
            if (splitter && IsLaidOut(splitter)) {
                splitter->ShowTree(m_treeShown ? 1 : 0);
            } else if (splitter) {
                splitter->m_treeShown = m_treeShown ? 1 : 0;
                splitter->ApplyLayout();
            }
        }
    }
    if (m_mainToolbar) {
        m_toolbarHeight = m_mainToolbar->Measure();
        m_mainToolbar->Invalidate();
    }
    ShowItemCountStatus();
    SetFocus();
    return TRUE;
}

struct CVrCtContentFrame::OptionalPaneToggle {
    BOOL* shown;
    bool* toggled;  // toggled since the frame was made
    CWnd* button;
    void (CVrCtSplitterFrame::*set_height)(int);
    void (CVrCtSplitterFrame::*show)(int);
    BYTE CVrCtSplitterFrame::*shown_flag;
};

void CVrCtContentFrame::ToggleOptionalPane(const OptionalPaneToggle& pane) {
    *pane.shown = !*pane.shown;
    PressButton(pane.button, *pane.shown);
    if (m_mainToolbar)
        m_mainToolbar->Invalidate();
    if (m_noStoredSizesAtStart && !*pane.toggled) {
        CVrCtSplitterFrame* current = SplitterOf(m_currentView);
        CWnd* palette = current ? current->PalettePane() : nullptr;
        if (palette && palette->GetSafeHwnd()) {
            CRect client;
            palette->GetClientRect(&client);
            const int height = static_cast<int>(kFirstToggleShare * client.Height());
            for (VrCtContentView* view : m_views) {
                if (CVrCtSplitterFrame* splitter = SplitterOf(view))
                    (splitter->*pane.set_height)(height);
            }
        }
    }
    *pane.toggled = true;
    for (VrCtContentView* view : m_views) {
        CVrCtSplitterFrame* splitter = SplitterOf(view);
        if (splitter && IsLaidOut(splitter)) {
            (splitter->*pane.show)(*pane.shown ? 1 : 0);
        } else if (splitter) {
            splitter->*pane.shown_flag = *pane.shown ? 1 : 0;
            splitter->ApplyLayout();
        }
    }
    UpdateStatusText();
    SetFocus();
}

BOOL CVrCtContentFrame::OnPreviewToggle(UINT) {
    if (m_onlineActive)
        return FALSE;
    ToggleOptionalPane({&m_previewShown, &m_previewToggled,
                        m_toolbarItems ? m_toolbarItems->m_previewButton : nullptr,
                        &CVrCtSplitterFrame::SetPreviewHeight, &CVrCtSplitterFrame::ShowPreview,
                        &CVrCtSplitterFrame::m_previewShown});
    return TRUE;
}

BOOL CVrCtContentFrame::OnDescriptionToggle(UINT) {
    if (m_onlineActive)
        return FALSE;
    ToggleOptionalPane({&m_descriptionShown, &m_descriptionToggled,
                        m_toolbarItems ? m_toolbarItems->m_descriptionButton : nullptr,
                        &CVrCtSplitterFrame::SetDescriptionHeight,
                        &CVrCtSplitterFrame::ShowDescription,
                        &CVrCtSplitterFrame::m_descriptionShown});
    return TRUE;
}

BOOL CVrCtContentFrame::OnViewModeMenuCommand(UINT command) {
    int mode = VrCtContentView::kLargeIcons;
    switch (command) {
        case kSmallIconsCommand:
            mode = VrCtContentView::kSmallIcons;
            break;
        case kListCommand:
            mode = VrCtContentView::kListMode;
            break;
        case kDetailsCommand:
            mode = VrCtContentView::kDetails;
            break;
        default:
            break;
    }
    return SetViewModeCommand(kFirstViewModeCommand + static_cast<UINT>(mode));
}

BOOL CVrCtContentFrame::OnSearchService(UINT) {
    if (m_onlineActive)
        return FALSE;
    vredTarvo(u"");
    return TRUE;
}

BOOL CVrCtContentFrame::OnOnlineTabCommand(UINT) {
    // Without an online view the tab would show nothing and refuse every other command.
    if (!m_onlineTabPresent)
        return FALSE;
    SwitchTab(kOnlineTab);
    return TRUE;
}

BOOL CVrCtContentFrame::Refresh() {
    if (m_onlineActive || !m_currentView)
        return FALSE;
    contora::UndoRecordingOff undo;
    RefreshMark refreshing;
    m_currentView->RefreshLocation();
    // The search window's look-in list would be rebuilt here; there is no search window yet.
    return TRUE;
}

void CVrCtContentFrame::RaiseNavigatorTooltip() {
    CVrCtTreeCtrl* tree = m_currentView ? m_currentView->GetTree() : nullptr;
    if (!tree || !tree->GetSafeHwnd())
        return;
    if (CWnd* tip = tree->GetToolTips(); tip && tip->GetSafeHwnd())
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CVrCtContentFrame::HandleKeyDown(const MSG& msg) {
    if (msg.wParam == VK_F1) {
        if (m_onlineActive)
            vredHelp(nullptr, kOnlineHelpTopic, 0);
        return true;
    }
    if (msg.wParam == VK_F5 && Refresh())
        return true;
    if (m_onlineActive || IsNavigationKey(msg.wParam))
        return false;
    // Typing in the palette types a command: the key goes to the docked command line, which
    // takes the focus, and is translated there into its character.
    const HWND command_line = vredGetVrelDockCmdLine();
    if (!command_line || !::IsWindow(command_line))
        return false;
    ::SetFocus(command_line);
    ::PostMessageW(command_line, msg.message, msg.wParam, msg.lParam);
    return true;
}

bool CVrCtContentFrame::PaneKeyDown(const MSG& msg) {
    // Enter is the panes' own: the item list activates the selected item with it, and sent on
    // to the command line it would also repeat the host's last command.
    if (msg.wParam == VK_RETURN)
        return false;
    return HandleKeyDown(msg);
}

BOOL CVrCtContentFrame::PreTranslateMessage(MSG* msg) {
    if (m_searchTooltip && m_searchTooltip->GetSafeHwnd())
        m_searchTooltip->RelayEvent(msg);
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        RaiseNavigatorTooltip();
    else if (msg->message == WM_KEYDOWN && HandleKeyDown(*msg))
        return TRUE;
    return CNwUiPalette::PreTranslateMessage(msg);
}

void CVrCtContentFrame::ReplaceViewForTesting(int index, VrCtContentView* view) {
    VrCtContentView* old = View(index);
    if (!old || !view)
        return;
    if (m_currentView == old) {
        m_currentView = view;
        m_currentPaneGroup = view->GetPaneGroup();
    }
    m_views[static_cast<std::size_t>(index)] = view;
    CVrCtViewFrame* group = old->GetPaneGroup();
    delete old;
    if (group && group->GetSafeHwnd())
        group->DestroyWindow();
}
