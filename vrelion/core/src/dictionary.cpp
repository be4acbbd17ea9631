/*
 * Maps names to objects it does not own: entries are raw pointers, and taking one out or replacing
 * it hands the pointer back without deleting the object. Names are compared exactly, so letter
 * case counts. Null names are accepted everywhere and find nothing.
 */
#include "dictionary.h"

#include "module_address.h"

namespace vrelion {

VrRxObject* Dictionary::at(const WCHAR* name) const {
    if (!name)
        return nullptr;
    auto it = m_entries.find(std::u16string_view(name));
    return it == m_entries.end() ? nullptr : it->second;
}

VrRxObject* Dictionary::atPut(const WCHAR* name, VrRxObject* object) {
    if (!name || !object)
        return nullptr;
    // Null here means either that the name was new or that the arguments were refused. A non-null
    // result is the object that was replaced.
    auto [it, inserted] = m_entries.try_emplace(name, object);
    if (inserted)
        return nullptr;
    VrRxObject* previous = it->second;
    it->second = object;
    return previous;
}

VrRxObject* Dictionary::remove(const WCHAR* name) {
    if (!name)
        return nullptr;
    auto it = m_entries.find(std::u16string_view(name));
    if (it == m_entries.end())
        return nullptr;
    VrRxObject* object = it->second;
    m_entries.erase(it);
    return object;
}

bool Dictionary::has(const WCHAR* name) const {
    return name && m_entries.find(std::u16string_view(name)) != m_entries.end();
}

std::uint32_t Dictionary::numEntries() const {
    return static_cast<std::uint32_t>(m_entries.size());
}

int Dictionary::RemoveOfModule(const void* base) {
    int count = 0;
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (ModuleBaseOfObject(it->second) == base) {
            it = m_entries.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

}  // namespace vrelion
