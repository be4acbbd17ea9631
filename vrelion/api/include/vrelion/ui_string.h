// The host's string loader.
#pragma once

#include <string>

#include "fs/module.h"

class CVrUiStringExp {
public:
    CVrUiStringExp() = default;

    // Loads string id from the current resource source (vrelion/core/resources.h: the
    // source the user interface framework reports, else the resource module of the running
    // command, else the host's), falling back to the host's resources when the current
    // source has no such string. FALSE, with an empty text, when neither has it.
    BOOL LoadString(UINT id);
    // From one module only.
    BOOL LoadString(HINSTANCE module, UINT id);

    const std::u16string& str() const { return m_text; }
    const WCHAR* c_str() const { return m_text.c_str(); }
    operator const WCHAR*() const { return m_text.c_str(); }
    bool IsEmpty() const { return m_text.empty(); }

private:
    std::u16string m_text;
};
