// The "Edit" class.
//
// The text is one UTF-16 string; lines are laid out again after every change (edit_layout.h).
// The caret is drawn by the control itself, a steady one-pixel bar while it has the focus
// (the window system has no caret calls, and a blinking caret would make snapshots depend on
// the clock). Multi-line edits scroll by keys and the wheel, and those created with WS_VSCROLL
// or WS_HSCROLL by their scroll bars (controls/nonclient_scroll_bars.h), each shown while the
// text does not fit that way: lines vertically, pixels of the widest line horizontally.
//
// Left out: undo, the clipboard (cut, copy, paste), EM_SETHANDLE/EM_GETHANDLE, tab stops,
// word-break procedures, IME messages and right-to-left reading.

#include <algorithm>
#include <optional>

#include "control_util.h"
#include "controls/basic_controls.h"
#include "controls/combo_box.h"
#include "controls/dialog_codes.h"
#include "controls/edit.h"
#include "controls/nonclient_scroll_bars.h"
#include "controls/scroll_codes.h"
#include "edit_layout.h"
#include "procs.h"

namespace controls::detail {
namespace {

constexpr std::size_t kInitialLimit = 30000;
// Stands in for "no limit" when EM_LIMITTEXT passes 0, and caps larger requests.
constexpr std::size_t kNoLimit = 0x7FFFFFFE;
constexpr WCHAR kDefaultPasswordChar = 0x25CF;  // a black circle

// Everything one edit control remembers. Positions are UTF-16 offsets into text, with anchor and
// caret never beyond its end. lines, content_width and the scroll positions depend on the text,
// font and size, so code that alters any of those must call Changed before lines is used again.
struct EditState {
    HWND hwnd = nullptr;
    // The text and the selection: anchor is where it started, caret the moving end.
    std::u16string text;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::size_t limit = kInitialLimit;
    bool modified = false;
    // Layout.
    std::vector<EditLine> lines{EditLine{}};
    // Pixels scrolled off to the left; first_line below counts laid-out lines, not pixels.
    int scroll_x = 0;
    std::size_t first_line = 0;
    int left_margin = 1;
    int right_margin = 1;
    std::optional<RECT> format_rect;  // EM_SETRECT
    // Look.
    HFONT font = nullptr;
    // Zero means the text is shown as it is.
    WCHAR password = 0;
    // Interaction.
    bool focused = false;
    bool mouse_selecting = false;
    bool in_combo = false;  // the edit field of a combo box (its parent)
    // Scroll bars of a multi-line edit created with WS_VSCROLL / WS_HSCROLL.
    bool vertical_bar = false;
    bool horizontal_bar = false;
    bool updating_bars = false;
    int content_width = 0;  // the widest line, pixels (kept only with a horizontal bar)
    NonClientScrollBars bars;
};

bool Multiline(const EditState& s) {
    return (Style(s.hwnd) & ES_MULTILINE) != 0;
}

std::size_t SelStart(const EditState& s) {
    return std::min(s.anchor, s.caret);
}
std::size_t SelEnd(const EditState& s) {
    return std::max(s.anchor, s.caret);
}

// What is drawn and measured: the text, or password characters.
std::u16string Shown(const EditState& s) {
    // One mask character for each UTF-16 unit keeps the length equal, so offsets into the shown
    // text are also offsets into s.text.
    if (s.password && !Multiline(s)) {
        return std::u16string(s.text.size(), s.password);
    }
    return s.text;
}

RECT FormatRect(const EditState& s) {
    // A rectangle set by message is used as it stands; the margins apply only to the client area.
    if (s.format_rect) {
        return *s.format_rect;
    }
    RECT r = ClientRect(s.hwnd);
    r.left += s.left_margin;
    r.right -= s.right_margin;
    // Margins wider than the window give a zero width instead of a negative one.
    if (r.right < r.left) {
        r.right = r.left;
    }
    return r;
}

int LineHeight(const EditState& s) {
    return FontHeight(ControlFont(s.font));
}

// The top of the text of the first visible line, client coordinates: single-line edits centre
// their line vertically, multi-line edits start at the top.
int TextTop(const EditState& s) {
    RECT r = FormatRect(s);
    if (Multiline(s)) {
        return r.top + (s.format_rect ? 0 : 1);
    }
    int h = LineHeight(s);
    // A 16-pixel line in a 20-pixel rectangle starts 2 pixels down; a line taller than the
    // rectangle starts at its top.
    return r.top + std::max(0, (r.bottom - r.top - h) / 2);
}

int VisibleLines(const EditState& s) {
    RECT r = FormatRect(s);
    // Counts whole lines only, but never fewer than one, so that paging always asks for some
    // movement. With the text top at 1, a bottom of 100 and 16-pixel lines, 99 / 16 gives 6.
    return std::max(1, (r.bottom - TextTop(s)) / std::max(1, LineHeight(s)));
}

// Measures runs of the shown text with one DC kept open for many calls. It holds its own copy of
// the text, so one built before an edit must not be used after it.
class Measurer {
public:
    explicit Measurer(const EditState& s) : m_dc(ControlFont(s.font)), m_text(Shown(s)) {}
    int Width(std::size_t start, std::size_t length) const {
        if (length == 0) {
            return 0;
        }
        SIZE size;
        GetTextExtentPoint32W(m_dc.dc(), m_text.data() + start, static_cast<int>(length), &size);
        return size.cx;
    }
    const std::u16string& text() const { return m_text; }

private:
    MeasureDC m_dc;
    std::u16string m_text;
};

// Rebuilds lines from the shown text. Wrapping needs a multi-line edit with neither ES_AUTOHSCROLL
// nor WS_HSCROLL; otherwise the layout gets a width of 0.
void Relayout(EditState& s) {
    Measurer m(s);
    bool wrap = Multiline(s) && !(Style(s.hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL));
    RECT r = FormatRect(s);
    s.lines = LayoutEditLines(
        m.text(), Multiline(s), wrap ? r.right - r.left : 0,
        [&m](std::size_t start, std::size_t length) { return m.Width(start, length); });
    // Text that became shorter may have lost the line at the top of the view. This counts on at
    // least one line being there, since size() - 1 would wrap on none.
    if (s.first_line >= s.lines.size()) {
        s.first_line = s.lines.size() - 1;
    }
    s.content_width = 0;
    // Measuring every line is costly, so it is done only when a bar needs the result.
    if (s.horizontal_bar) {
        for (const EditLine& line : s.lines) {
            s.content_width = std::max(s.content_width, m.Width(line.start, line.length));
        }
    }
}

// Gives the bars the lines and the widest line, and shows each while the text does not fit.
// A bar that comes or goes resizes the client area; WM_SIZE then lays the text out again, so
// the ranges are taken once more.
void UpdateBars(EditState& s) {
    // Showing or hiding a bar can resize the client area, and WM_SIZE then comes back here through
    // Changed and ScrollToCaret. updating_bars turns that nested call away; the outer loop's
    // second pass reads the new layout.
    if (!(s.vertical_bar || s.horizontal_bar) || s.updating_bars) {
        return;
    }
    s.updating_bars = true;
    // Two passes at most: a bar takes up room itself, so text that fits without it may not fit
    // with it, and an open-ended loop could keep switching.
    for (int pass = 0; pass < 2 && IsWindow(s.hwnd); ++pass) {
        RECT r = FormatRect(s);
        // The maximum is the last line's index, not the count: 40 lines give 0 to 39, with the
        // visible lines as the page.
        ScrollRange vertical{0, static_cast<int>(s.lines.size()) - 1, VisibleLines(s),
                             static_cast<int>(s.first_line)};
        ScrollRange horizontal{0, s.content_width - 1, static_cast<int>(r.right - r.left),
                               s.scroll_x};
        DWORD style = Style(s.hwnd);
        bool same = s.bars.Range(ScrollBar::kVertical) == vertical &&
                    s.bars.Range(ScrollBar::kHorizontal) == horizontal &&
                    s.bars.Visible(ScrollBar::kVertical) == ((style & WS_VSCROLL) != 0) &&
                    s.bars.Visible(ScrollBar::kHorizontal) == ((style & WS_HSCROLL) != 0);
        if (same ||
            !s.bars.Update(s.hwnd, vertical, horizontal, s.vertical_bar, s.horizontal_bar)) {
            break;
        }
    }
    s.updating_bars = false;
}

// Horizontal offset of a line within the format rectangle (ES_CENTER, ES_RIGHT).
int AlignOffset(const EditState& s, const Measurer& m, const EditLine& line) {
    DWORD align = Style(s.hwnd) & (ES_CENTER | ES_RIGHT);
    if (align == ES_LEFT) {
        return 0;
    }
    RECT r = FormatRect(s);
    int free = (r.right - r.left) - m.Width(line.start, line.length);
    // A line wider than the rectangle starts at its left edge, whatever the alignment. With 100
    // pixels of room, a 60-pixel line is moved by 20 when centred and by 40 when right-aligned.
    if (free <= 0) {
        return 0;
    }
    return align == ES_CENTER ? free / 2 : free;
}

// Answers the client position of the top left of the character at index, which may lie outside the
// visible area.
POINT PosFromIndex(const EditState& s, const Measurer& m, std::size_t index) {
    std::size_t li = LineOfIndex(s.lines, index);
    const EditLine& line = s.lines[li];
    // An index inside the line break is held at the end of the line's visible text.
    std::size_t in_line = std::min(index, line.start + line.length) - line.start;
    RECT r = FormatRect(s);
    int x = r.left + AlignOffset(s, m, line) + m.Width(line.start, in_line) - s.scroll_x;
    // Subtracts as int because a line above the view gives a negative result, which std::size_t
    // would wrap.
    int y = TextTop(s) + (static_cast<int>(li) - static_cast<int>(s.first_line)) * LineHeight(s);
    return POINT{x, y};
}

// The character position nearest to a client point.
std::size_t IndexFromPos(const EditState& s, const Measurer& m, POINT pt, std::size_t* line_out) {
    int h = std::max(1, LineHeight(s));
    int row = (pt.y - TextTop(s));
    // Rounds downwards for points above the text: with 16-pixel lines, row -1 gives -1 and row -17
    // gives -2. Plain division would make -1 into 0, and dragging just above the top would not
    // reach the previous line.
    long li = static_cast<long>(s.first_line) + (row < 0 ? -1 - (-row - 1) / h : row / h);
    li = std::clamp<long>(li, 0, static_cast<long>(s.lines.size()) - 1);
    const EditLine& line = s.lines[static_cast<std::size_t>(li)];
    if (line_out) {
        *line_out = static_cast<std::size_t>(li);
    }
    RECT r = FormatRect(s);
    int x = pt.x - r.left - AlignOffset(s, m, line) + s.scroll_x;
    std::size_t best = 0;
    // Passes a character once x reaches its middle. With 8-pixel characters, x = 11 is past the
    // first middle (4) but short of the second (12), so the answer is position 1.
    for (std::size_t i = 1; i <= line.length; ++i) {
        int left = m.Width(line.start, i - 1);
        int right = m.Width(line.start, i);
        if (x >= (left + right) / 2) {
            best = i;
        } else {
            break;
        }
    }
    return line.start + best;
}

// Moves the view just enough to show the caret, then hands the new position to the bars. It reads
// s.lines, so the layout must be current.
void ScrollToCaret(EditState& s) {
    Measurer m(s);
    RECT r = FormatRect(s);
    int width = r.right - r.left;
    std::size_t li = LineOfIndex(s.lines, s.caret);
    const EditLine& line = s.lines[li];
    int caret_x = AlignOffset(s, m, line) +
                  m.Width(line.start, std::min(s.caret, line.start + line.length) - line.start);
    bool can_hscroll = !Multiline(s) || (Style(s.hwnd) & (ES_AUTOHSCROLL | WS_HSCROLL));
    if (can_hscroll && width > 0) {
        if (caret_x < s.scroll_x) {
            s.scroll_x = std::max(0, caret_x - width / 4);
        } else if (caret_x >= s.scroll_x + width) {
            // Goes a quarter of the width further than needed, so that typing on does not scroll
            // at every character. With a width of 100, a caret at 120 and no scrolling so far,
            // scroll_x becomes 45 and the caret stands at 75.
            s.scroll_x = caret_x - width + width / 4;
        }
        int full = m.Width(line.start, line.length);
        // Pulls a single line back when its end would leave unused space on the right. For 110
        // pixels of text in 100, scroll_x falls from 45 to 11; the extra pixel is room for the
        // caret after the last character.
        if (!Multiline(s) && full - s.scroll_x < width) {
            s.scroll_x = std::max(0, std::min(s.scroll_x, full - width + 1));
        }
    }
    if (Multiline(s)) {
        int visible = VisibleLines(s);
        if (li < s.first_line) {
            s.first_line = li;
        } else if (li >= s.first_line + static_cast<std::size_t>(visible)) {
            s.first_line = li - static_cast<std::size_t>(visible) + 1;
        }
    }
    // Comes last because the bars take their positions from first_line and scroll_x.
    UpdateBars(s);
}

// To be called after any change of text, font, size, margins or format rectangle. The layout comes
// first, since ScrollToCaret looks the caret up in the new lines. The repaint asks for no erasing,
// as Paint fills the whole client area.
void Changed(EditState& s) {
    Relayout(s);
    ScrollToCaret(s);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

void Notify(EditState& s, WORD code) {
    NotifyParent(s.hwnd, code);
}

// Sets both ends of the selection and brings the caret, not the anchor, into view. Offsets beyond
// the text are cut to its length, and an unchanged selection causes neither scrolling nor
// repainting.
void SetSel(EditState& s, std::size_t anchor, std::size_t caret) {
    anchor = std::min(anchor, s.text.size());
    caret = std::min(caret, s.text.size());
    // Never inside a "\r\n" pair.
    auto fix = [&s](std::size_t i) {
        // In "a\r\nb" offset 2 lies between the two break characters and becomes 1.
        return (i > 0 && i < s.text.size() && s.text[i - 1] == u'\r' && s.text[i] == u'\n') ? i - 1
                                                                                            : i;
    };
    anchor = fix(anchor);
    caret = fix(caret);
    if (anchor == s.anchor && caret == s.caret) {
        return;
    }
    s.anchor = anchor;
    s.caret = caret;
    ScrollToCaret(s);
    InvalidateRect(s.hwnd, nullptr, FALSE);
}

// Whether a single-line edit without ES_AUTOHSCROLL still shows all of `text`.
bool FitsWidth(const EditState& s, const std::u16string& text) {
    if (Multiline(s) || (Style(s.hwnd) & ES_AUTOHSCROLL)) {
        return true;
    }
    // Measures the mask characters when there is a password character, since those are what gets
    // drawn.
    std::u16string shown = s.password ? std::u16string(text.size(), s.password) : text;
    RECT r = FormatRect(s);
    return TextExtent(ControlFont(s.font), shown).cx <= r.right - r.left;
}

// Replaces the selection. Answers whether the text changed. The limit (and the width of a
// non-scrolling single-line edit) cuts what is inserted, with EN_MAXTEXT first.
bool ReplaceSelection(EditState& s, std::u16string insert, bool honour_limit, bool notify) {
    DWORD style = Style(s.hwnd);
    // Only the letters a to z and A to Z are converted; other characters pass unchanged.
    if (style & ES_UPPERCASE) {
        for (auto& ch : insert) {
            if (ch >= u'a' && ch <= u'z')
                ch = static_cast<char16_t>(ch - u'a' + u'A');
        }
    } else if (style & ES_LOWERCASE) {
        for (auto& ch : insert) {
            if (ch >= u'A' && ch <= u'Z')
                ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
    }
    if (!Multiline(s)) {
        // A single line keeps what comes before the first line break.
        std::size_t brk = insert.find_first_of(u"\r\n");
        if (brk != std::u16string::npos) {
            insert.resize(brk);
        }
    }
    std::size_t start = SelStart(s);
    std::size_t end = SelEnd(s);
    bool truncated = false;
    if (honour_limit) {
        // The selected text is about to go, so it does not count against the limit: with a limit
        // of 10, 8 characters and 3 of them selected, there is room for 5. Text already over the
        // limit leaves room for none and is not shortened.
        std::size_t kept = s.text.size() - (end - start);
        std::size_t room = s.limit > kept ? s.limit - kept : 0;
        if (insert.size() > room) {
            insert.resize(room);
            truncated = true;
        }
        auto candidate = [&](std::size_t n) {
            return s.text.substr(0, start) + insert.substr(0, n) + s.text.substr(end);
        };
        if (!FitsWidth(s, candidate(insert.size()))) {
            std::size_t n = insert.size();
            // Drops characters from the end of the insertion until the whole line fits. It stops
            // at 0 even if the remaining text is still too wide; a selection is then removed with
            // nothing put in its place.
            while (n > 0 && !FitsWidth(s, candidate(n))) {
                --n;
            }
            insert.resize(n);
            truncated = true;
        }
    }
    if (truncated && notify) {
        Notify(s, EN_MAXTEXT);
    }
    // With nothing to insert and nothing selected, the modified flag stays as it was and no change
    // is notified.
    if (insert.empty() && start == end) {
        return false;
    }
    s.text.replace(start, end - start, insert);
    s.anchor = s.caret = start + insert.size();
    s.modified = true;
    Changed(s);
    // The notifications come after the text, selection and layout agree, because the parent may
    // read the control back while handling them.
    if (notify) {
        Notify(s, EN_UPDATE);
        Notify(s, EN_CHANGE);
    }
    return true;
}

bool ReadOnly(const EditState& s) {
    return (Style(s.hwnd) & ES_READONLY) != 0;
}

// --- movement ---

bool IsWordChar(char16_t ch) {
    // Just blanks, tabs and line breaks separate words; punctuation belongs to the word it
    // touches.
    return ch != u' ' && ch != u'\t' && ch != u'\r' && ch != u'\n';
}

std::size_t PrevIndex(const EditState& s, std::size_t i) {
    if (i == 0)
        return 0;
    // Steps over "\r\n" as one character, so the caret does not stop inside the pair. NextIndex
    // does the same forwards.
    if (i >= 2 && s.text[i - 1] == u'\n' && s.text[i - 2] == u'\r')
        return i - 2;
    return i - 1;
}

std::size_t NextIndex(const EditState& s, std::size_t i) {
    if (i >= s.text.size())
        return s.text.size();
    if (s.text[i] == u'\r' && i + 1 < s.text.size() && s.text[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

// Skips separators first, then the word before them: in "foo bar", 7 goes to 4 and 4 goes to 0.
std::size_t PrevWord(const EditState& s, std::size_t i) {
    while (i > 0 && !IsWordChar(s.text[i - 1]))
        --i;
    while (i > 0 && IsWordChar(s.text[i - 1]))
        --i;
    return i;
}

// Goes to the start of the next word, not to the end of this one: in "foo bar", 0 goes to 4.
std::size_t NextWord(const EditState& s, std::size_t i) {
    while (i < s.text.size() && IsWordChar(s.text[i]))
        ++i;
    while (i < s.text.size() && !IsWordChar(s.text[i]))
        ++i;
    return i;
}

// The index on the line `delta` lines away at the caret's x position.
std::size_t VerticalMove(const EditState& s, long delta) {
    Measurer m(s);
    std::size_t li = LineOfIndex(s.lines, s.caret);
    long target =
        std::clamp<long>(static_cast<long>(li) + delta, 0, static_cast<long>(s.lines.size()) - 1);
    POINT pt = PosFromIndex(s, m, s.caret);
    pt.y = TextTop(s) + (target - static_cast<long>(s.first_line)) * LineHeight(s);
    return IndexFromPos(s, m, pt, nullptr);
}

// Movement keys choose a new caret in `to` and meet at the SetSel below, while Delete and unused
// keys return on their own. Movement starts from the caret, even when text is selected.
LRESULT OnKeyDown(EditState& s, UINT vk, LPARAM lp) {
    if (s.in_combo && (vk == VK_F4 || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR ||
                       vk == VK_NEXT || vk == VK_RETURN || vk == VK_ESCAPE)) {
        // The combo box owns these keys: opening, closing and walking its list.
        return SendMessageW(GetParent(s.hwnd), WM_KEYDOWN, vk, 0);
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool multi = Multiline(s);
    std::size_t to = s.caret;
    bool has_sel = s.anchor != s.caret;
    switch (vk) {
        case VK_LEFT:
            to = control ? PrevWord(s, s.caret) : PrevIndex(s, s.caret);
            break;
        case VK_RIGHT:
            to = control ? NextWord(s, s.caret) : NextIndex(s, s.caret);
            break;
        case VK_UP:
            // In a single line, Up and Down act as Left and Right without Control.
            to = multi ? VerticalMove(s, -1) : PrevIndex(s, s.caret);
            break;
        case VK_DOWN:
            to = multi ? VerticalMove(s, 1) : NextIndex(s, s.caret);
            break;
        case VK_PRIOR:
            if (!multi)
                return 0;
            to = VerticalMove(s, -VisibleLines(s));
            break;
        case VK_NEXT:
            if (!multi)
                return 0;
            to = VerticalMove(s, VisibleLines(s));
            break;
        case VK_HOME:
            to = control ? 0 : s.lines[LineOfIndex(s.lines, s.caret)].start;
            break;
        case VK_END: {
            const EditLine& line = s.lines[LineOfIndex(s.lines, s.caret)];
            // The end of a line is the position before its break.
            to = control ? s.text.size() : line.start + line.length;
            break;
        }
        case VK_DELETE:
            if (ReadOnly(s))
                return 0;
            if (!has_sel) {
                std::size_t next = NextIndex(s, s.caret);
                if (next == s.caret)
                    return 0;
                // Selects the next character, or a whole "\r\n", and lets ReplaceSelection remove
                // it. The anchor is set directly so that this passing selection is neither
                // scrolled to nor painted. The limit is not applied, as the text only gets
                // shorter.
                s.anchor = next;
            }
            ReplaceSelection(s, u"", false, true);
            return 0;
        default:
            // F1 (help) and the other keys an edit has no use for.
            return DefWindowProcW(s.hwnd, WM_KEYDOWN, vk, lp);
    }
    // Shift keeps the anchor where it is and so extends the selection; without it both ends move
    // together.
    SetSel(s, shift ? s.anchor : to, to);
    return 0;
}

// Handles typed characters, including those that Ctrl+A, Backspace, Enter and Tab produce.
// Characters it refuses still answer 0, so they do not go on to the default procedure.
LRESULT OnChar(EditState& s, WCHAR ch) {
    DWORD style = Style(s.hwnd);
    switch (ch) {
        case 0x01:  // Ctrl+A
            SetSel(s, 0, s.text.size());
            return 0;
        case u'\b':
            if (ReadOnly(s))
                return 0;
            if (s.anchor == s.caret) {
                std::size_t prev = PrevIndex(s, s.caret);
                if (prev == s.caret)
                    return 0;
                // As with Delete, the character before the caret is selected first and then
                // removed.
                s.anchor = prev;
            }
            ReplaceSelection(s, u"", false, true);
            return 0;
        case u'\r':
        case u'\n':
            if (Multiline(s) && !ReadOnly(s)) {
                // Breaks are stored as "\r\n", the pair that PrevIndex, NextIndex and SetSel treat
                // as one unit.
                ReplaceSelection(s, u"\r\n", true, true);
            }
            return 0;
        case u'\t':
            if (Multiline(s) && !ReadOnly(s)) {
                ReplaceSelection(s, u"\t", true, true);
            }
            return 0;
        default:
            break;
    }
    // Drops the remaining control characters, such as the 0x03 of Ctrl+C, so that they never enter
    // the text.
    if (ch < 0x20 || ch == 0x7F || ReadOnly(s)) {
        return 0;
    }
    // ES_NUMBER filters typing only; text set by EM_REPLACESEL or WM_SETTEXT does not pass through
    // here.
    if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) {
        MessageBeep(0);
        return 0;
    }
    ReplaceSelection(s, std::u16string(1, ch), true, true);
    return 0;
}

// --- painting ---

void PaintLine(EditState& s, HDC hdc, const Measurer& m, std::size_t li, int y, bool show_sel,
               COLORREF text_color) {
    const EditLine& line = s.lines[li];
    RECT r = FormatRect(s);
    int x0 = r.left + AlignOffset(s, m, line) - s.scroll_x;
    // Limits the selection to this line, so the line splits into plain, selected and plain runs,
    // any of which may be empty. For a line from 10 to 20 and a selection from 5 to 14, the runs
    // are 10 to 10, 10 to 14 and 14 to 20.
    std::size_t sel_start = std::clamp(SelStart(s), line.start, line.start + line.length);
    std::size_t sel_end = std::clamp(SelEnd(s), line.start, line.start + line.length);
    if (!show_sel) {
        sel_start = sel_end = line.start;
    }
    const std::u16string& text = m.text();
    auto draw = [&](std::size_t from, std::size_t to, bool selected) {
        if (to <= from)
            return;
        int x = x0 + m.Width(line.start, from - line.start);
        if (selected) {
            int w = m.Width(from, to - from);
            RECT band{x, y, x + w, y + LineHeight(s)};
            FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(hdc, text_color);
        }
        TextOutW(hdc, x, y, text.data() + from, static_cast<int>(to - from));
    };
    draw(line.start, sel_start, false);
    draw(sel_start, sel_end, true);
    draw(sel_end, line.start + line.length, false);
    // A selected line break shows as a narrow band, so that selected empty lines are seen.
    if (show_sel && line.brk && SelStart(s) <= line.start + line.length &&
        SelEnd(s) > line.start + line.length) {
        int x = x0 + m.Width(line.start, line.length);
        RECT band{x, y, x + 4, y + LineHeight(s)};
        FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
}

void Paint(EditState& s, HDC hdc) {
    RECT client = ClientRect(s.hwnd);
    bool enabled = IsWindowEnabled(s.hwnd) != FALSE;
    HGDIOBJ old_font = SelectObject(hdc, ControlFont(s.font));
    // Read-only and disabled edits take the static colours, as on Windows.
    UINT ctl = (ReadOnly(s) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH background = ParentCtlColor(s.hwnd, hdc, ctl);
    // Read after the parent has answered, because it may set the text colour in the DC while
    // handling the message. Disabled text is grey whatever the parent chose.
    COLORREF text_color = enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    // Covers the margins too, which is why WM_ERASEBKGND has nothing to do.
    FillRect(hdc, &client, background);
    SetBkMode(hdc, TRANSPARENT);
    RECT fr = FormatRect(s);
    // Keeps text that is scrolled sideways out of the margins; vertically the whole client area
    // stays open.
    IntersectClipRect(hdc, fr.left, client.top, fr.right, client.bottom);
    Measurer m(s);
    bool show_sel = s.focused || (Style(s.hwnd) & ES_NOHIDESEL);
    int h = LineHeight(s);
    int y = TextTop(s);
    // Stops at the bottom of the client area, so a last line that shows only in part is still
    // drawn.
    for (std::size_t li = s.first_line; li < s.lines.size() && y < client.bottom; ++li, y += h) {
        PaintLine(s, hdc, m, li, y, show_sel, text_color);
    }
    if (s.focused) {
        POINT pt = PosFromIndex(s, m, s.caret);
        RECT caret{pt.x, pt.y, pt.x + 1, pt.y + h};
        // A caret at or beyond the right edge would be clipped away, so it is moved into the last
        // visible column.
        if (pt.x >= fr.right) {
            OffsetRect(&caret, fr.right - 1 - pt.x, 0);
        }
        FillRect(hdc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(hdc, old_font);
}

LRESULT OnPaint(EditState& s, WPARAM wp) {
    PaintScope paint(s.hwnd, wp);
    // Paint changes the clip region, colours and background mode. Restoring them matters when wp
    // brings the caller's DC, and must happen before PaintScope ends its own.
    SaveDC(paint.dc());
    Paint(s, paint.dc());
    RestoreDC(paint.dc(), -1);
    return 0;
}

// --- mouse ---

LRESULT OnLButtonDown(EditState& s, POINT pt, WPARAM keys) {
    // Focus comes first: the parent is told with EN_SETFOCUS and may change the text or selection,
    // and the click must be measured against the result.
    if (GetFocus() != s.hwnd) {
        SetFocus(s.hwnd);
    }
    Measurer m(s);
    std::size_t index = IndexFromPos(s, m, pt, nullptr);
    SetSel(s, (keys & MK_SHIFT) ? s.anchor : index, index);
    s.mouse_selecting = true;
    // Capture keeps the mouse messages coming while the pointer is dragged outside the window.
    SetCapture(s.hwnd);
    return 0;
}

LRESULT OnMouseMove(EditState& s, POINT pt) {
    if (!s.mouse_selecting || GetCapture() != s.hwnd) {
        return 0;
    }
    Measurer m(s);
    SetSel(s, s.anchor, IndexFromPos(s, m, pt, nullptr));
    return 0;
}

LRESULT OnLButtonUp(EditState& s) {
    if (s.mouse_selecting) {
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back to this window and
        // clears it as well.
        s.mouse_selecting = false;
        if (GetCapture() == s.hwnd) {
            ReleaseCapture();
        }
    }
    return 0;
}

// Grows the selection both ways from the nearest position over word characters, leaving the caret
// at the word's end. Between two separators nothing is selected.
LRESULT OnLButtonDblClk(EditState& s, POINT pt) {
    Measurer m(s);
    std::size_t index = IndexFromPos(s, m, pt, nullptr);
    std::size_t start = index;
    std::size_t end = index;
    while (start > 0 && IsWordChar(s.text[start - 1]))
        --start;
    while (end < s.text.size() && IsWordChar(s.text[end]))
        ++end;
    SetSel(s, start, end);
    return 0;
}

// --- messages ---

LRESULT OnNcCreate(EditState& s, const CREATESTRUCTW* cs) {
    DWORD style = static_cast<DWORD>(cs->style);
    // A multi-line edit with a vertical scroll bar scrolls vertically, one with a horizontal
    // bar horizontally; a single line cannot be a password field and multi-line at once.
    if (style & ES_MULTILINE) {
        if (style & WS_VSCROLL)
            style |= ES_AUTOVSCROLL;
        if (style & WS_HSCROLL)
            style |= ES_AUTOHSCROLL;
        style &= ~ES_PASSWORD;
        // Remembers whether the edit was created with each bar, since a bar may later be hidden
        // while the text fits.
        s.vertical_bar = (style & WS_VSCROLL) != 0;
        s.horizontal_bar = (style & WS_HSCROLL) != 0;
    }
    // Only the edit's own bits change: the window manager shows the window after creation,
    // so WS_VISIBLE must stay as it left it.
    DWORD current = Style(s.hwnd);
    DWORD own = ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_PASSWORD;
    // Takes the three bits in `own` from the adjusted style and all others from the window's
    // current one.
    SetWindowLongPtrW(s.hwnd, GWL_STYLE, static_cast<LONG_PTR>((current & ~own) | (style & own)));
    if (style & ES_PASSWORD) {
        s.password = kDefaultPasswordChar;
    }
    HWND parent = cs->hwndParent;
    WCHAR cls[32] = {};
    // A combo box is recognised by its parent class name alone; in_combo then decides which keys
    // go to the parent and whether WM_SETTEXT notifies it.
    if (parent && GetClassNameW(parent, cls, 32)) {
        s.in_combo = std::u16string_view(cls) == std::u16string_view(WC_COMBOBOXW);
    }
    // Titles given as a resource number are not text and are left out.
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
        s.text = cs->lpszName;
        if (!(style & ES_MULTILINE)) {
            std::size_t brk = s.text.find_first_of(u"\r\n");
            if (brk != std::u16string::npos)
                s.text.resize(brk);
        }
    }
    return TRUE;
}

LRESULT OnSetText(EditState& s, LPCWSTR text) {
    s.anchor = 0;
    s.caret = s.text.size();
    // Setting the text is not bound by the limit, and the notifications are held back for the end
    // of this function.
    ReplaceSelection(s, text ? std::u16string(text) : std::u16string(), false, false);
    s.text = text ? std::u16string(text) : std::u16string();
    if (!Multiline(s)) {
        std::size_t brk = s.text.find_first_of(u"\r\n");
        if (brk != std::u16string::npos)
            s.text.resize(brk);
    }
    s.anchor = s.caret = 0;
    s.scroll_x = 0;
    s.first_line = 0;
    // ReplaceSelection may have set the flag; text set by the program does not count as a user's
    // change.
    s.modified = false;
    Changed(s);
    // Windows tells the parent of a plain single-line edit only.
    if (!Multiline(s) && !s.in_combo) {
        Notify(s, EN_UPDATE);
        Notify(s, EN_CHANGE);
    }
    return TRUE;
}

LRESULT OnGetText(const EditState& s, WPARAM count, LPWSTR buffer) {
    if (!buffer || count == 0) {
        return 0;
    }
    // count includes the terminator, so a buffer of 5 takes 4 characters; the answer leaves the
    // terminator out.
    std::size_t n = std::min<std::size_t>(s.text.size(), count - 1);
    std::copy_n(s.text.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT OnGetDlgCode(EditState& s, const MSG* msg) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multiline(s)) {
        code |= DLGC_WANTALLKEYS;
        // Tab, Escape and (without ES_WANTRETURN) Enter stay the dialog's.
        if (msg && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
             (msg->wParam == VK_RETURN && !(Style(s.hwnd) & ES_WANTRETURN)))) {
            code &= ~DLGC_WANTALLKEYS;
        }
    }
    if (s.in_combo) {
        // Only the DLGC_WANTMESSAGE bit is taken from the combo box's answer; its other codes
        // would describe the combo box, not this field.
        code |= SendMessageW(GetParent(s.hwnd), WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)) &
                DLGC_WANTMESSAGE;
    }
    return code;
}

// start becomes the anchor and end the caret, so 0 and -1 select everything with the caret at the
// end, and a start beyond end puts the caret at the front.
LRESULT OnSetSel(EditState& s, long start, long end) {
    std::size_t length = s.text.size();
    std::size_t e = end < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(end), length);
    if (start < 0) {
        SetSel(s, s.caret, s.caret);  // -1 removes the selection and keeps the caret
        return 0;
    }
    SetSel(s, std::min<std::size_t>(static_cast<std::size_t>(start), length), e);
    return 0;
}

LRESULT OnGetSel(const EditState& s, DWORD* start, DWORD* end) {
    if (start)
        *start = static_cast<DWORD>(SelStart(s));
    if (end)
        *end = static_cast<DWORD>(SelEnd(s));
    // The answer packs two 16-bit halves. Beyond 65535 it is -1, and the caller must use the two
    // pointers, which receive the full values.
    if (SelEnd(s) > 0xFFFF) {
        return -1;
    }
    return static_cast<LRESULT>(
        MAKELONG(static_cast<WORD>(SelStart(s)), static_cast<WORD>(SelEnd(s))));
}

LRESULT OnLineIndex(const EditState& s, long line) {
    if (!Multiline(s)) {
        return line <= 0 ? 0 : -1;
    }
    // A negative number asks for the line holding the caret.
    std::size_t li = line < 0 ? LineOfIndex(s.lines, s.caret) : static_cast<std::size_t>(line);
    if (li >= s.lines.size()) {
        return -1;
    }
    return static_cast<LRESULT>(s.lines[li].start);
}

// Takes a character index, not a line number, and leaves the line break out of the length.
LRESULT OnLineLength(const EditState& s, long index) {
    if (!Multiline(s)) {
        return static_cast<LRESULT>(s.text.size());
    }
    if (index < 0) {
        // The unselected characters on the lines the selection touches.
        const EditLine& first = s.lines[LineOfIndex(s.lines, SelStart(s))];
        const EditLine& last = s.lines[LineOfIndex(s.lines, SelEnd(s))];
        // On one line of 11 characters with 2 to 5 selected, this is 2 + (11 - 5) = 8. The min
        // keeps the second part from going below zero when the selection ends inside the break.
        return static_cast<LRESULT>(
            (SelStart(s) - first.start) +
            (last.start + last.length - std::min(SelEnd(s), last.start + last.length)));
    }
    if (static_cast<std::size_t>(index) > s.text.size()) {
        return 0;
    }
    return static_cast<LRESULT>(
        s.lines[LineOfIndex(s.lines, static_cast<std::size_t>(index))].length);
}

LRESULT OnGetLine(const EditState& s, long line, LPWSTR buffer) {
    if (!buffer) {
        return 0;
    }
    std::size_t li = Multiline(s) ? static_cast<std::size_t>(std::max(0L, line)) : 0;
    if (li >= s.lines.size()) {
        return 0;
    }
    // The caller puts the buffer's size in its first element, so it must be read before the copy
    // overwrites it. No terminator is added.
    std::size_t room = static_cast<WORD>(buffer[0]);
    const EditLine& l = s.lines[li];
    std::size_t n = std::min(room, l.length);
    std::copy_n(s.text.data() + l.start, n, buffer);
    return static_cast<LRESULT>(n);
}

LRESULT OnSetMargins(EditState& s, WPARAM flags, LPARAM lp) {
    int left = LOWORD(lp);
    int right = HIWORD(lp);
    // Compared as a whole value, not as a flag. Both margins then become half the average
    // character width, at least 1: a width of 7 gives 3.
    if (flags == EC_USEFONTINFO) {
        MeasureDC dc(ControlFont(s.font));
        TEXTMETRICW tm;
        GetTextMetricsW(dc.dc(), &tm);
        left = right = std::max(1, static_cast<int>(tm.tmAveCharWidth / 2));
        flags = EC_LEFTMARGIN | EC_RIGHTMARGIN;
    }
    if (flags & EC_LEFTMARGIN)
        s.left_margin = left;
    if (flags & EC_RIGHTMARGIN)
        s.right_margin = right;
    Changed(s);
    return 0;
}

LRESULT OnPosFromChar(EditState& s, long index) {
    // An index equal to the length is accepted and gives the position after the last character.
    if (index < 0 || static_cast<std::size_t>(index) > s.text.size()) {
        return -1;
    }
    Measurer m(s);
    POINT pt = PosFromIndex(s, m, static_cast<std::size_t>(index));
    // Text scrolled out of view has negative coordinates, so the caller must read both halves as
    // signed.
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

LRESULT OnCharFromPos(EditState& s, POINT pt) {
    Measurer m(s);
    std::size_t line = 0;
    std::size_t index = IndexFromPos(s, m, pt, &line);
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), static_cast<WORD>(line)));
}

// Scrolls the view without moving the caret. The last line may become the top one, and sideways
// movement needs ES_AUTOHSCROLL.
LRESULT OnLineScroll(EditState& s, int chars, int lines) {
    if (!Multiline(s)) {
        return FALSE;
    }
    long first = std::clamp<long>(static_cast<long>(s.first_line) + lines, 0,
                                  static_cast<long>(s.lines.size()) - 1);
    s.first_line = static_cast<std::size_t>(first);
    if (Style(s.hwnd) & ES_AUTOHSCROLL) {
        MeasureDC dc(ControlFont(s.font));
        TEXTMETRICW tm;
        GetTextMetricsW(dc.dc(), &tm);
        s.scroll_x = std::max(0, s.scroll_x + chars * static_cast<int>(tm.tmAveCharWidth));
    }
    InvalidateRect(s.hwnd, nullptr, FALSE);
    UpdateBars(s);
    return TRUE;
}

LRESULT OnScroll(EditState& s, WORD request) {
    if (!Multiline(s)) {
        return FALSE;
    }
    long delta = 0;
    switch (request) {
        case SB_LINEUP:
            delta = -1;
            break;
        case SB_LINEDOWN:
            delta = 1;
            break;
        case SB_PAGEUP:
            delta = -VisibleLines(s);
            break;
        case SB_PAGEDOWN:
            delta = VisibleLines(s);
            break;
        default:
            return FALSE;
    }
    std::size_t before = s.first_line;
    OnLineScroll(s, 0, static_cast<int>(delta));
    long moved = static_cast<long>(s.first_line) - static_cast<long>(before);
    return MAKELONG(static_cast<WORD>(moved), TRUE);
}

// WM_VSCROLL / WM_HSCROLL from the bars (or sent by anyone): lines and pages as EM_SCROLL
// does, the dragged thumb, the ends; sideways by the average character and the width.
LRESULT OnScrollBar(EditState& s, ScrollBar bar, WORD request) {
    if (!Multiline(s)) {
        return 0;
    }
    if (bar == ScrollBar::kVertical) {
        long first = static_cast<long>(s.first_line);
        switch (request) {
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // The thumb position comes from the bars as a line number and is turned into a
                // distance, which is what OnLineScroll expects.
                OnLineScroll(s, 0, static_cast<int>(s.bars.TrackPos(bar) - first));
                break;
            case SB_TOP:
                OnLineScroll(s, 0, static_cast<int>(-first));
                break;
            case SB_BOTTOM:
                OnLineScroll(s, 0,
                             static_cast<int>(std::max(
                                 0L, static_cast<long>(s.lines.size()) - VisibleLines(s))) -
                                 static_cast<int>(first));
                break;
            default:
                OnScroll(s, request);
                break;
        }
        return 0;
    }
    RECT r = FormatRect(s);
    int width = static_cast<int>(r.right - r.left);
    MeasureDC dc(ControlFont(s.font));
    TEXTMETRICW tm;
    GetTextMetricsW(dc.dc(), &tm);
    int step = std::max(1, static_cast<int>(tm.tmAveCharWidth));
    int x = s.scroll_x;
    switch (request) {
        case SB_LINEUP:
            x -= step;
            break;
        case SB_LINEDOWN:
            x += step;
            break;
        case SB_PAGEUP:
            x -= width;
            break;
        case SB_PAGEDOWN:
            x += width;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            x = s.bars.TrackPos(bar);
            break;
        case SB_TOP:
            x = 0;
            break;
        case SB_BOTTOM:
            x = s.content_width;
            break;
        default:
            return 0;
    }
    // Holds every request within the text, and SB_BOTTOM relies on it: 300 pixels of content in a
    // width of 100 end at 200.
    x = std::clamp(x, 0, std::max(0, s.content_width - width));
    if (x != s.scroll_x) {
        s.scroll_x = x;
        InvalidateRect(s.hwnd, nullptr, FALSE);
        UpdateBars(s);
    }
    return 0;
}

LRESULT OnSetFocus(EditState& s) {
    s.focused = true;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    Notify(s, EN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(EditState& s) {
    s.focused = false;
    // Losing the focus also ends a selection being dragged and gives up the capture.
    OnLButtonUp(s);
    InvalidateRect(s.hwnd, nullptr, FALSE);
    Notify(s, EN_KILLFOCUS);
    return 0;
}

LRESULT OnMouseWheel(EditState& s, WPARAM wp) {
    if (!Multiline(s)) {
        return DefWindowProcW(s.hwnd, WM_MOUSEWHEEL, wp, 0);
    }
    int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
    // Three lines a notch. Turning the wheel forward gives a positive delta and must move towards
    // the start, hence the minus: 240 is 2 notches and moves 6 lines up.
    OnLineScroll(s, 0, -3 * notches);
    return 0;
}

}  // namespace

// Finds the window's state and passes each message to its handler. There is no state before
// WM_NCCREATE or once WM_NCDESTROY has deleted it, and those messages get default handling.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    EditState* s = StateFor<EditState>(hwnd, msg);
    if (!s) {
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    if (s->vertical_bar || s->horizontal_bar) {
        // The bars see each message first and end it here only when they give an answer.
        if (std::optional<LRESULT> done = s->bars.HandleMessage(hwnd, msg, wp, lp)) {
            return *done;
        }
    }
    switch (msg) {
        case WM_NCCREATE:
            OnNcCreate(*s, reinterpret_cast<const CREATESTRUCTW*>(lp));
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_CREATE:
            // The first layout, made once the text and styles from WM_NCCREATE are in place.
            Changed(*s);
            return 0;
        case WM_SIZE:
            // A new width can move wrapped line ends, and a new height the number of visible
            // lines.
            Changed(*s);
            return 0;
        case WM_PAINT:
            return OnPaint(*s, wp);
        case WM_ERASEBKGND:
            return 1;
        case WM_SETTEXT:
            return OnSetText(*s, reinterpret_cast<LPCWSTR>(lp));
        case WM_GETTEXT:
            return OnGetText(*s, wp, reinterpret_cast<LPWSTR>(lp));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            Changed(*s);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_GETDLGCODE:
            return OnGetDlgCode(*s, reinterpret_cast<const MSG*>(lp));
        case WM_KEYDOWN:
            return OnKeyDown(*s, static_cast<UINT>(wp), lp);
        case WM_SYSKEYDOWN:
            // Alt with Up or Down arrives as a system key and goes to the combo box, as the plain
            // arrows do in OnKeyDown.
            if (s->in_combo && (wp == VK_DOWN || wp == VK_UP)) {
                return SendMessageW(GetParent(hwnd), msg, wp, lp);
            }
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_CHAR:
            return OnChar(*s, static_cast<WCHAR>(wp));
        case WM_LBUTTONDOWN:
            return OnLButtonDown(*s, LParamToPoint(lp), wp);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(*s, LParamToPoint(lp));
        case WM_MOUSEMOVE:
            return OnMouseMove(*s, LParamToPoint(lp));
        case WM_LBUTTONUP:
            return OnLButtonUp(*s);
        case WM_CAPTURECHANGED:
            // Another window may take the capture without a button-up arriving here.
            s->mouse_selecting = false;
            return 0;
        case WM_MOUSEWHEEL:
            return OnMouseWheel(*s, wp);
        case WM_VSCROLL:
            return OnScrollBar(*s, ScrollBar::kVertical, LOWORD(wp));
        case WM_HSCROLL:
            return OnScrollBar(*s, ScrollBar::kHorizontal, LOWORD(wp));
        case WM_SETFOCUS:
            return OnSetFocus(*s);
        case WM_KILLFOCUS:
            return OnKillFocus(*s);
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case EM_GETSEL:
            return OnGetSel(*s, reinterpret_cast<DWORD*>(wp), reinterpret_cast<DWORD*>(lp));
        case EM_SETSEL:
            return OnSetSel(*s, static_cast<long>(static_cast<INT_PTR>(wp)), static_cast<long>(lp));
        case EM_REPLACESEL:
            // Obeys the limit and notifies as typing does, but does not check for read-only.
            ReplaceSelection(*s, lp ? std::u16string(reinterpret_cast<LPCWSTR>(lp)) : u"", true,
                             true);
            return 0;
        case EM_LIMITTEXT:
            // Applies to later insertions; text already longer stays whole.
            s->limit = wp == 0 ? kNoLimit : std::min<std::size_t>(wp, kNoLimit);
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(s->limit);
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(Multiline(*s) ? s->lines.size() : 1);
        case EM_LINEINDEX:
            return OnLineIndex(*s, static_cast<long>(static_cast<INT_PTR>(wp)));
        case EM_LINELENGTH:
            return OnLineLength(*s, static_cast<long>(static_cast<INT_PTR>(wp)));
        case EM_LINEFROMCHAR: {
            long index = static_cast<long>(static_cast<INT_PTR>(wp));
            return static_cast<LRESULT>(
                LineOfIndex(s->lines, index < 0 ? s->caret : static_cast<std::size_t>(index)));
        }
        case EM_GETLINE:
            return OnGetLine(*s, static_cast<long>(wp), reinterpret_cast<LPWSTR>(lp));
        case EM_SCROLLCARET:
            ScrollToCaret(*s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        case EM_LINESCROLL:
            return OnLineScroll(*s, static_cast<int>(wp), static_cast<int>(lp));
        case EM_SCROLL:
            return OnScroll(*s, LOWORD(wp));
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(s->first_line);
        case EM_SETREADONLY: {
            DWORD style = Style(hwnd);
            style = wp ? (style | ES_READONLY) : (style & ~ES_READONLY);
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
            // The style decides which colours Paint asks the parent for, so the whole control is
            // repainted.
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
        case EM_GETMODIFY:
            return s->modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            s->modified = wp != 0;
            return 0;
        case EM_SETPASSWORDCHAR: {
            if (Multiline(*s)) {
                return 0;
            }
            // Zero shows the text again. The style bit is kept in step, and Changed is needed
            // because mask and text differ in width.
            s->password = static_cast<WCHAR>(wp);
            DWORD style = Style(hwnd);
            style = wp ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD);
            SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
            Changed(*s);
            return 0;
        }
        case EM_GETPASSWORDCHAR:
            return s->password;
        case EM_SETMARGINS:
            return OnSetMargins(*s, wp, lp);
        case EM_GETMARGINS:
            return static_cast<LRESULT>(
                MAKELONG(static_cast<WORD>(s->left_margin), static_cast<WORD>(s->right_margin)));
        case EM_GETRECT:
            if (lp)
                *reinterpret_cast<RECT*>(lp) = FormatRect(*s);
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP:
            if (lp) {
                s->format_rect = *reinterpret_cast<const RECT*>(lp);
            } else {
                // A null pointer goes back to the client area less the margins.
                s->format_rect.reset();
            }
            Changed(*s);
            return 0;
        case EM_POSFROMCHAR:
            return OnPosFromChar(*s, static_cast<long>(static_cast<INT_PTR>(wp)));
        case EM_CHARFROMPOS:
            return OnCharFromPos(*s, LParamToPoint(lp));
        case EM_CANUNDO:
        case EM_UNDO:
            return FALSE;
        case EM_EMPTYUNDOBUFFER:
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace controls::detail
