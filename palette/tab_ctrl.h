// CVrCtTabCtrl: the tab strip under the toolbar (control id 1034). Each position carries the
// id of its tab: 0 folders, 1 open drawings, 2 custom, 3 history, 4 online. Selecting a tab
// (click, arrow keys, Home, End) runs the frame's tab switch for its id; Tab and Shift+Tab
// move the focus into the current view's panes.
//
// What it does not do yet: the tooltips of the tabs and of the scroll arrows, and the tab
// images (the strip has no image list).
#pragma once

#include <vector>

#include "controls/dialog_codes.h"
#include "framework/tab_ctrl.h"

class CVrCtContentFrame;

class CVrCtTabCtrl : public CTabCtrl {
    CONTORA_DECLARE_DYNAMIC(CVrCtTabCtrl)
public:
    static constexpr UINT kControlId = 1034;

    CVrCtTabCtrl();
    ~CVrCtTabCtrl() override;

    // Fills the strip with `count` tabs (1 to 5): folders, then open drawings, then custom
    // when `custom_present` (named by the administrator's caption when one is set below
    // `product_path`), then history, then online, as far as the count reaches; selects the
    // tab whose id is `current_id`.
    void SetupTabs(CVrCtContentFrame* frame, int count, int current_id, bool custom_present,
                   const std::u16string& product_path);
    // Selects the position whose id is `id`; nothing when none has it.
    void SelectTabById(int id);
    // Selects `position`, runs the frame's tab switch for its id and takes the focus.
    void ActivateTab(int position);
    // The id of the tab at `position`, -1 when there is none.
    int TabId(int position) const;
    const std::vector<int>& TabIds() const { return m_tabIds; }

    // The administrator's caption of the custom tab (HKLM, product path +
    // "\Kovrik\Contora", "VrelCTCustomTabString"); empty when none is set.
    static std::u16string ReadCustomCaption(const std::u16string& product_path);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode();

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    void AddTab(UINT text_id, int id, const std::u16string& caption = {});

    CVrCtContentFrame* m_frame = nullptr;
    std::vector<int> m_tabIds;
};
