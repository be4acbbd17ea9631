/*
 * Checks the target document and reads the source drawing, turning each failure into a status and
 * a printed reason. ReadSourceDrawing rules out a missing name, a missing file, a folder and a
 * path without a host counterpart before it parses anything. Its two outputs are written only
 * after the parse has succeeded, so a failure leaves them as they were.
 */
#include "source_drawing.h"

#include "database.h"
#include "drawing/dxf_reader.h"
#include "fs/attributes.h"
#include "fs/paths.h"
#include "host_state.h"

namespace vrelion {

Vr::ErrorStatus FailWithMessage(Vr::ErrorStatus status, const std::u16string& message) {
    // Without a current host the message is dropped, but the caller still gets the status.
    if (Host::State* host = CurrentState())
        host->command_line.Print(message + u"\n");
    return status;
}

Vr::ErrorStatus CheckTargetDocument(VrApDocument* target, const std::u16string& refusal) {
    Host::State* host = CurrentState();
    // Membership is tested before target is dereferenced below, so a pointer that is not in the
    // list is never followed.
    if (!host || !host->documents.contains(target))
        return FailWithMessage(Vr::eNotOpen, refusal + u": the drawing is not open.");
    if (target->lockMode(false) != VrAp::kNotLocked)
        return FailWithMessage(Vr::eLockViolation,
                               refusal + u": " + target->docTitle() + u" is in use by a command.");
    return Vr::eOk;
}

Vr::ErrorStatus ReadSourceDrawing(const WCHAR* source_path, std::u16string_view refusal,
                                  drawing::Drawing* drawing, std::u16string* full_path) {
    const std::u16string cannot(refusal);
    if (!source_path || !*source_path)
        return FailWithMessage(Vr::eInvalidInput, cannot + u": no drawing file was named.");
    const std::u16string full = FullWindowsPath(source_path);
    // When no full path can be made, the messages show the path as the caller wrote it.
    const std::u16string shown = full.empty() ? std::u16string(source_path) : full;
    const std::u16string from = cannot + u" from " + shown + u": ";
    const DWORD attributes =
        full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FailWithMessage(Vr::eFileAccessErr, from + u"the file does not exist.");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FailWithMessage(Vr::eFileAccessErr, from + u"it is a folder, not a drawing.");
    const auto host_path = fs::WindowsPathToHost(full);
    if (!host_path)
        return FailWithMessage(Vr::eFileAccessErr, from + ErrorText(GetLastError()) + u".");
    drawing::ReadResult read = drawing::ReadDxfFile(*host_path);
    if (!read.Ok()) {
        if (read.error->line == 0)
            return FailWithMessage(Vr::eFileAccessErr, from + read.error->message + u".");
        return FailWithMessage(Vr::eBadDrawing, from + u"it is not a readable DXF drawing (" +
                                                    read.error->message + u").");
    }
    *drawing = std::move(read.drawing);
    *full_path = full;
    return Vr::eOk;
}

}  // namespace vrelion
