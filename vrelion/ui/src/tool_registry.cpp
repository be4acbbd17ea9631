/*
 * Keeps the process's list of tools, keyed by GUID, in one static vector. Registering adds at the
 * end or overwrites the entry with the same GUID, so there are no duplicates and the order is that
 * of first registration. Readers get copies, which later changes do not touch.
 */
#include "vrelion/ui/tool_registry.h"

#include <algorithm>

#include "base/error.h"

namespace {

std::vector<NwUiToolInfo>& Tools() {
    static std::vector<NwUiToolInfo> tools;
    return tools;
}

auto FindById(const GUID& id) {
    return std::find_if(Tools().begin(), Tools().end(),
                        [&id](const NwUiToolInfo& tool) { return tool.id == id; });
}

}  // namespace

BOOL NwUiRegisterTool(LPCWSTR name, LPCWSTR tool_name, const GUID& id) {
    // Checked before the list is touched, so a rejected call leaves an existing entry as it was.
    if (!name || !*name || !tool_name || !*tool_name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    NwUiToolInfo info{name, tool_name, id};
    auto it = FindById(id);
    if (it != Tools().end()) {
        *it = std::move(info);
    } else {
        Tools().push_back(std::move(info));
    }
    return TRUE;
}

BOOL NwUiUnregisterTool(const GUID& id) {
    auto it = FindById(id);
    if (it == Tools().end()) {
        return FALSE;
    }
    Tools().erase(it);
    return TRUE;
}

namespace vrelion::ui {

std::vector<NwUiToolInfo> RegisteredTools() {
    return Tools();
}

std::optional<NwUiToolInfo> FindTool(const GUID& id) {
    auto it = FindById(id);
    if (it == Tools().end()) {
        return std::nullopt;
    }
    return *it;
}

}  // namespace vrelion::ui
