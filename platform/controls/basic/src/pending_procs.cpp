// clang-format off
#include "procs.h"
#include "win/user.h"
namespace controls::detail {
// Adds no behaviour: each message gets the default window handling.
LRESULT TooltipProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
}
