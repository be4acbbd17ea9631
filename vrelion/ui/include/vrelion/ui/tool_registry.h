// The host's tool list: the palette sets and other tools that modules register with a name,
// the name of the command that shows them and a fixed identifier.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/guid.h"
#include "base/types.h"

struct NwUiToolInfo {
    std::u16string name;       // the registering module ("vrctframe.vrx")
    std::u16string tool_name;  // the command that shows the tool ("vctenter")
    GUID id{};
};

// Records the tool; registering an identifier again replaces its entry. FALSE (with
// ERROR_INVALID_PARAMETER) for a null or empty name or tool name.
BOOL NwUiRegisterTool(LPCWSTR name, LPCWSTR tool_name, const GUID& id);
// Forgets the tool with that identifier; FALSE when there is none.
BOOL NwUiUnregisterTool(const GUID& id);

namespace vrelion::ui {

// The registered tools in the order of their first registration.
std::vector<NwUiToolInfo> RegisteredTools();
std::optional<NwUiToolInfo> FindTool(const GUID& id);

}  // namespace vrelion::ui
