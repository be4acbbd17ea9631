// Dialog templates from resource modules, parsed for the dialog builder: the dialog's style,
// place, title and font, and each control with its class, text, id, styles, place and the
// resize rule of a resizable dialog. Positions and sizes are in dialog units; turning them
// into pixels (which needs the font) is the builder's.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fs/module.h"
#include "win/types.h"

namespace win {

// How a control follows a resizable dialog: each edge moves by that share, in percent, of
// the dialog's change in width (left, right) or height (top, bottom). All 0: the control
// keeps its place; left = right = 100: it moves right with the dialog's right edge;
// right = 100 alone: it grows wider with the dialog; left = 50, right = 100: it moves right
// by half of the change and grows by the other half.
struct ResizeRule {
    BYTE left = 0;
    BYTE top = 0;
    BYTE right = 0;
    BYTE bottom = 0;
    bool IsFixed() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    friend bool operator==(const ResizeRule&, const ResizeRule&) = default;
};

struct DialogControl {
    std::u16string class_name;  // "Button", "Edit", "SysListView32", or any registered class
    std::u16string text;
    WORD text_id = 0;  // non-zero: the text is this resource id (SS_ICON, SS_BITMAP)
    int id = -1;
    DWORD style = 0;
    DWORD ex_style = 0;
    DWORD help_id = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    ResizeRule resize;
};

struct DialogTemplate {
    DWORD style = 0;  // DS_SETFONT is set when there is a font
    DWORD ex_style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::u16string title;
    std::u16string font_name;             // empty: the system font
    WORD font_size = 0;                   // in points
    std::vector<DialogControl> controls;  // in tab order

    const DialogControl* FindControl(int id) const;
    // Some control has a resize rule.
    bool HasResizeRules() const;
};

// The template of a module's dialog resource (null module: the executable). The template
// belongs to the module and lives as long as it is loaded. Null with the resource error on a
// miss, or ERROR_INVALID_DATA when the resource is damaged.
const DialogTemplate* LoadDialogTemplate(HINSTANCE instance, LPCWSTR id);
const DialogTemplate* LoadDialogTemplate(HINSTANCE instance, int id);

// Parses RT_DIALOG data (the layout of win/resource_format.h); nothing when it is damaged.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);

}  // namespace win
