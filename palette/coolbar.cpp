/*
 * Sizes the toolbar, paints its plain background and keeps its memory of visited places. The
 * current place is held apart from the back and forward lists and enters the back list only when
 * PushLocation replaces it.
 */
#include "palette/coolbar.h"

#include <algorithm>

#include "base/text.h"
#include "framework/dc.h"
#include "win/sys_color.h"

CONTORA_IMPLEMENT_DYNAMIC(CVrCtCoolbar, CControlBar)
CONTORA_IMPLEMENT_DYNAMIC(CVrCtHtmlCoolbar, CVrCtCoolbar)

CONTORA_BEGIN_MESSAGE_MAP(CVrCtCoolbar, CControlBar)
CONTORA_ON_WM_ERASEBKGND()
CONTORA_END_MESSAGE_MAP()

CVrCtCoolbar::CVrCtCoolbar() = default;
CVrCtCoolbar::~CVrCtCoolbar() = default;
CVrCtHtmlCoolbar::CVrCtHtmlCoolbar() = default;
CVrCtHtmlCoolbar::~CVrCtHtmlCoolbar() = default;

BOOL CVrCtCoolbar::CreateBar(CWnd* parent, UINT id) {
    return Create(parent, WS_CHILD | WS_VISIBLE | CBRS_TOP | kBarStyle, id);
}

int CVrCtCoolbar::Measure() const {
    return kButtonHeight + 2 * kVerticalMargin;
}

CSize CVrCtCoolbar::CalcFixedLayout(BOOL, BOOL horizontal) {
    CRect client;
    // Before the window exists the rectangle stays empty, so the length is 0 while the thickness
    // is already 22 + 2 * 2 = 26.
    if (GetSafeHwnd())
        GetClientRect(&client);
    return horizontal ? CSize(client.Width(), Measure()) : CSize(Measure(), client.Height());
}

BOOL CVrCtCoolbar::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CVrCtCoolbar::SeedHistory(int tab, const std::u16string& location) {
    m_back.clear();
    m_forward.clear();
    m_current = {tab, location};
}

void CVrCtCoolbar::PushLocation(int tab, const std::u16string& location) {
    if (m_current.first == tab && base::EqualsNoCase(m_current.second, location))
        return;
    // A tab of -1 marks the unseeded start, which is no place to go back to.
    if (m_current.first >= 0)
        m_back.push_back(m_current);
    m_forward.clear();
    m_current = {tab, location};
}

// The current place is kept even if it matches.
void CVrCtCoolbar::ForgetPath(const std::u16string& path) {
    const auto same = [&](const Location& entry) { return base::EqualsNoCase(entry.second, path); };
    std::erase_if(m_back, same);
    std::erase_if(m_forward, same);
}
