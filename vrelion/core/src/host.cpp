/*
 * Runs the life of the one host a process may have at a time, and cleans up after modules. Start
 * claims the two global pointers, then prepares folders, COM, resources, commands and start-up
 * applications, and Shutdown takes this down again. Between the two, OnIdle keeps the layout and
 * the typed input moving. PurgeModule works across the parts of the state, removing what a module
 * registered with each of them.
 */
#include "vrelion/core/host.h"

#include <cstdio>

#include "base/format.h"
#include "base/text.h"
#include "com/activation.h"
#include "fs/attributes.h"
#include "fs/paths.h"
#include "host_state.h"
#include "product_keys.h"
#include "registry/drive_map_loader.h"
#include "vrelion/ed_functions.h"

namespace vrelion {

namespace {

// Neither pointer owns anything. Start sets both together and Shutdown clears both, so they are
// null whenever no host runs.
Host* g_current = nullptr;
Host::State* g_state = nullptr;

inline constexpr std::u16string_view kResourceModule = u"VrelionRes.dll";

std::u16string ExecutableFolder() {
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported with the buffer's size, so a length of MAX_PATH
    // counts as failure.
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::u16string folder(path, length);
    const std::size_t slash = folder.find_last_of(u'\\');
    // The backslash stays: C:\Apps\host.exe gives C:\Apps\, ready for a file name to be appended.
    return slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
}

std::u16string WithTrailingBackslash(std::u16string folder) {
    for (char16_t& c : folder) {
        if (c == u'/')
            c = u'\\';
    }
    // An empty folder stays empty, because a lone backslash would name the root of the current
    // drive.
    if (!folder.empty() && folder.back() != u'\\')
        folder.push_back(u'\\');
    return folder;
}

// "1 command", "2 commands".
std::u16string Counted(int count, std::u16string_view one, std::u16string_view many) {
    return base::Format(u"%d ", count) + std::u16string(count == 1 ? one : many);
}

void LoadHostResources(Host::State& host) {
    const std::u16string path = host.program_folder + std::u16string(kResourceModule);
    host.resources = LoadLibraryW(path.c_str());
    if (!host.resources)
        host.command_line.Print(u"The host's resources cannot be loaded from " + path + u": " +
                                ErrorText(GetLastError()) + u".\n");
}

}  // namespace

Host::State::State(HostOptions host_options) : options(std::move(host_options)) {
    system_registry.atPut(VRED_COMMAND_STACK, &command_stack);
    system_registry.atPut(VRRX_DYNAMIC_LINKER, &linker);
    system_registry.atPut(VRED_EDITOR, &editor);
    system_registry.atPut(VRRX_SERVICE_DICTIONARY, &service_dictionary);
    // The notifier keeps this pointer, so the state must stay at one address; Host holds it
    // through a unique_ptr.
    services.SetNotifier([this](const void* owner, VrRx::AppMsgCode message, Service* service) {
        linker.SendDependencyMessage(owner, message, service);
    });
}

Host::State* CurrentState() {
    return g_state;
}

int PurgeModule(Host::State& host, const void* base, std::u16string_view module_name) {
    if (!base)
        return 0;
    const int commands = host.command_stack.RemoveOfModule(base);
    const int reactors = host.editor.Reactors().RemoveOfModule(base) +
                         host.documents.RemoveReactorsOfModule(base) +
                         host.linker.RemoveReactorsOfModule(base);
    const int entries = host.system_registry.RemoveOfModule(base);
    host.services.RemoveOfModule(base);  // services go with their module as a rule
    // Services are not counted: one command, two reactors and three services left behind give 3
    // and a message, services alone give 0 and none.
    const int left = commands + reactors + entries;
    if (left > 0)
        host.command_line.Print(
            std::u16string(module_name) + u" left " + Counted(commands, u"command", u"commands") +
            u", " + Counted(reactors, u"reactor", u"reactors") + u" and " +
            Counted(entries, u"system registry entry", u"system registry entries") +
            u" behind; they were removed.\n");
    return left;
}

Host::Host(HostOptions options) : m_state(std::make_unique<State>(std::move(options))) {}

Host::~Host() {
    Shutdown();
}

Host* Host::Current() {
    return g_current;
}

bool Host::IsRunning() const {
    return m_state->running;
}

CommandLine& Host::GetCommandLine() {
    return m_state->command_line;
}

bool Host::Start() {
    // The started flag is not reset by Shutdown, so a host runs once; a new Host object can start
    // after it.
    if (g_current || m_state->started) {
        std::fputs(g_current ? "vrelion: another host is running\n"
                             : "vrelion: this host has run already\n",
                   stderr);
        return false;
    }
    State& state = *m_state;
    // The pointers are set this early so that CurrentState() already answers during the rest of
    // the start.
    g_current = this;
    g_state = &state;
    state.ui = TakePendingUiHooks();
    state.started = true;
    state.running = true;

    // The drive map first: the program folder's Windows path depends on it.
    registry::LoadDriveMapFromMachineHive();
    state.program_folder = WithTrailingBackslash(
        state.options.program_folder.empty() ? ExecutableFolder()
                                             : FullWindowsPath(state.options.program_folder));
    // S_FALSE, for a thread already initialized, counts as success and also needs its
    // CoUninitialize. A failure must not be balanced by one, hence the flag.
    state.com_initialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    EnsureUserProfile(state.command_line);
    if (GetFileAttributesW(state.program_folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        state.command_line.Print(u"The program folder " + state.program_folder +
                                 u" does not exist.\n");
    // Must precede RegisterHostCommands, which hands the resource handle to each command it adds.
    LoadHostResources(state);
    InstallComModuleLoader(state);
    RegisterHostCommands(state);
    if (state.options.load_startup_applications)
        LoadStartupApplications(state);
    // Comes last so that waiting input finds the host's commands and the start-up applications in
    // place.
    state.command_line.ProcessPendingInput();
    return true;
}

void Host::OnIdle() {
    if (!m_state->running)
        return;
    vredRecalcFrameLayout();
    m_state->command_line.ProcessPendingInput();
}

void Host::Shutdown() {
    State& state = *m_state;
    // Makes a repeated call harmless, such as the destructor's after an explicit Shutdown.
    if (!state.running)
        return;
    // Reactors hear of the quit while the documents are still open and the linker has not quit.
    state.editor.Reactors().Notify([](VrEditorReactor* r) { r->beginQuit(); });
    state.documents.CloseAll();
    state.linker.Quit();
    RemoveComModuleLoader(state);
    if (state.resources)
        FreeLibrary(state.resources);
    state.resources = nullptr;
    if (state.com_initialized)
        CoUninitialize();
    state.com_initialized = false;
    state.running = false;
    // Cleared at the end, so code called back while documents close still finds the host.
    g_current = nullptr;
    g_state = nullptr;
}

}  // namespace vrelion
