// CVrCtCoolbar and CVrCtHtmlCoolbar: the palette's main toolbar and the toolbar shown instead
// of it while the online tab is active. Each is a real control bar window of its button row's
// height (Measure), placed by the frame at the top of the palette.
//
// What they do not do yet: they have no buttons or flyouts (the toolbar, its drawing, hot
// tracking and commands come later), so the frame's toolbar items stay null. The main bar
// keeps the back/forward memory as two plain lists of (tab, location) so that the frame can
// seed it and forget paths; nothing navigates through it yet.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/control_bar.h"

class CVrCtCoolbar : public CControlBar {
    CONTORA_DECLARE_DYNAMIC(CVrCtCoolbar)
public:
    // Control bar style bits the frame adds to the bar style of both toolbars.
    static constexpr DWORD kBarStyle = 0xF034;
    // The button row: 22-pixel buttons with a 2-pixel margin above and below.
    static constexpr int kButtonHeight = 22;
    static constexpr int kVerticalMargin = 2;

    CVrCtCoolbar();
    ~CVrCtCoolbar() override;

    // A visible child bar of `parent` with id `id`.
    BOOL CreateBar(CWnd* parent, UINT id);
    // The bar's height as laid out horizontally: the button row and its margins.
    int Measure() const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    using Location = std::pair<int, std::u16string>;  // tab index, location
    // Starts the back/forward memory at this place: both lists empty, `location` current.
    void SeedHistory(int tab, const std::u16string& location);
    // Records a new current place; the old one goes to the back list, the forward list empties.
    void PushLocation(int tab, const std::u16string& location);
    // Removes every entry of `path` (letter case ignored) from the back and forward lists.
    void ForgetPath(const std::u16string& path);
    const std::vector<Location>& BackList() const { return m_back; }
    const std::vector<Location>& ForwardList() const { return m_forward; }
    const Location& CurrentLocation() const { return m_current; }

protected:
    BOOL OnEraseBkgnd(CDC* dc);

    CONTORA_DECLARE_MESSAGE_MAP()

private:
    std::vector<Location> m_back;
    std::vector<Location> m_forward;
    Location m_current{-1, u""};
};

class CVrCtHtmlCoolbar : public CVrCtCoolbar {
    CONTORA_DECLARE_DYNAMIC(CVrCtHtmlCoolbar)
public:
    CVrCtHtmlCoolbar();
    ~CVrCtHtmlCoolbar() override;
};
