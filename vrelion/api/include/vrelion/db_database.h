// The database of a document: its drawing, its reactors and its undo controller.
#pragma once

#include <functional>

#include "drawing/model.h"
#include "vrelion/error_status.h"
#include "vrelion/rx_object.h"

class VrDbDatabase;

// Events of one database.
class VrDbDatabaseReactor : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrDbDatabaseReactor);
    // A change made through VrDbDatabase::modify.
    virtual void databaseModified(const VrDbDatabase* database, const WCHAR* description) {}
    // The last recorded change was undone.
    virtual void databaseUndone(const VrDbDatabase* database, const WCHAR* description) {}
    // The database is about to be destroyed; the reactor is removed afterwards.
    virtual void goodbye(const VrDbDatabase* database) {}
};

// Undo recording of one database. Each change made through modify() while recording is on
// becomes one undo step. A change made while it is off cannot be undone, and it also ends
// the earlier steps: undoing them would take that change back too.
class VrDbUndoController : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrDbUndoController);
    virtual void disableUndoRecording(bool disable) = 0;
    virtual bool undoRecording() const = 0;
    virtual int undoStepCount() const = 0;
    // Takes back the last step; false when there is none.
    virtual bool undo() = 0;
};

class VrDbDatabase : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrDbDatabase);

    virtual const drawing::Drawing& drawing() const = 0;
    // Applies a change to the drawing: recorded for undo (when recording is on), then the
    // database reactors hear databaseModified.
    virtual Vr::ErrorStatus modify(const WCHAR* description,
                                   const std::function<void(drawing::Drawing&)>& change) = 0;
    // The Windows path the drawing was read from or last saved to; empty for a new one.
    virtual const WCHAR* fileName() const = 0;
    // Writes the drawing as DXF (R2000 for drawings of R2000 or older, else R2018). The
    // editor reactors hear beginSave, then saveComplete or abortSave. On success the
    // database (and its document) takes the new name.
    virtual Vr::ErrorStatus saveAs(const WCHAR* fileName) = 0;

    virtual VrDbUndoController* undoController() = 0;
    virtual void addReactor(VrDbDatabaseReactor* reactor) = 0;
    virtual void removeReactor(VrDbDatabaseReactor* reactor) = 0;
};
