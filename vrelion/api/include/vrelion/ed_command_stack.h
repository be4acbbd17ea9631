// The command stack: commands in groups, each with a global and a local name.
//
// Typing either name, in any letter case, at the command line runs the command's handler.
// Names are looked up in the local names first, then in the global names; among groups the
// most recently added group wins. Removing a group removes its commands.
#pragma once

#include "fs/module.h"
#include "vrelion/error_status.h"
#include "vrelion/rx_object.h"

// Command flags. A modal command runs only at the command prompt and locks the current
// document for writing while it runs; a transparent one may also run inside another command
// when typed with a leading apostrophe ('name) at one of its prompts; a session command runs
// in the application's context, without a document lock (the host's document commands).
inline constexpr int VRRX_CMD_MODAL = 0x00000000;
inline constexpr int VRRX_CMD_TRANSPARENT = 0x00000001;
inline constexpr int VRRX_CMD_SESSION = 0x00200000;

using VrRxFunctionPtr = void (*)();

// A user-interface context of a command; the host keeps the pointer and does not use it.
class VrEdUIContext;

class VrEdCommand : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrEdCommand);
    virtual const WCHAR* groupName() const = 0;
    virtual const WCHAR* globalName() const = 0;
    virtual const WCHAR* localName() const = 0;
    virtual int commandFlags() const = 0;
    virtual VrRxFunctionPtr functionAddr() const = 0;
    virtual VrEdUIContext* UIContext() const = 0;
    virtual int functionCode() const = 0;
    // The resource module made current while the command runs (may be null).
    virtual HINSTANCE resourceHandle() const = 0;
};

class VrEdCommandStack : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrEdCommandStack);

    // eInvalidInput for a null or empty group, global or local name, a name with spaces or
    // starting with an apostrophe, or a null handler; eDuplicateKey when the group already
    // has a command of that global or local name (letter case ignored).
    virtual Vr::ErrorStatus addCommand(const WCHAR* groupName, const WCHAR* globalName,
                                       const WCHAR* localName, int flags, VrRxFunctionPtr handler,
                                       VrEdUIContext* context = nullptr, int functionCode = -1,
                                       HINSTANCE resourceHandle = nullptr,
                                       VrEdCommand** command = nullptr) = 0;
    virtual Vr::ErrorStatus removeCmd(const WCHAR* groupName, const WCHAR* globalName) = 0;
    // eKeyNotFound when there is no such group.
    virtual Vr::ErrorStatus removeGroup(const WCHAR* groupName) = 0;
    // The command of that global (or local) name, letter case ignored; in one group when a
    // group name is given, else in the most recently added group that has it.
    virtual VrEdCommand* lookupGlobalCmd(const WCHAR* globalName,
                                         const WCHAR* groupName = nullptr) const = 0;
    virtual VrEdCommand* lookupLocalCmd(const WCHAR* localName,
                                        const WCHAR* groupName = nullptr) const = 0;
    // Local names first, then global names: what typing the name runs.
    virtual VrEdCommand* lookupCmd(const WCHAR* name) const = 0;
};
