/*
 * Reads the command line in one pass from left to right into an AppOptions, stopping at the first
 * bad option. Rules between options are checked after the pass, so the order in which they are
 * given does not matter. The caller has to look at the error first, since the options may be only
 * partly filled when it is set.
 */
#include "options.h"

#include <string_view>

namespace vrelion::app {

namespace {

// The options that take a value, and where the value goes.
std::string* ValueTarget(std::string_view name, AppOptions& options) {
    if (name == "--script") {
        return &options.script;
    }
    if (name == "--snapshot-dir") {
        return &options.snapshot_dir;
    }
    if (name == "--machine-hive") {
        return &options.machine_hive;
    }
    if (name == "--user-hive") {
        return &options.user_hive;
    }
    if (name == "--program-folder") {
        return &options.program_folder;
    }
    // Null tells ParseOptions that the name is no option with a value.
    return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    AppOptions& options = parsed.options;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument count as drawings, as does everything after "--": in
        // "-- --help" the second argument is a drawing's name.
        if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
            options.drawings.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // The pass goes on after --help, so an unknown option later on the line is still an error.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Cut at the first equals sign only: "--script=a=b" gives the name "--script" and the
        // value "a=b". Without one, find returns npos and the name is the whole argument.
        const std::string name = argument.substr(0, equals);
        std::string* target = ValueTarget(name, options);
        // The plain switches match only in their exact form above, so "--headless=1" ends here as
        // unknown.
        if (!target) {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
        // The next argument is taken as the value whatever it looks like: "--script --headless"
        // names a script called "--headless". When an option is repeated, the last value stays.
        if (equals != std::string::npos) {
            *target = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            *target = arguments[++i];
        } else {
            parsed.error = "option " + name + " needs a value";
            return parsed;
        }
        // Catches both "--script=" and an empty separate argument; an empty string would later
        // read as the option not being given.
        if (target->empty()) {
            parsed.error = "option " + name + " needs a value";
            return parsed;
        }
    }
    // Help and version need no valid combination, so "--help --script x" passes without
    // --headless.
    if (options.help || options.version) {
        return parsed;
    }
    // Only one message is kept: a script without --headless is reported here, and the snapshot
    // folder is looked at only when this rule holds.
    if (!options.script.empty() && !options.headless) {
        parsed.error = "--script runs only with --headless";
    } else if (!options.snapshot_dir.empty() && options.script.empty()) {
        parsed.error = "--snapshot-dir needs --script";
    }
    return parsed;
}

// Ends with a newline, as the caller prints it unchanged, either to standard output for --help or
// after an error message.
std::string UsageText() {
    return "Usage: vrelion [OPTION]... [DRAWING]...\n"
           "The Vrelion CAD host. With a display it opens its main window; the drawings\n"
           "named are opened at start.\n"
           "\n"
           "  --headless               run without a display (the same windows, off screen)\n"
           "  --script FILE            with --headless: run the script FILE, then quit\n"
           "                           (exit code 0 when every step succeeded, else 1)\n"
           "  --snapshot-dir DIR       folder for the script's snapshots with relative names\n"
           "  --machine-hive FILE      the machine registry hive (default: vrelion-machine.db\n"
           "                           in the program folder)\n"
           "  --user-hive FILE         the user registry hive (default:\n"
           "                           $XDG_CONFIG_HOME/vrelion/user.db, made on first run)\n"
           "  --program-folder DIR     the program folder (default: the executable's folder)\n"
           "  --help                   show this text and exit\n"
           "  --version                show the version and exit\n"
           "\n"
           "Exit codes: 0 success, 1 a failed script or start-up, 2 a bad command line or\n"
           "no display without --headless.\n";
}

std::string VersionText() {
#ifdef VRELION_BUILD_ID
    // The build id is appended to a std::string, so the macro has to expand to something like a
    // string literal. The About box shows this same text.
    return std::string("vrelion 19.0 (build ") + VRELION_BUILD_ID + ")\n";
#else
    return "vrelion 19.0\n";
#endif
}

}  // namespace vrelion::app
