// The reactors registered with one host object, and their notification.
#pragma once

#include <algorithm>
#include <vector>

#include "module_address.h"

namespace vrelion {

template <typename Reactor>
class ReactorList {
public:
    // Adding a reactor twice adds it once; null is ignored.
    void Add(Reactor* reactor) {
        if (reactor && !Contains(reactor))
            m_reactors.push_back(reactor);
    }
    bool Remove(const Reactor* reactor) {
        auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
        if (it == m_reactors.end())
            return false;
        m_reactors.erase(it);
        return true;
    }
    bool Contains(const Reactor* reactor) const {
        return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
    }
    std::size_t Size() const { return m_reactors.size(); }

    // Calls each reactor that was registered when the notification began and still is when
    // its turn comes, so that reactors may add and remove reactors (themselves too).
    template <typename Call>
    void Notify(Call&& call) const {
        const std::vector<Reactor*> snapshot = m_reactors;
        for (Reactor* reactor : snapshot) {
            if (Contains(reactor))
                call(reactor);
        }
    }

    // Removes the reactors whose class the module at base defines; answers how many.
    int RemoveOfModule(const void* base) {
        const auto gone = std::remove_if(m_reactors.begin(), m_reactors.end(), [base](Reactor* r) {
            return ModuleBaseOfObject(r) == base;
        });
        const int count = static_cast<int>(m_reactors.end() - gone);
        m_reactors.erase(gone, m_reactors.end());
        return count;
    }

private:
    std::vector<Reactor*> m_reactors;
};

}  // namespace vrelion
