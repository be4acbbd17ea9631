// Documents: each open drawing, its database, its lock and the document manager.
//
// Lock modes. The host locks the current document for writing (kWrite, 64) while a modal
// command runs in it; modules may lock documents themselves with lockDocument. A lock belongs
// to the execution context that took it: the running command, or the application context
// (code that runs outside commands, and all code while a command waits for input). While a
// document is locked for writing by another context, no host module may be loaded.
#pragma once

#include "vrelion/db_database.h"
#include "vrelion/error_status.h"
#include "vrelion/rx_object.h"

namespace VrAp {

enum DocLockMode : int {
    kNone = 0,       // "no change" where a mode is optional
    kNotLocked = 2,  // no lock held
    kRead = 32,      // shared reading; compatible with other read locks
    kWrite = 64,     // locked for writing: exclusive
};

}  // namespace VrAp

class VrApDocument : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrApDocument);
    // The full Windows path of the drawing file; empty for an untitled document.
    virtual const WCHAR* fileName() const = 0;
    // The window title: the file's name, or "DrawingN.dxf" for an untitled one.
    virtual const WCHAR* docTitle() const = 0;
    virtual VrDbDatabase* database() const = 0;
    // The strongest lock held on the document, without the locks of the calling execution
    // context unless includeMyLocks; kNotLocked when none.
    virtual VrAp::DocLockMode lockMode(bool includeMyLocks = false) const = 0;
    virtual VrAp::DocLockMode myLockMode() const = 0;
    // True when the document is ready to be read: created, and no command runs in it.
    virtual bool isQuiescent() const = 0;
};

// Events of the document manager, in the order the host delivers them (docs/host-core.md):
// opening or making a new document: documentCreateStarted, documentCreated, then the
// activation; activating: documentToBeDeactivated (the old one), documentToBeActivated,
// documentBecameCurrent, documentActivated; closing: documentToBeDestroyed,
// documentDestroyed, then the activation of the next document if the closed one was current.
class VrApDocManagerReactor : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrApDocManagerReactor);
    virtual void documentCreateStarted(VrApDocument* document) {}
    virtual void documentCreated(VrApDocument* document) {}
    virtual void documentToBeDestroyed(VrApDocument* document) {}
    virtual void documentDestroyed(const WCHAR* fileName) {}
    virtual void documentCreateCanceled(VrApDocument* document) {}
    virtual void documentLockModeWillChange(VrApDocument* document, VrAp::DocLockMode myCurrentMode,
                                            VrAp::DocLockMode myNewMode,
                                            VrAp::DocLockMode currentMode,
                                            const WCHAR* globalCommandName) {}
    virtual void documentLockModeChangeVetoed(VrApDocument* document,
                                              const WCHAR* globalCommandName) {}
    virtual void documentLockModeChanged(VrApDocument* document, VrAp::DocLockMode myPreviousMode,
                                         VrAp::DocLockMode myCurrentMode,
                                         VrAp::DocLockMode currentMode,
                                         const WCHAR* globalCommandName) {}
    virtual void documentBecameCurrent(VrApDocument* document) {}
    virtual void documentToBeActivated(VrApDocument* document) {}
    virtual void documentToBeDeactivated(VrApDocument* document) {}
    virtual void documentActivated(VrApDocument* document) {}
};

// Walks the documents open when it was made, skipping those closed since.
class VrApDocumentIterator {
public:
    virtual ~VrApDocumentIterator() = default;
    virtual bool done() const = 0;
    virtual void step() = 0;
    virtual VrApDocument* document() const = 0;
};

class VrApDocManager : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrApDocManager);

    virtual VrApDocument* curDocument() const = 0;
    virtual VrApDocument* mdiActiveDocument() const = 0;
    // Makes the document current; with activate also its window active. A mode other than
    // kNone then locks it in that mode for the calling context.
    virtual Vr::ErrorStatus setCurDocument(VrApDocument* document,
                                           VrAp::DocLockMode mode = VrAp::kNone,
                                           bool activate = false) = 0;
    virtual Vr::ErrorStatus activateDocument(VrApDocument* document) = 0;
    virtual int documentCount() const = 0;
    // The caller deletes the iterator.
    virtual VrApDocumentIterator* newVrApDocumentIterator() const = 0;
    // Whether the document is one of the open ones.
    virtual bool contains(const VrApDocument* document) const = 0;

    // A new untitled document, made current; null (with a message) when refused.
    virtual VrApDocument* newDocument() = 0;
    // Opens a DXF drawing into a new document, made current. A drawing that is already open
    // becomes current instead. A file that is missing or does not parse prints a message on
    // the command line and gives no document (and no document event).
    virtual VrApDocument* openDocument(const WCHAR* fileName) = 0;
    // eLockViolation while another context holds a lock on it.
    virtual Vr::ErrorStatus closeDocument(VrApDocument* document) = 0;

    // Locks for the calling execution context; eLockViolation when another context holds
    // an incompatible lock.
    virtual Vr::ErrorStatus lockDocument(VrApDocument* document,
                                         VrAp::DocLockMode mode = VrAp::kWrite) = 0;
    // Releases the calling context's most recent lock on the document.
    virtual Vr::ErrorStatus unlockDocument(VrApDocument* document) = 0;

    // Queues text on the document's command line, as if typed, to run when the command line
    // is idle and the document current (docs/host-core.md). activate makes the document
    // current first; echoString shows the text in the command line's history.
    // wrapUpInactiveDoc is accepted and has no effect: commands never wait in an inactive
    // document here.
    virtual Vr::ErrorStatus sendStringToExecute(VrApDocument* document, const WCHAR* text,
                                                bool activate = true,
                                                bool wrapUpInactiveDoc = false,
                                                bool echoString = true) = 0;

    virtual void addReactor(VrApDocManagerReactor* reactor) = 0;
    virtual void removeReactor(VrApDocManagerReactor* reactor) = 0;
};

VrApDocManager* vrDocManagerPtr();
