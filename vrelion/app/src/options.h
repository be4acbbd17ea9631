// The executable's command line: the options, their checks and the usage text.
#pragma once

#include <string>
#include <vector>

namespace vrelion::app {

struct AppOptions {
    bool headless = false;
    std::string script;                 // --script FILE (headless)
    std::string snapshot_dir;           // --snapshot-dir DIR: where relative snapshot files go
    std::string machine_hive;           // --machine-hive FILE; empty: the program folder's hive
    std::string user_hive;              // --user-hive FILE; empty: $XDG_CONFIG_HOME/vrelion/user.db
    std::string program_folder;         // --program-folder DIR; empty: the executable's folder
    std::vector<std::string> drawings;  // positional: drawings to open at start
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    AppOptions options;
    // Empty when the command line is good; otherwise what is wrong with it.
    std::string error;
};

// Takes argv[1..argc). "--name VALUE" and "--name=VALUE" both work; "--" ends the options.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

std::string UsageText();
// "vrelion 19.0 (build ...)".
std::string VersionText();

}  // namespace vrelion::app
