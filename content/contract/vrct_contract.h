// The contract between the palette and a content extension: the two COM interfaces, their
// interface ids and the class id of the palette's browser object. An extension module includes
// this header alone (target contora_contract) and links platform_com for the runtime calls.
//
// Both interfaces are plain IUnknown interfaces. The slot order is fixed: the palette calls an
// extension's methods by slot, so a method is never moved, removed or inserted, and the
// reserved slots keep methods of their own that the palette never calls.
//
// Value conventions: a navigator node is a VT_I8 VARIANT holding the tree item handle; an item
// path is a BSTR (the node's path, a backslash and the item's name); a selection is a
// one-dimensional VT_ARRAY | VT_BSTR (or VT_ARRAY alone) of item paths; coordinates, mouse
// buttons and columns are VT_I4; window, menu and bitmap handles are VT_I8. In-arguments stay
// the caller's, out-arguments are allocated by the callee and freed by the caller.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"

// Implemented by every content extension. Every method but Initialize may answer E_NOTIMPL,
// which the palette treats as a method that did nothing and never reports.
struct IVrCtContentView : IUnknown {
    // browser: VT_UNKNOWN holding the palette's IVrCtContentBrowser; reserved: VT_EMPTY.
    virtual HRESULT Initialize(VARIANT browser, VARIANT reserved) = 0;
    // The first time any tab asks for the object in its started state; once per class.
    virtual HRESULT Start() = 0;
    virtual HRESULT Refresh() = 0;
    // The extension adds the node's children with AddNavigatorNode.
    virtual HRESULT NavigatorNodeExpanding(VARIANT node, BSTR path) = 0;
    virtual HRESULT Reserved5() = 0;
    // The extension fills the item palette.
    virtual HRESULT NavigatorNodeSelected(VARIANT node, BSTR path) = 0;
    // x, y: tree client coordinates of the pointer.
    virtual HRESULT NavigatorNodeContextMenu(VARIANT node, BSTR path, VARIANT x, VARIANT y) = 0;
    virtual HRESULT PaletteItemSelected(BSTR path) = 0;
    virtual HRESULT PaletteItemActivated(BSTR path) = 0;
    virtual HRESULT PaletteColumnClicked(VARIANT column) = 0;
    // button: 2 (right); x, y: palette client coordinates.
    virtual HRESULT PaletteContextMenu(VARIANT button, VARIANT selection, VARIANT x, VARIANT y) = 0;
    virtual HRESULT Reserved12() = 0;
    // window: the preview window (VT_I8) the extension draws into.
    virtual HRESULT DrawPreview(BSTR path, VARIANT window) = 0;
    virtual HRESULT PreviewMouseUp(VARIANT button, VARIANT x, VARIANT y) = 0;
    // The extension runs the drag and drop itself.
    virtual HRESULT PaletteBeginDrag(VARIANT selection, VARIANT x, VARIANT y) = 0;
    // The content frame is going; the object is released right after.
    virtual HRESULT Uninitialize() = 0;
    // menu: VT_I8 menu handle; index: VT_I4 0; first, last: the command ids the extension may
    // use (VT_I4); selection: VT_ARRAY of BSTR paths.
    virtual HRESULT QueryContextMenu(VARIANT menu, VARIANT index, VARIANT first, VARIANT last,
                                     VARIANT selection) = 0;
    virtual HRESULT InvokeContextMenuCommand(VARIANT command) = 0;
    // result: a boolean VARIANT; true opens the item as a navigator node.
    virtual HRESULT IsExpandable(BSTR path, VARIANT* result) = 0;
    // bitmap: VT_I8 bitmap handle that the palette deletes; S_FALSE: no special icon.
    virtual HRESULT GetItemBitmap(BSTR path, VARIANT* bitmap) = 0;
    virtual HRESULT Reserved21() = 0;
    virtual HRESULT Reserved22() = 0;
    virtual HRESULT Reserved23() = 0;
    // kind: 1; items: VT_ARRAY | VT_I8 of the data values of the items being removed.
    virtual HRESULT ReleasePaletteItems(LONG kind, VARIANT items) = 0;

protected:
    ~IVrCtContentView() = default;
};
COM_INTERFACE_ID(IVrCtContentView, "{6C1F2A3E-8B47-4D0A-9E61-3F5B2C7D8A14}");

// Implemented by the palette (class VrCtContentBrowser): the extension fills and shapes the
// palette's panes through it. Unless a method says otherwise: E_FAIL while the palette has no
// current tab view, E_INVALIDARG for the invalid arguments named, and the thread's last
// Windows error (as an HRESULT) when a VARIANT cannot be converted or a list operation fails.
struct IVrCtContentBrowser : IUnknown {
    // image: converted to VT_I4, at least 0; data: stored as the new item's data; index:
    // VT_I4 position of the new item.
    virtual HRESULT AddPaletteItem(LPCOLESTR name, VARIANT image, LONGLONG data,
                                   VARIANT* index) = 0;
    // position: 0 first, 1 last, 2 sorted; children: first 32 bits 1 for an expand button;
    // node: VT_I8 handle of the new node.
    virtual HRESULT AddNavigatorNode(VARIANT parent, ULONG position, LPCOLESTR text, VARIANT image,
                                     VARIANT selected_image, VARIANT children, VARIANT* node) = 0;
    virtual HRESULT GetFrameWindow(VARIANT* window) = 0;
    virtual HRESULT SetDescription(LPCOLESTR text) = 0;
    // image_list: VT_I8 image list handle; large: VT_BOOL, true for the normal list.
    virtual HRESULT SetPaletteImageList(VARIANT image_list, VARIANT large) = 0;
    // first: VT_I4 index of the first appended image.
    virtual HRESULT MergeImageList(VARIANT image_list, VARIANT* first) = 0;
    virtual HRESULT SetMultipleSelection(VARIANT allow) = 0;
    // column: VT_I4, at least 1; format: 0 left, 1 right, 2 centred.
    virtual HRESULT InsertPaletteColumn(VARIANT column, LPCOLESTR heading, ULONG format) = 0;
    virtual HRESULT ClearPalette() = 0;
    virtual HRESULT GetSelectedNodePath(BSTR* path) = 0;
    // index: 0 folders, 1 open drawings, 2 custom, 3 history.
    virtual HRESULT GetCurrentViewIndex(LONG* index) = 0;
    virtual HRESULT SetPaletteItemText(VARIANT item, VARIANT sub_item, LPCOLESTR text) = 0;
    // compare: VT_I8 address of a PFNLVCOMPARE in the caller's process; parameter: any
    // integer VARIANT handed to it.
    virtual HRESULT SortPaletteItems(VARIANT compare, VARIANT parameter) = 0;
    virtual HRESULT SelectRememberedItem() = 0;
    // E_POINTER while the status bar has no window.
    virtual HRESULT GetStatusBarWindow(VARIANT* window) = 0;
    // pane: 0 preview, 1 description, 2 navigator; VT_I4 client width and height.
    virtual HRESULT GetPaneSize(ULONG pane, VARIANT* width, VARIANT* height) = 0;
    // mode: 0 large icons, 1 small icons, 2 list, 3 details.
    virtual HRESULT SetPaletteViewMode(LONG mode) = 0;
    // tab: 0 folders, 1 open drawings, 2 custom. Fails with DISP_E_EXCEPTION and an error
    // object when the tab cannot be made current or the path cannot be opened.
    virtual HRESULT NavigateTo(LONG tab, LPCOLESTR path) = 0;

protected:
    ~IVrCtContentBrowser() = default;
};
COM_INTERFACE_ID(IVrCtContentBrowser, "{0E9B5D71-2C48-4F3A-A6D2-7B18E4C95F03}");

inline constexpr const IID& IID_IVrCtContentView = com::IidOf<IVrCtContentView>();
inline constexpr const IID& IID_IVrCtContentBrowser = com::IidOf<IVrCtContentBrowser>();
// The palette's browser object.
inline constexpr CLSID CLSID_VrCtContentBrowser =
    base::MakeGuid("{A47C3E92-5D16-4B8F-81E0-C2D94F6B3A57}");
