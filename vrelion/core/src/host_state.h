// What a running host is made of, and the wiring between its parts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "com/activation.h"
#include "command_stack.h"
#include "dictionary.h"
#include "dispatcher.h"
#include "documents.h"
#include "dynamic_linker.h"
#include "editor.h"
#include "host_services.h"
#include "services.h"
#include "system_variables.h"
#include "vrelion/core/host.h"
#include "vrelion/core/ui_hooks.h"

namespace vrelion {

struct FunctionHelp {
    std::u16string file;
    std::u16string topic;
    int command = 0;
};

// What the user interface plugged in.
struct UiHooks {
    HWND main_frame = nullptr;
    HWND drawing_view = nullptr;
    HWND docked_command_line = nullptr;
    ControlBarHost* control_bars = nullptr;
    std::vector<std::pair<HWND, bool>> delayed_bars;  // shown state at the next layout pass
    FileDialogProvider file_dialog;
    BrowserDialogProvider browser_dialog;
    HelpViewer help_viewer;
    WebPageOpener web_page_opener;
    ResourceSourceQuery resource_query = nullptr;
    DrawingViewPointMapper drawing_view_point_mapper;
    bool refreshing = false;
};

struct Host::State {
    explicit State(HostOptions host_options);

    HostOptions options;
    std::u16string program_folder;  // with a trailing backslash
    bool started = false;
    bool running = false;
    bool com_initialized = false;
    bool loader_installed = false;
    com::ModuleLoader previous_loader = nullptr;
    HMODULE resources = nullptr;  // VrelionRes.dll

    Dictionary system_registry;
    Dictionary service_dictionary;
    ServiceTable services{service_dictionary};
    Editor editor;
    HostDispatcher dispatcher{*this};
    CommandLine command_line{&dispatcher};
    CommandStack command_stack;
    SystemVariables variables{editor};
    DynamicLinker linker{*this};
    DocumentManager documents{editor, command_line,
                              [this] { return linker.SingleDocumentModule(); }};
    HostServices host_services{*this};
    UiHooks ui;
    std::map<std::u16string, FunctionHelp, base::NoCaseLess> function_help;
};

// The running host's state, or null.
Host::State* CurrentState();

// The hooks plugged in while no host was running, which the starting host takes over.
UiHooks TakePendingUiHooks();

// Takes out what the module at base left registered: commands, reactors, services and
// system registry entries. Prints what was left behind; answers how many of those.
int PurgeModule(Host::State& host, const void* base, std::u16string_view module_name);

// The host's own commands (NEW, OPEN, SAVEAS, CLOSE, U, CLEANSCREENON, CLEANSCREENOFF, HELP,
// -INSERT).
void RegisterHostCommands(Host::State& host);
// Loads the modules the machine hive lists for start-up.
void LoadStartupApplications(Host::State& host);
// Makes the dynamic linker load ".vrx" servers for CoCreateInstance.
void InstallComModuleLoader(Host::State& host);
void RemoveComModuleLoader(Host::State& host);

// The host's help (vredHelp), the file dialog and the browser dialog, through the user
// interface's hooks or the command line.
int ShowHelp(Host::State& host, const WCHAR* file, const WCHAR* topic, int command);
std::optional<std::u16string> AskForFile(Host::State& host, const FileDialogRequest& request);
std::optional<std::u16string> AskForAddress(Host::State& host, const BrowserDialogRequest& request);

}  // namespace vrelion
