// What the dialog class keeps for each dialog, beside the window data of its DLGPROC: the
// font and its base units, the default button, the focus saved while the dialog is inactive,
// the modal end state, and the template it came from.
#pragma once

#include <memory>
#include <vector>

#include "win/dialog_template.h"
#include "win/types.h"

namespace controls {

struct DialogInfo {
    // Font: the one WM_GETFONT answers, and the one made from the template, deleted with the
    // dialog.
    HFONT font = nullptr;
    HFONT owned_font = nullptr;
    SIZE base_units{};

    // Keyboard
    int default_id = 0;
    HWND saved_focus = nullptr;

    // Ending
    bool ended = false;
    INT_PTR result = 0;
    HWND disabled_owner = nullptr;  // the owner a modal dialog disabled and will enable again

    // Template
    std::shared_ptr<const win::DialogTemplate> source_template;
    struct MadeControl {
        HWND hwnd = nullptr;
        std::size_t index = 0;  // in source_template->controls
    };
    std::vector<MadeControl> template_controls;
};

// Null for a window that never was a dialog (or was destroyed).
DialogInfo* FindDialogInfo(HWND dialog);
DialogInfo& EnsureDialogInfo(HWND dialog);
void ForgetDialogInfo(HWND dialog);

// Registers "#32770" when it is not registered (again after a reset of the window system).
bool EnsureDialogClass();

// a * b / c rounded to the nearest integer, as MulDiv does.
int MulDivRound(int a, int b, int c);

}  // namespace controls
