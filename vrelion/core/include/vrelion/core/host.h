// The host's core: the system registry, the dynamic linker, the command stack and command
// line, system variables, documents and the application services, without any window.
//
// One host runs at a time. The executable (or a test) makes it, lets the user interface plug
// its windows and dialogs in (vrelion/core/ui_hooks.h), then starts it:
//
//     vrelion::Host host({.program_folder = u"C:\\opt\\vrelion\\"});
//     vrelion::SetMainFrame(frame);        // before start-up: modules remember it
//     host.Start();                        // loads the start-up modules of the machine hive
//     ... host.GetCommandLine().Submit(u"NEW"); host.OnIdle(); ...
//     host.Shutdown();                     // also done by the destructor
//
// Start-up, in order: the drive map from the machine hive; COM; the product's registry keys
// and the user's profile; the host's resources ("VrelionRes.dll" in the program folder); the
// module loader of COM for ".vrx" servers; the host's commands; then the modules registered
// to load at start (docs/host-core.md). Shut-down: the editor reactors hear beginQuit, the
// documents close, every module gets kQuitMsg, then each is unloaded with kUnloadAppMsg,
// most recently loaded first.
#pragma once

#include <memory>
#include <string>

#include "vrelion/core/command_line.h"

namespace vrelion {

struct HostOptions {
    // The program folder as a Windows path; empty: the folder of the running executable.
    std::u16string program_folder;
    // Loads the modules the machine hive lists for start-up.
    bool load_startup_applications = true;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // False (with a message on standard error) when another host is running or this one
    // has run already; problems of single steps are printed on the command line and do not
    // stop the start-up.
    bool Start();
    void Shutdown();
    bool IsRunning() const;

    // The idle pass of the user interface's loop (or the script runner's, between lines):
    // runs queued command-line input and delayed control bar changes.
    void OnIdle();

    CommandLine& GetCommandLine();

    // The running host, or null.
    static Host* Current();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace vrelion
