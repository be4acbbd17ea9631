// The content frame's favourites commands: adding the current location (40399) and showing
// the palette's favourites folder in an external program (40400).
//
// The external program is named by resource string 61227 (the desktop's opener, "xdg-open")
// and looked up on PATH. It is started with an argument vector, never through a shell or a
// command line: the folder is one argument whatever its name holds (spaces, quotes, ";"),
// and it is also the program's working directory.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "base/error.h"
#include "base/text.h"
#include "content/content_view.h"
#include "content/extension_objects.h"
#include "fs/paths.h"
#include "palette/content_frame.h"
#include "palette/module_pointers.h"

extern char** environ;

namespace {

// Starts program with folder as its one argument and its working directory; a detached
// thread reaps it. 0, or the errno of what failed (the folder, the program's lookup or its
// start).
int StartInFolder(const std::string& program, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0)
        return error;
    int error = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string program_argument = program;
    std::string folder_argument = folder;
    char* argv[] = {program_argument.data(), folder_argument.data(), nullptr};
    pid_t pid = 0;
    if (error == 0)
        error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return 0;
}

}  // namespace

BOOL CVrCtContentFrame::OnAddLocationToFavorites(UINT) {
    if (m_onlineActive)
        return FALSE;
    if (m_currentView)
        m_currentView->AddLocationToFavorites();
    SetFocus();
    return TRUE;
}

BOOL CVrCtContentFrame::OnOpenFavoritesFolder(UINT) {
    if (m_onlineActive)
        return FALSE;
    CString program;
    if (HINSTANCE resources = contora::Pointers().resources)
        program.LoadString(resources, kFavoritesProgramText);
    if (program.IsEmpty() || m_favoritesFolder.IsEmpty())
        return TRUE;
    const auto folder = fs::WindowsPathToHost(m_favoritesFolder.str());
    if (!folder) {
        content::ShowSystemError(this, HRESULT_FROM_WIN32(GetLastError()), m_favoritesFolder.str());
        return TRUE;
    }
    if (const int error = StartInFolder(base::Utf16ToUtf8(program.str()), *folder); error != 0)
        content::ShowSystemError(this, HRESULT_FROM_WIN32(base::Win32ErrorFromErrno(error)),
                                 program.str());
    return TRUE;
}
