// The observers of window destruction.

#include "win/destroy_observer.h"

#include <algorithm>
#include <vector>

#include "internal.h"

namespace win {
namespace {

struct Entry {
    DestroyObserver observer;
    void* context;
};

struct Observers {
    std::vector<Entry> entries;
    int notifying = 0;  // depth of NotifyDestroyObservers calls in progress
};

Observers& TheObservers() {
    static auto* observers = new Observers();
    return *observers;
}

}  // namespace

void AddDestroyObserver(DestroyObserver observer, void* context) {
    if (observer) {
        TheObservers().entries.push_back(Entry{observer, context});
    }
}

void RemoveDestroyObserver(DestroyObserver observer, void* context) {
    auto& all = TheObservers();
    auto it = std::find_if(all.entries.begin(), all.entries.end(), [&](const Entry& e) {
        return e.observer == observer && e.context == context;
    });
    if (it == all.entries.end()) {
        return;
    }
    if (all.notifying > 0) {
        it->observer = nullptr;  // a notification is walking the list: compacted after it
    } else {
        all.entries.erase(it);
    }
}

namespace detail {

void NotifyDestroyObservers(HWND hwnd) {
    auto& all = TheObservers();
    ++all.notifying;
    // By index and copied out: an observer may add or remove observers, growing the list.
    for (std::size_t i = 0; i < all.entries.size(); ++i) {
        const Entry entry = all.entries[i];
        if (entry.observer) {
            entry.observer(hwnd, entry.context);
        }
    }
    if (--all.notifying == 0) {
        std::erase_if(all.entries, [](const Entry& e) { return e.observer == nullptr; });
    }
}

}  // namespace detail
}  // namespace win
