#include "content_view_object.h"

#include <cstdint>
#include <new>

#include "block_images.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "controls/menu_track.h"
#include "drawing_source.h"
#include "item_drag.h"
#include "item_path.h"
#include "item_preview.h"
#include "item_thumbnail.h"
#include "listing.h"
#include "module_icons.h"
#include "palette_columns.h"
#include "palette_items.h"
#include "win/image_list.h"
#include "win/window.h"
#include "win/window_pos.h"

namespace drawings {
namespace {

// The help context of the extension's error objects, read by the palette as flags: 2 prints
// the text on the host's command line, 4 shows it in the palette's status area.
constexpr DWORD kReportOnCommandLineAndStatus = 2 | 4;
constexpr const char16_t* kErrorSource = u"VrCtDrawings";
constexpr int kThumbnailSize = 32;

std::u16string Text(BSTR text) {
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// An integer VARIANT's value; false for one that does not convert.
bool ToLongLong(const VARIANT& value, LONGLONG* out) {
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(&value), 0, VT_I8)))
        return false;
    *out = copy.llVal;
    return true;
}

// Both, or nothing: the palette sends VT_ARRAY | VT_BSTR, and the folders tab VT_ARRAY alone.
SAFEARRAY* BstrArrayOf(const VARIANT& value) {
    if ((value.vt & VT_ARRAY) == 0 || !value.parray)
        return nullptr;
    const VARTYPE element = value.vt & ~VT_ARRAY;
    if (element != VT_BSTR && element != VT_EMPTY)
        return nullptr;
    if (SafeArrayGetDim(value.parray) != 1)
        return nullptr;
    return value.parray;
}

}  // namespace

HRESULT DrawingContentView::CreateFor(ContentKind kind, IUnknown* outer, REFIID iid,
                                      void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    DrawingContentView* view = new (std::nothrow) DrawingContentView(kind);
    if (!view)
        return E_OUTOFMEMORY;
    view->AddRef();
    const HRESULT hr = view->QueryInterface(iid, object);
    view->Release();
    return hr;
}

DrawingContentView::DrawingContentView(ContentKind kind) : m_classKind(kind) {}

DrawingContentView::~DrawingContentView() {
    FreeListedItemsOf(this);
    if (m_browser)
        m_browser->Release();
}

HRESULT DrawingContentView::InterfaceSupportsErrorInfo(REFIID iid) {
    return iid == IID_IVrCtContentView ? S_OK : S_FALSE;
}

std::vector<ContentKind> DrawingContentView::ServedKinds() const {
    if (m_classKind == ContentKind::kBlocks || m_classKind == ContentKind::kXrefs)
        return {ContentKind::kBlocks, ContentKind::kXrefs};
    return {m_classKind};
}

HRESULT DrawingContentView::Fail(HRESULT result, const std::u16string& message) const {
    return com::ReportError(IID_IVrCtContentView, message.c_str(), kReportOnCommandLineAndStatus,
                            result, kErrorSource);
}

bool DrawingContentView::ParseItem(BSTR path, ItemRef* item) const {
    std::optional<ItemRef> parsed = ParseItemPath(Text(path), m_nodePath, m_classKind);
    if (!parsed)
        return false;
    *item = std::move(*parsed);
    return true;
}

std::vector<ItemRef> DrawingContentView::SelectionOf(const VARIANT& selection) const {
    std::vector<ItemRef> items;
    SAFEARRAY* array = BstrArrayOf(selection);
    LONG lower = 0;
    LONG upper = -1;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return items;
    for (LONG index = lower; index <= upper; ++index) {
        BSTR path = nullptr;
        if (FAILED(SafeArrayGetElement(array, &index, &path)))
            continue;
        ItemRef item;
        if (ParseItem(path, &item))
            items.push_back(std::move(item));
        SysFreeString(path);
    }
    return items;
}

HRESULT DrawingContentView::Initialize(VARIANT browser, VARIANT) {
    if (browser.vt != VT_UNKNOWN || !browser.punkVal)
        return E_INVALIDARG;
    IVrCtContentBrowser* found = nullptr;
    if (const HRESULT hr = browser.punkVal->QueryInterface(IID_PPV_ARGS(&found)); FAILED(hr))
        return hr;
    if (m_browser)
        m_browser->Release();
    m_browser = found;
    return S_OK;
}

// Nothing waits for the first use: the icons are merged when a node first needs them, when
// the palette has a tab to merge them into.
HRESULT DrawingContentView::Start() {
    return m_browser ? S_OK : E_FAIL;
}

// Lists the node again, so that a drawing changed since reads anew.
HRESULT DrawingContentView::Refresh() {
    if (m_nodePath.empty() || !m_browser)
        return S_FALSE;
    m_browser->ClearPalette();
    return Fill(m_nodePath);
}

// Content-type nodes have no children of their own.
HRESULT DrawingContentView::NavigatorNodeExpanding(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT DrawingContentView::Reserved5() {
    return E_NOTIMPL;
}

int DrawingContentView::ImageOf(ContentKind kind) {
    if (m_firstImage < 0 && !m_imagesTried && m_browser) {
        m_imagesTried = true;
        if (HIMAGELIST list = CreateKindImageList(ServedKinds())) {
            com::Variant handle =
                com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(list)));
            VARIANT first;
            VariantInit(&first);
            if (SUCCEEDED(m_browser->MergeImageList(*handle.Get(), &first)) && first.vt == VT_I4)
                m_firstImage = first.lVal;
            ImageList_Destroy(list);
        }
    }
    if (m_firstImage < 0)
        return -1;
    const std::vector<ContentKind> kinds = ServedKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind)
            return m_firstImage + static_cast<int>(i);
    return m_firstImage;
}

std::vector<LONG> DrawingContentView::BlockImagesOf(const drawing::Drawing& drawing,
                                                    ContentKind kind,
                                                    const std::vector<ListRow>& rows) {
    std::vector<LONG> images(rows.size(), -1);
    // Pictures cost a render and a merge into two image lists each: a drawing with more blocks
    // than kMostBlockPictures lists them with the generic icon, at the speed of the others.
    if (kind != ContentKind::kBlocks || rows.empty() || rows.size() > kMostBlockPictures ||
        !m_browser)
        return images;
    std::vector<std::u16string> names;
    names.reserve(rows.size());
    for (const ListRow& row : rows)
        names.push_back(row.name);
    std::vector<int> positions;
    HIMAGELIST list = CreateBlockImageList(drawing, names, kBlockImageSize, &positions);
    if (!list)
        return images;
    com::Variant handle =
        com::Variant::I8(static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(list)));
    VARIANT first;
    VariantInit(&first);
    if (SUCCEEDED(m_browser->MergeImageList(*handle.Get(), &first)) && first.vt == VT_I4) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (positions[i] >= 0)
                images[i] = first.lVal + positions[i];
    }
    ImageList_Destroy(list);
    return images;
}

HRESULT DrawingContentView::Fill(const std::u16string& node_path) {
    std::optional<NodeRef> node = ParseNodePath(node_path, m_classKind);
    if (!node)
        return Fail(E_INVALIDARG,
                    u"\"" + node_path + u"\" is not the path of a drawing's content.");
    const ContentKind kind = node->kind;
    // The tab has cleared the palette where it does so; clear it here too, so that a listing
    // never adds to another one and a failed one leaves nothing of an earlier one.
    m_browser->ClearPalette();
    m_nodePath = node_path;  // also when it fails: Refresh tries the node again
    DrawingLookup lookup = DrawingSource::Instance().Get(node->drawing_path);
    if (!lookup.Ok())
        return Fail(lookup.result, lookup.message);

    m_sortColumn = 0;
    m_sortDescending = false;
    const int image = ImageOf(kind);
    // Without images of its own an item still shows, with the palette's first image.
    const LONG shown_image = image < 0 ? 0 : image;
    std::vector<ListRow> rows = RowsOf(*lookup.drawing, kind);
    const std::vector<LONG> row_images = BlockImagesOf(*lookup.drawing, kind, rows);
    const std::vector<ListColumn> columns = ColumnsOf(kind);
    // The columns are set up once the first item shows which list is the palette's; each
    // item's texts go in right after it, by the position it was given (an item goes in at the
    // position of its image index, which moves those after it, texts and all).
    bool columns_shown = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ListRow& row = rows[r];
        const std::u16string name = row.name;
        const std::vector<ListCell> cells = row.cells;
        const LONGLONG data = NewListedItem(kind, std::move(row), this);
        com::Variant image_value =
            com::Variant::I4(row_images[r] < 0 ? shown_image : row_images[r]);
        VARIANT index;
        VariantInit(&index);
        const HRESULT hr =
            m_browser->AddPaletteItem(name.c_str(), *image_value.Get(), data, &index);
        if (FAILED(hr)) {
            FreeListedItem(data);
            return Fail(hr, u"The items of " + node_path + u" cannot be listed.");
        }
        if (!columns_shown) {
            columns_shown = true;
            m_list = PaletteListOf(data);
            if (const HRESULT shown = ShowColumns(m_browser, m_list, columns); FAILED(shown))
                return Fail(shown, u"The columns of " + node_path + u" cannot be shown.");
        }
        if (index.vt != VT_I4)
            continue;
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            com::Variant item = com::Variant::I4(index.lVal);
            com::Variant sub_item = com::Variant::I4(static_cast<LONG>(cell + 1));
            m_browser->SetPaletteItemText(*item.Get(), *sub_item.Get(), cells[cell].text.c_str());
        }
    }
    if (!columns_shown) {
        // Nothing listed: the columns still change with the kind where the list is known.
        if (HWND list = FindTrackedPaletteList(FrameWindow()))
            ShowColumns(m_browser, list, columns);
    }
    // Several items may be selected: the commands and the drag take them together.
    com::Variant allow = com::Variant::Bool(true);
    m_browser->SetMultipleSelection(*allow.Get());
    // Items went in by image index, not by name: put them in name order.
    com::Variant compare = com::Variant::I8(
        static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(&CompareListedItems)));
    com::Variant parameter = com::Variant::I8(SortParameter(0, false));
    m_browser->SortPaletteItems(*compare.Get(), *parameter.Get());
    m_browser->SelectRememberedItem();
    return S_OK;
}

HWND DrawingContentView::FrameWindow() const {
    VARIANT frame;
    VariantInit(&frame);
    if (!m_browser || FAILED(m_browser->GetFrameWindow(&frame)) || frame.vt != VT_I8)
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(frame.llVal));
}

HWND DrawingContentView::PaletteListOf(LONGLONG item_data) const {
    return FindPaletteList(FrameWindow(), item_data);
}

HRESULT DrawingContentView::NavigatorNodeSelected(VARIANT, BSTR path) {
    if (!m_browser)
        return E_FAIL;
    return Fill(Text(path));
}

// A content-type node offers nothing beyond the tab's own menu.
HRESULT DrawingContentView::NavigatorNodeContextMenu(VARIANT, BSTR, VARIANT, VARIANT) {
    return E_NOTIMPL;
}

HRESULT DrawingContentView::PaletteItemSelected(BSTR path) {
    if (!m_browser)
        return E_FAIL;
    ItemRef item;
    if (!ParseItem(path, &item))
        return Fail(E_INVALIDARG, u"\"" + Text(path) + u"\" is not the path of a drawing's item.");
    DrawingLookup lookup = DrawingSource::Instance().Get(item.drawing_path);
    if (!lookup.Ok())
        return Fail(lookup.result, lookup.message);
    std::optional<std::u16string> description = DescribeItem(*lookup.drawing, item);
    if (!description)
        return Fail(HRESULT_FROM_WIN32(ERROR_NOT_FOUND),
                    u"The drawing " + item.drawing_path + u" no longer holds " + item.name + u".");
    return m_browser->SetDescription(description->c_str());
}

HRESULT DrawingContentView::PaletteItemActivated(BSTR path) {
    ItemRef item;
    if (!ParseItem(path, &item))
        return Fail(E_INVALIDARG, u"\"" + Text(path) + u"\" is not the path of a drawing's item.");
    return ActivateItem(item);
}

HRESULT DrawingContentView::PaletteColumnClicked(VARIANT column) {
    if (!m_browser)
        return E_FAIL;
    LONGLONG clicked = 0;
    if (!ToLongLong(column, &clicked) || clicked < 0)
        return E_INVALIDARG;
    if (clicked == m_sortColumn) {
        m_sortDescending = !m_sortDescending;
    } else {
        m_sortColumn = static_cast<int>(clicked);
        m_sortDescending = false;
    }
    com::Variant compare = com::Variant::I8(
        static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(&CompareListedItems)));
    com::Variant parameter = com::Variant::I8(SortParameter(m_sortColumn, m_sortDescending));
    return m_browser->SortPaletteItems(*compare.Get(), *parameter.Get());
}

// The commands of the selection in a menu at the pointer; the one chosen runs.
HRESULT DrawingContentView::PaletteContextMenu(VARIANT, VARIANT selection, VARIANT x, VARIANT y) {
    const std::vector<ItemRef> items = SelectionOf(selection);
    if (items.empty())
        return S_FALSE;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return HRESULT_FROM_WIN32(GetLastError());
    constexpr UINT kFirstCommand = 1;
    constexpr UINT kLastCommand = 100;
    const int added = m_commands.QueryContextMenu(menu, 0, kFirstCommand, kLastCommand, items);
    if (added <= 0) {
        DestroyMenu(menu);
        return S_FALSE;
    }
    LONGLONG at_x = 0;
    LONGLONG at_y = 0;
    ToLongLong(x, &at_x);
    ToLongLong(y, &at_y);
    POINT point{static_cast<LONG>(at_x), static_cast<LONG>(at_y)};
    HWND owner = FrameWindow();
    // The point is in the palette list's coordinates; the menu wants the screen's.
    if (m_list && IsWindow(m_list))
        ClientToScreen(m_list, &point);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == 0)
        return S_FALSE;
    return m_commands.InvokeCommand(chosen);
}

HRESULT DrawingContentView::Reserved12() {
    return E_NOTIMPL;
}

HRESULT DrawingContentView::DrawPreview(BSTR path, VARIANT window) {
    ItemRef item;
    if (!ParseItem(path, &item))
        return Fail(E_INVALIDARG, u"\"" + Text(path) + u"\" is not the path of a drawing's item.");
    LONGLONG handle = 0;
    if (!ToLongLong(window, &handle) || !handle)
        return E_INVALIDARG;
    DrawingLookup lookup = DrawingSource::Instance().Get(item.drawing_path);
    if (!lookup.Ok())
        return Fail(lookup.result, lookup.message);
    return DrawItemPreview(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle)),
                           *lookup.drawing, item);
}

// The preview has no menu of its own.
HRESULT DrawingContentView::PreviewMouseUp(VARIANT, VARIANT, VARIANT) {
    return E_NOTIMPL;
}

HRESULT DrawingContentView::PaletteBeginDrag(VARIANT selection, VARIANT, VARIANT) {
    return BeginItemDrag(SelectionOf(selection));
}

HRESULT DrawingContentView::Uninitialize() {
    FreeListedItemsOf(this);
    m_nodePath.clear();
    if (m_browser) {
        m_browser->Release();
        m_browser = nullptr;
    }
    return S_OK;
}

HRESULT DrawingContentView::QueryContextMenu(VARIANT menu, VARIANT index, VARIANT first,
                                             VARIANT last, VARIANT selection) {
    LONGLONG handle = 0;
    LONGLONG at = 0;
    LONGLONG first_id = 0;
    LONGLONG last_id = 0;
    if (!ToLongLong(menu, &handle) || !handle || !ToLongLong(index, &at) ||
        !ToLongLong(first, &first_id) || !ToLongLong(last, &last_id) || at < 0 || first_id <= 0 ||
        last_id < first_id)
        return E_INVALIDARG;
    const int added = m_commands.QueryContextMenu(
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(handle)), static_cast<UINT>(at),
        static_cast<UINT>(first_id), static_cast<UINT>(last_id), SelectionOf(selection));
    return added > 0 ? S_OK : E_NOTIMPL;
}

HRESULT DrawingContentView::InvokeContextMenuCommand(VARIANT command) {
    LONGLONG id = 0;
    if (!ToLongLong(command, &id) || id <= 0)
        return E_INVALIDARG;
    return m_commands.InvokeCommand(static_cast<UINT>(id));
}

// Named items have nothing below them to open.
HRESULT DrawingContentView::IsExpandable(BSTR, VARIANT* result) {
    if (!result)
        return E_POINTER;
    VariantInit(result);
    result->vt = VT_BOOL;
    result->boolVal = VARIANT_FALSE;
    return S_OK;
}

// The folders tab's icon of a drawing file: its thumbnail; a file that cannot be read keeps
// the default icon.
HRESULT DrawingContentView::GetItemBitmap(BSTR path, VARIANT* bitmap) {
    if (!bitmap)
        return E_POINTER;
    VariantInit(bitmap);
    HBITMAP thumbnail = DrawingThumbnail(Text(path), kThumbnailSize);
    if (!thumbnail)
        return S_FALSE;
    bitmap->vt = VT_I8;
    bitmap->llVal = static_cast<LONGLONG>(reinterpret_cast<std::uintptr_t>(thumbnail));
    return S_OK;
}

HRESULT DrawingContentView::Reserved21() {
    return E_NOTIMPL;
}
HRESULT DrawingContentView::Reserved22() {
    return E_NOTIMPL;
}
HRESULT DrawingContentView::Reserved23() {
    return E_NOTIMPL;
}

HRESULT DrawingContentView::ReleasePaletteItems(LONG, VARIANT items) {
    if (items.vt != (VT_ARRAY | VT_I8) || !items.parray)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(items.parray, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(items.parray, 1, &upper)))
        return E_INVALIDARG;
    for (LONG index = lower; index <= upper; ++index) {
        LONGLONG data = 0;
        if (SUCCEEDED(SafeArrayGetElement(items.parray, &index, &data)))
            FreeListedItem(data);
    }
    return S_OK;
}

}  // namespace drawings
