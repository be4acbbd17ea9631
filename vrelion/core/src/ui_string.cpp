/*
 * Fills the text from a module's string resource, or, when no module is named, from one current
 * source and then the host's own resources.
 */
#include "vrelion/ui_string.h"

#include "host_state.h"
#include "win/resource.h"

BOOL CVrUiStringExp::LoadString(HINSTANCE module, UINT id) {
    std::optional<std::u16string> text =
        module ? win::LoadResourceString(module, id) : std::nullopt;
    // A failed load leaves an empty text, never the string loaded before.
    m_text = text ? std::move(*text) : std::u16string();
    return text.has_value();
}

BOOL CVrUiStringExp::LoadString(UINT id) {
    vrelion::Host::State* host = vrelion::CurrentState();
    if (!host) {
        m_text.clear();
        return FALSE;
    }
    HINSTANCE current = host->ui.resource_query ? host->ui.resource_query() : nullptr;
    if (!current)
        current = host->command_line.ActiveCommandResources();
    if (current && current != host->resources && LoadString(current, id))
        return TRUE;
    return LoadString(host->resources, id);
}
