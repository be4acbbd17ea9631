// CVrCtContentFrame: the one palette inside the palette set. Its creation loads the extension
// registry and the persisted state (VrCtRegistryInfo, published module-wide), makes the two
// toolbars, the search-service button (English hosts only), the status bar, the content
// browser (the extensions' browser services, published module-wide), the palette's
// favorites folder, the two shared image lists, the tab strip and the four content views
// with their pane groups, and lays them out; it keeps the current tab, switches tabs, writes
// the status text and saves the state back when it goes.
//
// What it does not do yet:
// - the second COM object made beside the content browser: its field stays null;
// - the online tab's view: the holder only reports the administrator's setting, so no online
//   tab is added and the online/normal switch never finds an online view to show;
// - Load (40388, 5130), Search (5140), search from a node (40389), Back and Forward (8110,
//   8120), and the search window (SaveState leaves the search dialog's values as they were
//   loaded); the frame's other commands (Up, Favorites, Home, the pane toggles, the view
//   modes, the tab switches, the search-service button, refresh and the keys) are in
//   content_frame_commands.cpp, the favourites folder's in content_frame_favorites.cpp;
// - the toolbar's buttons and flyouts: the toolbar items stay null, so nothing is pressed or
//   released and the view mode is given to the current view directly;
// - the stored last location is not handed to the current view (the views cannot go to
//   paths yet); the folders view is offered its last location, home and the executable's
//   folder in turn and refuses them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/tree_view.h"
#include "framework/button.h"
#include "framework/cstring.h"
#include "framework/image_list.h"
#include "palette/view_frame_host.h"
#include "vrelion/ui/palette.h"
#include "vrelion/ui/tool_tip.h"

class CCtStatusBar;
class CVrCtCoolbar;
class CVrCtHtmlCoolbar;
class CVrCtTabCtrl;
class CVrCtViewFrame;
class VrCtContentBrowser;
class VrCtContentView;
class VrCtOnlineTabHolder;
class VrCtRegistryInfo;
struct IUnknown;
struct VrCtToolbarItems;

class CVrCtContentFrame : public CNwUiPalette, public IVrCtPaneHost {
    CONTORA_DECLARE_DYNAMIC(CVrCtContentFrame)
public:
    // Tab indices: the four content views and the online tab.
    static constexpr int kFoldersView = 0;
    static constexpr int kOpenDrawingsView = 1;
    static constexpr int kCustomView = 2;
    static constexpr int kHistoryView = 3;
    static constexpr int kOnlineTab = 4;
    static constexpr int kViewCount = 4;

    // Tab switch commands: 40393 + view index for the views, 40465 for online.
    static constexpr UINT kFirstTabCommand = 40393;
    static constexpr UINT kLastTabCommand = 40396;
    static constexpr UINT kOnlineTabCommand = 40465;
    // Favourites commands: add the current location, open the folder in the desktop's file
    // manager (the program named by string 61227).
    static constexpr UINT kAddLocationToFavoritesCommand = 40399;
    static constexpr UINT kOpenFavoritesFolderCommand = 40400;
    static constexpr UINT kFavoritesProgramText = 61227;
    // View-mode commands 40019 to 40022: large icons, small icons, list, details.
    static constexpr UINT kFirstViewModeCommand = 40019;
    static constexpr UINT kLastViewModeCommand = 40022;
    // The frame's commands of the palette's menus (content_frame_commands.cpp), and the ids of
    // the toolbar buttons that send the same commands.
    static constexpr UINT kUpCommand = 40386;
    static constexpr UINT kFavoritesCommand = 40387;
    static constexpr UINT kLargeIconsCommand = 40398;
    static constexpr UINT kSmallIconsCommand = 40401;
    static constexpr UINT kListCommand = 40402;
    static constexpr UINT kDetailsCommand = 40403;
    static constexpr UINT kTreeButton = 5110;
    static constexpr UINT kFavoritesButton = 5120;
    static constexpr UINT kUpButton = 5150;
    static constexpr UINT kPreviewButton = 5160;
    static constexpr UINT kDescriptionButton = 5170;
    static constexpr UINT kHomeButton = 5180;
    // The status text after a tree toggle: "  %d items" with the item list's count.
    static constexpr UINT kItemCountText = 61237;

    static constexpr UINT kMainToolbarId = 0xE800;  // AFX_IDW_TOOLBAR
    static constexpr UINT kOnlineToolbarId = 0xE801;
    static constexpr UINT kSearchButtonId = 1042;
    static constexpr UINT kSearchButtonBitmap = 212;
    static constexpr int kSearchButtonWidth = 181;
    static constexpr int kSearchButtonHeight = 22;
    // Tab strip and status bar heights before the font rule.
    static constexpr int kDefaultTabHeight = 22;
    static constexpr int kDefaultStatusHeight = 14;
    // Pane sizes used when none were stored, and for hidden panes.
    static constexpr int kDefaultDescriptionHeight = 50;
    static constexpr int kDefaultPaletteHeight = 200;
    static constexpr int kDefaultPreviewHeight = 50;
    static constexpr int kHiddenPaneHeight = 100;
    static constexpr int kHiddenNavigatorWidth = 180;

    // The tab strip and status bar heights for a default GUI font of that height: 22 and 14,
    // each raised to truncate(1.4 x font height) when the font is at least as high.
    struct BarHeights {
        int tab;
        int status;
    };
    static BarHeights FontRule(int font_height);
    // Whether status texts get a trailing left-to-right mark: one of the language groups
    // Arabic, Hebrew, Indic, Thai or Vietnamese is installed.
    static bool NeedsDirectionMark();

    CVrCtContentFrame();
    ~CVrCtContentFrame() override;

    // Makes view_index the current view when it is not, then asks it to go to path (a
    // Windows path with backslashes). FALSE when there is no such view or it cannot go there.
    BOOL GoToPath(int view_index, const CString& path);
    // Whether a registered application provides a custom view (so that there is a custom tab).
    BOOL HasCustomTab() const { return m_customTabExists; }

    // Makes view 0 to 3 current; refused (FALSE) while the online tab is active.
    BOOL SelectView(int index);
    // The tab switch command for tab id 0 to 4 (40393 to 40396, 40465).
    void SwitchTab(int id);
    // Copies the palette's window, pane and search state into the state object.
    void SaveState();
    // Shows prefix + text in the status bar, with U+200E appended when NeedsDirectionMark().
    void SetStatusText(const CString& prefix, const CString& text);
    // An extension's failure report about the current view's selected node: it stays the
    // status text (the item count of an empty palette does not replace it) until another
    // node or tab is shown.
    void ShowExtensionFailure(const CString& text);
    // Keeps `extension` (one reference taken) unless it is there already; whether it was added.
    BOOL RegisterExtensionObject(IUnknown* extension);
    // 40019 to 40022: view mode 0 to 3 for the current view and the focus; FALSE while the
    // online tab is active or for another command.
    BOOL SetViewModeCommand(UINT command);
    // Removes `path` from the back and forward lists.
    void ForgetHistoryPath(const std::u16string& path);
    // Tab or Shift+Tab pressed in the tab strip: the focus goes to the current view's tree
    // or item list.
    void FocusFromTabStrip(bool backwards);
    // The online/normal switch: shows the main toolbar and the current pane group, or (online
    // active with an online view) the online toolbar and view.
    void ApplyOnlineMode();
    // F5: the current view's RefreshLocation with the host's undo recording off and the host
    // told that a refresh runs. FALSE (nothing done) while the online tab is active.
    BOOL Refresh();
    // The frame's keys: F1 consumed (help while online), F5 refreshes, the navigation keys
    // as usual, and every other key goes to the host's docked command line.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Puts `view` (attached to this frame) in the place of view `index`, which is deleted with
    // its pane group; the frame owns it then. For tests that watch what the frame asks of a
    // view.
    void ReplaceViewForTesting(int index, VrCtContentView* view);

    // What the panes ask of the frame (IVrCtPaneHost).
    void PaneFocused(CWnd* pane) override;
    void FocusTabStrip() override;
    bool OnlineTabTakesFocus() override;
    void RefreshFromPane() override;
    void TogglePane(UINT command) override;
    bool PaneKeyDown(const MSG& msg) override;

    // Overrides of the palette.
    void GetMinimumSize(CSize& size) override;
    BOOL CanFrameworkTakeFocus() override;
    BOOL OnToolTipText(UINT id, NMHDR* info, LRESULT* result) override;

    // Set by "EnableViewSizing" (the set posts it after adding the frame).
    BOOL IsViewSizingEnabled() const { return m_viewSizingEnabled; }
    BOOL IsCreated() const { return m_created; }
    BOOL IsOnlineActive() const { return m_onlineActive; }
    BOOL IsOnlineTabPresent() const { return m_onlineTabPresent; }
    BOOL HasNoStoredSizes() const { return m_noStoredSizes; }
    // How often the pane heights were fitted because none were stored.
    int FittingPasses() const { return m_fittingPasses; }
    int CurrentTab() const { return m_currentTab; }
    int TabStripHeight() const { return m_tabHeight; }
    int StatusBarHeight() const { return m_statusHeight; }
    int ToolbarHeight() const { return m_toolbarHeight; }
    BOOL IsTreeShown() const { return m_treeShown; }
    BOOL IsPreviewShown() const { return m_previewShown; }
    BOOL IsDescriptionShown() const { return m_descriptionShown; }
    const CString& WorkingFolder() const { return m_workingFolder; }
    const CString& FavoritesFolder() const { return m_favoritesFolder; }

    VrCtRegistryInfo* State() const { return m_state; }
    CVrCtTabCtrl* TabStrip() const { return m_tabStrip; }
    CCtStatusBar* StatusBar() const { return m_statusBar; }
    CVrCtCoolbar* MainToolbar() const { return m_mainToolbar; }
    CVrCtHtmlCoolbar* OnlineToolbar() const { return m_onlineToolbar; }
    CBitmapButton* SearchServiceButton() const { return m_searchButton; }
    VrCtToolbarItems* ToolbarItems() const { return m_toolbarItems; }
    VrCtOnlineTabHolder* OnlineTabHolder() const { return m_onlineHolder; }
    VrCtContentView* View(int index) const;
    VrCtContentView* CurrentView() const { return m_currentView; }
    CVrCtViewFrame* CurrentPaneGroup() const { return m_currentPaneGroup; }
    VrCtContentBrowser* ContentBrowser() const { return m_contentBrowser; }
    const std::vector<IUnknown*>& ExtensionObjects() const { return m_extensions; }
    // The two image lists shared by all views: 16 by 16 and 32 by 32.
    CImageList* SmallImages() const { return m_smallImages.get(); }
    CImageList* LargeImages() const { return m_largeImages.get(); }

    // The tab's name (string 6110, 6120, 6130 or 6140), as the view creation failure names it.
    static CString TabName(int index);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old_focus);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnContextMenu(CWnd*, CPoint) {}
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    void OnTabCommand(UINT command);
    LRESULT OnEnableViewSizing(WPARAM wp, LPARAM lp);
    LRESULT OnSetStatusBarText(WPARAM wp, LPARAM lp);
    LRESULT OnResizeOptViews(WPARAM wp, LPARAM lp);
    LRESULT OnHideDescPane(WPARAM wp, LPARAM lp);
    LRESULT OnLoadSelNodeInHistory(WPARAM wp, LPARAM lp);
    LRESULT OnDelayedDestroyFinder(WPARAM wp, LPARAM lp);
    // The favourites commands (content_frame_favorites.cpp); not handled (FALSE) while the
    // online tab is active.
    BOOL OnAddLocationToFavorites(UINT command);
    BOOL OnOpenFavoritesFolder(UINT command);
    // The frame's own commands (content_frame_commands.cpp); each answers FALSE (not handled,
    // nothing changed) while the online tab is active.
    BOOL OnUp(UINT command);
    BOOL OnFavorites(UINT command);
    BOOL OnHome(UINT command);
    BOOL OnTreeToggle(UINT command);
    BOOL OnPreviewToggle(UINT command);
    BOOL OnDescriptionToggle(UINT command);
    BOOL OnViewModeMenuCommand(UINT command);
    // 40465: refused (FALSE) while there is no online tab.
    BOOL OnOnlineTabCommand(UINT command);
    // The search-service button (1042): the host's online design-content search, no text.
    BOOL OnSearchService(UINT command);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    friend class CVrCtContentBar;

    // Steps of the creation sequence; each FALSE fails creation.
    BOOL CreateState();
    BOOL CreateToolbars();
    void CreateSearchServiceButton();
    BOOL CreateStatusBar();
    bool CreateContentBrowser();
    void DetermineFavoritesFolder();
    BOOL CreateImageLists();
    BOOL CreateTabStrip();
    BOOL CreateViews();
    BOOL CreateView(int index);
    void GoToFirstLocation();
    void ApplyFont();
    int TabCount() const;

    // View and pane group operations (content_frame_views.cpp).
    static VrCtContentView* MakeView(int index);
    CVrCtViewFrame* PaneGroupOf(int index) const;
    void PlacePaneGroup(int index, const CRect& rect, bool show);
    void FitPaneHeights();
    std::u16string CurrentLocation() const;
    CWnd* CurrentTree() const;
    CWnd* CurrentList() const;
    void WriteFinalState();
    void UpdateStatusText();
    void SavePaneSizes();
    void DeleteViews();
    void AfterTabSwitch(int id);
    void ShowCurrentPaneGroup(bool show);
    // The host program's folder (its modules and sample content), else the executable's.
    static std::u16string ProgramFolder();

    // Helpers of the frame's commands (content_frame_commands.cpp).
    void SelectFoldersView();
    bool HandleKeyDown(const MSG& msg);
    void RaiseNavigatorTooltip();
    void ShowItemCountStatus();
    // The preview or the description toggle (which flag, button and splitter operations).
    struct OptionalPaneToggle;
    void ToggleOptionalPane(const OptionalPaneToggle& pane);

    CVrCtTabCtrl* m_tabStrip = nullptr;
    BOOL m_firstLayoutDone = FALSE;
    BOOL m_onlineTabPresent = FALSE;
    VrCtRegistryInfo* m_state = nullptr;
    VrCtToolbarItems* m_toolbarItems = nullptr;
    CVrCtCoolbar* m_mainToolbar = nullptr;
    CVrCtHtmlCoolbar* m_onlineToolbar = nullptr;
    CWnd* m_treeButton = nullptr;
    CCtStatusBar* m_statusBar = nullptr;
    CWnd* m_focusPane = nullptr;
    CBitmapButton* m_searchButton = nullptr;
    CNwToolTipCtrl* m_searchTooltip = nullptr;
    std::array<VrCtContentView*, kViewCount> m_views{};
    int m_toolbarHeight = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_tabHeight = kDefaultTabHeight;
    int m_statusHeight = kDefaultStatusHeight;
    int m_searchButtonWidth = kSearchButtonWidth;
    int m_searchButtonHeight = kSearchButtonHeight;
    BOOL m_treeShown = TRUE;
    BOOL m_previewShown = TRUE;
    BOOL m_descriptionShown = TRUE;
    int m_currentTab = kFoldersView;
    VrCtContentView* m_currentView = nullptr;
    CString m_workingFolder;
    CVrCtViewFrame* m_currentPaneGroup = nullptr;
    VrCtOnlineTabHolder* m_onlineHolder = nullptr;
    bool m_customTabExists = false;
    bool m_viewSizingEnabled = false;
    bool m_onlineActive = false;
    bool m_noStoredSizes = false;
    // No pane sizes were stored at creation (m_noStoredSizes is cleared by the fitting pass);
    // and whether the preview or description was toggled since (the first toggle sizes them).
    bool m_noStoredSizesAtStart = false;
    bool m_previewToggled = false;
    bool m_descriptionToggled = false;
    std::vector<CString> m_downloadedFiles;
    // The last extension failure shown in the status area, and the view and node it was about.
    CString m_failureText;
    const VrCtContentView* m_failureView = nullptr;
    HTREEITEM m_failureNode = nullptr;
    CString m_favoritesFolder;
    VrCtContentBrowser* m_contentBrowser = nullptr;
    IUnknown* m_secondObject = nullptr;
    std::vector<IUnknown*> m_extensions;
    bool m_created = false;
    std::unique_ptr<CImageList> m_smallImages;
    std::unique_ptr<CImageList> m_largeImages;
    int m_fittingPasses = 0;
};
