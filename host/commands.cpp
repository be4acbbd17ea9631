/*
 * Registers the palette's commands from a table of string ids, flags and handlers. The names are
 * read from the resource module while registering, so Pointers() must already hold that module
 * when RegisterCommands runs. Once the table is through, the folder navigate command gets its
 * function help under its global name.
 */
#include "host/commands.h"

#include <string>

#include "framework/module_state.h"
#include "host/module_strings.h"
#include "host/navigation.h"
#include "host/palette_display.h"
#include "palette/module_pointers.h"
#include "vrelion/ed_functions.h"

namespace contora {

// Order counts: kFolderNavigateCommand is an index into this table, so entry 4 (global name 61269)
// must stay the folder navigate command.
const CommandEntry kCommands[6] = {
    {2, 3, VRRX_CMD_TRANSPARENT, ShowPalette},
    {61255, 61256, VRRX_CMD_TRANSPARENT, ShowPalette},
    {61253, 61252, VRRX_CMD_TRANSPARENT, ClosePalette},
    {61262, 61263, VRRX_CMD_TRANSPARENT, ShowPalette},
    {61269, 61268, VRRX_CMD_MODAL, NavigateInFolders},
    {61273, 61272, VRRX_CMD_MODAL, NavigateInCustomTab},
};

void RegisterCommands(VrEdCommandStack& stack) {
    const HINSTANCE resources = Pointers().resources;
    CTemporaryResourceOverride module_resources(resources);
    for (const CommandEntry& command : kCommands) {
        const std::u16string group = ModuleString(kGroupNameId);
        const std::u16string global_name = ModuleString(command.global_name_id);
        const std::u16string local_name = ModuleString(command.local_name_id);
        stack.addCommand(group.c_str(), global_name.c_str(), local_name.c_str(), command.flags,
                         command.handler, nullptr, -1, resources);
    }
    const std::u16string navigate = ModuleString(kCommands[kFolderNavigateCommand].global_name_id);
    vredSetFunHelp(navigate.c_str(), u"", navigate.c_str(), 0);
}

}  // namespace contora
