/*
 * Keeps one table for the whole process that maps an object's address, which is also its handle,
 * to a shared reference. RegisterObject adds an entry, LookupObject hands out a further reference
 * and UnregisterObject drops the table's own. Each call takes the table's mutex, which guards the
 * map but not the objects' fields.
 */
#include "objects.h"

#include <mutex>
#include <unordered_map>

namespace gdi {
namespace {

struct HandleTable {
    std::mutex m_mutex;
    std::unordered_map<const void*, std::shared_ptr<GdiObject>> m_objects;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // lives until exit: stock objects use it
    return *table;
}

}  // namespace

void* RegisterObject(std::shared_ptr<GdiObject> object) {
    if (!object) {
        return nullptr;
    }
    void* handle = object.get();
    HandleTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    table.m_objects[handle] = std::move(object);
    return handle;
}

bool UnregisterObject(const void* handle) {
    // Being declared before the lock, it is destroyed after it, so a destructor that calls back
    // into the table cannot deadlock.
    std::shared_ptr<GdiObject> released;  // destroyed outside the lock
    HandleTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    auto it = table.m_objects.find(handle);
    if (it == table.m_objects.end()) {
        return false;
    }
    released = std::move(it->second);
    table.m_objects.erase(it);
    return true;
}

std::shared_ptr<GdiObject> LookupObject(const void* handle) {
    if (!handle) {
        return nullptr;
    }
    HandleTable& table = Table();
    std::lock_guard lock(table.m_mutex);
    auto it = table.m_objects.find(handle);
    return it == table.m_objects.end() ? nullptr : it->second;
}

}  // namespace gdi
