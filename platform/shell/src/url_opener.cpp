// Opening addresses for IUniformResourceLocatorW::InvokeCommand.
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>

#include "base/text.h"
#include "shell/internet_shortcut.h"

extern char** environ;

namespace shell {
namespace {

// Starts xdg-open with the address as its one argument (no shell, so nothing in the
// address is interpreted) and reaps it from a detached thread.
bool OpenWithDesktop(const std::u16string& url) {
    std::string address = base::Utf16ToUtf8(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::mutex g_mutex;
UrlOpener g_opener;

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(g_mutex);
    UrlOpener previous = std::move(g_opener);
    g_opener = std::move(opener);
    return previous ? previous : UrlOpener(OpenWithDesktop);
}

bool OpenUrl(const std::u16string& url) {
    UrlOpener opener;
    {
        std::lock_guard lock(g_mutex);
        opener = g_opener;
    }
    return opener ? opener(url) : OpenWithDesktop(url);
}

}  // namespace shell
