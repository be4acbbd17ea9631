// Kernel-style handles for the objects platform/fs hands out (open files, searches).
// Internal to platform/fs.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "base/types.h"

namespace fs::detail {

// Values come from one counter shared by every table, in steps of 4 as the system's do, so
// that a handle of one kind is never taken for another and a closed handle is not reused.
HANDLE NextHandleValue();

template <typename T>
class HandleTable {
public:
    HANDLE Add(std::shared_ptr<T> object) {
        HANDLE handle = NextHandleValue();
        std::lock_guard lock(m_mutex);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }
    std::shared_ptr<T> Find(HANDLE handle) const {
        std::lock_guard lock(m_mutex);
        auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second;
    }
    std::shared_ptr<T> Remove(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return nullptr;
        auto object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

private:
    mutable std::mutex m_mutex;
    std::map<HANDLE, std::shared_ptr<T>> m_objects;
};

}  // namespace fs::detail
