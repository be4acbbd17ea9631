/*
 * Paints recent output lines above a prompt with the typed text, and turns keys and characters
 * into calls on a CommandLine. The bar keeps no text of its own: a paint reads output, prompt and
 * buffer afresh through m_line, so a change shows once the window is invalidated. Keystrokes pass
 * from OnKeyDown and OnChar to HandleKey and HandleChar, and what those refuse goes on to the base
 * class. Without a CommandLine from Create, the bar paints empty and refuses input.
 */
#include "command_line_bar.h"

#include <vector>

#include "app_ids.h"
#include "vrelion/core/command_line.h"
#include "win/font.h"
#include "win/keys.h"
#include "win/sys_color.h"

namespace vrelion::app {

namespace {

constexpr COLORREF kHistoryBackground = RGB(0x2B, 0x30, 0x38);
constexpr COLORREF kHistoryText = RGB(0xC8, 0xCE, 0xD6);
constexpr COLORREF kInputBackground = RGB(0x1E, 0x22, 0x28);
constexpr COLORREF kPromptText = RGB(0x8F, 0xC1, 0xFF);
constexpr COLORREF kInputText = RGB(0xFF, 0xFF, 0xFF);
constexpr int kPadding = 4;

// The font is made on the first call and shared by later measuring and painting, so callers select
// it but must not delete it. If creation fails, a stock font stands in.
HFONT CommandLineFont() {
    static HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                    FIXED_PITCH, u"Monospace");
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The last `count` lines of the output; a line still being printed counts as one.
std::vector<std::u16string_view> LastLines(std::u16string_view output, int count) {
    // A final newline ends the last line rather than starting an empty one, so "a\nb\n" gives "a"
    // and "b".
    if (output.ends_with(u'\n')) {
        output.remove_suffix(1);
    }
    std::vector<std::u16string_view> lines;
    // Works backwards from the end and puts each line found in front, so the result is oldest
    // first and a long output is not scanned whole. The views point into the caller's text, which
    // must stay unchanged while they are used.
    while (static_cast<int>(lines.size()) < count && !output.empty()) {
        const std::size_t newline = output.rfind(u'\n');
        const std::size_t start = newline == std::u16string_view::npos ? 0 : newline + 1;
        lines.insert(lines.begin(), output.substr(start));
        output = newline == std::u16string_view::npos ? std::u16string_view()
                                                      : output.substr(0, newline);
    }
    return lines;
}

}  // namespace

CONTORA_BEGIN_MESSAGE_MAP(CCommandLineBar, CControlBar)
CONTORA_ON_WM_PAINT()
CONTORA_ON_WM_KEYDOWN()
CONTORA_ON_WM_CHAR()
CONTORA_ON_WM_LBUTTONDOWN()
CONTORA_ON_WM_SETFOCUS()
CONTORA_ON_WM_KILLFOCUS()
CONTORA_END_MESSAGE_MAP()

BOOL CCommandLineBar::Create(CWnd* parent, CommandLine* line) {
    // Set before the window exists, so messages handled during creation already find it. The bar
    // does not delete the object, which therefore has to outlive it.
    m_line = line;
    return CControlBar::Create(parent, WS_VISIBLE | CBRS_BOTTOM, kCommandLineBarId);
}

int CCommandLineBar::LineHeight() {
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(CommandLineFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.GetSafeHdc(), &metrics);
    dc.SelectObject(old);
    return metrics.tmHeight + 2;
}

CSize CCommandLineBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Must agree with the arithmetic in OnPaint. With a line height of 17 this is 5 * 17 + 12 + 1
    // = 98: 25 for the input row, 1 for the top rule and 72 for four history lines with 4 pixels
    // to spare.
    const int height = LineHeight() * (kHistoryLines + 1) + 3 * kPadding + 1;
    const int length = bStretch ? kControlBarStretchLength : 400;
    return bHorz ? CSize(length, height) : CSize(height, length);
}

std::u16string CCommandLineBar::VisibleHistory() const {
    std::u16string text;
    if (!m_line) {
        return text;
    }
    for (std::u16string_view line : LastLines(m_line->Output(), kHistoryLines)) {
        text.append(line);
        // Every line gets a newline, even one still being printed: output "a\nb" comes back as
        // "a\nb\n".
        text.push_back(u'\n');
    }
    return text;
}

std::u16string CCommandLineBar::InputLine() const {
    if (!m_line) {
        return {};
    }
    return std::u16string(m_line->CurrentPrompt()) + m_line->LineBuffer();
}

void CCommandLineBar::OutputChanged() {
    // HandleKey and HandleChar call this whether or not the window has been created, and without a
    // window there is nothing to repaint.
    if (m_hWnd) {
        Invalidate();
    }
}

void CCommandLineBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    const int line_height = LineHeight();
    CRect input(client.left, client.bottom - line_height - 2 * kPadding, client.right,
                client.bottom);
    CRect history(client.left, client.top + 1, client.right, input.top);
    dc.FillSolidRect(client.left, client.top, client.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(history, kHistoryBackground);
    dc.FillSolidRect(input, kInputBackground);

    HGDIOBJ old = dc.SelectObject(CommandLineFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kHistoryText);
    const std::vector<std::u16string_view> lines =
        m_line ? LastLines(m_line->Output(), kHistoryLines) : std::vector<std::u16string_view>();
    // The lines are stacked up from the input row, so fewer than kHistoryLines leave the gap at
    // the top. With a client height of 98 and a line height of 17, input.top is 73 and four lines
    // start at 73 - 2 - 68 = 3.
    int y = input.top - kPadding / 2 - line_height * static_cast<int>(lines.size());
    for (std::u16string_view line : lines) {
        CRect row(client.left + kPadding * 2, y, client.right - kPadding, y + line_height);
        dc.DrawText(line.data(), static_cast<int>(line.size()), row,
                    DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        y += line_height;
    }

    if (m_line) {
        const std::u16string_view prompt = m_line->CurrentPrompt();
        const std::u16string& typed = m_line->LineBuffer();
        CRect row(input.left + kPadding * 2, input.top + kPadding, input.right - kPadding,
                  input.bottom - kPadding);
        // The prompt's width decides where the typed text starts, so it is measured with the same
        // font that draws it.
        SIZE prompt_size{};
        GetTextExtentPoint32W(dc.GetSafeHdc(), prompt.data(), static_cast<int>(prompt.size()),
                              &prompt_size);
        dc.SetTextColor(kPromptText);
        dc.DrawText(prompt.data(), static_cast<int>(prompt.size()), row,
                    DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        CRect typed_row(row);
        typed_row.left += prompt_size.cx;
        dc.SetTextColor(kInputText);
        // The end of a long line stays in sight, as in an edit scrolled to its caret.
        SIZE typed_size{};
        GetTextExtentPoint32W(dc.GetSafeHdc(), typed.data(), static_cast<int>(typed.size()),
                              &typed_size);
        int caret_x = typed_row.left + typed_size.cx;
        // Two pixels are kept at the right for the caret. If typed text starts at 60, is 280 wide
        // and the row ends at 300, the caret would fall at 340; the text moves left by 42 to start
        // at 18, and the caret lands on 298.
        if (caret_x > typed_row.right - 2) {
            typed_row.left -= caret_x - (typed_row.right - 2);
            caret_x = typed_row.right - 2;
        }
        // Text moved left would run over the prompt, so drawing is clipped to the area after it.
        // The saved state brings the old clip back before the caret is drawn.
        dc.SaveDC();
        dc.IntersectClipRect(row.left + prompt_size.cx, row.top, row.right, row.bottom);
        dc.DrawText(typed.data(), static_cast<int>(typed.size()), typed_row,
                    DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
        dc.RestoreDC(-1);
        if (m_focused) {
            dc.FillSolidRect(caret_x, row.top + 1, 1, row.Height() - 2, kInputText);
        }
    }
    // Puts the earlier font back before the paint DC is released, as the shared font must not stay
    // selected in it.
    dc.SelectObject(old);
}

bool CCommandLineBar::HandleKey(UINT vkey) {
    if (!m_line) {
        return false;
    }
    switch (vkey) {
        case VK_RETURN:
            m_line->Enter();
            break;
        case VK_ESCAPE:
            m_line->Escape();
            break;
        case VK_UP:
            m_line->RecallPrevious();
            break;
        case VK_DOWN:
            m_line->RecallNext();
            break;
        case VK_BACK:
            m_line->Backspace();
            break;
        // False without a repaint tells the caller to give the key to its own base class.
        // Printable keys end here too, and their text comes through HandleChar.
        default:
            return false;
    }
    OutputChanged();
    return true;
}

bool CCommandLineBar::HandleChar(UINT ch) {
    if (!m_line) {
        return false;
    }
    // Control characters are the keys above (Enter, Escape, Backspace make WM_CHAR too).
    if (ch < 0x20 || ch == 0x7F) {
        // These three count as taken but do nothing, since HandleKey has already acted on the key;
        // acting here as well would submit or delete twice. Other control characters are refused.
        return ch == u'\r' || ch == 0x1B || ch == u'\b';
    }
    const char16_t text = static_cast<char16_t>(ch);
    m_line->InsertText(std::u16string_view(&text, 1));
    OutputChanged();
    return true;
}

void CCommandLineBar::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (!HandleKey(ch)) {
        CControlBar::OnKeyDown(ch, repeat, flags);
    }
}

void CCommandLineBar::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (!HandleChar(ch)) {
        CControlBar::OnChar(ch, repeat, flags);
    }
}

void CCommandLineBar::OnLButtonDown(UINT flags, CPoint point) {
    // Keys go to the window with the focus, so a click is what lets the user type into the bar
    // directly.
    SetFocus();
    CControlBar::OnLButtonDown(flags, point);
}

void CCommandLineBar::OnSetFocus(CWnd* old) {
    // OnPaint draws the caret only while this is set, hence the repaint on both gaining and losing
    // focus.
    m_focused = true;
    Invalidate();
    CControlBar::OnSetFocus(old);
}

void CCommandLineBar::OnKillFocus(CWnd* next) {
    m_focused = false;
    Invalidate();
    CControlBar::OnKillFocus(next);
}

}  // namespace vrelion::app
