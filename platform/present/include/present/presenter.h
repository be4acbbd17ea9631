// The presenter: shows the window manager's top-level windows on a real display through GTK 3
// and feeds the display's mouse, keyboard, wheel, focus and window moves back in as the window
// manager's input, so that they arrive as messages. Only the interactive host links it.
#pragma once

namespace present {

// Opens the display (GTK's argument handling sees argc/argv, which may be null) and installs
// the presenter as the window manager's display host, with the real monotonic clock and the
// display's screen size. Windows that are visible already are shown at once. False, and
// nothing changes, when there is no display: the caller stays headless. Starting twice is
// harmless.
bool Start(int* argc, char*** argv);

// Closes the presenter's GTK windows and returns the window manager to its headless defaults
// (no display host, the virtual clock). The display connection stays open for a later Start.
void Stop();

bool IsStarted();

}  // namespace present
