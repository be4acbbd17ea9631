// The two navigate commands: "vctnavigate" goes to a path in the folders tab, the other to a
// path in the custom tab. Each asks for the path with its remembered default, writes "/" as
// "\" and remembers the path when the view went there.
#pragma once

#include <string>

namespace contora {

// The length of the navigate prompt's answer buffer, its terminating null included.
inline constexpr std::size_t kNavigateAnswerLength = 260;

// Command 5: the start page's pending path without a prompt when one waits, else the prompt.
void NavigateInFolders();
// Command 6.
void NavigateInCustomTab();

// path with every "/" written as "\".
std::u16string WithBackslashes(std::u16string path);

}  // namespace contora
