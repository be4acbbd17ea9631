// VrCtContentBrowser: the palette's side of the extension contract. One object per content
// frame; extensions receive it in Initialize and fill and shape the frame's current tab view
// through it. Single-threaded reference counting, IVrCtContentBrowser only.
//
// The object keeps a back pointer to the frame (not reference-counted: the frame owns the
// object) and a cached pointer to the frame's current view, which most methods re-read first.
#pragma once

#include "content/contract/vrct_contract.h"

class CVrCtContentFrame;
class VrCtContentView;

class VrCtContentBrowser final : public IVrCtContentBrowser {
public:
    // String ids of NavigateTo's error descriptions.
    static constexpr UINT kTabNotCurrentText = 61264;
    static constexpr UINT kNavigationFailedText = 61265;

    // A new object with one reference, pointed at frame (may be null) and its current view.
    static VrCtContentBrowser* Create(CVrCtContentFrame* frame);

    // The frame is going (or another one takes over): the object stops reaching it.
    void SetFrame(CVrCtContentFrame* frame);
    CVrCtContentFrame* Frame() const { return m_frame; }
    VrCtContentView* CachedView() const { return m_view; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT AddPaletteItem(LPCOLESTR name, VARIANT image, LONGLONG data, VARIANT* index) override;
    HRESULT AddNavigatorNode(VARIANT parent, ULONG position, LPCOLESTR text, VARIANT image,
                             VARIANT selected_image, VARIANT children, VARIANT* node) override;
    HRESULT GetFrameWindow(VARIANT* window) override;
    HRESULT SetDescription(LPCOLESTR text) override;
    HRESULT SetPaletteImageList(VARIANT image_list, VARIANT large) override;
    HRESULT MergeImageList(VARIANT image_list, VARIANT* first) override;
    HRESULT SetMultipleSelection(VARIANT allow) override;
    HRESULT InsertPaletteColumn(VARIANT column, LPCOLESTR heading, ULONG format) override;
    HRESULT ClearPalette() override;
    HRESULT GetSelectedNodePath(BSTR* path) override;
    HRESULT GetCurrentViewIndex(LONG* index) override;
    HRESULT SetPaletteItemText(VARIANT item, VARIANT sub_item, LPCOLESTR text) override;
    HRESULT SortPaletteItems(VARIANT compare, VARIANT parameter) override;
    HRESULT SelectRememberedItem() override;
    HRESULT GetStatusBarWindow(VARIANT* window) override;
    HRESULT GetPaneSize(ULONG pane, VARIANT* width, VARIANT* height) override;
    HRESULT SetPaletteViewMode(LONG mode) override;
    HRESULT NavigateTo(LONG tab, LPCOLESTR path) override;

    VrCtContentBrowser(const VrCtContentBrowser&) = delete;
    VrCtContentBrowser& operator=(const VrCtContentBrowser&) = delete;

private:
    explicit VrCtContentBrowser(CVrCtContentFrame* frame);
    ~VrCtContentBrowser();

    // Re-reads the frame's current view into the cache; the view, or null.
    VrCtContentView* RefreshView();

    ULONG m_references = 1;
    CVrCtContentFrame* m_frame = nullptr;
    VrCtContentView* m_view = nullptr;
};

namespace content {

// The browser object handed to every extension in Initialize. Publishing takes a reference
// and releases the one of the object published before; null clears.
void PublishBrowser(IVrCtContentBrowser* browser);
IVrCtContentBrowser* PublishedBrowser();

// Fails a call with an error object whose description is the palette's resource string id:
// DISP_E_EXCEPTION, the object left in the thread's error slot.
HRESULT FailWithErrorInfo(UINT string_id);

}  // namespace content
