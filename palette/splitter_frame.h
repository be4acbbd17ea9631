// CVrCtSplitterFrame: the window inside a pane group that holds its two splitters and four
// panes, and the sizes and flags that open and close the columns and rows.
//
// Invariant: a closed row or column has size 0; its remembered size stays here so that it
// reopens at the same size. Closing the preview while the description is hidden gives the
// palette the preview's height plus the 4-pixel gap below it, and that gap is owed back when
// the preview opens again (the description alike).
#pragma once

#include "framework/frame_wnd.h"
#include "palette/splitter_wnd.h"

class CVrCtNavigatorView;
class CVrCtPaletteView;
class CVrCtPreview;
class CVrCtDescrView;
class CVrCtViewFrame;

class CVrCtSplitterFrame : public CFrameWnd {
    CONTORA_DECLARE_DYNAMIC(CVrCtSplitterFrame)
public:
    // The gap between two rows that a closed row leaves to the palette.
    static constexpr int kRowGap = 4;

    CVrCtSplitterFrame();
    ~CVrCtSplitterFrame() override;

    // 1 opens the navigator column, 0 closes it, anything else only lays it out again.
    void ShowTree(int show);
    // Column 0 takes the whole width (the history tab).
    void HistoryLayout();
    // 1 opens, 0 closes the preview; 2 asks the preview pane for a new picture.
    void ShowPreview(int show);
    // 1 opens the description, anything else closes it.
    void ShowDescription(int show);
    void SetPreviewHeight(int height);
    void SetDescriptionHeight(int height);
    // Applies the sizes and flags below to both splitters.
    void ApplyLayout();

    CVrCtViewFrame* GetViewFrame() const;
    CVrCtSplitterWnd& OuterSplitter() { return m_outer; }
    CVrCtSplitterWnd& InnerSplitter() { return m_inner; }
    CVrCtNavigatorView* NavigatorPane() const { return m_navigatorPane; }
    CVrCtPaletteView* PalettePane() const { return m_palettePane; }
    CVrCtPreview* PreviewPane() const { return m_previewPane; }
    CVrCtDescrView* DescriptionPane() const { return m_descriptionPane; }

    // Sizes and flags; the content frame writes them after creating a view, then calls
    // ApplyLayout.
    int m_navigatorWidth = 0;
    int m_initialNavigatorWidth = 0;
    int m_paletteHeight = 0;
    int m_previewHeight = 0;
    int m_descriptionHeight = 0;
    BYTE m_treeShown = 1;
    BYTE m_previewShown = 0;
    BYTE m_descriptionShown = 0;
    BYTE m_previewGapOwed = 0;
    BYTE m_descriptionGapOwed = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnSize(UINT nType, int cx, int cy);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    // Row and column sizes of the splitters (current sizes; set as ideal sizes).
    int Row(int row) const { return m_inner.RowHeight(row); }
    void SetRow(int row, int height) { m_inner.SetRowInfo(row, height, 0); }
    // Step 2 of opening the description: false when it redistributed the rows instead.
    bool OpenDescriptionRow();

    CVrCtNavigatorView* m_navigatorPane = nullptr;
    CVrCtPaletteView* m_palettePane = nullptr;
    CVrCtPreview* m_previewPane = nullptr;
    CVrCtDescrView* m_descriptionPane = nullptr;
    CVrCtSplitterWnd m_outer;
    CVrCtSplitterWnd m_inner;
};
