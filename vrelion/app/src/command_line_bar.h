// The docked command line: a control bar along the bottom of the main frame with the last
// lines of the command line's output above the input line, which shows the prompt and what
// is being typed. Enter submits the line (CommandLine::Enter), Escape cancels a prompt, Up and
// Down walk the history, Backspace deletes; other characters are typed. The history area is
// read-only and always shows the end of the output.
#pragma once

#include <string>

#include "framework/control_bar.h"

namespace vrelion {
class CommandLine;
}

namespace vrelion::app {

class CCommandLineBar : public CControlBar {
public:
    static constexpr int kHistoryLines = 4;

    BOOL Create(CWnd* parent, CommandLine* line);

    // Keys and characters typed here or forwarded by the drawing view; false for those the
    // command line does not take.
    bool HandleKey(UINT vkey);
    bool HandleChar(UINT ch);
    // The output changed: repaint.
    void OutputChanged();

    // The lines the history area shows now, oldest first, and the input line.
    std::u16string VisibleHistory() const;
    std::u16string InputLine() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void OnPaint();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    int LineHeight();

    CommandLine* m_line = nullptr;
    bool m_focused = false;
};

}  // namespace vrelion::app
