// Where the two hive files live. HKEY_LOCAL_MACHINE (and HKEY_CLASSES_ROOT inside it) is the
// machine hive; HKEY_CURRENT_USER is the user hive. Each hive is one SQLite database.
//
// A hive path comes from, in order: ConfigureHives (programs pass their --machine-hive and
// --user-hive options), the environment (VRELION_MACHINE_HIVE, VRELION_USER_HIVE), and the
// default: "vrelion-machine.db" beside the running executable for the machine hive,
// "$XDG_CONFIG_HOME/vrelion/user.db" (or "~/.config/vrelion/user.db") for the user hive.
// Hives open on first use; a missing hive file is created with its folders: the user hive
// with mode 0600 in folders of mode 0700, the machine hive with mode 0644 in folders of mode
// 0755. A hive that cannot be opened or created makes every call on its keys fail, with one
// message on standard error.
#pragma once

#include <string>

namespace registry {

// Sets the hive paths; an empty path means "from the environment, else the default".
// Closes the open hives and every open key handle, and rolls back an open transaction, so
// that each test can use hives of its own.
void ConfigureHives(const std::string& machine_path, const std::string& user_path);

// Takes "--machine-hive FILE", "--user-hive FILE" (or "--machine-hive=FILE") out of the
// arguments, up to a "--" (which is dropped), and calls ConfigureHives with them. Answers
// false, with a message, when an option lacks its file name.
bool ConfigureHivesFromArguments(int* argc, char** argv, std::string* error);

// The paths in use now (after the environment and the defaults are applied).
std::string MachineHivePath();
std::string UserHivePath();

// The defaults, used when neither ConfigureHives nor the environment names a path.
std::string DefaultMachineHivePath();
std::string DefaultUserHivePath();

}  // namespace registry
