// The palette set page: a set docked on the left of the host's main frame, the same set
// floating over it, and rolled up to its title bar.

#include "framework/frame_wnd.h"
#include "gallery.h"
#include "vrelion/ui/palette.h"
#include "vrelion/ui/palette_set.h"
#include "win/input.h"

namespace gallery {

std::vector<std::string> RenderPaletteSetPage(const std::string& folder) {
    std::vector<std::string> written;
    auto* frame = new CFrameWnd;  // deletes itself with its window
    if (!frame->Create(nullptr, u"Vrelion - Drawing1.dxf", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                       CentredRect(760, 480))) {
        return written;
    }
    CWnd drawing;
    drawing.Create(u"Static", u"Drawing area", WS_CHILD | WS_VISIBLE, CRect(), frame,
                   AFX_IDW_PANE_FIRST);
    {
        // The set's flags and styles as the palette module creates it.
        CNwUiPaletteSet set;
        CNwUiPalette palette;
        if (set.Create(u"Contora", 0x400000, CRect(), frame, 0x2E) &&
            palette.Create(WS_VISIBLE, u"Content", &set)) {
            set.EnableDocking(0x5000);
            set.SetTheme(u"Contora");
            set.AddPalette(&palette);
            set.SetDockedWidth(240);
            set.DockControlBar(CBRS_ALIGN_LEFT);
            frame->ShowControlBar(&set, TRUE, FALSE);
            RECT area = AreaAround(*frame, 24);
            win::input::PumpUntilIdle();
            std::string docked = PathIn(folder, "palette_set_docked.png");
            Record(ComposeScreen(area, docked), docked, written);

            CRect place;
            frame->GetWindowRect(&place);
            set.FloatControlBar(
                CRect(place.left + 420, place.top + 60, place.left + 700, place.top + 420));
            win::input::PumpUntilIdle();
            std::string floating = PathIn(folder, "palette_set_floating.png");
            Record(ComposeScreen(area, floating), floating, written);

            set.Rollup(TRUE);
            win::input::PumpUntilIdle();
            std::string rolled = PathIn(folder, "palette_set_rolled_up.png");
            Record(ComposeScreen(area, rolled), rolled, written);
        }
    }
    frame->DestroyWindow();
    return written;
}

}  // namespace gallery
