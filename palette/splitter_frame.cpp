/*
 * Arranges a navigator column beside a stack of palette, preview and description rows by nesting
 * one splitter in the second cell of another. Opening or closing an optional row trades height
 * with the palette row. SetRow and SetColumnInfo only record wanted sizes; the windows move at the
 * RecalcLayout that follows. OnCreateClient has to succeed first, since it builds both splitters
 * and their panes.
 */
#include "palette/splitter_frame.h"

#include "palette/descr_view.h"
#include "palette/navigator_view.h"
#include "palette/palette_view.h"
#include "palette/preview.h"
#include "palette/view_frame.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtSplitterFrame, CFrameWnd)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtSplitterFrame, CFrameWnd)
CONTORA_ON_WM_SIZE()
CONTORA_END_MESSAGE_MAP()

namespace {

// Share of the client height that the optional panes start with.
constexpr double kOptionalPaneShare = 0.2;

}  // namespace

CVrCtSplitterFrame::CVrCtSplitterFrame() {
    // Owned by its pane group, which deletes it.
    m_bAutoDelete = FALSE;
}

CVrCtSplitterFrame::~CVrCtSplitterFrame() = default;

// Returns null without a parent or when the parent is of another class; the runtime class check is
// what makes the static_cast valid.
CVrCtViewFrame* CVrCtSplitterFrame::GetViewFrame() const {
    CWnd* parent = GetParent();
    return parent && parent->IsKindOf(CONTORA_RUNTIME_CLASS(CVrCtViewFrame))
               ? static_cast<CVrCtViewFrame*>(parent)
               : nullptr;
}

BOOL CVrCtSplitterFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!CFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    m_outer.SetSplitterFrame(this);
    m_inner.SetSplitterFrame(this);
    if (!m_outer.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_outer.CreateView(0, 0, CONTORA_RUNTIME_CLASS(CVrCtNavigatorView),
                            CSize(width / 2, height), pContext))
        return FALSE;
    // The inner splitter takes the child id of cell (0, 1), because the outer splitter finds its
    // panes by id.
    if (!m_inner.CreateStatic(&m_outer, 3, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                              m_outer.IdFromRowCol(0, 1)))
        return FALSE;
    if (!m_inner.CreateView(0, 0, CONTORA_RUNTIME_CLASS(CVrCtPaletteView), CSize(width / 2, height),
                            pContext) ||
        !m_inner.CreateView(1, 0, CONTORA_RUNTIME_CLASS(CVrCtPreview), CSize(0, 0), pContext) ||
        !m_inner.CreateView(2, 0, CONTORA_RUNTIME_CLASS(CVrCtDescrView), CSize(0, 0), pContext))
        return FALSE;
    // The pointers are set only after every pane exists, so an OnSize that arrives during creation
    // still sees a null m_palettePane and leaves the rows alone.
    m_navigatorPane = static_cast<CVrCtNavigatorView*>(m_outer.GetPane(0, 0));
    m_palettePane = static_cast<CVrCtPaletteView*>(m_inner.GetPane(0, 0));
    m_previewPane = static_cast<CVrCtPreview*>(m_inner.GetPane(1, 0));
    m_descriptionPane = static_cast<CVrCtDescrView*>(m_inner.GetPane(2, 0));
    m_navigatorWidth = m_initialNavigatorWidth = static_cast<int>(0.5 * width);
    // These are the heights for a first opening, as both rows start closed: a client 500 high
    // gives 100 each.
    m_previewHeight = m_descriptionHeight = static_cast<int>(kOptionalPaneShare * height);
    return TRUE;
}

void CVrCtSplitterFrame::OnSize(UINT nType, int cx, int cy) {
    // With both optional rows closed the palette takes the full height. It is set before the base
    // class call, which lays out the children. A height of 0, as when minimized, is ignored so
    // that the palette row does not collapse.
    if (m_palettePane && cy != 0 && !m_previewShown && !m_descriptionShown)
        SetRow(0, cy);
    CFrameWnd::OnSize(nType, cx, cy);
}

void CVrCtSplitterFrame::ShowTree(int show) {
    m_treeShown = show == 1;
    if (show == 1) {
        m_outer.SetColumnInfo(0, m_navigatorWidth, 0);
    } else if (show == 0) {
        const int width = m_outer.ColumnWidth(0);
        // A column already at 0 is skipped; otherwise a second close would overwrite the
        // remembered width with 0.
        if (width != 0) {
            m_navigatorWidth = width;
            m_outer.SetColumnInfo(0, 0, 0);
        }
    }
    m_outer.RecalcLayout();
}

// m_navigatorWidth stays untouched, so a following ShowTree(1) brings back the former width. Once
// column 1 is at 0, a repeated call changes no size.
void CVrCtSplitterFrame::HistoryLayout() {
    const int left = m_outer.ColumnWidth(0);
    const int right = m_outer.ColumnWidth(1);
    if (right > 0)
        m_outer.SetColumnInfo(0, left + right, 0);
    m_outer.RecalcLayout();
}

void CVrCtSplitterFrame::ShowPreview(int show) {
    if (show == 2) {
        if (m_previewPane)
            m_previewPane->RequestRedraw();
        return;
    }
    if (show == 1) {
        SetRow(1, m_previewHeight);
        // Takes the preview's height from the palette, plus the gap if one is owed. With the
        // description hidden, closing a preview of 100 beside a palette of 362 makes the palette
        // 466; reopening gives 466 - 100 - 4 = 362 again.
        if (Row(0) > m_previewHeight)
            SetRow(0, Row(0) - m_previewHeight - (m_previewGapOwed ? kRowGap : 0));
        m_previewGapOwed = 0;
    } else {
        const int height = Row(1);
        // A height of 0 means the row is already closed. Skipping it keeps the remembered height
        // and stops the palette from gaining the gap twice.
        if (height != 0) {
            m_previewHeight = height;
            SetRow(1, 0);
            SetRow(0, Row(0) + height + (m_descriptionShown ? 0 : kRowGap));
            m_previewGapOwed = m_descriptionShown ? 0 : 1;
        }
    }
    m_previewShown = show == 1;
    m_inner.RecalcLayout();
}

bool CVrCtSplitterFrame::OpenDescriptionRow() {
    // The palette is too short to give up the description's height, so the rows are shared out
    // anew from the total. Rows of 80, 312 and 0 with two gaps make 400: the preview row gets 80
    // and the palette 240.
    if (Row(0) < m_descriptionHeight) {
        const int total = Row(0) + Row(1) + Row(2) + 2 * kRowGap;
        const int preview = static_cast<int>(kOptionalPaneShare * total);
        SetRow(1, preview);
        SetRow(0, 3 * preview);
        return false;
    }
    SetRow(2, m_descriptionHeight);
    if (Row(0) > m_descriptionHeight) {
        SetRow(0, Row(0) - (m_descriptionGapOwed ? kRowGap : 0) - m_descriptionHeight);
        m_descriptionGapOwed = 0;
    }
    return true;
}

void CVrCtSplitterFrame::ShowDescription(int show) {
    if (show != 1) {
        // The height has to be read before the row is set to 0, as it is both the size to reopen
        // with and the amount the palette gains.
        const int height = Row(2);
        if (height != 0) {
            m_descriptionHeight = height;
            SetRow(2, 0);
            SetRow(0, Row(0) + height + kRowGap);
            m_descriptionGapOwed = 1;
        }
    } else {
        // The redistribution path shows the description as well: the flag says what the
        // rows show, and later size handling reads it.
        OpenDescriptionRow();
    }
    m_descriptionShown = show == 1;
    m_inner.RecalcLayout();
}

void CVrCtSplitterFrame::SetPreviewHeight(int height) {
    // Stored even while the preview is hidden, so that the next ShowPreview(1) opens at this
    // height.
    m_previewHeight = height;
    if (m_previewShown) {
        SetRow(1, height);
        if (Row(0) > height) {
            SetRow(0, Row(0) - (m_previewGapOwed ? kRowGap : 0) - height);
            m_previewGapOwed = 0;
            m_previewShown = 1;
            m_inner.RecalcLayout();
        }
    }
    // The space the hidden description row got stays with the palette. Closing it through
    // ShowDescription(0) would also take that space as the description's remembered height,
    // and a closed row keeps the size it reopens with.
    if (!m_descriptionShown) {
        const int freed = Row(2);
        if (freed != 0) {
            SetRow(2, 0);
            SetRow(0, Row(0) + freed + kRowGap);
            m_descriptionGapOwed = 1;
        }
        m_inner.RecalcLayout();
    }
}

void CVrCtSplitterFrame::SetDescriptionHeight(int height) {
    // While the description is hidden only this value changes; the rows follow when
    // ShowDescription(1) opens it.
    m_descriptionHeight = height;
    if (m_descriptionShown) {
        OpenDescriptionRow();
        m_descriptionShown = 1;
        m_inner.RecalcLayout();
    }
}

// Sets the heights as given, without checking that they fit or touching the owed gaps. The caller
// leaves room for the gaps: 470 pixels with a preview of 100 leave 470 - 8 - 100 = 362 for the
// palette.
void CVrCtSplitterFrame::ApplyLayout() {
    m_outer.SetColumnInfo(0, m_treeShown ? m_navigatorWidth : 0, 0);
    SetRow(0, m_paletteHeight);
    SetRow(1, m_previewShown ? m_previewHeight : 0);
    SetRow(2, m_descriptionShown ? m_descriptionHeight : 0);
    // The outer splitter goes first because the inner one is its child and gets its own size from
    // that layout.
    m_outer.RecalcLayout();
    m_inner.RecalcLayout();
}
