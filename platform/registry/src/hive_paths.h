// Resolution of a hive's path from ConfigureHives, the environment and the defaults.
#pragma once

#include <string>

namespace registry::detail {

inline constexpr char kMachineHiveVariable[] = "VRELION_MACHINE_HIVE";
inline constexpr char kUserHiveVariable[] = "VRELION_USER_HIVE";

// configured if not empty, else the environment variable if set and not empty, else
// fallback().
std::string ResolveHivePath(const std::string& configured, const char* variable,
                            std::string (*fallback)());

}  // namespace registry::detail
