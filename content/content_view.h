// VrCtContentView: the base of the palette's tabs (folders, open drawings, custom, history).
// A view owns the binding to one pane group (navigator tree, item list, preview, description),
// the tab's images in the two shared image lists, the generic filling and sorting of the item
// list, and receives every event of its panes through the virtual operations below. The
// virtual operations keep their order: the tabs and separately built code rely on the slots.
//
// Extension side: a navigator node whose text names a registered file type (a file node) or
// whose parent's does (a content-type node; ".dxf", ".dwt" and ".dws" count as ".dwg") has a
// handler class (FindNodeHandler). When such a node becomes the selected one, the palette is
// cleared (its items released to the extension that owned them), the handler's extension
// object is got started and becomes current, and its NavigatorNodeSelected fills the palette.
// While an extension is current, item selection, preview drawing (exactly one selected item),
// column clicks (no own sort then), the preview's right button, activation (IsExpandable,
// then PaletteItemActivated) and ClearPalette (ReleasePaletteItems) go to it; its failures are
// reported (E_NOTIMPL silent). Host plug-ins loaded for extensions are unloaded by the
// destructor. Paths are handed to the host's drawing component (OpenDrawing,
// OpenFolderDrawings) or to a handler class (SendToHandler).
//
// Menus (content_view_menus.cpp), each loaded from the resource module and tracked at the
// pointer with the frame as owner: ShowNavigatorMenu shows menu GetNavigatorMenuId (155) and,
// unless OnNavigatorMenuCommand handles the command (its point in the tree's client
// coordinates), runs 40404 (select the node there), 40405 (the frame's 40389), 40407
// (CreateFavorite of the node's path; of its parent's for an extension node of an unregistered
// file type) and 40408 (the frame's 40400). OnPaletteContextMenu shows menu 159 as
// PreparePaletteMenu marks it (panes, tab, view mode) and sends 40386 to 40403 and 40465 to
// the frame. ShowPaletteItemMenu shows menu 173. CreateFavorite writes "<name>.lnk", else
// "<name>(2).lnk", "<name>(3).lnk"... into the favourites folder ("Drive_X" for a drive root).
// The path commands 37010 to 37016 are added to the menus by the tabs (their Prepare...Menu)
// and run by the base: for the navigator menu's node, for the palette menu's selected node
// and for the item menu's path (RunNodePathCommand, RunItemPathCommand): 37010 and 37012 set
// the folders tab's home, 37011 opens the folder's drawings, 37014 the drawing, 37016 the
// parent's drawing, 37015 sends the path to its handler class (FindNodeHandler for a node,
// FindPathHandler for an item's path).
//
// Not built yet (the base answers as noted and does nothing else):
// - OnNavigatorSelChanged does the base steps except recording the location in the back list
//   (the toolbar's); the status text is shown by posting "SetStatusBarText" to the frame,
//   whose handler adds the direction mark;
// - 40405 sends the frame its 40389 (search from a node), which the frame does not handle
//   until the search window exists.
// AddNavigatorNode attaches an _ItemInfo of kind 4 to the node; the navigator frees it with
// the node.
#pragma once

#include <memory>
#include <vector>

#include "base/guid.h"
#include "base/types.h"
#include "framework/arrays.h"
#include "framework/cstring.h"
#include "framework/geometry.h"
#include "framework/image_list.h"
#include "framework/list_ctrl.h"
#include "framework/tree_ctrl.h"

class CEdit;
class CMenu;
class CVrCtContentFrame;
class CVrCtListCtrl;
class CVrCtPreview;
class CVrCtTreeCtrl;
class CVrCtViewFrame;
class CWnd;
struct IUnknown;
struct IVrCtContentView;

// One image of a tab's bitmap strips and where it went in the shared image lists.
struct ImageInfo {
    int image = 0;         // image number in the tab's strip
    int shared_index = 0;  // index in the shared image lists
};

// The record attached as item data to navigator nodes and palette items. The tabs define the
// kinds; kind 4 marks an item that belongs to a content extension.
struct _ItemInfo {  // NOLINT(bugprone-reserved-identifier): the record's established name
    static constexpr DWORD kExtensionItem = 4;

    DWORD kind = 0;
    DWORD reserved = 0;
    CString name;
    CString second_name;
    int image = -1;
    DWORD network_display_type = 0;
    DWORD shortcut_kind = 0;
    ULONGLONG extra = 0;
};

// The sort descriptor handed to the comparison function.
struct VrCtSortInfo {
    int column = 0;
    bool descending = false;
};

class VrCtContentView {
public:
    // Tabs (the tab index).
    static constexpr int kFoldersTab = 0;
    static constexpr int kOpenDrawingsTab = 1;
    static constexpr int kCustomTab = 2;
    static constexpr int kHistoryTab = 3;

    // Palette view modes.
    static constexpr int kLargeIcons = 0;
    static constexpr int kSmallIcons = 1;
    static constexpr int kListMode = 2;
    static constexpr int kDetails = 3;

    // Image handle kinds of AddLargeImage.
    static constexpr int kBitmapHandle = 1;
    static constexpr int kIconHandle = 3;

    // AddNavigatorNode positions.
    static constexpr int kInsertFirst = 0;
    static constexpr int kInsertLast = 1;
    static constexpr int kInsertSorted = 2;

    VrCtContentView();
    VrCtContentView(const VrCtContentView&) = delete;
    VrCtContentView& operator=(const VrCtContentView&) = delete;

    // ---- virtual operations, in slot order ----
    virtual ~VrCtContentView();
    virtual void RefreshLocation();
    virtual BOOL CreatePanes(CVrCtContentFrame* frame, int image_count, int small_bitmap_id,
                             int large_bitmap_id);
    virtual BOOL AttachToFrame(CVrCtContentFrame* frame);
    virtual BOOL InitializeTab();
    virtual BOOL LoadImageStrip(int bitmap_id, int size);
    virtual BOOL LoadSmallImages();
    virtual BOOL LoadLargeImages();
    virtual BOOL AddSmallIcon(HICON icon, int* index);
    virtual BOOL AddLargeImage(HANDLE image, int kind, int* index);
    virtual BOOL AddSmallIconAgain(HICON icon, int* index);
    virtual BOOL SetPaletteImageList(CImageList* list, BOOL large);
    virtual BOOL MergeImageList(CImageList* list, int* first_index);
    virtual BOOL ShowThumbnails(BOOL rebuild);
    virtual BOOL AddImageMapping(int image, int shared_index);
    virtual BOOL FillPaletteFromNode(HTREEITEM node);
    virtual int AddPaletteItem(LPCWSTR name, int image);
    virtual BOOL SetPaletteItemText(int item, int sub_item, LPCWSTR text);
    virtual BOOL AddNavigatorNode(HTREEITEM parent, int position, LPCWSTR text, int image,
                                  int selected_image, BOOL has_children, HTREEITEM* node);
    virtual BOOL ShowNavigatorMenu(HTREEITEM node);
    virtual BOOL OnNavigatorMenuCommand(CPoint point, UINT command, BOOL* handled);
    virtual BOOL ShowPaletteItemMenu(LPCWSTR path, BOOL is_file);
    virtual BOOL PrepareNavigatorMenu(CMenu* menu);
    virtual BOOL PreparePaletteMenu(CMenu* menu);
    virtual BOOL PreparePaletteItemMenu(CMenu* menu);
    virtual BOOL AddLocationToFavorites();
    virtual BOOL AddItemToFavorites(LPCWSTR path);
    virtual BOOL CreateFavorite(LPCWSTR path);
    virtual BOOL InsertColumns();
    virtual BOOL SelectRememberedItem();
    virtual BOOL CanExpandPath(LPCWSTR path);
    virtual BOOL IsExtensionNode(HTREEITEM node);
    virtual BOOL FindNodeHandler(HTREEITEM node, CLSID* class_id, CString& handler_path);
    virtual BOOL GetLocation(CString& location);
    virtual BOOL GetSelectedItemPath(CString& path);
    virtual BOOL GetNodePath(HTREEITEM node, CString& path);
    virtual void GetStatusText(CString& text);
    virtual BOOL GoUp();
    virtual BOOL GoToPath(LPCWSTR path);
    virtual BOOL SelectNodeAtPoint(CPoint point);
    virtual BOOL ClearPalette();
    virtual BOOL IsReleasableItem(DWORD_PTR item_data);
    virtual void SortPalette(VrCtSortInfo* sort);
    virtual BOOL IsPaletteNode(HTREEITEM node);
    virtual BOOL ReactivateExtension();
    virtual BOOL IsComputerNode(HTREEITEM node);
    virtual BOOL IsDesktopNode(HTREEITEM node);
    virtual BOOL GetSearchLocation(HTREEITEM node, CString& path);
    virtual BOOL GetSelectedItemPaths(CStringArray& paths);
    virtual BOOL OpenPath(LPCWSTR path);
    virtual void OnNavigatorExpanding(NMHDR* header, LRESULT* result);
    virtual void OnNavigatorSelChanged(NMHDR* header, LRESULT* result);
    virtual void OnNavigatorRightClick();
    // hit: the list hit test at the pointer (list client coordinates); point: the pointer on
    // the screen.
    virtual void OnPaletteContextMenu(LVHITTESTINFO* hit, CPoint point);
    virtual void OnPaletteBeginDrag(NMHDR* header, LRESULT* result);
    virtual void OnPaletteBeginRightDrag(NMHDR* header, LRESULT* result);
    virtual void OnPaletteDoubleClick(NMHDR* header, LRESULT* result);
    virtual void OnPaletteClick(NMHDR* header, LRESULT* result);
    virtual void OnPaletteColumnClick(NMHDR* header, LRESULT* result);
    virtual void OnNavigatorDoubleClick(NMHDR* header, LRESULT* result);
    // point: in the palette pane's client coordinates.
    virtual void OnPaletteMouseMove(UINT flags, CPoint point);
    virtual void OnNavigatorSelChanging(NMHDR* header, LRESULT* result);
    virtual void DrawPreview();
    virtual void DescribeSelectedItem();
    virtual void OnPreviewRightButtonUp(int x, int y);
    // item became the selected one: the current extension's PaletteItemSelected, then the
    // preview is redrawn.
    virtual void OnPaletteItemSelected(int item);
    // Forwards an item that became selected to OnPaletteItemSelected; redraws the preview.
    virtual void OnPaletteItemChanged(NMHDR* header, LRESULT* result);
    virtual void OnPaletteItemActivated(int item);
    virtual UINT GetNavigatorMenuId();
    virtual BOOL IsProtectedNode(HTREEITEM node);
    virtual BOOL FillItemColumns(int item);
    virtual BOOL InsertDetailColumns();
    virtual PFNLVCOMPARE GetCompareFunction();

    // ---- non-virtual operations ----
    // Switches the item list to a view mode (0 to 3); the current mode does nothing.
    void SetPaletteViewMode(int mode);
    // The extension object of a class through the frame's component cache; host plug-ins
    // loaded for it are remembered and unloaded with the view. The object is borrowed.
    HRESULT GetExtension(REFCLSID clsid, bool started, bool report, IVrCtContentView** extension);
    // Shows an extension's failure (nothing for success and E_NOTIMPL).
    void ReportExtensionFailure(HRESULT hr, IUnknown* extension);
    // Hands a drawing's path to the host's drawing component, which opens it as a document.
    BOOL OpenDrawing(LPCWSTR path);
    // The same with a folder, whose drawings open; a folder without a ".dwg" file shows
    // string 5107 and opens nothing.
    BOOL OpenFolderDrawings(LPCWSTR folder);
    // Hands a path to the extension of a class (not started) through its opener interface.
    BOOL SendToHandler(LPCWSTR path, REFCLSID clsid);
    // The text from the last "." to the end, dot included; empty without a dot.
    static CString ExtensionOfPath(const CString& path);
    // The base comparison: the item data as signed integers, in the descriptor's direction.
    static int CompareItemData(LPARAM first, LPARAM second, LPARAM sort_info);

    // ---- accessors used by the frame and the panes ----
    CVrCtContentFrame* GetFrame() const { return m_frame; }
    CVrCtViewFrame* GetPaneGroup() const { return m_paneGroup; }
    CVrCtTreeCtrl* GetTree() const { return m_tree; }
    CVrCtListCtrl* GetList() const { return m_list; }
    CVrCtPreview* GetPreview() const { return m_preview; }
    CEdit* GetDescription() const { return m_description; }
    int GetTabIndex() const { return m_tabIndex; }
    int GetPaletteViewMode() const { return m_paletteViewMode; }
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortDescending() const { return m_sortDescending; }
    HTREEITEM GetCurrentNode() const { return m_currentNode; }
    IVrCtContentView* GetCurrentExtension() const { return m_currentExtension; }
    const CString& GetExtensionLocation() const { return m_extensionLocation; }
    const std::vector<CString>& GetLoadedModules() const { return m_loadedModules; }
    const CString& GetLocationText() const { return m_location; }
    const CString& GetFavoritesFolder() const { return m_favoritesFolder; }
    void SetFavoritesFolder(const CString& folder) { m_favoritesFolder = folder; }
    const CString& GetRememberedItem() const { return m_rememberedItem; }
    void SetRememberedItem(const CString& path) { m_rememberedItem = path; }
    const std::vector<std::unique_ptr<ImageInfo>>& GetImageMap() const { return m_imageMap; }
    // The pane group is being destroyed: its windows are gone. Inline, because the pane
    // group (palette part) calls it.
    void ForgetPanes() {
        m_paneGroup = nullptr;
        m_tree = nullptr;
        m_list = nullptr;
        m_preview = nullptr;
        m_description = nullptr;
    }

protected:
    // The content frame's shared image lists (16 by 16 or 32 by 32), null without a frame.
    CImageList* SharedImages(bool large) const;
    // Sets the list's image list of one kind (LVSIL_NORMAL or LVSIL_SMALL).
    BOOL AttachListImages(CImageList* list, int kind);
    // Appends an icon to one of the shared lists; the icon stays the caller's.
    static BOOL AppendIcon(CImageList* shared, HICON icon, int* index);
    // Inserts a column headed by a resource string, as wide as the heading plus 40 pixels.
    BOOL InsertHeadedColumn(int column, UINT heading_id);
    // Posts a registered message to the content frame's window, when there is one.
    void PostToFrame(UINT message, WPARAM wp = 0, LPARAM lp = 0) const;
    // Redraws the preview pane (a new capture), when there is one.
    void RedrawPreview() const;
    // Sets the description text, when there is a description pane.
    void SetDescriptionText(LPCWSTR text) const;
    // The node's handler becomes the current extension and fills the palette; without one
    // (or when its object cannot be had) no extension is current.
    void SelectNodeExtension(HTREEITEM node);
    // The extension location, a backslash and the item's name.
    CString ExtensionItemPath(int item) const;
    // ReleasePaletteItems with the values, while an extension is current and there are any.
    void ReleaseToExtension(const std::vector<LONGLONG>& items);
    // Expands the current node and selects its child of that name.
    BOOL OpenChildNode(const CString& name);
    // Calls the object's opener interface with a one-path array; failures are reported as
    // report_as's (an extension) or, without it, as the system error of the code.
    BOOL HandPathTo(IUnknown* object, LPCWSTR path, IUnknown* report_as);
    // Asks the host's dynamic linker to unload each module loaded for an extension.
    void UnloadLoadedModules();
    // The menus' path commands 37010 to 37016 for a node (its path, its handler, its
    // parent's path) or for an item's path; FALSE when the command is none of them.
    BOOL RunNodePathCommand(UINT command, HTREEITEM node);
    BOOL RunItemPathCommand(UINT command, const CString& path);
    // The class of the extension handling a palette item's path, as FindNodeHandler finds a
    // node's: a name with a suffix is a file of that type, else a content type of the file
    // its parent component names.
    BOOL FindPathHandler(const CString& path, CLSID* class_id);
    // The folders tab's home location becomes path; other tabs have none.
    void SetHomeLocation(const CString& path);

    CVrCtContentFrame* m_frame = nullptr;
    CVrCtViewFrame* m_paneGroup = nullptr;
    CVrCtTreeCtrl* m_tree = nullptr;
    CVrCtListCtrl* m_list = nullptr;
    CVrCtPreview* m_preview = nullptr;
    CEdit* m_description = nullptr;
    int m_tabIndex = 0;
    int m_imageCount = 0;
    int m_smallBitmapId = 0;
    int m_largeBitmapId = 0;
    bool m_sortDescending = false;
    // While set, switching to details asks FillItemColumns for nothing: the tab fills its
    // detail columns itself. Tabs that fill columns on demand clear it.
    bool m_detailColumnsFilled = true;
    int m_sortColumn = 0;
    int m_paletteViewMode = kLargeIcons;
    CString m_favoritesFolder;
    CString m_location;
    CString m_extensionLocation;
    CString m_rememberedItem;
    HTREEITEM m_currentNode = nullptr;
    IVrCtContentView* m_currentExtension = nullptr;
    std::vector<std::unique_ptr<ImageInfo>> m_imageMap;
    std::vector<CString> m_loadedModules;
};
