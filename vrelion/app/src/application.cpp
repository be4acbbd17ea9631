/*
 * Brings the program up around one Host, keeps its windows in step with the documents and takes it
 * all down again. Start makes the host object, then the frame and the hooks that point at it, then
 * starts the host, and last adds commands and reactors, which need the running host. From then on
 * reactor callbacks lead to title updates and view repaints, with m_watched holding the one
 * database listened to. Messages move through RunMessageLoop or PumpUntilIdle. Shutdown takes the
 * reactors off while the host still runs.
 */
#include "application.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/error.h"
#include "base/text.h"
#include "command_line_bar.h"
#include "drawing_view.h"
#include "framework/app.h"
#include "fs/paths.h"
#include "list_inserts.h"
#include "main_frame.h"
#include "present/file_chooser.h"
#include "vrelion/ed_command_stack.h"
#include "vrelion/rx_dictionary.h"
#include "vrelion/ui/dock_bar_host.h"
#include "win/message_queue.h"
#include "win/surface_dc.h"

namespace vrelion::app {

namespace {

// Set by the constructor to the newest instance; the destructor clears it only while it still
// points at that object. RequestQuit needs it because command functions are static and get no
// instance.
Application* g_application = nullptr;

constexpr const char16_t* kCommandGroup = u"VREL_APP";
constexpr SIZE kFrameSize = {1120, 720};

// The frame's first place: its usual size, less what the work area lacks, inset from its
// top-left corner.
RECT FrameRect() {
    // On a 1024 × 768 work area at the origin the width is min(1120, 944) = 944 and the height
    // min(720, 720) = 720, so the frame spans (40, 24) to (984, 744). The floors of 320 and 240
    // win on a tiny screen, where the frame may reach past the work area.
    const RECT work = gdi::GetWorkArea();
    const int width = std::min<int>(kFrameSize.cx, work.right - work.left - 2 * 40);
    const int height = std::min<int>(kFrameSize.cy, work.bottom - work.top - 2 * 24);
    return RECT{work.left + 40, work.top + 24, work.left + 40 + std::max(width, 320),
                work.top + 24 + std::max(height, 240)};
}

// A pump that keeps finding work after this many rounds has a window that repaints itself
// for ever; stop rather than hang a script.
constexpr int kMaxIdleRounds = 10000;

// The host's file dialog flags: 1 a new file, 16 the default names a folder, 32 replace an
// existing file without asking. A name chosen for saving without a suffix gets the first of
// the extensions, as the host's prompt gives it.
std::optional<std::u16string> ChooseWithGtk(const FileDialogRequest& request) {
    present::FileChooserRequest chooser;
    chooser.title = std::u16string(request.title);
    chooser.default_name = std::u16string(request.default_name);
    chooser.extensions = std::u16string(request.extensions);
    chooser.save = (request.flags & 1) != 0;
    chooser.folder_default = (request.flags & 16) != 0;
    chooser.confirm_overwrite = (request.flags & 32) == 0;
    std::optional<std::u16string> chosen = present::ChooseFile(chooser);
    if (chosen && chooser.save) {
        const std::size_t slash = chosen->find_last_of(u"\\/");
        const std::size_t dot = chosen->find_last_of(u'.');
        // A dot counts only after the last separator: in C:\v1.2\plan it belongs to the folder, so
        // the name has no suffix.
        const bool has_suffix =
            dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
        // The list is separated by semicolons: "dxf;txt" gives dxf. Without a semicolon find
        // answers npos and substr takes the whole text.
        const std::u16string_view first =
            request.extensions.substr(0, request.extensions.find(u';'));
        if (!has_suffix && !first.empty() && first != u"*") {
            *chosen += u".";
            *chosen += first;
        }
    }
    return chosen;
}

}  // namespace

Application::Application(Mode mode) : m_mode(mode), m_host(nullptr) {
    g_application = this;
}

Application::~Application() {
    Shutdown();
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::Current() {
    return g_application;
}

bool Application::Start(const std::u16string& program_folder) {
    // Line() dereferences m_host, so the host object must exist before the listener is set,
    // although it is started much later.
    m_host = std::make_unique<Host>(HostOptions{program_folder});
    Line().SetOutputListener([this](std::u16string_view text) { OnOutput(text); });

    // The windows and hooks first: the modules the host loads at start-up look for the main
    // frame, and may dock their bars in it, while they start.
    m_frame = std::make_unique<CMainFrame>(&Line());
    if (!m_frame->CreateFrame(FrameRect())) {
        std::fputs("vrelion: the main window could not be created\n", stderr);
        return false;
    }
    if (CWinApp* framework_app = AfxGetApp()) {
        framework_app->m_pMainWnd = m_frame.get();  // its PreTranslateMessage sees every message
    }
    // The UI library's layout of the frame's bars: docked palette sets through the frame's
    // ShowControlBar and RecalcLayout, floating ones through their mini frames.
    m_bars = std::make_unique<CNwUiControlBarHost>(m_frame.get());
    SetMainFrame(m_frame->GetSafeHwnd());
    SetDrawingView(m_frame->DrawingView()->GetSafeHwnd());
    SetDockedCommandLine(m_frame->CommandLineBar()->GetSafeHwnd());
    SetControlBarHost(m_bars.get());
    // The lambda outlives this call, so it looks the view up afresh and answers false once the
    // frame is gone. screen is a copy, turned into client coordinates in place.
    SetDrawingViewPointMapper([this](POINT screen, double world[3]) {
        CDrawingView* view = m_frame ? m_frame->DrawingView() : nullptr;
        if (!view || !view->GetSafeHwnd()) {
            return false;
        }
        view->ScreenToClient(&screen);
        return view->ClientToWorld(screen, world);
    });
    if (m_mode == Mode::kInteractive) {
        vrelion::SetFileDialogProvider(ChooseWithGtk);
        m_line_source = std::make_unique<InteractiveLineSource>([this] {
            if (AfxPumpMessage()) {
                return true;
            }
            // The loop must stop: the prompt is cancelled and the outer loop sees the quit.
            m_quit_requested = true;
            // AfxPumpMessage has already taken WM_QUIT off the queue. Without posting it again
            // RunMessageLoop would go on waiting after the prompt ends.
            PostQuitMessage(0);
            return false;
        });
        Line().SetLineSource(m_line_source.get());
    }
    if (!m_host->Start()) {
        return false;
    }
    // Blocks dragged from the palette and .dxf files dropped on the view (OLE, which the
    // host's start initialised).
    if (FAILED(RegisterDrawingViewDropTarget(m_frame->DrawingView()->GetSafeHwnd()))) {
        Line().Print(u"The drawing view takes no drops: it could not be registered.\n");
    }

    if (VrEdCommandStack* commands = vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)) {
        commands->addCommand(kCommandGroup, u"QUIT", u"QUIT", VRRX_CMD_SESSION, &QuitCommand);
        commands->addCommand(kCommandGroup, u"LISTINSERTS", u"LISTINSERTS", VRRX_CMD_MODAL,
                             &ListInsertsCommand);
    }
    if (VrApDocManager* documents = vrDocManagerPtr()) {
        documents->addReactor(this);
        m_reactor_added = true;
    }
    if (VrEditor* editor = vredEditor()) {
        editor->addReactor(this);
        m_editor_reactor_added = true;
    }
    m_frame->UpdateTitle();
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    m_frame->CommandLineBar()->SetFocus();
    return true;
}

void Application::SetFileDialogProvider(FileDialogProvider provider) {
    vrelion::SetFileDialogProvider(std::move(provider));
}

void Application::OpenDrawings(const std::vector<std::string>& host_paths) {
    VrApDocManager* documents = vrDocManagerPtr();
    if (!documents) {
        return;
    }
    for (const std::string& path : host_paths) {
        std::error_code ignored;
        // The path is resolved against the process's current folder and tidied as text:
        // plans/../a.dxf in /home/u becomes /home/u/a.dxf. Whether the file exists is left for
        // openDocument to find out.
        const std::string absolute = std::filesystem::absolute(path, ignored).lexically_normal();
        const std::optional<std::u16string> windows = fs::HostPathToWindows(absolute);
        if (!windows) {
            Line().Print(u"The drawing " + base::Utf8ToUtf16(path) +
                         u" is on no drive of the drive map.\n");
            continue;
        }
        documents->openDocument(windows->c_str());
    }
}

int Application::RunMessageLoop() {
    CWinApp* framework_app = AfxGetApp();
    for (;;) {
        MSG msg;
        // PM_NOREMOVE leaves the message for AfxPumpMessage to take. Idle work that posts
        // something ends this loop through its condition; idle work that posts nothing ends it
        // through the break, and AfxPumpMessage then blocks.
        while (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            m_host->OnIdle();
            if (framework_app) {
                framework_app->OnIdle(0);
                framework_app->OnIdle(1);
            }
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                break;  // nothing came of the idle pass: wait in GetMessageW
            }
        }
        if (!AfxPumpMessage()) {
            return framework_app ? framework_app->m_exit_code : 0;
        }
    }
}

void Application::PumpUntilIdle() {
    for (int round = 0; round < kMaxIdleRounds; ++round) {
        m_host->OnIdle();
        int dispatched = 0;
        MSG msg;
        // WM_QUIT is looked at but not removed: it ends the drain, counts as nothing dispatched
        // and stays queued for a later loop.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
            AfxPumpMessage();
            ++dispatched;
        }
        // Submitted lines can wait in the command line while the queue is empty, so both must be
        // done; another round gives the host's idle pass a chance to take them.
        if (dispatched == 0 && !Line().HasPendingInput()) {
            return;
        }
    }
    std::fputs("vrelion: the message queue never became empty\n", stderr);
}

void Application::Shutdown() {
    // Reactors and commands come off before m_host->Shutdown() because the document manager,
    // editor and command stack are looked up in the running host. Documents closing there then no
    // longer call back into this object.
    if (m_host && m_host->IsRunning()) {
        if (m_watched) {
            m_watched->removeReactor(this);
            m_watched = nullptr;
        }
        if (m_reactor_added) {
            if (VrApDocManager* documents = vrDocManagerPtr()) {
                documents->removeReactor(this);
            }
            m_reactor_added = false;
        }
        if (m_editor_reactor_added) {
            if (VrEditor* editor = vredEditor()) {
                editor->removeReactor(this);
            }
            m_editor_reactor_added = false;
        }
        if (VrEdCommandStack* commands =
                vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)) {
            commands->removeGroup(kCommandGroup);
        }
        m_host->Shutdown();
    }
    if (m_host) {
        // The listener captures this object and the line source is owned by m_line_source, so the
        // command line, which lives as long as m_host, must let go of both before the resets
        // below.
        Line().SetOutputListener(nullptr);
        Line().SetLineSource(nullptr);
    }
    if (CWinApp* framework_app = AfxGetApp(); framework_app && m_frame) {
        if (framework_app->m_pMainWnd == m_frame.get()) {
            framework_app->m_pMainWnd = nullptr;
        }
    }
    m_frame.reset();
    m_bars.reset();
    m_line_source.reset();
}

void Application::QuitCommand() {
    RequestQuit();
}

void Application::RequestQuit() {
    // The flag serves callers that pump with PumpUntilIdle, which leaves WM_QUIT unread;
    // RunMessageLoop ends by the message itself.
    if (g_application) {
        g_application->m_quit_requested = true;
    }
    PostQuitMessage(0);
}

void Application::OnOutput(std::u16string_view text) {
    if (m_frame && m_frame->CommandLineBar()) {
        m_frame->CommandLineBar()->OutputChanged();
    }
    if (m_echo_output) {
        const std::string utf8 = base::Utf16ToUtf8(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fflush(stdout);
    }
    if (m_output_observer) {
        m_output_observer(text);
    }
}

void Application::WatchCurrentDatabase() {
    VrApDocManager* documents = vrDocManagerPtr();
    VrApDocument* document = documents ? documents->curDocument() : nullptr;
    VrDbDatabase* database = document ? document->database() : nullptr;
    // Repeated notifications for the same database end here, which keeps this object from being
    // added to it twice.
    if (database == m_watched) {
        return;
    }
    if (m_watched) {
        m_watched->removeReactor(this);
    }
    m_watched = database;
    if (m_watched) {
        m_watched->addReactor(this);
    }
}

void Application::DocumentChanged() {
    WatchCurrentDatabase();
    if (!m_frame) {
        return;
    }
    m_frame->UpdateTitle();
    if (CDrawingView* view = m_frame->DrawingView()) {
        view->ResetView();
    }
}

void Application::documentCreated(VrApDocument*) {
    DocumentChanged();
}

void Application::documentBecameCurrent(VrApDocument*) {
    DocumentChanged();
}

void Application::documentToBeDestroyed(VrApDocument* document) {
    // The reactor comes off while the database still exists. The check on m_watched keeps a null
    // database from matching a null pointer. documentDestroyed then picks up whichever document is
    // current.
    if (document && document->database() == m_watched && m_watched) {
        m_watched->removeReactor(this);
        m_watched = nullptr;
    }
}

void Application::documentDestroyed(const WCHAR*) {
    DocumentChanged();
}

void Application::databaseModified(const VrDbDatabase*, const WCHAR*) {
    if (m_frame && m_frame->DrawingView()) {
        // Invalidate only marks the view; painting comes with a later WM_PAINT, so several changes
        // in a row can share one repaint.
        m_frame->DrawingView()->Invalidate();
    }
}

void Application::databaseUndone(const VrDbDatabase* database, const WCHAR* description) {
    databaseModified(database, description);
}

void Application::goodbye(const VrDbDatabase* database) {
    // Dropping the pointer keeps WatchCurrentDatabase from later calling removeReactor on a
    // database that is gone.
    if (database == m_watched) {
        m_watched = nullptr;  // the database removes its reactors itself
    }
}

void Application::UpdateTitle() {
    if (m_frame) {
        m_frame->UpdateTitle();
    }
}

void Application::saveComplete(VrDbDatabase*, const WCHAR*) {
    UpdateTitle();
}

void Application::commandEnded(const WCHAR*) {
    UpdateTitle();
}

void Application::commandCancelled(const WCHAR*) {
    UpdateTitle();
}

void Application::commandFailed(const WCHAR*) {
    UpdateTitle();
}

}  // namespace vrelion::app
