// Following the palette's shortcut files: a ".lnk" goes to its folder or registered file; a
// ".url" names a web page (handed to the host's web-address dialog first) or a file, which
// the host fetches into the download folder below the temporary folder before the tab goes
// to it.
#include "com/com_ptr.h"
#include "controls/message_box.h"
#include "framework/wait_cursor.h"
#include "fs/attributes.h"
#include "fs/files.h"
#include "palette/content_frame.h"
#include "palette/tree_ctrl.h"
#include "shell/item_id_list.h"
#include "shell/shell_folder.h"
#include "shell/special_folders.h"
#include "views/folders/desktop_palette_support.h"
#include "views/folders/desktop_shortcuts.h"
#include "views/folders/desktop_view.h"
#include "vrelion/db_host_services.h"

using contora::views::FrameMessage;
using contora::views::PaletteString;

namespace {

constexpr UINT kNotShowableTargetText = 61226;
constexpr UINT kDownloadFolderText = 61240;
constexpr UINT kFetchAgainText = 61241;
constexpr UINT kFetchTitleText = 61242;
constexpr UINT kUnregisteredAddressText = 61243;
constexpr UINT kOpenButtonText = 61245;
constexpr UINT kNoFileAddressText = 61246;

CString Formatted(UINT id, const CString& argument) {
    CString text;
    text.Format(PaletteString(id).GetString(), argument.GetString());
    return text;
}

bool FileOpens(const CString& path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// The path as the shell names it (parsed in the desktop folder and read back); empty when
// the shell cannot parse it.
CString ShellNormalised(const CString& path) {
    com::ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Put())))
        return CString();
    CString name = path;
    PIDLIST_RELATIVE list = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, name.GetBuffer(), nullptr, &list,
                                         nullptr)) ||
        !list)
        return CString();
    name.ReleaseBuffer();
    WCHAR normalised[MAX_PATH] = {};
    const BOOL read = SHGetPathFromIDListW(list, normalised);
    ILFree(list);
    return read ? CString(normalised) : CString();
}

}  // namespace

void VrCtDesktopView::FollowShortcut(const CString& path, DWORD shortcut_kind) {
    if (shortcut_kind == kUrlShortcut) {
        FollowInternetShortcut(path);
        return;
    }
    CString target;
    const HRESULT hr = contora::views::ResolveShortcut(
        path, contora::views::ResolveMode::kWithUi,
        contora::views::IsLiveWindow(m_frame) ? m_frame->m_hWnd : nullptr, &target);
    if (hr != S_OK || target.IsEmpty()) {
        ReportError(FAILED(hr) ? static_cast<DWORD>(hr) : ERROR_FILE_NOT_FOUND);
        return;
    }
    const DWORD attributes = GetFileAttributesW(target);
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (folder || RegisteredTypeOf(target)) {
        GoToPath(target);
        return;
    }
    FrameMessage(m_frame, Formatted(kNotShowableTargetText, target), nullptr,
                 MB_OK | MB_ICONEXCLAMATION);
}

void VrCtDesktopView::FollowInternetShortcut(const CString& path) {
    CString address;
    const HRESULT hr = contora::views::ReadInternetShortcut(path, &address);
    if (FAILED(hr)) {
        ReportError(static_cast<DWORD>(hr));
        return;
    }
    const CString extension = contora::views::AddressExtension(address);
    VrDbHostApplicationServices* services = vrdbHostApplicationServices();
    if (contora::views::IsWebPageAddress(address)) {
        CWaitCursor wait;
        const CString open_text = PaletteString(kOpenButtonText);
        if (open_text.IsEmpty() || !services)
            return;
        WCHAR chosen[VRDB_MAX_URL_LENGTH] = {};
        if (!services->launchBrowserDialog(chosen, address, open_text, address, nullptr, false))
            return;
        address = chosen;
    }
    const CString title = PaletteString(kFetchTitleText);
    if (extension.IsEmpty()) {
        FrameMessage(m_frame, Formatted(kNoFileAddressText, address), nullptr,
                     MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!RegisteredTypeOf(contora::views::AddressFileType(address))) {
        if (!title.IsEmpty())
            FrameMessage(m_frame, Formatted(kUnregisteredAddressText, address), title,
                         MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only a plain file name may become the local name: a name with a separator or ".."
    // would put the fetched file outside the download folder.
    const CString name = contora::views::FetchedFileName(address);
    if (name.IsEmpty()) {
        FrameMessage(m_frame, Formatted(kNoFileAddressText, address), nullptr,
                     MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    WCHAR temp[MAX_PATH] = {};
    const DWORD temp_length = GetTempPathW(MAX_PATH, temp);
    if (temp_length == 0 || temp_length >= MAX_PATH)
        return;
    const CString folder = CString(temp) + PaletteString(kDownloadFolderText);
    CString local;
    local.Format(u"%s%s\\%s", temp, PaletteString(kDownloadFolderText).GetString(),
                 name.GetString());
    if (FileOpens(local)) {
        if (title.IsEmpty() || FrameMessage(m_frame, Formatted(kFetchAgainText, local), title,
                                            MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (!services)
        return;
    WCHAR fetched[MAX_PATH] = {};
    {
        CWaitCursor wait;
        if (!Vr::IsInetSuccess(services->getRemoteFile(address, fetched, false)))
            return;
    }
    // The download folder is made on the first fetch; the copy keeps a file already there.
    if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryW(folder, nullptr);
    CopyFileW(fetched, local, TRUE);
    const CString normalised = ShellNormalised(local);
    if (normalised.IsEmpty())
        return;
    GoToPath(normalised);
}
