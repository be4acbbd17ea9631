// The module's six commands in the group "VREL_CT": their names come from the resource
// module (group name string 1), their handlers show, close and navigate the palette.
#pragma once

#include "base/types.h"
#include "vrelion/ed_command_stack.h"

namespace contora {

struct CommandEntry {
    UINT global_name_id;
    UINT local_name_id;
    int flags;
    VrRxFunctionPtr handler;
};

// The commands in the order they are registered.
inline constexpr UINT kGroupNameId = 1;
extern const CommandEntry kCommands[6];
// The command whose global name the start page types ("vctnavigate"); it also gets help.
inline constexpr int kFolderNavigateCommand = 4;

// Adds the commands to the stack, in table order, with the resource module current, and the
// function help of the folder navigate command.
void RegisterCommands(VrEdCommandStack& stack);

// The literal the group is removed by at shut-down.
inline constexpr const WCHAR* kGroupName = u"VREL_CT";

}  // namespace contora
