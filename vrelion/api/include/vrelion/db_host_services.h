// The host application services: the working database, the product's registry paths, the
// program folder, URLs and remote files.
//
// Registry paths (docs/host-core.md):
//   machine   HKEY_LOCAL_MACHINE\Software\Nordwick\Vrelion\R19.0\VREL-5001:409
//   user      HKEY_CURRENT_USER\ the same path
//   profile   user path + "\Profiles\" + the current profile name, which is the default value
//             of the user path's "Profiles" key ("<<Unnamed Profile>>" when it has none)
// The paths are answered without their root, as RegOpenKeyExW takes them.
#pragma once

#include "vrelion/db_database.h"
#include "vrelion/error_status.h"
#include "vrelion/rx_object.h"

// The longest URL the host answers, with its terminating null (Windows' INTERNET_MAX_URL_LENGTH
// plus one).
inline constexpr DWORD VRDB_MAX_URL_LENGTH = 2084;

class VrDbHostApplicationServices : public VrRxObject {
public:
    VRRX_DECLARE_MEMBERS(VrDbHostApplicationServices);

    // The current document's database; null without documents.
    virtual VrDbDatabase* workingDatabase() const = 0;

    virtual const WCHAR* getMachineRegistryProductRootKey() const = 0;
    virtual const WCHAR* getUserRegistryProductRootKey() const = 0;
    // Read again on every call; the text stays valid until the next call.
    virtual const WCHAR* getCurrentProfileRegistryKey() = 0;
    virtual const WCHAR* getCurrentProfileName() = 0;
    virtual const WCHAR* product() const = 0;  // "Vrelion"

    // The folder of the host's program, its modules and "Sample\Contora", with a trailing
    // backslash.
    virtual const WCHAR* getProgramFolder() const = 0;

    // True for http://, https://, ftp:// and file:// addresses (letter case ignored).
    virtual bool isURL(const WCHAR* address) const = 0;
    // Fetches url into a local file and writes its Windows path into localFile (MAX_PATH
    // characters). http, https and ftp go through the host's download cache: unless
    // ignoreCache, a cached copy the server reports unchanged answers eInetInCache without a
    // new transfer. A file:// URL answers its own file. Codes in vrelion/error_status.h.
    virtual Vr::ErrorStatus getRemoteFile(const WCHAR* url, WCHAR* localFile,
                                          bool ignoreCache = false) = 0;
    // Lets the user pick a web address, starting at startURL: the host's browser dialog
    // when the user interface provides one, else a prompt on the command line (an empty
    // answer picks startURL). True with the address in selectedURL (VRDB_MAX_URL_LENGTH
    // characters); false when cancelled or when the address does not fit.
    virtual bool launchBrowserDialog(WCHAR* selectedURL, const WCHAR* dialogTitle,
                                     const WCHAR* openButtonCaption, const WCHAR* startURL,
                                     const WCHAR* registryRootKey = nullptr,
                                     bool openButtonAlwaysEnabled = false) = 0;
};

VrDbHostApplicationServices* vrdbHostApplicationServices();
