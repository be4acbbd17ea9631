// The product's registry paths and the user's profile.
#pragma once

#include <string>

#include "vrelion/core/command_line.h"

namespace vrelion {

// Below HKEY_LOCAL_MACHINE for machine-wide settings and registrations, and below
// HKEY_CURRENT_USER for the user's: release "R19.0", product "VREL", edition "5001", locale
// 409 (English, United States).
inline constexpr std::u16string_view kProductKey =
    u"Software\\Nordwick\\Vrelion\\R19.0\\VREL-5001:409";
inline constexpr std::u16string_view kProfilesKeyName = u"Profiles";
inline constexpr std::u16string_view kDefaultProfileName = u"<<Unnamed Profile>>";

// "Software\...\Profiles" below the user's product key.
std::u16string ProfilesKeyPath();

// The current profile: the default value of the profiles key when it is a usable name
// (text, not empty, without a backslash), else kDefaultProfileName.
std::u16string CurrentProfileName();

// First run: makes the user's product key, the profiles key naming the default profile when
// it names none, and the current profile's key. A profile value that is not a usable name is
// kept as it is, with a message on the command line, and the default profile is used.
void EnsureUserProfile(CommandLine& line);

}  // namespace vrelion
