// Services: named objects of modules that other modules depend on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary.h"
#include "vrelion/rx_dynamic_linker.h"

namespace vrelion {

class ServiceTable;

class Service : public VrRxService {
public:
    Service(ServiceTable& table, std::u16string name, const void* owner)
        : m_table(table), m_name(std::move(name)), m_owner(owner) {}

    const WCHAR* name() const override { return m_name.c_str(); }
    int dependencyCount() const override { return m_dependents; }
    void addDependency() override;
    void removeDependency() override;

    const void* Owner() const { return m_owner; }

private:
    ServiceTable& m_table;
    std::u16string m_name;
    const void* m_owner;  // the load address of the module that registered it
    int m_dependents = 0;
};

class ServiceTable {
public:
    // How a service's first and last dependency reach its module (the dynamic linker).
    using DependencyNotifier =
        std::function<void(const void* owner, VrRx::AppMsgCode message, Service* service)>;

    explicit ServiceTable(Dictionary& dictionary) : m_dictionary(dictionary) {}
    void SetNotifier(DependencyNotifier notifier) { m_notifier = std::move(notifier); }

    // Null when another owner registered the name.
    Service* Register(std::u16string_view name, const void* owner);
    Service* Find(std::u16string_view name) const;
    bool HasDependentsOf(const void* owner) const;
    // Removes the module's services; answers how many.
    int RemoveOfModule(const void* owner);

    void Notify(Service& service, VrRx::AppMsgCode message) {
        if (m_notifier)
            m_notifier(service.Owner(), message, &service);
    }

private:
    Dictionary& m_dictionary;
    DependencyNotifier m_notifier;
    std::vector<std::unique_ptr<Service>> m_services;
};

}  // namespace vrelion
