// The search providers' remembered entries, per user, below the per-user product path:
//   ...\NordwickApps\VrelCT\History\Finder\<application>\<provider>\History
//       "History1", "History2", ...
//   ...\NordwickApps\VrelCT\History\Finder\<application>\<provider>\Advanced History
//       "Advanced History1", ...
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "content/registry_records.h"

namespace content {

inline constexpr char16_t kFinderHistoryKey[] = u"\\NordwickApps\\VrelCT\\History\\Finder";
// At most this many entries of each list are read; every entry is written.
inline constexpr int kFinderHistoryReadLimit = 8;

// Reads both lists of one provider, stopping at the first missing number.
void LoadFinderHistory(const std::u16string& user_path, const std::u16string& app_name,
                       VrCtRegisteredFinder* finder);

// Rewrites every provider's lists in one registry transaction: the old lists are deleted and
// the new ones written, and either all of that is kept or none of it, so a failure (or a
// crash) part way never loses the remembered entries. Nothing is saved when the "Finder" key
// does not exist. A "History" key that holds subkeys of its own is not deleted (they are not
// ours): the save fails and the old entries stay. Answers ERROR_SUCCESS or the failure.
LONG SaveFinderHistories(const std::u16string& user_path,
                         const std::vector<VrCtRegisteredApp>& apps,
                         const std::vector<VrCtRegisteredFinder>& finders);

}  // namespace content
