// The commands of vrreg. Each answers the process's exit code: 0 done, 1 the registry
// refused or failed, 2 the command line was wrong.
#pragma once

#include <string>
#include <vector>

namespace vrreg {

inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsageError = 2;

// args: the command and its arguments, with the hive options already taken out.
int Run(const std::vector<std::string>& args);

void PrintUsage();

}  // namespace vrreg
