// A key handle that closes itself.
#pragma once

#include "registry/registry.h"

namespace registry {

class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() { Reset(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    HKEY get() const { return m_key; }
    // For the out-parameter of RegOpenKeyExW and RegCreateKeyExW.
    PHKEY Receive() {
        Reset();
        return &m_key;
    }
    void Reset() {
        if (m_key)
            RegCloseKey(m_key);
        m_key = nullptr;
    }

private:
    HKEY m_key = nullptr;
};

}  // namespace registry
