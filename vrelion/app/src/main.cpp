// vrelion: the CAD host's program. With a display it opens the main window; with --headless
// it runs the same host and windows off screen, from a script when one is given.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "application.h"
#include "framework/app.h"
#include "fs/paths.h"
#include "options.h"
#include "present/presenter.h"
#include "registry/drive_map_loader.h"
#include "registry/hives.h"
#include "script.h"
#include "script_runner.h"

namespace {

using vrelion::app::Application;
using vrelion::app::AppOptions;

constexpr const char* kMachineHiveName = "vrelion-machine.db";

// The program folder: the option's, else the executable's folder, or that folder's parent
// when it is named "bin" (<prefix>/bin/vrelion with the modules, hive and samples in
// <prefix>, as the build tree has it).
std::filesystem::path ProgramFolderOf(const AppOptions& options) {
    if (!options.program_folder.empty()) {
        return options.program_folder;
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    std::filesystem::path folder = executable.parent_path();
    if (folder.filename() == "bin") {
        folder = folder.parent_path();
    }
    return folder;
}

// The hives: those the options name, else the program folder's machine hive (used in place:
// the build and the installation make it, the host only reads it) and the user's own hive,
// made on the first run.
void ConfigureHives(const AppOptions& options, const std::filesystem::path& program_folder) {
    std::string machine = options.machine_hive;
    if (machine.empty()) {
        machine = (program_folder / kMachineHiveName).string();
    }
    registry::ConfigureHives(machine, options.user_hive);
    if (!std::filesystem::exists(registry::MachineHivePath())) {
        std::fprintf(stderr,
                     "vrelion: the machine hive %s does not exist; starting without "
                     "registrations\n",
                     registry::MachineHivePath().c_str());
    }
}

// The program folder's Windows path, through the machine hive's drive map.
bool WindowsProgramFolder(const std::filesystem::path& program_folder, std::u16string* folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::canonical(program_folder, error);
    if (error) {
        std::fprintf(stderr, "vrelion: the program folder %s: %s\n", program_folder.c_str(),
                     error.message().c_str());
        return false;
    }
    registry::LoadDriveMapFromMachineHive();
    std::optional<std::u16string> windows = fs::HostPathToWindows(absolute.string());
    if (!windows) {
        std::fprintf(stderr, "vrelion: the program folder %s is on no drive of the drive map\n",
                     absolute.c_str());
        return false;
    }
    *folder = *windows;
    return true;
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    *text = content.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    const vrelion::app::ParsedOptions parsed =
        vrelion::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vrelion: %s\n%s", parsed.error.c_str(),
                     vrelion::app::UsageText().c_str());
        return 2;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(vrelion::app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(vrelion::app::VersionText().c_str(), stdout);
        return 0;
    }

    vrelion::app::ParsedScript script;
    if (!options.script.empty()) {
        std::string text;
        if (!ReadFile(options.script, &text)) {
            std::fprintf(stderr, "vrelion: the script %s cannot be read: %s\n",
                         options.script.c_str(), std::strerror(errno));
            return 1;
        }
        script = vrelion::app::ParseScript(text, options.script);
        if (!script.error.empty()) {
            std::fprintf(stderr, "%s\n", script.error.c_str());
            return 1;
        }
    }

    if (!options.headless && !present::Start(&argc, &argv)) {
        std::fputs(
            "vrelion: no display could be opened (is DISPLAY set?); run with --headless "
            "to work without one\n",
            stderr);
        return 2;
    }

    const std::filesystem::path program_folder_path = ProgramFolderOf(options);
    ConfigureHives(options, program_folder_path);
    std::u16string program_folder;
    if (!WindowsProgramFolder(program_folder_path, &program_folder)) {
        return 1;
    }

    CWinApp framework_app(u"Vrelion");
    int exit_code = 0;
    {
        Application application(options.headless ? Application::Mode::kHeadless
                                                 : Application::Mode::kInteractive);
        if (!application.Start(program_folder)) {
            return 1;
        }
        application.OpenDrawings(options.drawings);
        if (options.headless) {
            if (options.script.empty()) {
                application.PumpUntilIdle();  // up to an idle command line, then quit
            } else {
                vrelion::app::ScriptRunner runner(application, options.script,
                                                  options.snapshot_dir);
                exit_code = runner.Run(script.steps);
            }
        } else {
            exit_code = application.RunMessageLoop();
        }
        application.Shutdown();
    }
    if (present::IsStarted()) {
        present::Stop();
    }
    return exit_code;
}
