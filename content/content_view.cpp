/*
 * Supplies the default behaviour that a palette tab inherits. CreatePanes has to come first: it
 * records the frame, the strip ids and the pane pointers, and the pane operations refuse to work
 * while those pointers are null or their windows are gone. LoadImageStrip then appends the tab's
 * pictures to image lists the frame shares between views. A new selection in the navigator runs
 * through OnNavigatorSelChanged, which records the node, empties the palette and passes the node
 * on to its extension. FillPaletteFromNode is the generic way to fill the list from the recorded
 * node's children, ending in a sort. Several virtual operations just answer a fixed value here,
 * and that value steers the shared code until a tab overrides them.
 */
#include "content/content_view.h"

#include "base/text.h"
#include "framework/edit.h"
#include "framework/gdi_objects.h"
#include "framework/wait_cursor.h"
#include "palette/content_frame.h"
#include "palette/descr_view.h"
#include "palette/list_ctrl.h"
#include "palette/navigator_view.h"
#include "palette/palette_view.h"
#include "palette/preview.h"
#include "palette/registered_messages.h"
#include "palette/splitter_frame.h"
#include "palette/tree_ctrl.h"
#include "palette/view_frame.h"
#include "win/cursor_pos.h"
#include "win/icon.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace {

// Pixels of this colour become transparent, both in the tabs' strips and in bitmaps passed to
// AddLargeImage.
constexpr COLORREF kStripTransparent = RGB(255, 0, 255);
// Pixels added to the measured heading text, so a heading 60 pixels wide gets a column of 100.
constexpr int kColumnPadding = 40;
// Column headings: name; then the base's detail columns.
constexpr UINT kNameHeading = 40056;
// The order matters: InsertDetailColumns gives the first entry column 1, the next column 2 and so
// on, after the name in column 0.
constexpr UINT kDetailHeadings[] = {40038, 40039, 5109};
constexpr UINT kNavigatorMenu = 155;

// A window object can outlive its window, so a non-null pointer is not enough: the handle is
// checked too, and a dead window is treated like a missing one.
CWnd* WindowOf(CWnd* wnd) {
    return wnd && ::IsWindow(wnd->m_hWnd) ? wnd : nullptr;
}

}  // namespace

VrCtContentView::VrCtContentView() = default;

// The pointer is already null here when the pane group went first, because the group calls
// ForgetPanes as it is destroyed.
VrCtContentView::~VrCtContentView() {
    // The pane group may outlive the view (the frame deletes its views before its windows
    // go): it must not call a view that is gone.
    if (m_paneGroup)
        m_paneGroup->SetContentView(nullptr);
    UnloadLoadedModules();
}

void VrCtContentView::RefreshLocation() {}

BOOL VrCtContentView::CreatePanes(CVrCtContentFrame* frame, int image_count, int small_bitmap_id,
                                  int large_bitmap_id) {
    // Zero is accepted for the image count: LoadImageStrip then adds no pictures and just attaches
    // the shared lists.
    if (!WindowOf(frame) || image_count < 0 || small_bitmap_id < 0 || large_bitmap_id < 0)
        return FALSE;
    m_frame = frame;
    m_imageCount = image_count;
    m_smallBitmapId = small_bitmap_id;
    m_largeBitmapId = large_bitmap_id;
    m_favoritesFolder = frame->FavoritesFolder();
    CRect client;
    frame->GetClientRect(&client);
    auto* group = new CVrCtViewFrame;
    // A pane group that fails to be created has deleted itself with its window.
    if (!group->CreatePaneGroup(frame, client))
        return FALSE;
    // The group learns of its view before the panes are checked, while the view takes the group's
    // pointer only after the check. A group with a pane missing is therefore never stored in
    // m_paneGroup.
    group->SetContentView(this);
    CVrCtSplitterFrame* panes = group->GetSplitterFrame();
    if (!panes || !panes->NavigatorPane() || !panes->PalettePane() || !panes->PreviewPane() ||
        !panes->DescriptionPane()) {
        // The group is ended through its window, not with delete, because it deletes itself when
        // the window goes.
        group->DestroyWindow();
        return FALSE;
    }
    m_paneGroup = group;
    m_tree = &panes->NavigatorPane()->GetTreeCtrl();
    m_list = &panes->PalettePane()->GetListCtrl();
    m_preview = panes->PreviewPane();
    m_description = &panes->DescriptionPane()->GetEditCtrl();
    // A stock font belongs to the system, so nobody has to delete it. It must be set before the
    // columns are inserted, since InsertHeadedColumn measures the headings in the list's current
    // font.
    CFont* font = CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    m_tree->SetFont(font);
    m_list->SetFont(font);
    // If a column cannot be inserted the answer is FALSE, but the panes stay in place and the view
    // stays bound to them.
    return InsertColumns();
}

BOOL VrCtContentView::AttachToFrame(CVrCtContentFrame*) {
    return FALSE;
}

BOOL VrCtContentView::InitializeTab() {
    return FALSE;
}

// Cuts the tab's bitmap into images of size by size pixels and appends them one by one to the
// shared list, noting where each went. With three images and a shared list that already holds 12,
// the mappings are 0 to 12, 1 to 13 and 2 to 14. A failure part of the way leaves the images added
// so far, and their mappings, in place. The bitmap id decides the target: the small strip's id
// means the small list, any other the large one.
BOOL VrCtContentView::LoadImageStrip(int bitmap_id, int size) {
    const bool small = bitmap_id == m_smallBitmapId;
    CImageList* shared = SharedImages(!small);
    if (!shared || !shared->GetSafeHandle())
        return FALSE;
    if (m_imageCount > 0) {
        CImageList strip;
        if (!strip.Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 2))
            return FALSE;
        CBitmap bitmap;
        if (!bitmap.LoadBitmap(static_cast<UINT>(bitmap_id)))
            return FALSE;
        // Adding one wide bitmap makes the image list split it by its image width, so the strip
        // needs no cutting by hand.
        if (strip.Add(&bitmap, kStripTransparent) < 0)
            return FALSE;
        for (int image = 0; image < m_imageCount; ++image) {
            HICON icon = strip.ExtractIcon(image);
            if (!icon)
                return FALSE;
            const int index = shared->Add(icon);
            // The image list keeps a copy of the picture, so the extracted icon has to be
            // destroyed on success and on failure alike; hence this comes before the index is
            // checked.
            DestroyIcon(icon);
            if (index < 0 || !AddImageMapping(image, index))
                return FALSE;
        }
    }
    // The small images serve both the navigator tree and the list's small icons; the large ones go
    // to the list alone.
    if (small) {
        if (m_tree && ::IsWindow(m_tree->m_hWnd))
            m_tree->SetImageList(shared, TVSIL_NORMAL);
        return SetPaletteImageList(shared, FALSE);
    }
    return SetPaletteImageList(shared, TRUE);
}

BOOL VrCtContentView::LoadSmallImages() {
    return LoadImageStrip(m_smallBitmapId, 16);
}

BOOL VrCtContentView::LoadLargeImages() {
    return LoadImageStrip(m_largeBitmapId, 32);
}

BOOL VrCtContentView::AppendIcon(CImageList* shared, HICON icon, int* index) {
    if (!shared || !shared->GetSafeHandle() || !icon)
        return FALSE;
    const int added = shared->Add(icon);
    if (added < 0)
        return FALSE;
    if (index)
        *index = added;
    return TRUE;
}

BOOL VrCtContentView::AddSmallIcon(HICON icon, int* index) {
    return AppendIcon(SharedImages(false), icon, index);
}

// Ownership depends on the kind. An icon stays the caller's, whereas a bitmap is deleted here even
// if adding it fails. When the call is refused earlier, for want of a shared list or for an
// unknown kind, the handle is left untouched and still belongs to the caller.
BOOL VrCtContentView::AddLargeImage(HANDLE image, int kind, int* index) {
    CImageList* shared = SharedImages(true);
    if (!shared || !shared->GetSafeHandle() || !image)
        return FALSE;
    if (kind == kIconHandle)
        return AppendIcon(shared, static_cast<HICON>(image), index);
    if (kind != kBitmapHandle)
        return FALSE;
    // A bitmap is handed over: it is added with the strips' transparent colour and deleted.
    HBITMAP bitmap = static_cast<HBITMAP>(image);
    const int added = ImageList_AddMasked(shared->GetSafeHandle(), bitmap, kStripTransparent);
    DeleteObject(bitmap);
    if (added < 0)
        return FALSE;
    if (index)
        *index = added;
    return TRUE;
}

// Goes through the virtual AddSmallIcon, so a tab that overrides that one changes both.
BOOL VrCtContentView::AddSmallIconAgain(HICON icon, int* index) {
    return AddSmallIcon(icon, index);
}

BOOL VrCtContentView::AttachListImages(CImageList* list, int kind) {
    if (!m_list || !::IsWindow(m_list->m_hWnd) || !list)
        return FALSE;
    m_list->SetImageList(list, kind);
    // Setting an image list returns the previous one, which is null the first time, so its result
    // cannot tell success. Reading the handle back does.
    return m_list->GetImageListHandle(kind) == list->GetSafeHandle();
}

BOOL VrCtContentView::SetPaletteImageList(CImageList* list, BOOL large) {
    return AttachListImages(list, large ? LVSIL_NORMAL : LVSIL_SMALL);
}

// Appends the images to the tree's list and to the palette's large-icon list. The first index is
// taken from the tree's list before anything is added: with 12 images there, image 2 of the merged
// list ends up at 14. The same numbers hold for the palette's list as long as both lists had equal
// counts. The index is set even if a later image fails.
BOOL VrCtContentView::MergeImageList(CImageList* list, int* first_index) {
    if (!list || !list->GetSafeHandle() || !m_tree || !m_list || !::IsWindow(m_tree->m_hWnd) ||
        !::IsWindow(m_list->m_hWnd))
        return FALSE;
    CImageList* tree_images = m_tree->GetImageList(TVSIL_NORMAL);
    CImageList* palette_images = m_list->GetImageList(LVSIL_NORMAL);
    if (!tree_images || !palette_images)
        return FALSE;
    if (first_index)
        *first_index = tree_images->GetImageCount();
    const int count = list->GetImageCount();
    for (int image = 0; image < count; ++image) {
        HICON icon = list->ExtractIcon(image);
        if (!icon)
            return FALSE;
        // Both controls may use one and the same list; adding to it twice would shift the
        // numbering, so the second add is skipped then.
        const bool added = tree_images->Add(icon) >= 0 &&
                           (palette_images == tree_images || palette_images->Add(icon) >= 0);
        DestroyIcon(icon);
        if (!added)
            return FALSE;
    }
    return TRUE;
}

BOOL VrCtContentView::ShowThumbnails(BOOL) {
    return TRUE;
}

BOOL VrCtContentView::AddImageMapping(int image, int shared_index) {
    m_imageMap.push_back(std::make_unique<ImageInfo>(ImageInfo{image, shared_index}));
    return TRUE;
}

// Works from m_currentNode, not from the parameter, so the current node must be set before the
// call. Rows are appended to what the list already holds; a caller wanting a fresh list has to
// clear it first.
BOOL VrCtContentView::FillPaletteFromNode(HTREEITEM) {
    if (!m_tree || !m_list || !::IsWindow(m_tree->m_hWnd) || !::IsWindow(m_list->m_hWnd) ||
        !m_currentNode)
        return FALSE;
    CWaitCursor wait;
    for (HTREEITEM child = m_tree->GetChildItem(m_currentNode); child;
         child = m_tree->GetNextSiblingItem(child)) {
        if (!IsPaletteNode(child))
            continue;
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_PARAM;
        item.hItem = child;
        if (!m_tree->GetItem(&item))
            return FALSE;
        const CString text = m_tree->GetItemText(child);
        // The row takes over the node's item data value as it is, so tree node and row refer to
        // the same record. The sort and ClearPalette later work on this value.
        const int index =
            m_list->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list->GetItemCount(), text, 0,
                               0, item.iImage, item.lParam);
        if (index < 0 || !FillItemColumns(index))
            return FALSE;
    }
    // The descriptor can live on the stack because the list finishes sorting before SortItems
    // returns.
    VrCtSortInfo sort{m_sortColumn, m_sortDescending};
    SortPalette(&sort);
    return TRUE;
}

// An answer of 0 is ambiguous: it stands for a refused call as well as for an item placed in the
// first row. A failed insertion gives a negative position.
int VrCtContentView::AddPaletteItem(LPCWSTR name, int image) {
    // A negative image adds nothing and answers position 0, as the browser services expect.
    if (image < 0 || !m_list || !::IsWindow(m_list->m_hWnd))
        return 0;
    const int position = m_list->InsertItem(image, name, image);
    // The first row gets the focus without being selected, so the keyboard has a starting point
    // while no item counts as chosen.
    if (position == 0)
        m_list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    return position;
}

BOOL VrCtContentView::SetPaletteItemText(int item, int sub_item, LPCWSTR text) {
    if (item < 0 || sub_item < 0 || !m_list || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    return m_list->SetItemText(item, sub_item, text);
}

BOOL VrCtContentView::AddNavigatorNode(HTREEITEM parent, int position, LPCWSTR text, int image,
                                       int selected_image, BOOL, HTREEITEM* node) {
    if (!m_tree || !::IsWindow(m_tree->m_hWnd))
        return FALSE;
    // Any position other than first or sorted appends the node after its siblings.
    HTREEITEM after = TVI_LAST;
    if (position == kInsertFirst)
        after = TVI_FIRST;
    if (position == kInsertSorted)
        after = TVI_SORT;
    HTREEITEM inserted =
        m_tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selected_image,
                           0, 0, 0, parent ? parent : TVI_ROOT, after);
    if (!inserted)
        return FALSE;
    auto* info = new _ItemInfo;
    info->kind = _ItemInfo::kExtensionItem;
    // The node was inserted with item data 0, so until this succeeds the record belongs to this
    // method and must be deleted here on failure. Afterwards it belongs to the node.
    if (!m_tree->SetItemData(inserted, reinterpret_cast<DWORD_PTR>(info))) {
        delete info;
        m_tree->DeleteItem(inserted);
        return FALSE;
    }
    if (node)
        *node = inserted;
    return TRUE;
}

// Reporting the command as not handled lets ShowNavigatorMenu carry it out itself; an override
// sets the flag to keep a command for the tab.
BOOL VrCtContentView::OnNavigatorMenuCommand(CPoint, UINT, BOOL* handled) {
    if (handled)
        *handled = FALSE;
    return TRUE;
}

BOOL VrCtContentView::PrepareNavigatorMenu(CMenu*) {
    return TRUE;
}

BOOL VrCtContentView::PreparePaletteItemMenu(CMenu*) {
    return TRUE;
}

BOOL VrCtContentView::AddLocationToFavorites() {
    return TRUE;
}

BOOL VrCtContentView::AddItemToFavorites(LPCWSTR) {
    return TRUE;
}

BOOL VrCtContentView::InsertHeadedColumn(int column, UINT heading_id) {
    CString heading;
    heading.LoadString(heading_id);
    const int width = m_list->GetStringWidth(heading) + kColumnPadding;
    // A list answers the index the column really got, which is lower than asked if columns before
    // it are missing. Comparing the two therefore enforces insertion in rising order from 0.
    return m_list->InsertColumn(column, heading, LVCFMT_LEFT, width) == column;
}

BOOL VrCtContentView::InsertColumns() {
    if (!m_list || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    if (!InsertHeadedColumn(0, kNameHeading))
        return FALSE;
    return InsertDetailColumns();
}

// Finds the remembered item by the last component of its path, ignoring case, and takes the first
// match. The answer tells whether one was found; the preview is redrawn and the description
// updated in both cases.
BOOL VrCtContentView::SelectRememberedItem() {
    if (!m_list || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and keeps the whole text. For
    // "C:\Parts\Bolt.dwg" it gives 8, and Mid(9) leaves "Bolt.dwg".
    const CString name = m_rememberedItem.Mid(m_rememberedItem.ReverseFind(u'\\') + 1);
    int found = -1;
    const int count = m_list->GetItemCount();
    for (int item = 0; item < count && found < 0; ++item) {
        if (base::EqualsNoCase(m_list->GetItemText(item, 0).str(), name.str()))
            found = item;
    }
    if (found >= 0) {
        m_list->SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list->EnsureVisible(found, FALSE);
    }
    RedrawPreview();
    CRect preview_area;
    if (found >= 0 && m_preview && ::IsWindow(m_preview->m_hWnd)) {
        m_preview->GetClientRect(&preview_area);
    }
    // The description stands in for the preview: it is filled in when an item was found but the
    // preview area has no size, and emptied otherwise.
    if (found >= 0 && preview_area.IsRectEmpty())
        DescribeSelectedItem();
    else
        SetDescriptionText(u"");
    if (m_tabIndex == kOpenDrawingsTab)
        PostToFrame(contora::Messages().set_status_bar_text);
    return found >= 0;
}

BOOL VrCtContentView::IsExtensionNode(HTREEITEM) {
    return FALSE;
}

BOOL VrCtContentView::GetLocation(CString& location) {
    if (!m_currentNode)
        return FALSE;
    return GetNodePath(m_currentNode, location);
}

BOOL VrCtContentView::GetSelectedItemPath(CString& path) {
    path.Empty();
    if (!m_tree || !m_list || !::IsWindow(m_tree->m_hWnd) || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    const int item = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (item < 0)
        return FALSE;
    CString node_path;
    GetNodePath(m_tree->GetSelectedItem(), node_path);
    // A node path such as "C:\" already ends in a backslash and must not get a second one. The
    // empty test comes first because the index of the last character would otherwise be -1.
    if (node_path.IsEmpty() || node_path[node_path.GetLength() - 1] != u'\\')
        node_path += u'\\';
    path = node_path + m_list->GetItemText(item, 0);
    return TRUE;
}

// The base takes the node's own text as its path and ignores the ancestors. GetLocation,
// GetSearchLocation and the selected-item paths all build on this method, so an override changes
// them too.
BOOL VrCtContentView::GetNodePath(HTREEITEM node, CString& path) {
    path.Empty();
    if (!node || !m_tree || !::IsWindow(m_tree->m_hWnd))
        return FALSE;
    path = m_tree->GetItemText(node);
    return !path.IsEmpty();
}

void VrCtContentView::GetStatusText(CString& text) {
    text = m_location;
}

BOOL VrCtContentView::GoUp() {
    if (!m_tree || !::IsWindow(m_tree->m_hWnd))
        return FALSE;
    HTREEITEM selected = m_tree->GetSelectedItem();
    HTREEITEM parent = selected ? m_tree->GetParentItem(selected) : nullptr;
    if (!parent)
        return FALSE;
    // Selecting the parent makes the tree announce a selection change, and the palette follows
    // through that notification rather than from here.
    return m_tree->SelectItem(parent);
}

BOOL VrCtContentView::GoToPath(LPCWSTR) {
    return TRUE;
}

BOOL VrCtContentView::SelectNodeAtPoint(CPoint point) {
    if (!m_tree || !::IsWindow(m_tree->m_hWnd))
        return FALSE;
    HTREEITEM node = m_tree->HitTest(point);
    return node && m_tree->SelectItem(node);
}

BOOL VrCtContentView::ClearPalette() {
    if (!m_list || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    // The data values are gathered before anything is released or deleted, so a row that cannot be
    // read ends the method with the list still whole.
    std::vector<LONGLONG> released;
    const int count = m_list->GetItemCount();
    for (int item = 0; item < count; ++item) {
        LVITEMW record{};
        record.mask = LVIF_PARAM;
        record.iItem = item;
        if (!m_list->GetItem(&record))
            return FALSE;
        if (IsReleasableItem(static_cast<DWORD_PTR>(record.lParam)))
            released.push_back(static_cast<LONGLONG>(record.lParam));
    }
    // The current extension frees what its items' data stand for before the items go.
    ReleaseToExtension(released);
    m_list->DeleteAllItems();
    RedrawPreview();
    return TRUE;
}

// Says which rows' data ClearPalette hands to the current extension. A tab whose rows carry data
// of its own has to answer FALSE for them.
BOOL VrCtContentView::IsReleasableItem(DWORD_PTR) {
    return TRUE;
}

// The parameters are the item data of two rows, not their positions. For 3 and 7 the result is -1
// ascending and 1 descending; equal values give 0 in both directions, and a null descriptor means
// ascending.
int VrCtContentView::CompareItemData(LPARAM first, LPARAM second, LPARAM sort_info) {
    const auto* sort = reinterpret_cast<const VrCtSortInfo*>(sort_info);
    const bool descending = sort && sort->descending;
    if (first == second)
        return 0;
    const bool less = first < second;
    return (less != descending) ? -1 : 1;
}

void VrCtContentView::SortPalette(VrCtSortInfo* sort) {
    if (!m_list || !::IsWindow(m_list->m_hWnd))
        return;
    m_list->SortItems(GetCompareFunction(), reinterpret_cast<DWORD_PTR>(sort));
}

BOOL VrCtContentView::IsPaletteNode(HTREEITEM) {
    return TRUE;
}

BOOL VrCtContentView::IsComputerNode(HTREEITEM) {
    return FALSE;
}

BOOL VrCtContentView::IsDesktopNode(HTREEITEM) {
    return FALSE;
}

BOOL VrCtContentView::GetSearchLocation(HTREEITEM node, CString& path) {
    return GetNodePath(node, path);
}

// Having no selected item is not a failure here: the array is emptied and the answer is TRUE,
// unlike GetSelectedItemPath.
BOOL VrCtContentView::GetSelectedItemPaths(CStringArray& paths) {
    paths.RemoveAll();
    if (!m_tree || !m_list || !::IsWindow(m_tree->m_hWnd) || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    CString node_path;
    GetNodePath(m_tree->GetSelectedItem(), node_path);
    for (int item = m_list->GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = m_list->GetNextItem(item, LVNI_SELECTED)) {
        paths.Add(node_path + u"\\" + m_list->GetItemText(item, 0));
    }
    return TRUE;
}

BOOL VrCtContentView::OpenPath(LPCWSTR path) {
    GoToPath(path);
    return TRUE;
}

void VrCtContentView::OnNavigatorExpanding(NMHDR*, LRESULT*) {}

void VrCtContentView::OnNavigatorSelChanged(NMHDR*, LRESULT*) {
    if (!m_tree || !::IsWindow(m_tree->m_hWnd))
        return;
    HTREEITEM selected = m_tree->GetSelectedItem();
    const bool changed = selected != m_currentNode;
    // The node must be stored before GetLocation, which reads m_currentNode, and after the
    // comparison that decides whether the palette needs refilling. Location, remembered item and
    // status text are refreshed even when the node is the same.
    m_currentNode = selected;
    GetLocation(m_location);
    m_rememberedItem.Empty();
    PostToFrame(contora::Messages().set_status_bar_text);
    if (!changed)
        return;
    // The items go to the extension that owned them; then the new node's extension (if it
    // has one) becomes current and fills the palette.
    ClearPalette();
    SelectNodeExtension(selected);
}

void VrCtContentView::OnNavigatorRightClick() {
    if (!m_tree || !::IsWindow(m_tree->m_hWnd))
        return;
    // The event passes no position, so the pointer is read from the system in screen coordinates
    // and converted, since the tree's hit test expects its own client coordinates.
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(m_tree->m_hWnd, &pointer);
    ShowNavigatorMenu(m_tree->HitTest(CPoint(pointer)));
}

void VrCtContentView::OnPaletteBeginDrag(NMHDR*, LRESULT*) {}

void VrCtContentView::OnPaletteBeginRightDrag(NMHDR*, LRESULT*) {}

void VrCtContentView::OnPaletteDoubleClick(NMHDR*, LRESULT*) {}

void VrCtContentView::OnPaletteClick(NMHDR*, LRESULT*) {}

void VrCtContentView::OnNavigatorDoubleClick(NMHDR*, LRESULT*) {}

void VrCtContentView::OnPaletteMouseMove(UINT, CPoint) {}

void VrCtContentView::OnNavigatorSelChanging(NMHDR*, LRESULT*) {}

void VrCtContentView::DescribeSelectedItem() {}

BOOL VrCtContentView::IsProtectedNode(HTREEITEM) {
    return FALSE;
}

// TRUE although nothing is filled in: FALSE would stop FillPaletteFromNode and the column loop of
// SetPaletteViewMode at the first row.
BOOL VrCtContentView::FillItemColumns(int) {
    return TRUE;
}

BOOL VrCtContentView::InsertDetailColumns() {
    if (!m_list || !::IsWindow(m_list->m_hWnd))
        return FALSE;
    int column = 1;
    for (UINT heading : kDetailHeadings) {
        if (!InsertHeadedColumn(column++, heading))
            return FALSE;
    }
    return TRUE;
}

// An override must return a function that accepts a VrCtSortInfo pointer as its third argument,
// because SortPalette passes its descriptor there.
PFNLVCOMPARE VrCtContentView::GetCompareFunction() {
    return &CompareItemData;
}

void VrCtContentView::SetPaletteViewMode(int mode) {
    if (mode == m_paletteViewMode || mode < kLargeIcons || mode > kDetails)
        return;
    m_paletteViewMode = mode;
    if (m_paneGroup)
        m_paneGroup->SetViewMode(mode);
    // Tabs that fill columns on demand get all present rows filled on the switch to details. The
    // flag is not changed here, so unless a tab sets it, each later switch fills them again. A row
    // that fails ends the loop, but the mode stays switched.
    if (mode == kDetails && !m_detailColumnsFilled && m_list && ::IsWindow(m_list->m_hWnd)) {
        const int count = m_list->GetItemCount();
        for (int item = 0; item < count; ++item) {
            if (!FillItemColumns(item))
                break;
        }
    }
    ShowThumbnails(FALSE);
}

CString VrCtContentView::ExtensionOfPath(const CString& path) {
    const int dot = path.ReverseFind(u'.');
    // For "Plan.v2.dwg" the last dot is at 7, which gives ".dwg".
    return dot < 0 ? CString() : path.Mid(dot);
}

CImageList* VrCtContentView::SharedImages(bool large) const {
    if (!m_frame)
        return nullptr;
    return large ? m_frame->LargeImages() : m_frame->SmallImages();
}

// The message is posted, not sent, so the frame handles it after the current pane event has
// returned. Without a live frame window it is dropped silently.
void VrCtContentView::PostToFrame(UINT message, WPARAM wp, LPARAM lp) const {
    CWnd* frame = WindowOf(m_frame);
    if (frame)
        frame->PostMessage(message, wp, lp);
}

void VrCtContentView::RedrawPreview() const {
    if (m_preview && ::IsWindow(m_preview->m_hWnd))
        m_preview->RequestRedraw();
}

void VrCtContentView::SetDescriptionText(LPCWSTR text) const {
    if (m_description && ::IsWindow(m_description->m_hWnd))
        m_description->SetWindowText(text);
}
