/*
 * Keeps the named services that modules register and counts their dependents. The table owns the
 * Service objects and mirrors them by name in a dictionary. A service reports to its table when
 * its count leaves zero or returns to it, and the table passes that on to the notifier, if one is
 * set.
 */
#include "services.h"

namespace vrelion {

void Service::addDependency() {
    if (++m_dependents == 1)
        m_table.Notify(*this, VrRx::kDependencyMsg);
}

void Service::removeDependency() {
    // A release without a matching addDependency is ignored, so the count never goes negative.
    if (m_dependents == 0)
        return;
    if (--m_dependents == 0)
        m_table.Notify(*this, VrRx::kNoDependencyMsg);
}

Service* ServiceTable::Register(std::u16string_view name, const void* owner) {
    if (name.empty())
        return nullptr;
    if (Service* existing = Find(name))
        return existing->Owner() == owner ? existing : nullptr;
    m_services.push_back(std::make_unique<Service>(*this, std::u16string(name), owner));
    Service* service = m_services.back().get();
    m_dictionary.atPut(service->name(), service);
    return service;
}

Service* ServiceTable::Find(std::u16string_view name) const {
    for (const auto& service : m_services) {
        if (name == service->name())
            return service.get();
    }
    return nullptr;
}

bool ServiceTable::HasDependentsOf(const void* owner) const {
    for (const auto& service : m_services) {
        if (service->Owner() == owner && service->dependencyCount() > 0)
            return true;
    }
    return false;
}

int ServiceTable::RemoveOfModule(const void* owner) {
    int count = 0;
    for (auto it = m_services.begin(); it != m_services.end();) {
        if ((*it)->Owner() == owner) {
            // The name may by now stand for another object, which must stay. The check needs the
            // service alive, so it precedes the erase.
            if (m_dictionary.at((*it)->name()) == it->get())
                m_dictionary.remove((*it)->name());
            it = m_services.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

}  // namespace vrelion
