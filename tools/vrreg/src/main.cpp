// vrreg [--machine-hive FILE] [--user-hive FILE] COMMAND ARGUMENTS...

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "registry/hives.h"

int main(int argc, char** argv) {
    std::string error;
    // The hive options must be taken out first: Run expects only the command and its arguments,
    // and argc is passed by pointer so it can shrink.
    if (!registry::ConfigureHivesFromArguments(&argc, argv, &error)) {
        std::fprintf(stderr, "vrreg: %s\n", error.c_str());
        vrreg::PrintUsage();
        return vrreg::kUsageError;
    }
    return vrreg::Run(std::vector<std::string>(argv + 1, argv + argc));
}
