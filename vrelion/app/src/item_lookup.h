// Finds the item of a list view or tree view that a script names by its text, the way a user
// finds it on the screen: a list item by its first column, a tree item among those whose
// parents are expanded. The item is scrolled into view first, so that a click at the rectangle
// returned lands on it.
#pragma once

#include <string>

#include "win/types.h"

namespace vrelion::app {

// The client rectangle of the item's label; false, with a message, when the window is neither
// a list view nor a tree view, or shows no item with exactly that text.
bool FindItemRect(HWND control, const std::u16string& text, RECT* rect, std::string* error);

}  // namespace vrelion::app
