/*
 * Keeps registered commands in named groups and finds them by global or local name, ignoring case.
 * addCommand creates a group on first use; lookups walk the groups from newest to oldest, so a
 * command in a later group hides one of the same name in an earlier group. The stack owns its
 * commands: a pointer it hands out lasts until that command is removed by name, with its group or
 * with its module.
 */
#include "command_stack.h"

#include <algorithm>

#include "base/text.h"
#include "module_address.h"

namespace vrelion {

namespace {

// The command line ends a name at a space or line end and strips a leading apostrophe, so such
// names could not be reached by typing.
bool IsValidName(const WCHAR* name) {
    if (!name || !*name || *name == u'\'')
        return false;
    const std::u16string_view text(name);
    return text.find_first_of(u" \t\r\n") == std::u16string_view::npos;
}

}  // namespace

// The module is derived from the handler's address, not from the resource handle, so that
// RemoveOfModule can find the commands by where their code lies.
Command::Command(std::u16string group, std::u16string global_name, std::u16string local_name,
                 int flags, VrRxFunctionPtr handler, VrEdUIContext* context, int function_code,
                 HINSTANCE resources)
    : m_group(std::move(group)),
      m_global(std::move(global_name)),
      m_local(std::move(local_name)),
      m_flags(flags),
      m_handler(handler),
      m_context(context),
      m_function_code(function_code),
      m_resources(resources),
      m_module(ModuleBaseOf(reinterpret_cast<const void*>(handler))) {}

CommandStack::Group* CommandStack::FindGroup(std::u16string_view name) {
    for (Group& group : m_groups) {
        if (base::EqualsNoCase(group.name, name))
            return &group;
    }
    return nullptr;
}

// Global and local names must each be unique within the group; another group may use them again.
// *command is null after a failure.
Vr::ErrorStatus CommandStack::addCommand(const WCHAR* groupName, const WCHAR* globalName,
                                         const WCHAR* localName, int flags, VrRxFunctionPtr handler,
                                         VrEdUIContext* context, int functionCode,
                                         HINSTANCE resourceHandle, VrEdCommand** command) {
    if (command)
        *command = nullptr;
    // Checked before a group is created, so a refused command leaves no empty group behind.
    if (!groupName || !*groupName || !IsValidName(globalName) || !IsValidName(localName) ||
        !handler)
        return Vr::eInvalidInput;
    Group* group = FindGroup(groupName);
    if (group) {
        for (const auto& existing : group->commands) {
            if (base::EqualsNoCase(existing->globalName(), globalName) ||
                base::EqualsNoCase(existing->localName(), localName))
                return Vr::eDuplicateKey;
        }
    } else {
        m_groups.push_back(Group{groupName, {}});
        group = &m_groups.back();
    }
    // Uses the group's own spelling, which may differ in case from groupName.
    group->commands.push_back(std::make_unique<Command>(
        group->name, globalName, localName, flags, handler, context, functionCode, resourceHandle));
    if (command)
        *command = group->commands.back().get();
    return Vr::eOk;
}

Vr::ErrorStatus CommandStack::removeCmd(const WCHAR* groupName, const WCHAR* globalName) {
    if (!groupName || !globalName)
        return Vr::eInvalidInput;
    Group* group = FindGroup(groupName);
    if (!group)
        return Vr::eKeyNotFound;
    auto& commands = group->commands;
    auto it = std::find_if(commands.begin(), commands.end(), [&](const auto& c) {
        return base::EqualsNoCase(c->globalName(), globalName);
    });
    if (it == commands.end())
        return Vr::eKeyNotFound;
    // Destroys the command. The group stays even when empty and keeps its place in the search
    // order.
    commands.erase(it);
    return Vr::eOk;
}

Vr::ErrorStatus CommandStack::removeGroup(const WCHAR* groupName) {
    if (!groupName)
        return Vr::eInvalidInput;
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& group) {
        return base::EqualsNoCase(group.name, groupName);
    });
    if (it == m_groups.end())
        return Vr::eKeyNotFound;
    m_groups.erase(it);
    return Vr::eOk;
}

// A null group_name searches all groups. Within a group the command registered first wins.
VrEdCommand* CommandStack::Lookup(std::u16string_view name, NameKind kind,
                                  const WCHAR* group_name) const {
    for (auto group = m_groups.rbegin(); group != m_groups.rend(); ++group) {
        if (group_name && !base::EqualsNoCase(group->name, group_name))
            continue;
        for (const auto& command : group->commands) {
            const WCHAR* candidate =
                kind == NameKind::kGlobal ? command->globalName() : command->localName();
            if (base::EqualsNoCase(candidate, name))
                return command.get();
        }
    }
    return nullptr;
}

VrEdCommand* CommandStack::lookupGlobalCmd(const WCHAR* globalName, const WCHAR* groupName) const {
    return globalName ? Lookup(globalName, NameKind::kGlobal, groupName) : nullptr;
}

VrEdCommand* CommandStack::lookupLocalCmd(const WCHAR* localName, const WCHAR* groupName) const {
    return localName ? Lookup(localName, NameKind::kLocal, groupName) : nullptr;
}

// Local names are tried in all groups before global ones, so a local name in the oldest group
// beats a global name in the newest.
VrEdCommand* CommandStack::lookupCmd(const WCHAR* name) const {
    if (!name || !*name)
        return nullptr;
    if (VrEdCommand* local = Lookup(name, NameKind::kLocal, nullptr))
        return local;
    return Lookup(name, NameKind::kGlobal, nullptr);
}

int CommandStack::RemoveOfModule(const void* base) {
    int count = 0;
    for (Group& group : m_groups) {
        auto& commands = group.commands;
        const auto gone = std::remove_if(commands.begin(), commands.end(),
                                         [base](const auto& c) { return c->Module() == base; });
        // Counted before the erase, which invalidates gone.
        count += static_cast<int>(commands.end() - gone);
        commands.erase(gone, commands.end());
    }
    // A group dropped here and added again later goes to the end, and so is searched first.
    std::erase_if(m_groups, [](const Group& group) { return group.commands.empty(); });
    return count;
}

}  // namespace vrelion
