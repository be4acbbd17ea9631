// The editor and its reactors: commands, system variables, saves and the host's quitting.
#pragma once

#include "vrelion/rx_object.h"

class VrDbDatabase;

// The host's event-reactor base: events about databases and files.
class VrRxEventReactor : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrRxEventReactor);
    virtual void dwgFileOpened(VrDbDatabase* database, const WCHAR* fileName) {}
    virtual void databaseConstructed(VrDbDatabase* database) {}
    virtual void databaseToBeDestroyed(VrDbDatabase* database) {}
    virtual void beginSave(VrDbDatabase* database, const WCHAR* intendedName) {}
    virtual void saveComplete(VrDbDatabase* database, const WCHAR* actualName) {}
    virtual void abortSave(VrDbDatabase* database) {}
};

class VrEditorReactor : public VrRxEventReactor {
public:
    VRRX_DECLARE_MEMBERS(VrEditorReactor);
    // Commands, by global name. A command ends with exactly one of the last three.
    virtual void commandWillStart(const WCHAR* commandName) {}
    virtual void commandEnded(const WCHAR* commandName) {}
    virtual void commandCancelled(const WCHAR* commandName) {}  // a prompt of it was cancelled
    virtual void commandFailed(const WCHAR* commandName) {}     // its handler threw
    virtual void unknownCommand(const WCHAR* name) {}
    // Every set of a system variable (also to the value it had), by its registered name.
    virtual void sysVarWillChange(const WCHAR* variableName) {}
    virtual void sysVarChanged(const WCHAR* variableName, bool success) {}
    virtual void beginQuit() {}
};

class VrEditor : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrEditor);
    // Adding a reactor twice adds it once.
    virtual void addReactor(VrEditorReactor* reactor) = 0;
    virtual void removeReactor(VrEditorReactor* reactor) = 0;
};

VrEditor* vredEditor();
