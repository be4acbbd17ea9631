// The command stack: groups of commands in the order they were added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vrelion/ed_command_stack.h"

namespace vrelion {

// Each name is held as the command's own string, and the name accessors return pointers into those
// strings, so such a pointer is good only while the command exists. Copy a name before doing
// anything that may remove the command.
class Command : public VrEdCommand {
public:
    Command(std::u16string group, std::u16string global_name, std::u16string local_name, int flags,
            VrRxFunctionPtr handler, VrEdUIContext* context, int function_code,
            HINSTANCE resources);

    const WCHAR* groupName() const override { return m_group.c_str(); }
    const WCHAR* globalName() const override { return m_global.c_str(); }
    const WCHAR* localName() const override { return m_local.c_str(); }
    int commandFlags() const override { return m_flags; }
    VrRxFunctionPtr functionAddr() const override { return m_handler; }
    VrEdUIContext* UIContext() const override { return m_context; }
    int functionCode() const override { return m_function_code; }
    HINSTANCE resourceHandle() const override { return m_resources; }

    // The load address of the module whose code the handler is.
    const void* Module() const { return m_module; }

private:
    std::u16string m_group;
    std::u16string m_global;
    std::u16string m_local;
    int m_flags;
    VrRxFunctionPtr m_handler;
    VrEdUIContext* m_context;
    int m_function_code;
    HINSTANCE m_resources;
    const void* m_module;
};

class CommandStack : public VrEdCommandStack {
public:
    Vr::ErrorStatus addCommand(const WCHAR* groupName, const WCHAR* globalName,
                               const WCHAR* localName, int flags, VrRxFunctionPtr handler,
                               VrEdUIContext* context, int functionCode, HINSTANCE resourceHandle,
                               VrEdCommand** command) override;
    Vr::ErrorStatus removeCmd(const WCHAR* groupName, const WCHAR* globalName) override;
    Vr::ErrorStatus removeGroup(const WCHAR* groupName) override;
    // Matches global names only: the tests expect null when a local name such as "zaehlen" is
    // asked for here. Letter case does not count.
    VrEdCommand* lookupGlobalCmd(const WCHAR* globalName, const WCHAR* groupName) const override;
    VrEdCommand* lookupLocalCmd(const WCHAR* localName, const WCHAR* groupName) const override;
    // Takes either name. When several groups have a match, the tests expect the group added last
    // to win.
    VrEdCommand* lookupCmd(const WCHAR* name) const override;

    // Removes the commands whose handlers the module at base holds; answers how many.
    int RemoveOfModule(const void* base);

private:
    // Commands are held by pointer, so the addresses given out by addCommand and the lookups stay
    // good when either vector grows. Erasing an entry frees its command.
    struct Group {
        std::u16string name;
        std::vector<std::unique_ptr<Command>> commands;
    };
    enum class NameKind { kGlobal, kLocal };

    // The result points into m_groups, so adding or removing a group can invalidate it.
    Group* FindGroup(std::u16string_view name);
    VrEdCommand* Lookup(std::u16string_view name, NameKind kind, const WCHAR* group) const;

    std::vector<Group> m_groups;  // in the order they were added
};

}  // namespace vrelion
