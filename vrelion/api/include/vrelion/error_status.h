// The status codes of the host's object calls (Vr::ErrorStatus). The remote-file codes start
// at 20000; of those, eInetOk (fetched) and eInetInCache (already cached and up to date) are
// the two successes.
#pragma once

namespace Vr {

enum ErrorStatus : int {
    eOk = 0,
    eNotApplicable = 2,   // the call does not apply to this object or state
    eInvalidInput = 3,    // a null or malformed argument
    eBufferTooSmall = 7,  // an answer does not fit into the caller's buffer
    eDuplicateKey = 10,   // a name that is already taken
    eKeyNotFound = 11,    // no such name
    eLockViolation = 12,  // another execution context holds a conflicting document lock
    eNotOpen = 13,        // the document or module is not (or no longer) open
    eFileAccessErr = 14,  // a file could not be read or written
    eBadDrawing = 15,     // a file that is not a readable DXF drawing

    // Remote files (VrDbHostApplicationServices::getRemoteFile).
    eInetOk = 20000,                // fetched into the local file
    eInetInCache = 20001,           // the cached copy is up to date (not fetched again)
    eInetFileNotFound = 20002,      // the server has no such file (HTTP 404, 410; FTP 550)
    eInetBadPath = 20003,           // not a URL of a supported scheme, or malformed
    eInetTooManyRedirects = 20004,  // more than 10 redirections
    eInetSecureSite = 20005,        // the secure connection failed (certificate, handshake)
    eInetUserCancelled = 20006,     // the transfer was cancelled
    eInetFileAccessDenied = 20007,  // the server refused (HTTP 401, 403)
    eInetNoConnection = 20008,      // the host name did not resolve, or nothing answered
    eInetServerError = 20009,       // any other failure status of the server
    eInetLocalFileError = 20010,    // the local copy could not be written, or its name is
                                    // longer than the caller's buffer
    eInetUnknownError = 20011,      // a transfer failure of another kind (timeout, reset)
};

inline constexpr bool IsInetSuccess(ErrorStatus status) {
    return status == eInetOk || status == eInetInCache;
}

}  // namespace Vr
