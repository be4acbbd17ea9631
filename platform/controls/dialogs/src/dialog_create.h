// Creating a dialog from a parsed template, shared by the modeless and modal calls.
#pragma once

#include "controls/dialog.h"
#include "win/dialog_template.h"

namespace controls {

enum class DialogMode { kModeless, kModal };

// A modal dialog disables its owner as soon as its window exists, before WM_INITDIALOG.
HWND CreateDialogFromTemplate(HINSTANCE instance, const win::DialogTemplate& dialog_template,
                              HWND parent, DLGPROC dialog_proc, LPARAM init_param, DialogMode mode);

}  // namespace controls
