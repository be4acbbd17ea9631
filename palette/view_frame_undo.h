// UndoRecordingOff: switches undo recording of the host's working database off for a scope
// (while a pane lets its content view react to a selection or draw a preview, so that
// nothing the view does becomes an undo step), and restores what it was.
#pragma once

#include "vrelion/db_database.h"
#include "vrelion/db_host_services.h"

namespace contora {

class UndoRecordingOff {
public:
    UndoRecordingOff() {
        VrDbHostApplicationServices* services = vrdbHostApplicationServices();
        VrDbDatabase* database = services ? services->workingDatabase() : nullptr;
        m_undo = database ? database->undoController() : nullptr;
        if (m_undo) {
            m_wasRecording = m_undo->undoRecording();
            m_undo->disableUndoRecording(true);
        }
    }
    ~UndoRecordingOff() {
        if (m_undo)
            m_undo->disableUndoRecording(!m_wasRecording);
    }
    UndoRecordingOff(const UndoRecordingOff&) = delete;
    UndoRecordingOff& operator=(const UndoRecordingOff&) = delete;

private:
    VrDbUndoController* m_undo = nullptr;
    bool m_wasRecording = false;
};

}  // namespace contora
