// The main frame's menu bar. The window system draws no menu bars, so the frame has this
// control bar along its top: the menu titles in a row, each opening its popup menu
// (TrackPopupMenu) under the title when clicked; the chosen command goes to the frame as
// WM_COMMAND.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/control_bar.h"

namespace vrelion::app {

class CMenuBar : public CControlBar {
public:
    struct Item {
        UINT id = 0;  // 0: a separator
        std::u16string text;
    };
    struct Menu {
        std::u16string title;
        std::vector<Item> items;
    };

    CMenuBar() = default;
    ~CMenuBar() override;

    BOOL Create(CWnd* parent, std::vector<Menu> menus);
    // Opens menu `index` under its title and sends the chosen command to the parent frame.
    void OpenMenu(std::size_t index);
    // The title's rectangle in client coordinates.
    CRect TitleRect(std::size_t index);
    std::size_t MenuCount() const { return m_menus.size(); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    CONTORA_DECLARE_MESSAGE_MAP()

private:
    std::vector<Menu> m_menus;
    std::vector<int> m_title_widths;  // measured on first layout
    std::optional<std::size_t> m_open;
};

}  // namespace vrelion::app
