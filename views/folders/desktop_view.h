// VrCtDesktopView: the folders tab (tab 0). Its navigator shows the file system as the
// platform maps it: the desktop (the desktop directory's folders and drawings), the computer
// with its drive letters, and the network. Below a folder come its subfolders and the drawing
// files of registered container types, and below a drawing the content types its extension
// lists. Children are built when an item is first expanded; an item not built yet carries one
// placeholder child (empty text, image 5, no record) that gives it an expand button.
//
// Tree side (desktop_view.cpp, desktop_tree_*.cpp): creation with the "NoEntireNetwork" and
// "NoDrives" policies, the images, roots, drives, folder children, item paths, going to a
// path, expansion, refresh and the selection lock. Hidden entries (dot-files and entries the
// file system marks hidden) are left out unless the user's shell setting shows them; going to
// a path still reaches them.
//
// Not built yet: the network's children (the network item keeps its placeholder and does not
// expand), drops (the drop target is registered on the tree and the item list and refuses
// every drop) and thumbnails (the thumbnail list is created empty; the destructor does not
// clean old thumbnail caches).
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "content/content_view.h"
#include "framework/cstring.h"
#include "framework/image_list.h"
#include "fs/find.h"
#include "views/folders/desktop_columns.h"

class VrCtDropTarget;
struct VrCtRegisteredExt;

// A shortcut file type listed in the palette (".lnk", ".url") and its image, -1 until known.
struct _SpecialFileType {  // NOLINT(bugprone-reserved-identifier): the record's established name
    CString extension;
    int image = -1;
};

// A shortcut file met in a listing and the image worked out for it.
struct _SpecialFile {  // NOLINT(bugprone-reserved-identifier): the record's established name
    CString path;
    int image = -1;
};

class VrCtDesktopView : public VrCtContentView {
public:
    // The tab's image strips: image count, small (16 by 16) and large (32 by 32) bitmap ids.
    static constexpr int kImageCount = 44;
    static constexpr int kSmallBitmap = 141;
    static constexpr int kLargeBitmap = 142;

    // Record kinds of the tab's items (drive items hold their letter's code instead).
    static constexpr DWORD kRootKind = 0;           // desktop, computer
    static constexpr DWORD kNetworkKind = 1;        // network item
    static constexpr DWORD kEntireNetworkKind = 2;  // entire-network item
    static constexpr DWORD kFolderKind = 3;         // folders, network resources
    static constexpr DWORD kContainerKind = 4;      // drawings, content types, palette files

    // Images of the tab's strips (numbers in the strips; the shared index is looked up).
    static constexpr int kFixedDriveImage = 0;
    static constexpr int kRemovableDriveImage = 1;
    static constexpr int kCdRomDriveImage = 2;
    static constexpr int kNetworkDriveImage = 3;
    static constexpr int kRamDiskImage = 4;
    static constexpr int kClosedFolderImage = 5;
    static constexpr int kOpenFolderImage = 6;
    static constexpr int kDesktopImage = 7;
    static constexpr int kComputerImage = 8;
    static constexpr int kNetworkImage = 9;
    static constexpr int kEntireNetworkImage = 38;
    static constexpr int kSpecialDesktopFolderImage = 39;

    // FillFolderItem's answer for a folder that cannot be read.
    static constexpr int kUnreadable = -1;

    VrCtDesktopView();
    ~VrCtDesktopView() override;

    // ---- the base's operations this tab replaces ----
    // Rebuilds the whole tree, keeping what was expanded, then refills the palette.
    void RefreshLocation() override;
    // Reads the policies, creates the panes, registers the shortcut types and the drop target.
    BOOL AttachToFrame(CVrCtContentFrame* frame) override;
    // Image strips, system image lists, thumbnail list, shell images 5 to 9, the roots.
    BOOL InitializeTab() override;
    BOOL IsExtensionNode(HTREEITEM node) override;
    // ItemPath of the node; TRUE when not empty.
    BOOL GetNodePath(HTREEITEM node, CString& path) override;
    // Selects the item for a path, expanding what lies on the way; FALSE when no item for
    // the whole path could be selected. A path whose name has an extension that is neither
    // registered nor a shortcut type must be an existing folder, else the selection stays.
    BOOL GoToPath(LPCWSTR path) override;
    BOOL IsComputerNode(HTREEITEM node) override;
    BOOL IsDesktopNode(HTREEITEM node) override;
    // The folder a search starts in: a drawing's folder, a content type's drawing's folder.
    BOOL GetSearchLocation(HTREEITEM node, CString& path) override;
    void OnNavigatorExpanding(NMHDR* header, LRESULT* result) override;
    // Refuses the change (result TRUE) with a beep while the selection is locked; records the
    // selection being left.
    void OnNavigatorSelChanging(NMHDR* header, LRESULT* result) override;
    // The desktop, the computer, the network item and its children, and what lies directly
    // below the entire network.
    BOOL IsProtectedNode(HTREEITEM node) override;

    // ---- the tab's own operations ----
    void InsertDesktopItem();
    void InsertComputerItem(HTREEITEM parent);
    void InsertNetworkItem(HTREEITEM parent);
    // FALSE for null and the fixed items (desktop, computer, network, entire network).
    BOOL IsFolderItem(HTREEITEM item) const;
    // Adds a large and a small icon to the shared image lists and destroys both (either may
    // be null, which fails); their indices in the large and the small list.
    bool AddIconPair(HICON large, HICON small, int* large_index, int* small_index);
    // 2: the caller enumerates the item's folder (every item but the network's, for now).
    int PrepareLocation(HTREEITEM item, std::vector<HTREEITEM>* keep);
    // Fills the item's children from path (the item's text when empty; the desktop item
    // always uses the desktop directory): folders first, then drawings, each alphabetical.
    // The number inserted, or kUnreadable.
    int FillFolderItem(HTREEITEM item, const CString& path, std::vector<HTREEITEM>* keep);
    // The listing behind FillFolderItem (or a drawing's content types), inserted after
    // `after` (TVI_SORT, TVI_LAST...); mapped: the real path when it differs from the text.
    int EnumerateFolder(HTREEITEM item, const CString& path, LPCWSTR mapped, HTREEITEM after,
                        std::vector<HTREEITEM>* keep);
    // A drive item for a root "X:\" under parent; FALSE for a drive of unknown type.
    BOOL InsertDriveItem(HTREEITEM parent, LPCWSTR root);
    // The drive items the logical drives and the "NoDrives" mask give; their count.
    int InsertDriveItems(HTREEITEM parent);
    BOOL IsSelectionUnlocked() const { return m_selectionLock == 0; }
    void UnlockSelection() { --m_selectionLock; }
    void LockSelection() { ++m_selectionLock; }
    // Takes the tree of the frame's navigator pane again.
    void AttachTree();

    // ---- used by the palette side and the later parts ----
    // The Windows path an item stands for: folders and drives by their texts below the
    // desktop directory or a drive root; the computer and network items by their own texts.
    CString ItemPath(HTREEITEM item) const;
    // 1 when the folder holds a subfolder or a registered file that the hidden-entry filter
    // lets through, 0 when not, -1 when it cannot be opened.
    int HasSubContainers(const CString& path) const;
    // FILE_ATTRIBUTE_HIDDEN while hidden entries are left out, 0 while they are shown (the
    // user's setting) or while going to a path. The tree itself, while going to a path, lists
    // only the hidden entries on that path.
    DWORD HiddenAttributeMask() const;
    // The system's text for code (with the path, string 61207), in a box over the tree;
    // nothing when the tree is not visible.
    void ReportError(DWORD code, LPCWSTR path = nullptr) const;
    // Expansion of an item as the navigator's expanding notification runs it: builds the
    // children of a folder not built yet. FillFolderItem's answer (kUnreadable for a folder
    // that cannot be read), 0 when nothing was built.
    int ExpandItem(HTREEITEM item);
    // Deletes and rebuilds an item's children, reusing the expanded items below it.
    void RefreshSubtree(HTREEITEM item);

    HTREEITEM GetDesktopItem() const { return m_desktopItem; }
    HTREEITEM GetComputerItem() const { return m_computerItem; }
    HTREEITEM GetNetworkItem() const { return m_networkItem; }
    HTREEITEM GetEntireNetworkItem() const { return m_entireNetworkItem; }
    // The item selected before the current selection change.
    HTREEITEM GetPreviousSelection() const { return m_previousSelection; }
    // The desktop directory's Windows path, loaded on first need.
    const CString& DesktopDirectory() const;
    const std::vector<_SpecialFileType>& SpecialFileTypes() const { return m_specialFileTypes; }
    bool IsSpecialFileType(const CString& extension) const;
    CImageList& ThumbnailImages() { return m_thumbnails; }
    bool NoEntireNetworkPolicy() const { return m_noEntireNetwork; }
    DWORD NoDrivesPolicy() const { return m_noDrives; }
    VrCtDropTarget* GetDropTarget() const { return m_dropTarget; }

    // The home location: where the Home command and the first navigation go.
    // Also copied into the frame's home location (desktop_palette_home.cpp).
    void SetHome(const CString& home);
    const CString& GetHome() const { return m_home; }
    HTREEITEM GetDesktopNode() const { return m_desktopItem; }

    // ---- palette contents: filling, columns, sorting, status text, opening, shortcuts,
    // ---- context menus, home and favourites (desktop_palette*.cpp and neighbours) ----

    // Shortcut kinds of palette records.
    static constexpr DWORD kLinkShortcut = 4;  // ".lnk"
    static constexpr DWORD kUrlShortcut = 5;   // ".url"

    // Fills the palette for the newly selected tree item: a folder's files, shortcuts and
    // children; a drawing's or content type's content through its extension.
    void OnNavigatorSelChanged(NMHDR* header, LRESULT* result) override;
    // The folder's registered files and shortcuts, then the tree children, sorted.
    BOOL FillPaletteFromNode(HTREEITEM node) override;
    // Details mode only: date, size and type columns of a file or folder item.
    BOOL FillItemColumns(int item) override;
    PFNLVCOMPARE GetCompareFunction() override;
    // Sorts with the tab's comparison, which also sees the whole sizes of the files.
    void SortPalette(VrCtSortInfo* sort) override;
    // The location, U+200E where right-to-left languages are installed, and the item count.
    void GetStatusText(CString& text) override;
    BOOL ClearPalette() override;
    // The tab's own file records are not the extension's to release.
    BOOL IsReleasableItem(DWORD_PTR item_data) override;
    void OnPaletteItemChanged(NMHDR* header, LRESULT* result) override;
    // Shows an item: its extension's PaletteItemSelected, once per item actually changed to.
    void OnPaletteItemSelected(int item) override;
    void DescribeSelectedItem() override;
    void DrawPreview() override;
    // A click on no item clears the preview, the description and the current item name.
    void OnPaletteClick(NMHDR* header, LRESULT* result) override;
    void OnPaletteDoubleClick(NMHDR* header, LRESULT* result) override;
    // Opens an item: follows shortcuts, selects folders and drawings in the tree, activates
    // registered files through their extension.
    void OnPaletteItemActivated(int item) override;
    void OnPaletteContextMenu(LVHITTESTINFO* hit, CPoint point) override;
    // A drag of palette items is run by the extension of what they are: the one whose content
    // is shown, else the registered file's own; either mouse button drags the same way.
    void OnPaletteBeginDrag(NMHDR* header, LRESULT* result) override;
    void OnPaletteBeginRightDrag(NMHDR* header, LRESULT* result) override;
    BOOL PreparePaletteItemMenu(CMenu* menu) override;
    BOOL PrepareNavigatorMenu(CMenu* menu) override;
    BOOL PreparePaletteMenu(CMenu* menu) override;
    // Fixed items, content nodes, network places and drive roots; else the path must exist.
    BOOL IsPaletteNode(HTREEITEM node) override;
    BOOL AddLocationToFavorites() override;
    BOOL AddItemToFavorites(LPCWSTR path) override;
    // Selects the child named by the path's last component below the selected item.
    BOOL OpenPath(LPCWSTR path) override;

    // The full path of a palette item: the location and its text (shortcuts with their
    // extension).
    CString PaletteItemPath(int item) const;
    // Whether the item exists before it is shown or opened; a box with string 61244 when not.
    bool CheckExists(const CString& path, HTREEITEM item = nullptr) const;
    // Follows a ".lnk" (to its folder or registered file) or ".url" (fetching its file).
    void FollowShortcut(const CString& path, DWORD shortcut_kind);
    // The path of the palette item whose preview and description are shown; empty for none.
    const CString& CurrentItemName() const { return m_currentItemName; }

    // ---- end of palette contents ----

private:
    // ---- palette contents' members ----
    // An item for a file of a registered, non-container type; FALSE when its icons cannot
    // be had or its columns fail.
    BOOL AddRegisteredFileItem(const CString& name, VrCtRegisteredExt* type);
    // An item for a ".lnk" or ".url" file; a link that cannot be resolved is left out (TRUE).
    BOOL AddShortcutItem(const CString& folder, const CString& name, DWORD shortcut_kind);
    // The image of a shortcut file from the special file cache, worked out on first sight.
    int ShortcutImage(const CString& full_path, DWORD shortcut_kind);
    // A registered type's shared image: cached in the type, else its handler's icon or the
    // shell's icon of the file.
    int RegisteredTypeImage(const CString& full_path, VrCtRegisteredExt* type);
    // The record a palette item carries, null for none or while an extension fills it.
    _ItemInfo* PaletteRecord(int item) const;
    // Gives the palette item its record, owned by the tab until the palette is cleared.
    void AttachPaletteRecord(int item, std::unique_ptr<_ItemInfo> record);
    // The extension object that shows a registered file: the own handler's class for a plain
    // registered file, the default class for a container; null for other files.
    IVrCtContentView* FileExtension(const CString& path, bool* plain);
    // The palette's item menu for a registered file (menu 174) and its commands.
    void ShowRegisteredFileMenu(const CString& path, CPoint point, bool for_link_target);
    // Follows ".url" files: the address, the web-address dialog, the fetch.
    void FollowInternetShortcut(const CString& path);
    void RemovePaletteItem(int item);
    // Appends a separator and the drawing commands for a ".dwg"-like or ".pat" path.
    void AppendFileCommands(CMenu* menu, const CString& path) const;
    // The tree menu's changes for a node: greyed commands, then the node commands.
    void AdjustNodeMenu(CMenu* menu, HTREEITEM node);
    // The drawing, pattern, folder or block commands a node's kind asks for.
    void AppendNodeCommands(CMenu* menu, HTREEITEM node);
    // The palette for a selected tree item (its redrawing is off meanwhile).
    void ShowSelectedItem(HTREEITEM item);
    // A drive that cannot be read: back to the previous selection, or home.
    void StepBackFromDrive(HTREEITEM drive);
    // A content type, or a drawing without content types: its extension fills the palette.
    void ShowContentNode(HTREEITEM item, bool content_type);

    // Details mode: the columns as wide as their widest text, so names and dates show whole.
    void FitDetailColumns();

    // An entry of the folder the last fill read, by its exact name (items and tree children
    // carry the names as listed); null when the folder is another or the name was not
    // listed, and the caller asks the file system.
    const WIN32_FIND_DATAW* ListedEntry(const CString& folder, const CString& name) const;
    // The shell's type name of a path, asked once per extension while the palette lists.
    CString TypeNameOf(const CString& path, const WIN32_FIND_DATAW& entry);
    void ClearListing();

    CString m_currentItemName;
    // Set while FillPaletteFromNode adds items (their columns are fitted once at its end).
    bool m_filling = false;
    // What the last fill read: the folder's entries (the detail columns and the existence of
    // the tree's children come from them instead of one file-system call per item), and the
    // type names by extension. Emptied with the palette.
    CString m_listedFolder;
    std::unordered_map<std::u16string, WIN32_FIND_DATAW> m_listedEntries;
    std::map<std::u16string, CString> m_typeNames;
    std::unique_ptr<contora::views::FileTimeFormatter> m_timeTexts;
    CString m_sizeUnit;
    // The palette's own records (files and shortcuts), found by the item data that points at
    // them, and the whole sizes of the files.
    std::unordered_map<const _ItemInfo*, std::unique_ptr<_ItemInfo>> m_paletteRecords;
    std::map<const _ItemInfo*, ULONGLONG> m_fileSizes;

    // ---- end of palette contents' members ----

    // Policies under HKEY_CURRENT_USER.
    void ReadPolicies();
    BOOL RegisterDropTarget();
    void ReplaceShellImages();
    // The root's text: the shell's display name of a special folder, else a resource string.
    CString RootText(int csidl, UINT fallback_text) const;
    // Inserts an item with a record of the kind; images are shared indices.
    HTREEITEM InsertRecordItem(HTREEITEM parent, HTREEITEM after, const CString& text, DWORD kind,
                               int image, int selected_image);
    void InsertPlaceholder(HTREEITEM item);
    void DeleteChildren(HTREEITEM item);
    // A drawing item and its content-type children; FALSE when its icons cannot be had.
    BOOL InsertContainerItem(HTREEITEM parent, HTREEITEM after, const CString& name,
                             const CString& full_path, VrCtRegisteredExt* type, bool mapped);
    void InsertContentTypes(HTREEITEM item, VrCtRegisteredExt* type);
    BOOL InsertFolderChild(HTREEITEM parent, HTREEITEM after, const CString& name,
                           const CString& full_path, bool mapped, std::vector<HTREEITEM>* keep);
    // The user's choice alone: FILE_ATTRIBUTE_HIDDEN unless hidden entries are shown.
    DWORD UserHiddenMask() const;
    // Whether an entry stays out of the tree: hidden by the user's choice, unless it lies on
    // the path being gone to (its siblings stay out).
    bool IsHiddenFromTree(DWORD attributes, const CString& full_path) const;
    // The registered type of a name's extension, null when none.
    VrCtRegisteredExt* RegisteredTypeOf(const CString& name) const;
    bool IsBelowContainer(HTREEITEM item) const;
    const _ItemInfo* RecordOf(HTREEITEM item) const;
    int Shared(int image) const;
    // The children's sort: folders before drawings, the rest as inserted.
    void SortByKind(HTREEITEM item);
    void CollectExpanded(HTREEITEM item, std::vector<HTREEITEM>* keep) const;
    // Rebuilds item's children: kept items are reused (and refreshed when expanded), the
    // kept items not found again are deleted.
    void RefreshChildren(HTREEITEM item, std::vector<HTREEITEM>* keep);
    void RefreshDrives(std::vector<HTREEITEM>* keep);
    // The palette's items take the new records of the expanded item's children.
    void RelinkPalette(HTREEITEM item);
    // Deleting items: their map entries go, and the current node or previous selection when
    // it was one of them.
    void ForgetSubtree(HTREEITEM item);
    void DeleteTreeItem(HTREEITEM item);
    void PostCollapse(HTREEITEM item) const;
    // The child of item whose text, as a path component, equals component.
    HTREEITEM FindChild(HTREEITEM item, const CString& component) const;
    // Expands and matches rest's components from start; the deepest item reached, complete
    // telling whether every component matched.
    HTREEITEM DescendTo(HTREEITEM start, const CString& rest, bool* complete);
    // The Favorites folder's file-system path and its parent, empty when it has none.
    void LoadFavoritesFolder() const;

    bool m_showAll = false;
    // While going to a path: the path.
    CString m_goingTo;
    // While going to a path: the target folder once its children were built on the way, and
    // what the fill answered; selecting it at the end does not build them again.
    HTREEITEM m_filledTarget = nullptr;
    int m_filledTargetResult = 0;
    void NoteFilledOnTheWay(HTREEITEM item, int result);
    mutable CString m_desktopDirectory;
    mutable bool m_desktopDirectoryLoaded = false;
    mutable CString m_favoritesPath;
    mutable CString m_favoritesParent;
    mutable bool m_favoritesLoaded = false;
    CString m_home;
    HTREEITEM m_computerItem = nullptr;
    HTREEITEM m_desktopItem = nullptr;
    HTREEITEM m_entireNetworkItem = nullptr;
    HTREEITEM m_networkItem = nullptr;
    HTREEITEM m_previousSelection = nullptr;
    CImageList m_thumbnails;
    LONG m_selectionLock = 0;
    VrCtDropTarget* m_dropTarget = nullptr;
    // Items whose real path is not what their texts give (children of mapped items).
    std::map<HTREEITEM, CString> m_itemPaths;
    // The kept items a refresh found again, for the level being rebuilt.
    std::vector<HTREEITEM> m_reused;
    std::vector<_SpecialFileType> m_specialFileTypes;
    std::vector<_SpecialFile> m_specialFiles;
    bool m_noEntireNetwork = false;
    DWORD m_noDrives = 0;
};
