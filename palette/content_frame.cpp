/*
 * Builds the content palette's window and keeps it running: a toolbar row, a tab strip, the panes
 * of the current tab and a status bar, stacked from top to bottom. OnCreate loads the persisted
 * state first, because later steps read it, then makes the parts, lays them out and sets m_created
 * last. That flag decides whether OnSize places all pane groups or just the current one, and
 * whether the destructor stores the state. Tab commands go through SwitchTab, which updates
 * m_currentTab and m_onlineActive before it runs the layout again. Objects published module-wide
 * are withdrawn on destruction if they are still this frame's own.
 */
#include "palette/content_frame.h"

#include <cstdlib>

#include "base/error.h"
#include "content/content_browser.h"
#include "content/content_view.h"
#include "content/extension_objects.h"
#include "content/registry_info.h"
#include "controls/common_controls.h"
#include "controls/tree_view.h"
#include "framework/app.h"
#include "framework/module_state.h"
#include "fs/attributes.h"
#include "fs/files.h"
#include "fs/module.h"
#include "fs/paths.h"
#include "locale/language_group.h"
#include "palette/coolbar.h"
#include "palette/module_pointers.h"
#include "palette/online_holder.h"
#include "palette/registered_messages.h"
#include "palette/status_bar.h"
#include "palette/tab_ctrl.h"
#include "palette/toolbar_items.h"
#include "registry/registry.h"
#include "shell/special_folders.h"
#include "vrelion/db_host_services.h"
#include "vrelion/ui/palette_set.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/image_list.h"

namespace {

constexpr UINT kViewFailedText = 61229;        // "... could not create the %s tab."
constexpr UINT kFavoritesFallbackText = 5120;  // folder name below the Windows folder
constexpr UINT kSearchServiceTipText = 1042;   // tooltip of the search-service button
constexpr WCHAR kDirectionMark = u'\u200E';

CString CurrentDirectory() {
    WCHAR path[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, path);
    // The call returns 0 on failure and the needed size, more than MAX_PATH, when the path does
    // not fit. Both cases give an empty string rather than a cut-off path.
    return length > 0 && length < MAX_PATH ? CString(path, static_cast<int>(length)) : CString();
}

// The "Favorites" value of the user's shell folders, empty when it has none.
CString FavoritesFromRegistry() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      u"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    WCHAR buffer[MAX_PATH] = {};
    DWORD type = 0;
    // One character of the zeroed buffer is held back, so 518 of its 520 bytes can be filled. A
    // registry string stored without its terminator therefore still ends inside the buffer.
    DWORD size = sizeof(buffer) - sizeof(WCHAR);
    const LONG result =
        RegQueryValueExW(key, u"Favorites", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // A missing value, one too long for the buffer and one of another type, such as REG_EXPAND_SZ,
    // all count as no folder.
    return result == ERROR_SUCCESS && type == REG_SZ ? CString(buffer) : CString();
}

bool FolderExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out before that bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int DefaultGuiFontHeight() {
    LOGFONTW font{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font))
        return 0;
    // Windows gives lfHeight as a negative number when it means the character height, so the sign
    // is dropped before FontRule compares it.
    return std::abs(font.lfHeight);
}

}  // namespace

CONTORA_IMPLEMENT_DYNAMIC(CVrCtContentFrame, CNwUiPalette)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtContentFrame, CNwUiPalette)
CONTORA_ON_WM_CREATE()
CONTORA_ON_WM_DESTROY()
CONTORA_ON_WM_SIZE()
CONTORA_ON_WM_SETFOCUS()
CONTORA_ON_WM_ERASEBKGND()
CONTORA_ON_WM_CONTEXTMENU()
CONTORA_ON_NOTIFY(TCN_SELCHANGE, CVrCtTabCtrl::kControlId, OnTabSelChange)
CONTORA_ON_COMMAND_RANGE(CVrCtContentFrame::kFirstTabCommand, CVrCtContentFrame::kLastTabCommand,
                         OnTabCommand)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kOnlineTabCommand, OnOnlineTabCommand)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kAddLocationToFavoritesCommand, OnAddLocationToFavorites)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kOpenFavoritesFolderCommand, OnOpenFavoritesFolder)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kUpCommand, OnUp)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kUpButton, OnUp)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kFavoritesCommand, OnFavorites)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kFavoritesButton, OnFavorites)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kHomeButton, OnHome)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kSearchButtonId, OnSearchService)
CONTORA_ON_COMMAND_EX(IVrCtPaneHost::kTreeToggle, OnTreeToggle)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kTreeButton, OnTreeToggle)
CONTORA_ON_COMMAND_EX(IVrCtPaneHost::kPreviewToggle, OnPreviewToggle)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kPreviewButton, OnPreviewToggle)
CONTORA_ON_COMMAND_EX(IVrCtPaneHost::kDescriptionToggle, OnDescriptionToggle)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kDescriptionButton, OnDescriptionToggle)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kLargeIconsCommand, OnViewModeMenuCommand)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kSmallIconsCommand, OnViewModeMenuCommand)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kListCommand, OnViewModeMenuCommand)
CONTORA_ON_COMMAND_EX(CVrCtContentFrame::kDetailsCommand, OnViewModeMenuCommand)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().enable_view_sizing, OnEnableViewSizing)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().set_status_bar_text, OnSetStatusBarText)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().resize_opt_views, OnResizeOptViews)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().on_hide_desc_pane, OnHideDescPane)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().on_load_sel_node_in_history,
                              OnLoadSelNodeInHistory)
CONTORA_ON_REGISTERED_MESSAGE(contora::Messages().delayed_destroy_finder, OnDelayedDestroyFinder)
CONTORA_END_MESSAGE_MAP()

CVrCtContentFrame::BarHeights CVrCtContentFrame::FontRule(int font_height) {
    // Each bar is judged against its own default. A font height of 16 gives a raised height of 22
    // (22.4 with the fraction dropped): a bar whose default is 16 or less takes 22, a taller one
    // stays as it is.
    BarHeights heights{kDefaultTabHeight, kDefaultStatusHeight};
    const int raised = static_cast<int>(1.4 * font_height);
    if (font_height >= heights.tab)
        heights.tab = raised;
    if (font_height >= heights.status)
        heights.status = raised;
    return heights;
}

bool CVrCtContentFrame::NeedsDirectionMark() {
    for (LGRPID group :
         {LGRPID_ARABIC, LGRPID_HEBREW, LGRPID_INDIC, LGRPID_THAI, LGRPID_VIETNAMESE}) {
        // The test is for language groups installed on the system, not for the language in use,
        // and one installed group is enough.
        if (IsValidLanguageGroup(group, LGRPID_INSTALLED))
            return true;
    }
    return false;
}

CString CVrCtContentFrame::TabName(int index) {
    static constexpr UINT kNames[kViewCount] = {6110, 6120, 6130, 6140};
    CString name;
    // An index outside the views, below zero or past the last one, gives an empty name instead of
    // reading beyond the table.
    if (index >= 0 && index < kViewCount)
        name.LoadString(kNames[index]);
    return name;
}

std::u16string CVrCtContentFrame::ProgramFolder() {
    // The host's program folder is where its program, its modules and "Sample\Contora" are
    // (its executable may sit in a "bin" folder below it).
    if (VrDbHostApplicationServices* services = vrdbHostApplicationServices()) {
        // A null folder from the host is treated like an empty one, and both fall through to the
        // executable's path below.
        std::u16string folder = services->getProgramFolder() ? services->getProgramFolder() : u"";
        // Trailing backslashes go, so that callers can append "\\" and a name, but three
        // characters are kept for a drive root: "D:\Host\" becomes "D:\Host", while "D:\" stays.
        while (folder.size() > 3 && folder.back() == u'\\')
            folder.pop_back();
        if (!folder.empty())
            return folder;
    }
    WCHAR path[MAX_PATH] = {};
    // A null module handle asks for the executable of the process, not for this module, which may
    // lie elsewhere.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string folder(path, length);
    const std::size_t slash = folder.rfind(u'\\');
    // Cuts the file name off: "D:\Host\host.exe" gives "D:\Host". A path without a backslash is
    // returned whole.
    return slash != std::u16string::npos && slash > 0 ? folder.substr(0, slash) : folder;
}

CVrCtContentFrame::CVrCtContentFrame() = default;

CVrCtContentFrame::~CVrCtContentFrame() {
    // The window goes first (its destruction saves the state once more as it stands).
    if (GetSafeHwnd())
        DestroyWindow();
    // This needs m_state alive and must come before the deletes below. A frame whose OnCreate
    // stopped early has m_created false and skips it.
    if (m_state && m_created)
        WriteFinalState();
    delete m_mainToolbar;
    delete m_onlineToolbar;
    delete m_tabStrip;
    delete m_statusBar;
    m_smallImages.reset();
    m_largeImages.reset();
    delete m_searchButton;
    delete m_searchTooltip;
    delete m_toolbarItems;
    delete m_onlineHolder;
    // The pointer is cleared only while it still names this frame's state, since another frame may
    // have published its own in the meantime.
    if (contora::Pointers().registry_info == m_state)
        contora::Pointers().registry_info = nullptr;
    // Deleting the state object writes the persisted state, unless the creation failed: a
    // palette that never came up leaves the stored state as it found it.
    if (m_state && !m_created)
        m_state->KeepStoredState();
    delete m_state;
    m_state = nullptr;
    // Extensions are shut down while the content browser and the references to them still exist;
    // those references are released further down.
    content::UninitializeExtensionObjects(m_extensions);
    if (m_contentBrowser) {
        // The browser is reference counted and may outlive this frame if someone else holds it, so
        // its link back to the frame is cut before our reference is given up.
        m_contentBrowser->SetFrame(nullptr);
        if (content::PublishedBrowser() == m_contentBrowser)
            content::PublishBrowser(nullptr);
        m_contentBrowser->Release();
        m_contentBrowser = nullptr;
    }
    if (m_secondObject)
        m_secondObject->Release();
    for (IUnknown* extension : m_extensions)
        extension->Release();
    m_extensions.clear();
    DeleteViews();
    // The downloaded files are removed last, once the views are gone.
    for (const CString& file : m_downloadedFiles)
        DeleteFileW(file);
}

// The browser services that extensions fill the panes through, published module-wide in
// place of any earlier one.
bool CVrCtContentFrame::CreateContentBrowser() {
    // The frame keeps this reference until its destructor; on failure the user sees an
    // out-of-memory error and OnCreate gives up.
    m_contentBrowser = VrCtContentBrowser::Create(this);
    if (!m_contentBrowser) {
        content::ShowSystemError(this, E_OUTOFMEMORY, {});
        return false;
    }
    content::PublishBrowser(m_contentBrowser);
    return true;
}

// Returning -1 makes Windows destroy the window again. The parts made so far stay in their members
// for the destructor to delete, and m_created remains false, which keeps the stored state
// untouched.
int CVrCtContentFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CNwUiPalette::OnCreate(lpcs) == -1)
        return -1;
    // The frame's resources are the module's, whoever made the frame.
    CTemporaryResourceOverride resources(contora::Pointers().resources);
    // The tab strip, the panes' tree and list, the status bar's tooltip: a module makes sure
    // the common control classes it uses are there (the host need not have asked for them).
    INITCOMMONCONTROLSEX controls;
    controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
    if (!InitCommonControlsEx(&controls))
        return -1;
    if (!CreateState())
        return -1;
    if (!CreateToolbars())
        return -1;
    CreateSearchServiceButton();
    if (!CreateStatusBar())
        return -1;
    // Toolbars and the button: placed by the layout below (the first size message).
    if (!CreateContentBrowser())
        return -1;
    DetermineFavoritesFolder();
    if (!CreateImageLists() || !CreateTabStrip())
        return -1;
    // If one stored size was missing, all three are replaced by defaults, so stored and default
    // sizes are not mixed.
    if (m_noStoredSizes) {
        VrCtPaletteState& state = m_state->PaletteState();
        state.m_descriptionHeight = kDefaultDescriptionHeight;
        state.m_paletteHeight = kDefaultPaletteHeight;
        state.m_previewHeight = kDefaultPreviewHeight;
    }
    // A stored online tab is swapped for the folders tab before the views are made: whether there
    // is an online tab at all is settled only further down.
    if (m_state->PaletteState().m_activeTab == kOnlineTab)
        m_state->PaletteState().m_activeTab = kFoldersView;
    if (!CreateViews())
        return -1;
    if (!VrCtRegistryInfo::IsInstalledLanguageEnglish()) {
        // The online tab holder is made only for installations that are not English; English ones
        // get the search-service button instead.
        m_onlineHolder = new VrCtOnlineTabHolder(m_state->ProductPath());
        // Without an online view there is nothing to show on an online tab yet.
        m_onlineTabPresent = m_onlineHolder->Enabled() && m_onlineHolder->HasView();
    }
    m_workingFolder = CurrentDirectory();
    contora::Pointers().content_frame = this;
    m_customTabExists = m_state->CustomViewCount() > 0;
    GoToFirstLocation();
    // Must run before the layout below, which uses the tab and status bar heights set here.
    ApplyFont();
    CRect client;
    GetClientRect(&client);
    // Size messages that came before all the parts existed placed nothing, so the layout is run by
    // hand. With m_created still false it gives every pane group its place.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    m_firstLayoutDone = TRUE;
    // The tab count depends on m_customTabExists and m_onlineTabPresent, so both have to be
    // settled by now.
    m_tabStrip->SetupTabs(this, TabCount(), m_currentTab, m_customTabExists,
                          m_state->ProductPath());
    if (m_mainToolbar)
        m_mainToolbar->SeedHistory(m_currentTab, CurrentLocation());
    // Set only when every step has succeeded. From here on OnSize places just the current pane
    // group, and the destructor writes the final state.
    m_created = true;
    return 0;
}

BOOL CVrCtContentFrame::CreateState() {
    m_toolbarItems = new VrCtToolbarItems;
    m_state = new VrCtRegistryInfo(contora::Pointers().resources);
    // The state is loaded before it is published, so users of the module-wide pointer do not meet
    // an unfilled object.
    m_state->Load();
    contora::Pointers().registry_info = m_state;

    VrCtPaletteState& state = m_state->PaletteState();
    m_treeShown = state.m_navigatorShown;
    m_previewShown = state.m_previewShown;
    m_descriptionShown = state.m_descriptionShown;
    // A negative height stands for one that was not stored. A preview height of -1 is enough to
    // set the flag, even if the other two heights are valid.
    m_noStoredSizes =
        state.m_paletteHeight < 0 || state.m_previewHeight < 0 || state.m_descriptionHeight < 0;
    m_noStoredSizesAtStart = m_noStoredSizes;
    // Only an empty home is filled in, so a stored one wins. With the program in "D:\Host" the
    // default is "D:\Host\Sample\Contora".
    if (state.m_home.empty()) {
        state.m_home = ProgramFolder() + u"\\Sample\\Contora";
    }
    return TRUE;
}

BOOL CVrCtContentFrame::CreateToolbars() {
    m_mainToolbar = new CVrCtCoolbar;
    m_onlineToolbar = new CVrCtHtmlCoolbar;
    if (!m_mainToolbar->CreateBar(this, kMainToolbarId) ||
        !m_onlineToolbar->CreateBar(this, kOnlineToolbarId))
        return FALSE;
    // Both toolbars share the top row, so only one may show at a time; ApplyOnlineMode swaps them
    // later.
    m_onlineToolbar->ShowWindow(SW_HIDE);
    m_toolbarHeight = m_mainToolbar->Measure();
    m_treeButton = m_toolbarItems->m_treeButton;
    return TRUE;
}

void CVrCtContentFrame::CreateSearchServiceButton() {
    // On other installations m_searchButton stays null, and OnSize then gives the toolbar the full
    // width.
    if (!VrCtRegistryInfo::IsInstalledLanguageEnglish())
        return;
    m_searchButton = new CBitmapButton;
    // CBitmapButton paints its own bitmaps and needs BS_OWNERDRAW for that. The position is
    // provisional, since OnSize moves the button to the right edge.
    if (!m_searchButton->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                CRect(0, 0, m_searchButtonWidth, m_searchButtonHeight), this,
                                kSearchButtonId) ||
        !m_searchButton->LoadBitmaps(kSearchButtonBitmap)) {
        // The button is an offer, not a part the palette needs: without it the toolbar
        // takes the whole row.
        delete m_searchButton;
        m_searchButton = nullptr;
        return;
    }
    m_searchTooltip = new CNwToolTipCtrl;
    // If the tooltip window cannot be made, the button simply works without a tip.
    if (m_searchTooltip->Create(this)) {
        CString tip;
        tip.LoadString(kSearchServiceTipText);
        m_searchTooltip->AddTool(m_searchButton, tip);
        m_searchTooltip->Activate(TRUE);
    }
}

BOOL CVrCtContentFrame::CreateStatusBar() {
    m_statusBar = new CCtStatusBar;
    return m_statusBar->CreateBar(this);
}

// Tries three places in turn: the shell's favorites folder, the registry value, then a folder
// below the Windows folder. The palette's own subfolder is then made inside the one found.
void CVrCtContentFrame::DetermineFavoritesFolder() {
    WCHAR path[MAX_PATH] = {};
    CString folder;
    // TRUE asks the shell to create the folder if it does not exist yet.
    if (SHGetSpecialFolderPathW(nullptr, path, CSIDL_FAVORITES, TRUE))
        folder = path;
    if (folder.IsEmpty()) {
        folder = FavoritesFromRegistry();
        // A registry path that neither exists nor can be created is dropped, which lets the
        // fallback below take over.
        if (!folder.IsEmpty() && !FolderExists(folder) && !CreateDirectoryW(folder, nullptr))
            folder.Empty();
    }
    if (folder.IsEmpty() && SHGetSpecialFolderPathW(nullptr, path, CSIDL_WINDOWS, TRUE)) {
        CString name;
        name.LoadString(kFavoritesFallbackText);
        folder = CString(path) + u"\\" + name;
        CreateDirectoryW(folder, nullptr);
    }
    m_favoritesFolder = folder + u"\\Nordwick";
    if (!FolderExists(m_favoritesFolder))
        CreateDirectoryW(m_favoritesFolder, nullptr);
}

BOOL CVrCtContentFrame::CreateImageLists() {
    m_smallImages = std::make_unique<CImageList>();
    m_largeImages = std::make_unique<CImageList>();
    // Both lists start empty and grow by one image at a time. A failure of either one makes
    // OnCreate fail.
    return m_smallImages->Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1) &&
           m_largeImages->Create(32, 32, ILC_COLOR32 | ILC_MASK, 0, 1);
}

BOOL CVrCtContentFrame::CreateTabStrip() {
    CRect row;
    // The toolbar's rectangle only serves as a starting size; OnSize puts the strip below the
    // toolbar.
    m_mainToolbar->GetClientRect(&row);
    m_tabStrip = new CVrCtTabCtrl;
    return m_tabStrip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FOCUSONBUTTONDOWN, row,
                              this, CVrCtTabCtrl::kControlId);
}

BOOL CVrCtContentFrame::CreateViews() {
    for (int index = 0; index < kViewCount; ++index) {
        // The first view that fails ends the loop. The user is told which tab it was, and OnCreate
        // then gives up the whole palette.
        if (!CreateView(index)) {
            CString format;
            format.LoadString(kViewFailedText);
            CString message;
            message.Format(format, TabName(index).GetString());
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    return TRUE;
}

int CVrCtContentFrame::TabCount() const {
    // Five is the count with both optional tabs present. Without the custom and the online tab it
    // comes to 3.
    int count = 5;
    if (!m_customTabExists)
        --count;
    if (!m_onlineTabPresent)
        --count;
    return count;
}

void CVrCtContentFrame::ApplyFont() {
    // The bar heights follow the system's stock GUI font, while the window font comes from the
    // palette set. Nothing moves here: a later OnSize applies the new heights.
    const BarHeights heights = FontRule(DefaultGuiFontHeight());
    m_tabHeight = heights.tab;
    m_statusHeight = heights.status;
    if (CNwUiPaletteSet* set = GetPaletteSet())
        SetFont(set->GetWindowFont(), FALSE);
}

// Runs for size messages and is also called directly by OnCreate and SwitchTab, with the client
// size unchanged, to bring the layout in line with the current tab.
void CVrCtContentFrame::OnSize(UINT type, int cx, int cy) {
    m_clientWidth = cx;
    m_clientHeight = cy;
    // Size messages can arrive while OnCreate is still making the parts. The size is remembered,
    // but nothing is placed until all three bars exist.
    if (!m_mainToolbar || !m_tabStrip || !m_statusBar)
        return;
    ApplyOnlineMode();
    m_toolbarHeight = m_mainToolbar->Measure();
    const int toolbar_width = m_searchButton ? cx - m_searchButtonWidth : cx;
    m_mainToolbar->SetWindowPos(nullptr, 0, 0, toolbar_width, m_toolbarHeight,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    m_onlineToolbar->SetWindowPos(nullptr, 0, 0, toolbar_width, m_toolbarHeight,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_searchButton)
        m_searchButton->SetWindowPos(nullptr, cx - m_searchButtonWidth, 0, m_searchButtonWidth,
                                     m_searchButtonHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_tabStrip->SetWindowPos(nullptr, 0, m_toolbarHeight, cx, m_tabHeight,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const int y = m_toolbarHeight + m_tabHeight;
    // CRect takes edges, not a width and height. In a client area of 300 by 500 with a toolbar of
    // 26, tabs of 20 and a status bar of 18, the panes run from y 46 to y 482.
    const CRect group(0, y, cx, cy - m_statusHeight);
    // During creation every group is placed but only the current one is shown. Later only the
    // current group is moved; the others catch up when SwitchTab selects them and calls this
    // method.
    if (!m_created) {
        for (int index = 0; index < kViewCount; ++index)
            PlacePaneGroup(index, group,
                           PaneGroupOf(index) == m_currentPaneGroup && !m_onlineActive);
    } else if (!m_onlineActive) {
        PlacePaneGroup(m_currentTab, group, true);
    }
    m_statusBar->SetWindowPos(nullptr, 0, cy - m_statusHeight, cx, m_statusHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    CNwUiPalette::OnSize(type, cx, cy);
}

void CVrCtContentFrame::ApplyOnlineMode() {
    if (!m_mainToolbar || !m_onlineToolbar)
        return;
    // Both flags must hold, so choosing the online tab while none is present leaves the main
    // toolbar and the panes showing.
    const bool online = m_onlineTabPresent && m_onlineActive;
    m_mainToolbar->ShowWindow(online ? SW_HIDE : SW_SHOW);
    m_onlineToolbar->ShowWindow(online ? SW_SHOW : SW_HIDE);
    ShowCurrentPaneGroup(!online);
}

void CVrCtContentFrame::SetStatusText(const CString& prefix, const CString& text) {
    if (!m_statusBar || !m_statusBar->GetSafeHwnd())
        return;
    CString shown = prefix + text;
    // The mark is added after the text, at the very end, and only on systems with one of the
    // listed language groups installed.
    if (NeedsDirectionMark())
        shown += kDirectionMark;
    m_statusBar->SetWindowText(shown);
    m_statusBar->Invalidate();
}

void CVrCtContentFrame::ShowExtensionFailure(const CString& text) {
    // The text is kept together with the view and node that were current when the failure came, so
    // it can be tied to that place. Without a current view the node is null.
    m_failureText = text;
    m_failureView = m_currentView;
    m_failureNode = m_currentView ? m_currentView->GetCurrentNode() : nullptr;
    SetStatusText(CString(), text);
}

BOOL CVrCtContentFrame::RegisterExtensionObject(IUnknown* extension) {
    if (!extension)
        return FALSE;
    // Each object is held once. A second registration returns FALSE and takes no further
    // reference, which keeps AddRef and the destructor's Release in balance.
    for (IUnknown* known : m_extensions) {
        if (known == extension)
            return FALSE;
    }
    extension->AddRef();
    m_extensions.push_back(extension);
    return TRUE;
}

void CVrCtContentFrame::ForgetHistoryPath(const std::u16string& path) {
    if (m_mainToolbar)
        m_mainToolbar->ForgetPath(path);
}

void CVrCtContentFrame::SwitchTab(int id) {
    // Ids outside the known tabs are ignored, so the command handlers can pass on what they
    // compute without checking it.
    if (id < kFoldersView || id > kOnlineTab)
        return;
    // Both members are set before anything else, because the layout and the focus handling below
    // read them.
    m_onlineActive = id == kOnlineTab;
    m_currentTab = id;
    // The online tab has no view of its own among the panes, so the view selected before stays
    // selected.
    if (!m_onlineActive) {
        AfterTabSwitch(id);
        SelectView(id);
    }
    if (m_tabStrip)
        m_tabStrip->SelectTabById(id);
    CRect client;
    GetClientRect(&client);
    // Only the current pane group follows size changes, so the newly chosen one may still have an
    // old size and needs a layout now.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    // The focus goes to the frame itself, and OnSetFocus hands it on to a pane or the tab strip.
    SetFocus();
}

void CVrCtContentFrame::OnTabCommand(UINT command) {
    // The online tab has its own command; the others are numbered from kFirstTabCommand, so that
    // command plus 2 means tab id 2.
    SwitchTab(command == kOnlineTabCommand ? kOnlineTab
                                           : static_cast<int>(command - kFirstTabCommand));
}

void CVrCtContentFrame::OnTabSelChange(NMHDR*, LRESULT* result) {
    if (m_tabStrip)
        m_tabStrip->ActivateTab(m_tabStrip->GetCurSel());
    *result = 0;
}

// The frame does not keep the focus. The history tab goes to its tree; other tabs return to the
// tree if it was used last and is still shown, otherwise to the list. If no pane had the focus
// before, the tab strip gets it.
void CVrCtContentFrame::OnSetFocus(CWnd* old_focus) {
    CNwUiPalette::OnSetFocus(old_focus);
    CWnd* target = nullptr;
    CWnd* tree = CurrentTree();
    CWnd* list = CurrentList();
    if (m_currentTab == kHistoryView && tree)
        target = tree;
    else if (m_focusPane && m_focusPane == tree && m_treeShown)
        target = tree;
    else if (m_focusPane && list)
        target = list;
    if (!target)
        target = m_tabStrip;
    if (target && target->GetSafeHwnd())
        target->SetFocus();
}

// Moving forwards from the strip reaches the tree first, or the list when the tree is hidden;
// moving backwards reaches the list. The history tab uses its tree in both directions.
void CVrCtContentFrame::FocusFromTabStrip(bool backwards) {
    if (m_onlineActive)
        return;
    CWnd* tree = CurrentTree();
    CWnd* list = CurrentList();
    CWnd* target = nullptr;
    if (m_currentTab == kHistoryView)
        target = tree;
    else if (backwards || !m_treeShown)
        target = list;
    else
        target = tree;
    if (target && target->GetSafeHwnd()) {
        // Remembered so that OnSetFocus can return to the same pane when the frame gets the focus
        // back.
        m_focusPane = target;
        target->SetFocus();
    }
}

BOOL CVrCtContentFrame::CanFrameworkTakeFocus() {
    // With no online view there is never a focus inside one to keep.
    return CNwUiPalette::CanFrameworkTakeFocus();
}

BOOL CVrCtContentFrame::OnToolTipText(UINT, NMHDR* info, LRESULT* result) {
    auto* request = reinterpret_cast<NMTTDISPINFOW*>(info);
    UINT id = static_cast<UINT>(info->idFrom);
    // With this flag idFrom holds a window handle instead of an id, so the control's id has to be
    // looked up. That id doubles as the id of the tip's string resource.
    if (request->uFlags & TTF_IDISHWND)
        id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(info->idFrom)));
    CTemporaryResourceOverride resources(contora::Pointers().resources);
    CString text;
    if (id == 0 || !text.LoadString(id))
        return FALSE;
    // The structure's text buffer holds 80 characters, so at most 79 are copied and the last place
    // is left for the terminator.
    const int length = std::min(text.GetLength(), static_cast<int>(std::size(request->szText)) - 1);
    std::copy_n(text.GetString(), length, request->szText);
    request->szText[length] = 0;
    if (result)
        *result = 0;
    return TRUE;
}

void CVrCtContentFrame::GetMinimumSize(CSize& size) {
    CWnd* tree = CurrentTree();
    if (!m_tabStrip || !m_tabStrip->GetSafeHwnd() || !m_mainToolbar || !tree ||
        !tree->GetSafeHwnd()) {
        // Until the tabs, the toolbar and a tree exist there is nothing to measure, so a fixed
        // size is reported.
        size = CSize(100, 100);
        return;
    }
    CRect first_tab;
    m_tabStrip->GetItemRect(0, &first_tab);
    CRect tab_client;
    m_tabStrip->GetClientRect(&tab_client);
    CRect toolbar_client;
    m_mainToolbar->GetClientRect(&toolbar_client);
    // The tree is asked for its real row height, so the minimum leaves room for three rows
    // whatever font is in use. The width follows the first tab: one 60 wide gives 94.
    const int item_height = static_cast<int>(tree->SendMessage(TVM_GETITEMHEIGHT));
    size = CSize(first_tab.Width() + 34, tab_client.Height() + toolbar_client.Height() +
                                             3 * item_height + 19 + GetSystemMetrics(SM_CXVSCROLL));
}

void CVrCtContentFrame::OnDestroy() {
    // Saved before the base class handles the destruction, while the window and its panes can
    // still be asked for their sizes.
    SaveState();
    CNwUiPalette::OnDestroy();
}

void CVrCtContentFrame::SaveState() {
    if (!m_state)
        return;
    VrCtPaletteState& state = m_state->PaletteState();
    // Without a palette set window the placement already in the state is kept rather than
    // overwritten. The pane sizes below are saved either way.
    if (CNwUiPaletteSet* set = GetPaletteSet(); set && set->GetSafeHwnd()) {
        const NwUiPaletteSetPlacement placement = set->CurrentPlacement();
        state.m_docked = placement.docked != FALSE;
        state.m_dockFlag = placement.dock_side;
        state.m_dockWidth = placement.docked_width;
        state.m_paletteRect = placement.floating_rect;
        state.m_titleBarLocation = placement.title_bar == kNwUiTitleBarRight ? u"right" : u"left";
        state.m_autoRollUp = placement.auto_rollup ? u"on" : u"off";
    }
    SavePaneSizes();
}

LRESULT CVrCtContentFrame::OnEnableViewSizing(WPARAM, LPARAM) {
    // Only sets a flag, and nothing in this handler clears it again, so repeated messages do no
    // harm.
    m_viewSizingEnabled = true;
    return 0;
}

LRESULT CVrCtContentFrame::OnSetStatusBarText(WPARAM, LPARAM) {
    // The message's parameters are not used; the text is worked out afresh by UpdateStatusText.
    UpdateStatusText();
    return 0;
}

LRESULT CVrCtContentFrame::OnDelayedDestroyFinder(WPARAM, LPARAM) {
    // There is no search window yet to destroy.
    return 0;
}
