// The registration calls of the controls parts, each behind a file of its own: the list
// view's and the tree view's headers both define the callback constants of the common
// controls (LPSTR_TEXTCALLBACKW, I_IMAGECALLBACK), so one file cannot include both.
#pragma once

namespace controls {

bool RegisterListViewPart();
bool RegisterTreeViewPart();

}  // namespace controls
