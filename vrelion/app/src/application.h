// The running program: the host, the main frame with its view and command line, the hooks
// the host calls (windows, control bar layout, file dialogs) and the commands the program
// adds (QUIT). Interactive and headless runs make the same windows; headless, the window
// manager keeps them on its virtual screen and a script drives them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vrelion/ap_document.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"
#include "vrelion/ed_editor.h"

namespace vrelion::app {

class CMainFrame;

class Application final : private VrApDocManagerReactor,
                          private VrDbDatabaseReactor,
                          private VrEditorReactor {
public:
    enum class Mode { kInteractive, kHeadless };

    explicit Application(Mode mode);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts the host on the program folder (a Windows path; empty: the executable's
    // folder), then makes and shows the main frame. False when the host or the frame could
    // not be made (with a message on standard error).
    bool Start(const std::u16string& program_folder);
    // Opens drawings given as host paths (the command line's positional arguments); one that
    // fails prints the host's message and the rest still open.
    void OpenDrawings(const std::vector<std::string>& host_paths);
    // Interactive: GetMessageW/DispatchMessageW with the host's idle pass whenever the queue
    // is empty, until WM_QUIT; answers its exit code.
    int RunMessageLoop();
    // Runs the host's idle pass and every pending message until neither has work left
    // (headless: nothing waits in real time).
    void PumpUntilIdle();
    // Shuts the host down (documents close, modules unload), then destroys the frame.
    void Shutdown();

    Host& GetHost() { return *m_host; }
    CommandLine& Line() { return m_host->GetCommandLine(); }
    CMainFrame* Frame() const { return m_frame.get(); }
    bool QuitRequested() const { return m_quit_requested; }

    // Hears every piece of command-line output, after the window and standard output.
    void SetOutputObserver(std::function<void(std::u16string_view)> observer) {
        m_output_observer = std::move(observer);
    }
    // Headless: answers file dialogs instead of the GTK chooser.
    void SetFileDialogProvider(FileDialogProvider provider);
    // Copies command-line output to standard output (default on).
    void SetEchoOutput(bool echo) { m_echo_output = echo; }

    static Application* Current();
    // Ends the loop (QUIT, Exit, closing the main frame): WM_QUIT with code 0.
    static void RequestQuit();

private:
    void OnOutput(std::u16string_view text);
    void WatchCurrentDatabase();
    void DocumentChanged();
    static void QuitCommand();

    // VrApDocManagerReactor
    void documentCreated(VrApDocument* document) override;
    void documentBecameCurrent(VrApDocument* document) override;
    void documentToBeDestroyed(VrApDocument* document) override;
    void documentDestroyed(const WCHAR* fileName) override;
    // VrDbDatabaseReactor
    void databaseModified(const VrDbDatabase* database, const WCHAR* description) override;
    void databaseUndone(const VrDbDatabase* database, const WCHAR* description) override;
    void goodbye(const VrDbDatabase* database) override;
    // VrEditorReactor: a save renames the document; any command may have.
    void saveComplete(VrDbDatabase* database, const WCHAR* actualName) override;
    void commandEnded(const WCHAR* commandName) override;
    void commandCancelled(const WCHAR* commandName) override;
    void commandFailed(const WCHAR* commandName) override;
    void UpdateTitle();

    Mode m_mode;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<ControlBarHost> m_bars;
    std::unique_ptr<LineSource> m_line_source;
    VrDbDatabase* m_watched = nullptr;
    std::function<void(std::u16string_view)> m_output_observer;
    bool m_echo_output = true;
    bool m_quit_requested = false;
    bool m_reactor_added = false;
    bool m_editor_reactor_added = false;
};

}  // namespace vrelion::app
