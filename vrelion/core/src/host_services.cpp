/*
 * Answers the questions that database code and applications put to the host: working database,
 * registry paths, program folder and web files. Most answers are read from the host's state or the
 * registry at the time of the call. Texts come back as pointers into storage kept here or in the
 * state, or are copied into the caller's buffer after a length check.
 */
#include "host_services.h"

#include <algorithm>

#include "host_state.h"
#include "product_keys.h"
#include "remote_file.h"

namespace vrelion {

namespace {

const std::u16string& ProductKeyText() {
    static const std::u16string key(kProductKey);
    return key;
}

// Copies text with its null into a buffer of capacity characters; false when it does not fit.
bool CopyOut(std::u16string_view text, WCHAR* buffer, std::size_t capacity) {
    // The null needs a place too: with a capacity of 260, 259 characters fit and 260 do not.
    if (text.size() + 1 > capacity)
        return false;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = u'\0';
    return true;
}

}  // namespace

VrDbDatabase* HostServices::workingDatabase() const {
    Document* current = m_host.documents.Current();
    return current ? current->database() : nullptr;
}

const WCHAR* HostServices::getMachineRegistryProductRootKey() const {
    return ProductKeyText().c_str();
}

const WCHAR* HostServices::getUserRegistryProductRootKey() const {
    return ProductKeyText().c_str();
}

const WCHAR* HostServices::getCurrentProfileName() {
    // The name is read anew each time, so a changed profile shows at once. The pointer returned
    // earlier may become invalid with this assignment.
    m_profile_name = CurrentProfileName();
    return m_profile_name.c_str();
}

const WCHAR* HostServices::getCurrentProfileRegistryKey() {
    m_profile_key = ProfilesKeyPath() + u"\\" + CurrentProfileName();
    return m_profile_key.c_str();
}

const WCHAR* HostServices::getProgramFolder() const {
    return m_host.program_folder.c_str();
}

bool HostServices::isURL(const WCHAR* address) const {
    return address && IsUrl(address);
}

Vr::ErrorStatus HostServices::getRemoteFile(const WCHAR* url, WCHAR* localFile, bool ignoreCache) {
    if (!url || !localFile)
        return Vr::eInvalidInput;
    // Emptied first, so a failed fetch or a path that does not fit leaves an empty string.
    localFile[0] = u'\0';
    std::u16string local;
    const Vr::ErrorStatus status = FetchRemoteFile(url, ignoreCache, &local);
    if (!Vr::IsInetSuccess(status))
        return status;
    // The success code is passed on as it is, since it tells a fresh download from a cached copy.
    return CopyOut(local, localFile, MAX_PATH) ? status : Vr::eInetLocalFileError;
}

bool HostServices::launchBrowserDialog(WCHAR* selectedURL, const WCHAR* dialogTitle,
                                       const WCHAR* openButtonCaption, const WCHAR* startURL,
                                       const WCHAR* registryRootKey, bool openButtonAlwaysEnabled) {
    if (!selectedURL)
        return false;
    const BrowserDialogRequest request{
        dialogTitle ? dialogTitle : u"", openButtonCaption ? openButtonCaption : u"",
        startURL ? startURL : u"", registryRootKey ? registryRootKey : u"",
        openButtonAlwaysEnabled};
    const std::optional<std::u16string> chosen = AskForAddress(m_host, request);
    // A cancelled dialog, an empty address and one too long for the buffer all give false and
    // leave selectedURL untouched.
    return chosen && !chosen->empty() && CopyOut(*chosen, selectedURL, VRDB_MAX_URL_LENGTH);
}

}  // namespace vrelion
