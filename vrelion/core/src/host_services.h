// The host application services.
#pragma once

#include <string>

#include "vrelion/core/host.h"
#include "vrelion/db_host_services.h"

namespace vrelion {

// The host's implementation of the service interface, held by Host::State as a member. The
// non-const profile getters refill the strings below, so their pointers last only until the same
// getter is called again.
class HostServices : public VrDbHostApplicationServices {
public:
    explicit HostServices(Host::State& host) : m_host(host) {}

    VrDbDatabase* workingDatabase() const override;
    const WCHAR* getMachineRegistryProductRootKey() const override;
    const WCHAR* getUserRegistryProductRootKey() const override;
    const WCHAR* getCurrentProfileRegistryKey() override;
    const WCHAR* getCurrentProfileName() override;
    const WCHAR* product() const override { return u"Vrelion"; }
    const WCHAR* getProgramFolder() const override;
    bool isURL(const WCHAR* address) const override;
    Vr::ErrorStatus getRemoteFile(const WCHAR* url, WCHAR* localFile, bool ignoreCache) override;
    bool launchBrowserDialog(WCHAR* selectedURL, const WCHAR* dialogTitle,
                             const WCHAR* openButtonCaption, const WCHAR* startURL,
                             const WCHAR* registryRootKey, bool openButtonAlwaysEnabled) override;

private:
    // Bound while the state is still being constructed, so the constructor may only store it and
    // not use its parts.
    Host::State& m_host;
    // Each profile getter has its own string, so asking for the name does not disturb a key path
    // returned before.
    std::u16string m_profile_key;
    std::u16string m_profile_name;
};

}  // namespace vrelion
