// The drawing extension's IVrCtContentView object: one per content class, each serving its
// kind of named content (the blocks class serves blocks and external references). It lists
// a drawing's items into the palette, describes and previews them, sorts the list, frees the
// items' records, and hands menus, activation and drags to the commands.
#pragma once

#include <string>
#include <vector>

#include "com/server.h"
#include "content/contract/vrct_contract.h"
#include "content_item.h"
#include "drawing/model.h"
#include "item_commands.h"
#include "listing.h"

namespace drawings {

class DrawingContentView final
    : public com::Object<DrawingContentView, IVrCtContentView, ISupportErrorInfo> {
public:
    // The creation function of a class table entry for the class of `kind`.
    template <ContentKind kind>
    static HRESULT Create(IUnknown* outer, REFIID iid, void** object) {
        return CreateFor(kind, outer, iid, object);
    }

    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override;

    HRESULT Initialize(VARIANT browser, VARIANT reserved) override;
    HRESULT Start() override;
    HRESULT Refresh() override;
    HRESULT NavigatorNodeExpanding(VARIANT node, BSTR path) override;
    HRESULT Reserved5() override;
    HRESULT NavigatorNodeSelected(VARIANT node, BSTR path) override;
    HRESULT NavigatorNodeContextMenu(VARIANT node, BSTR path, VARIANT x, VARIANT y) override;
    HRESULT PaletteItemSelected(BSTR path) override;
    HRESULT PaletteItemActivated(BSTR path) override;
    HRESULT PaletteColumnClicked(VARIANT column) override;
    HRESULT PaletteContextMenu(VARIANT button, VARIANT selection, VARIANT x, VARIANT y) override;
    HRESULT Reserved12() override;
    HRESULT DrawPreview(BSTR path, VARIANT window) override;
    HRESULT PreviewMouseUp(VARIANT button, VARIANT x, VARIANT y) override;
    HRESULT PaletteBeginDrag(VARIANT selection, VARIANT x, VARIANT y) override;
    HRESULT Uninitialize() override;
    HRESULT QueryContextMenu(VARIANT menu, VARIANT index, VARIANT first, VARIANT last,
                             VARIANT selection) override;
    HRESULT InvokeContextMenuCommand(VARIANT command) override;
    HRESULT IsExpandable(BSTR path, VARIANT* result) override;
    HRESULT GetItemBitmap(BSTR path, VARIANT* bitmap) override;
    HRESULT Reserved21() override;
    HRESULT Reserved22() override;
    HRESULT Reserved23() override;
    HRESULT ReleasePaletteItems(LONG kind, VARIANT items) override;

private:
    friend class com::Object<DrawingContentView, IVrCtContentView, ISupportErrorInfo>;
    explicit DrawingContentView(ContentKind kind);
    ~DrawingContentView() override;

    static HRESULT CreateFor(ContentKind kind, IUnknown* outer, REFIID iid, void** object);

    // The kinds whose icons this object merges into the palette's lists, in order.
    std::vector<ContentKind> ServedKinds() const;
    // The palette image of a kind, merging the icons on first use; -1 when none could be had.
    int ImageOf(ContentKind kind);
    // The palette image of each row: for blocks, the block's own picture merged into the
    // palette's lists; -1 where a row keeps its kind icon (every row of the other kinds).
    std::vector<LONG> BlockImagesOf(const drawing::Drawing& drawing, ContentKind kind,
                                    const std::vector<ListRow>& rows);
    // Fills the palette with the node's items.
    HRESULT Fill(const std::u16string& node_path);
    // The item references of a selection (VT_ARRAY | VT_BSTR or VT_ARRAY alone).
    std::vector<ItemRef> SelectionOf(const VARIANT& selection) const;
    bool ParseItem(BSTR path, ItemRef* item) const;
    HRESULT Fail(HRESULT result, const std::u16string& message) const;
    // The content frame's window, from the browser; null without one.
    HWND FrameWindow() const;
    // The palette's list view, found by an item this object added; null when not found.
    HWND PaletteListOf(LONGLONG item_data) const;

    ContentKind m_classKind;
    IVrCtContentBrowser* m_browser = nullptr;
    int m_firstImage = -1;
    bool m_imagesTried = false;
    std::u16string m_nodePath;  // the node whose items the palette shows
    HWND m_list = nullptr;      // the list they went into, when it was found
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    ItemCommands m_commands;
};

}  // namespace drawings
