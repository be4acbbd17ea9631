/*
 * Decides which database file backs the machine hive and which the user hive. Parsing the command
 * line strips the two hive options from argv and hands their values to the shared state, with an
 * empty string for an option that was not given. Resolution takes a configured path first, then a
 * non-empty environment variable, and calls the fallback function only when both are missing. The
 * defaults put the machine hive beside the executable and the user hive in the user's
 * configuration folder.
 */
#include "hive_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "registry/hives.h"
#include "registry_state.h"

namespace registry {

namespace {

std::string ExecutableFolder() {
    std::vector<char> buffer(4096);
    // readlink writes no terminating null, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    std::size_t slash = path.find_last_of('/');
    // "/opt/app/tool" gives "/opt/app". "/tool" has its only slash at 0, where the prefix would be
    // empty, so the root is named explicitly.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // getpwuid_r also answers 0 when the user has no entry and reports that only through a null
    // found, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return ".";
}

}  // namespace

namespace detail {

std::string ResolveHivePath(const std::string& configured, const char* variable,
                            std::string (*fallback)()) {
    if (!configured.empty())
        return configured;
    if (const char* value = std::getenv(variable); value && *value)
        return value;
    return fallback();
}

}  // namespace detail

std::string DefaultMachineHivePath() {
    std::string folder = ExecutableFolder();
    // The root folder already is a slash; dropping it gives "/vrelion-machine.db" instead of a
    // doubled slash.
    return (folder == "/" ? "" : folder) + "/vrelion-machine.db";
}

std::string DefaultUserHivePath() {
    // XDG: a relative XDG_CONFIG_HOME is invalid and is ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder =
        config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
    return folder + "/vrelion/user.db";
}

void ConfigureHives(const std::string& machine_path, const std::string& user_path) {
    detail::State::Get().Configure(machine_path, user_path);
}

bool ConfigureHivesFromArguments(int* argc, char** argv, std::string* error) {
    std::string paths[2];
    const char* const options[2] = {"--machine-hive", "--user-hive"};
    // Next slot to write while argv is compacted in place. It never passes i, so no unread
    // argument is overwritten: "tool --user-hive u.db x" ends as "tool x" with *argc 2.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            // Everything after "--" is an argument, even when it looks like an option.
            while (++i < *argc)
                argv[kept++] = argv[i];
            break;
        }
        bool taken = false;
        // Stops at the first match: the form with a separate value has already moved i onto that
        // value, which must not be compared with the other option.
        for (int which = 0; which < 2 && !taken; ++which) {
            std::size_t length = std::strlen(options[which]);
            if (std::strcmp(argv[i], options[which]) == 0) {
                if (i + 1 >= *argc || argv[i + 1][0] == '\0') {
                    *error = std::string(options[which]) + " needs a file name";
                    return false;
                }
                paths[which] = argv[++i];
                taken = true;
            } else if (std::strncmp(argv[i], options[which], length) == 0 &&
                       argv[i][length] == '=') {
                paths[which] = argv[i] + length + 1;
                if (paths[which].empty()) {
                    *error = std::string(options[which]) + " needs a file name";
                    return false;
                }
                taken = true;
            }
        }
        if (!taken)
            argv[kept++] = argv[i];
    }
    *argc = kept;
    // Keeps argv terminated by a null pointer at its new, possibly shorter length.
    argv[kept] = nullptr;
    // Reached only when every option parsed, so a bad command line leaves the configuration alone.
    // A repeated option counts with its last value.
    ConfigureHives(paths[0], paths[1]);
    return true;
}

std::string MachineHivePath() {
    return detail::State::Get().PathOf(detail::HiveId::kMachine);
}

std::string UserHivePath() {
    return detail::State::Get().PathOf(detail::HiveId::kUser);
}

}  // namespace registry
