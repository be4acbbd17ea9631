/*
 * Reads and writes the search histories of finders as numbered string values below a per-user
 * registry key, with a subkey per application, one per finder in it and one for each of the
 * finder's two lists. Loading and saving build the same path, so the application name given to the
 * loader must equal the m_name the finder was saved under. Saving rewrites the lists of the
 * finders passed in within one transaction, committed only when every write has succeeded.
 */
#include "content/finder_history.h"

#include "base/error.h"
#include "base/text.h"
#include "content/registry_values.h"
#include "registry/scoped_key.h"
#include "registry/transaction.h"

namespace content {
namespace {

struct HistoryList {
    const char16_t* m_key;
    const char16_t* m_valuePrefix;
};
constexpr HistoryList kHistory{u"History", u"History"};
constexpr HistoryList kAdvancedHistory{u"Advanced History", u"Advanced History"};

// Numbers start at 1: the first entry of kAdvancedHistory is the value "Advanced History1".
std::u16string ValueName(const HistoryList& list, std::size_t number) {
    return list.m_valuePrefix + base::Utf8ToUtf16(std::to_string(number));
}

std::vector<std::u16string> ReadList(HKEY provider, const HistoryList& list) {
    std::vector<std::u16string> entries;
    registry::ScopedKey key;
    if (RegOpenKeyExW(provider, list.m_key, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return entries;
    for (int number = 1; number <= kFinderHistoryReadLimit; ++number) {
        std::optional<std::u16string> entry =
            ReadString(key.get(), ValueName(list, static_cast<std::size_t>(number)).c_str());
        // The first missing number ends the list, so with values 1, 2 and 4 only two entries are
        // read.
        if (!entry)
            break;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

LONG WriteList(HKEY provider, const HistoryList& list, const std::vector<std::u16string>& entries) {
    // Deleting the key first removes values that a shorter list would not overwrite: going from
    // five entries to two must not leave 3 to 5 behind. A key that does not exist yet is accepted,
    // and an empty list ends as an empty key.
    LONG result = RegDeleteKeyW(provider, list.m_key);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        return result;
    registry::ScopedKey key;
    result = RegCreateKeyExW(provider, list.m_key, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, key.Receive(), nullptr);
    for (std::size_t i = 0; result == ERROR_SUCCESS && i < entries.size(); ++i)
        result = WriteString(key.get(), ValueName(list, i + 1).c_str(), entries[i]);
    return result;
}

LONG CreateKey(HKEY parent, const std::u16string& name, registry::ScopedKey* key) {
    return RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE, nullptr, key->Receive(), nullptr);
}

LONG WriteAll(HKEY finder_root, const std::vector<VrCtRegisteredApp>& apps,
              const std::vector<VrCtRegisteredFinder>& finders) {
    registry::ScopedKey app_key;
    LONG app_index = -1;
    for (const VrCtRegisteredFinder& finder : finders) {
        if (finder.m_appIndex < 0 || static_cast<std::size_t>(finder.m_appIndex) >= apps.size())
            return ERROR_INVALID_PARAMETER;
        // Finders of one application that follow each other share the open key. A later return to
        // an earlier application also works, because RegCreateKeyExW opens a key that already
        // exists.
        if (finder.m_appIndex != app_index || !app_key.get()) {
            app_index = finder.m_appIndex;
            if (LONG result = CreateKey(finder_root,
                                        apps[static_cast<std::size_t>(app_index)].m_name, &app_key);
                result != ERROR_SUCCESS)
                return result;
        }
        registry::ScopedKey provider;
        if (LONG result = CreateKey(app_key.get(), finder.m_keyName, &provider);
            result != ERROR_SUCCESS)
            return result;
        if (LONG result = WriteList(provider.get(), kHistory, finder.m_history);
            result != ERROR_SUCCESS)
            return result;
        if (LONG result = WriteList(provider.get(), kAdvancedHistory, finder.m_advancedHistory);
            result != ERROR_SUCCESS)
            return result;
    }
    return ERROR_SUCCESS;
}

}  // namespace

void LoadFinderHistory(const std::u16string& user_path, const std::u16string& app_name,
                       VrCtRegisteredFinder* finder) {
    const std::u16string path =
        user_path + kFinderHistoryKey + u"\\" + app_name + u"\\" + finder->m_keyName;
    registry::ScopedKey provider;
    // Without a stored key the finder's lists stay as they were; once it opens, both are replaced,
    // by an empty list where a subkey is missing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, provider.Receive()) !=
        ERROR_SUCCESS)
        return;
    finder->m_history = ReadList(provider.get(), kHistory);
    finder->m_advancedHistory = ReadList(provider.get(), kAdvancedHistory);
}

LONG SaveFinderHistories(const std::u16string& user_path,
                         const std::vector<VrCtRegisteredApp>& apps,
                         const std::vector<VrCtRegisteredFinder>& finders) {
    registry::Transaction transaction;
    const std::u16string path = user_path + kFinderHistoryKey;
    registry::ScopedKey finder_root;
    if (LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE,
                                    finder_root.Receive());
        result != ERROR_SUCCESS)
        return result;
    const LONG result = WriteAll(finder_root.get(), apps, finders);
    // Closed before the commit, as WriteAll's own keys already are, so that no key opened for the
    // save is still held when the transaction ends.
    finder_root.Reset();
    if (result != ERROR_SUCCESS)
        return result;  // the transaction undoes everything written so far
    return transaction.Commit();
}

}  // namespace content
