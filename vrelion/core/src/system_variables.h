// The host's system variables.
//
//   name              type     set by
//   VCTSTATE          RTSHORT  VCTSetState (0 or 1)
//   CleanScreenState  RTSHORT  the CLEANSCREENON and CLEANSCREENOFF commands (0 or 1)
//   CEDISPLAY         RTSHORT  vredSetVar and typing its name (0 or 1); starts at 1
//   TEMPPREFIX        RTSTR    nobody: the temporary folder, with a trailing backslash
//
// Every set, also to the same value, is told to the editor reactors (sysVarWillChange, then
// sysVarChanged).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor.h"
#include "vrelion/core/command_line.h"
#include "vrelion/resbuf.h"

namespace vrelion {

class SystemVariables {
public:
    explicit SystemVariables(Editor& editor);

    bool Has(std::u16string_view name) const { return Find(name) != nullptr; }
    // RTNORM or RTERROR, as vredGetVar answers.
    int Get(std::u16string_view name, resbuf* result) const;
    // From a module (vredSetVar): only settable variables.
    int Set(std::u16string_view name, const resbuf* value);
    // From the host itself (VCTSetState, the clean-screen commands).
    void SetShort(std::u16string_view name, short value);
    short GetShort(std::u16string_view name) const;
    // The name typed at the command line: asks for the new value of a settable variable,
    // shows the value of a read-only one.
    void RunTypedSet(CommandLine& line, std::u16string_view name);

private:
    struct Variable {
        std::u16string name;
        short type;
        bool settable;
        short minimum = 0, maximum = 1;
        short value = 0;
        std::function<std::u16string()> text;  // the value of a computed string variable
    };
    const Variable* Find(std::u16string_view name) const;
    Variable* Find(std::u16string_view name);
    void Assign(Variable& variable, short value);
    std::u16string ValueText(const Variable& variable) const;

    Editor& m_editor;
    std::vector<Variable> m_variables;
};

}  // namespace vrelion
