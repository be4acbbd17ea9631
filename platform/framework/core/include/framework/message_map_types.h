// The data of message maps: one static table of entries per class, chained to its base
// class's table. The entries and the macros that make them are in framework/message_map.h.
#pragma once

#include "win/messages.h"
#include "win/types.h"

class CCmdTarget;
class CCmdUI;

namespace framework {

enum class EntryKind : BYTE {
    kEnd,
    kMessage,            // a window message: WM_SIZE, WM_USER + n...
    kRegisteredMessage,  // a registered message, its number read from a variable at dispatch
    kCommand,            // WM_COMMAND: CN_COMMAND (menus, accelerators) or a control's code
    kUpdateCommandUI,    // CN_UPDATE_COMMAND_UI for a command id or range
    kNotify,             // WM_NOTIFY from a control id or range
    kReflectedCommand,   // a WM_COMMAND notification the parent hands back to the control
    kReflectedNotify,    // a WM_NOTIFY the parent hands back to the control
    kReflectedMessage,   // WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR... handed back
};

// What a handler gets: the message, the ids and the notification, and where it puts the
// message's answer.
struct DispatchArgs {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT id = 0;
    NMHDR* nmhdr = nullptr;
    CCmdUI* cmd_ui = nullptr;
    LRESULT* notify_result = nullptr;
    LRESULT result = 0;
};

// Calls the typed handler; FALSE when the handler declined (the _EX entries, a reflected
// colour request that answered no brush), so that the search goes on.
using EntryHandler = BOOL (*)(CCmdTarget* target, DispatchArgs& args);

struct MessageMapEntry {
    EntryKind kind = EntryKind::kEnd;
    UINT message = 0;                  // kMessage, kReflectedMessage
    const UINT* registered = nullptr;  // kRegisteredMessage
    UINT code = 0;                     // command or notification code
    UINT first_id = 0;
    UINT last_id = 0;
    EntryHandler handler = nullptr;
};

struct MessageMap {
    const MessageMap* (*base)();     // null for the root
    const MessageMapEntry* entries;  // ends with a kEnd entry
};

// Calls each entry of the chain (the class's own first) that `matches`, until one handles.
// Answers the handling entry, or null.
template <typename Matches>
const MessageMapEntry* DispatchToMap(const MessageMap* map, CCmdTarget* target, DispatchArgs& args,
                                     Matches matches) {
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != EntryKind::kEnd; ++e) {
            if (matches(*e) && e->handler(target, args)) {
                return e;
            }
        }
    }
    return nullptr;
}

// The first entry of the chain that matches, without calling it.
template <typename Matches>
const MessageMapEntry* FindInMap(const MessageMap* map, Matches matches) {
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->kind != EntryKind::kEnd; ++e) {
            if (matches(*e)) {
                return e;
            }
        }
    }
    return nullptr;
}

}  // namespace framework
