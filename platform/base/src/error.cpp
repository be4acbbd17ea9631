/*
 * Keeps a last error per thread and turns Win32 codes and HRESULTs into message texts held in one
 * constant table. FormatMessageW chooses its source, a caller's string or the table reached
 * through base::SystemMessageText, then delivers the text either in a block from LocalAlloc or in
 * the caller's buffer. Its failures, like those of LocalAlloc, return zero or null and leave the
 * reason in the last error; successes do not reset it. Win32ErrorFromErrno stands apart: it only
 * translates a POSIX errno value and leaves the last error to its caller.
 */
#include "base/error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/text.h"

namespace {

// One copy per thread, so a failure on one thread cannot overwrite the code another is about to
// read, and no lock is needed. Each thread starts with NO_ERROR.
thread_local DWORD t_last_error = NO_ERROR;

struct MessageEntry {
    DWORD code;
    // A literal without the line ending, which SystemMessageText appends after converting it to
    // UTF-16.
    const char* text;
};

// Win32 codes and HRESULTs share one table: HRESULTs have the high bit set, codes do not.
constexpr MessageEntry kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the "
     "file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_BAD_NETPATH, "The network path was not found."},
    {ERROR_NETWORK_ACCESS_DENIED, "Network access is denied."},
    {ERROR_BAD_NET_NAME, "The network name cannot be found."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PASSWORD, "The specified network password is not correct."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "The module is not a valid application or library."},
    {ERROR_ENVVAR_NOT_FOUND, "The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_INVALID_FLAGS, "Invalid flags."},
    {ERROR_BADDB, "The configuration registry database is corrupt."},
    {ERROR_BADKEY, "The configuration registry key is invalid."},
    {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
    {ERROR_CANTREAD, "The configuration registry key could not be read."},
    {ERROR_CANTWRITE, "The configuration registry key could not be written."},
    {ERROR_REGISTRY_CORRUPT,
     "The structure of one of the files containing registry data is corrupt."},
    {ERROR_REGISTRY_IO_FAILED, "An I/O operation on a registry file failed."},
    {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been deleted."},
    {ERROR_DLL_INIT_FAILED, "A dynamic link library (DLL) initialization routine failed."},
    {ERROR_NOT_FOUND, "Element not found."},
    {ERROR_NO_NET_OR_BAD_PATH,
     "The network path was either typed incorrectly, does not exist, or the network provider is "
     "not currently available."},
    {ERROR_EXTENDED_ERROR, "An extended error has occurred."},
    {ERROR_NO_NETWORK, "The network is not present or not started."},
    {ERROR_CANCELLED, "The operation was canceled by the user."},
    {ERROR_CONNECTION_REFUSED, "The remote computer refused the network connection."},
    {ERROR_LOGON_FAILURE, "The user name or password is incorrect."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle."},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class."},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows."},
    {ERROR_INVALID_INDEX, "Invalid index."},
    {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found."},
    {ERROR_POPUP_ALREADY_ACTIVE, "Popup menu already active."},
    {ERROR_MENU_ITEM_NOT_FOUND, "A menu item was not found."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND,
     "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     "The specified resource name cannot be found in the image file."},
    {static_cast<DWORD>(S_FALSE), "The operation completed, with nothing to do."},
    {static_cast<DWORD>(E_NOTIMPL), "Not implemented."},
    {static_cast<DWORD>(E_NOINTERFACE), "No such interface supported."},
    {static_cast<DWORD>(E_POINTER), "Invalid pointer."},
    {static_cast<DWORD>(E_ABORT), "Operation aborted."},
    {static_cast<DWORD>(E_FAIL), "Unspecified error."},
    {static_cast<DWORD>(E_UNEXPECTED), "Catastrophic failure."},
    {static_cast<DWORD>(RPC_E_CHANGED_MODE), "Cannot change thread mode after it is set."},
    {static_cast<DWORD>(DISP_E_MEMBERNOTFOUND), "Member not found."},
    {static_cast<DWORD>(DISP_E_PARAMNOTFOUND), "Parameter not found."},
    {static_cast<DWORD>(DISP_E_TYPEMISMATCH), "Type mismatch."},
    {static_cast<DWORD>(DISP_E_UNKNOWNNAME), "Unknown name."},
    {static_cast<DWORD>(DISP_E_BADVARTYPE), "Bad variable type."},
    {static_cast<DWORD>(DISP_E_EXCEPTION), "Exception occurred."},
    {static_cast<DWORD>(DISP_E_OVERFLOW), "Out of present range."},
    {static_cast<DWORD>(DISP_E_BADINDEX), "Invalid index."},
    {static_cast<DWORD>(DISP_E_ARRAYISLOCKED), "Memory is locked."},
    {static_cast<DWORD>(STG_E_INVALIDFUNCTION), "Unable to perform requested operation."},
    {static_cast<DWORD>(STG_E_FILENOTFOUND), "The file could not be found."},
    {static_cast<DWORD>(STG_E_PATHNOTFOUND), "The path could not be found."},
    {static_cast<DWORD>(STG_E_ACCESSDENIED), "Access Denied."},
    {static_cast<DWORD>(STG_E_INVALIDHANDLE), "Attempted an operation on an invalid object."},
    {static_cast<DWORD>(STG_E_INSUFFICIENTMEMORY),
     "There is insufficient memory available to complete operation."},
    {static_cast<DWORD>(STG_E_INVALIDPOINTER), "Invalid pointer error."},
    {static_cast<DWORD>(STG_E_NOMOREFILES), "There are no more entries to return."},
    {static_cast<DWORD>(STG_E_WRITEFAULT), "A disk error occurred during a write operation."},
    {static_cast<DWORD>(STG_E_READFAULT), "A disk error occurred during a read operation."},
    {static_cast<DWORD>(STG_E_SHAREVIOLATION), "A share violation has occurred."},
    {static_cast<DWORD>(STG_E_LOCKVIOLATION), "A lock violation has occurred."},
    {static_cast<DWORD>(STG_E_FILEALREADYEXISTS), "The file already exists."},
    {static_cast<DWORD>(STG_E_INVALIDPARAMETER), "Invalid parameter error."},
    {static_cast<DWORD>(STG_E_MEDIUMFULL),
     "There is insufficient disk space to complete operation."},
    {static_cast<DWORD>(STG_E_INVALIDHEADER), "The file is not a valid compound file."},
    {static_cast<DWORD>(STG_E_INVALIDNAME), "The name is not valid."},
    {static_cast<DWORD>(STG_E_UNKNOWN), "An unexpected error occurred."},
    {static_cast<DWORD>(STG_E_INVALIDFLAG), "Invalid flag error."},
    {static_cast<DWORD>(STG_E_DOCFILECORRUPT), "The compound file is corrupt."},
    {static_cast<DWORD>(OLE_E_ADVISENOTSUPPORTED), "This implementation doesn't take advises."},
    {static_cast<DWORD>(DV_E_FORMATETC), "Invalid FORMATETC structure."},
    {static_cast<DWORD>(DV_E_LINDEX), "Invalid lindex."},
    {static_cast<DWORD>(DV_E_TYMED), "Invalid tymed."},
    {static_cast<DWORD>(DV_E_DVASPECT), "Invalid aspect(s)."},
    {static_cast<DWORD>(DRAGDROP_E_NOTREGISTERED),
     "Trying to revoke a drop target that has not been registered."},
    {static_cast<DWORD>(DRAGDROP_E_ALREADYREGISTERED),
     "This window has already been registered as a drop target."},
    {static_cast<DWORD>(DRAGDROP_E_INVALIDHWND), "Invalid window handle."},
    {static_cast<DWORD>(CLASS_E_NOAGGREGATION),
     "Class does not support aggregation (or class object is remote)."},
    {static_cast<DWORD>(CLASS_E_CLASSNOTAVAILABLE), "ClassFactory cannot supply requested class."},
    {static_cast<DWORD>(REGDB_E_READREGDB), "Could not read key from registry."},
    {static_cast<DWORD>(REGDB_E_CLASSNOTREG), "Class not registered."},
    {static_cast<DWORD>(CO_E_NOTINITIALIZED), "CoInitialize has not been called."},
    {static_cast<DWORD>(CO_E_CLASSSTRING), "Invalid class string."},
    {static_cast<DWORD>(CO_E_IIDSTRING), "Invalid interface string."},
    {static_cast<DWORD>(CO_E_DLLNOTFOUND), "DLL for class not found."},
    {static_cast<DWORD>(CO_E_ERRORINDLL), "Error in the DLL."},
    {static_cast<DWORD>(CTL_E_INVALIDPICTURE), "Invalid picture."},
};

// Returns a literal from the table, which lives as long as the program and must not be freed, or
// null for an unknown code. E_ACCESSDENIED shows the two stages: 0x80070005 is not listed, its
// facility is 7, and so code 5 is looked up and gives "Access is denied."
const char* FindMessage(DWORD code) {
    // A plain scan in table order: the entries need not be sorted, and the first one wins if two
    // have the same code.
    for (const auto& entry : kMessages) {
        if (entry.code == code)
            return entry.text;
    }
    // An HRESULT that wraps a Win32 code has that code's text.
    auto hr = static_cast<HRESULT>(code);
    // The second lookup cannot recurse again: HRESULT_CODE is at most 0xFFFF, which is not
    // negative as an HRESULT, so FAILED is false for it.
    if (FAILED(hr) && HRESULT_FACILITY(hr) == FACILITY_WIN32)
        return FindMessage(HRESULT_CODE(hr));
    return nullptr;
}

}  // namespace

DWORD GetLastError() {
    return t_last_error;
}
void SetLastError(DWORD code) {
    t_last_error = code;
}

void* LocalAlloc(UINT flags, SIZE_T bytes) {
    // A request for 0 bytes becomes 1, because malloc(0) and calloc(1, 0) may return null, which
    // would look like a failure. Without LMEM_ZEROINIT the contents are undefined until written.
    void* memory = (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1)
                                           : std::malloc(bytes ? bytes : 1);
    if (!memory)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return memory;
}

// The block must come from LocalAlloc, whose malloc or calloc matches the free here; memory from
// new must not be passed.
void* LocalFree(void* memory) {
    std::free(memory);
    return nullptr;
}

// Works in two steps, first finding the text and then storing it, so an unknown code is reported
// before a null buffer is: with both, the last error is ERROR_RESOURCE_NAME_NOT_FOUND, not
// ERROR_INVALID_PARAMETER.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                     LPWSTR buffer, DWORD size, va_list* arguments) {
    std::u16string text;
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        // Unlike with the system source, an empty text is not an error here; it is delivered as a
        // lone null and the call returns 0.
        text = source ? std::u16string(static_cast<const WCHAR*>(source)) : std::u16string();
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        // A known code gives at least "\r\n", so an empty text can only mean that the code is
        // unknown.
        text = base::SystemMessageText(message_id);
        if (text.empty()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // the code has no text
            return 0;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // In this mode buffer is really the address of the caller's WCHAR* variable, cast to LPWSTR,
    // and size is not consulted. The caller must release the new block with LocalFree, even when
    // the return value is 0 because the string was empty.
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // The extra character is the null. For code 5 the text is 17 characters plus "\r\n", 19 in
        // all, so 20 characters or 40 bytes are allocated.
        auto* out = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR)));
        // LocalAlloc has already set the last error, and the caller's pointer variable keeps its
        // old value.
        if (!out)
            return 0;
        std::char_traits<WCHAR>::copy(out, text.c_str(), text.size() + 1);
        *reinterpret_cast<WCHAR**>(buffer) = out;
        return static_cast<DWORD>(text.size());
    }
    // The text is never cut to fit: with the 19 characters of code 5, size 19 fails and size 20
    // succeeds. The check comes before the copy, so a buffer that is too small stays untouched.
    if (text.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::char_traits<WCHAR>::copy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

namespace base {

// An unknown code is reported only by the empty result; setting the last error is left to
// FormatMessageW.
std::u16string SystemMessageText(DWORD code_or_hresult) {
    const char* text = FindMessage(code_or_hresult);
    if (!text)
        return {};
    return Utf8ToUtf16(text) + u"\r\n";
}

// Takes the value as an argument and does not read errno, so the caller must capture it before
// another call can change it. Several errno values share one code, so the mapping cannot be
// reversed.
DWORD Win32ErrorFromErrno(int error_number) {
    switch (error_number) {
        case 0:
            return NO_ERROR;
        // ENOENT also covers a missing directory on the way to the file, so that case gives
        // ERROR_FILE_NOT_FOUND here, not ERROR_PATH_NOT_FOUND.
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EISDIR:
            return ERROR_DIRECTORY;
        // A user over the disk quota gets the same code as a full disk, though free space may
        // remain.
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EBUSY:
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return ERROR_NOT_READY;
        // Too many symbolic links while resolving a path, reported as an unusable path like
        // ENOTDIR.
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        // On Linux EOPNOTSUPP has the same number, so it is covered here and a separate case for
        // it would not compile.
        case ENOTSUP:
            return ERROR_NOT_SUPPORTED;
        case EHOSTUNREACH:
        case ENETUNREACH:
            return ERROR_BAD_NETPATH;
        case ECONNREFUSED:
            return ERROR_CONNECTION_REFUSED;
        // A rename cannot cross file systems; the separate code lets a caller tell this from other
        // failures and copy instead.
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case ETIMEDOUT:
            return ERROR_TIMEOUT;
        // Values not listed, EIO for example, still give a nonzero code, so a failure is never
        // returned as NO_ERROR.
        default:
            return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace base
