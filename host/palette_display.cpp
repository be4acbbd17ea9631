#include "host/palette_display.h"

#include "framework/module_state.h"
#include "framework/wnd.h"
#include "palette/content_bar.h"
#include "palette/module_pointers.h"
#include "vrelion/ed_functions.h"

namespace contora {
namespace {

// The palette set, made on first use; null when it cannot be made.
CVrCtContentBar* EnsurePaletteSet() {
    ModulePointers& pointers = Pointers();
    if (pointers.content_bar)
        return pointers.content_bar;
    CTemporaryResourceOverride module_resources(pointers.resources);
    auto* bar = new CVrCtContentBar;
    bar->SetAllowTransparency(u"VrCtFrame.vrx", FALSE);
    pointers.content_bar = bar;
    const HWND main_frame = vredGetVrelFrame();
    if (!bar->CreatePaletteSet(main_frame ? CWnd::FromHandle(main_frame) : nullptr)) {
        // A set without a window cannot be shown; the next show makes a new one.
        pointers.content_bar = nullptr;
        delete bar;
        return nullptr;
    }
    return bar;
}

}  // namespace

void ShowPalette() {
    CVrCtContentBar* bar = EnsurePaletteSet();
    if (!bar)
        return;
    CTemporaryResourceOverride host_resources(vredGetVrelResourceInstance());
    if (vredGetVrelFrame())
        vredShowControlBar(bar->GetSafeHwnd(), TRUE, FALSE);
    VCTSetState(1);
}

void ClosePalette() {
    if (CVrCtContentBar* bar = Pointers().content_bar) {
        CTemporaryResourceOverride host_resources(vredGetVrelResourceInstance());
        // The search window, once the module has one, is hidden here too.
        if (vredGetVrelFrame())
            vredShowControlBar(bar->GetSafeHwnd(), FALSE, FALSE);
    }
    VCTSetState(0);
}

void DeletePalette() {
    ModulePointers& pointers = Pointers();
    CVrCtContentBar* bar = pointers.content_bar;
    pointers.content_bar = nullptr;
    delete bar;
}

}  // namespace contora
