// A dictionary of named objects: the system registry and the service dictionary.
#pragma once

#include <map>
#include <string>

#include "vrelion/rx_dictionary.h"

namespace vrelion {

class Dictionary : public VrRxDictionary {
public:
    VrRxObject* at(const WCHAR* name) const override;
    VrRxObject* atPut(const WCHAR* name, VrRxObject* object) override;
    VrRxObject* remove(const WCHAR* name) override;
    bool has(const WCHAR* name) const override;
    std::uint32_t numEntries() const override;

    // Takes out the entries whose objects the module at base defines; answers how many.
    int RemoveOfModule(const void* base);

private:
    std::map<std::u16string, VrRxObject*, std::less<>> m_entries;
};

}  // namespace vrelion
