// The process's registry: the two hives, the table of open key handles and the state of the
// scoped transaction, all behind one recursive mutex.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "hive.h"
#include "registry/registry.h"

namespace registry::detail {

enum class HiveId { kMachine = 0, kUser = 1 };
inline constexpr int kHiveCount = 2;

struct OpenKey {
    HiveId hive = HiveId::kMachine;
    KeyId key = kRootKey;
    REGSAM access = 0;
};

// How far each hive has joined the transactions open on this thread: 0 not at all, n when
// it has a transaction (level 1) and savepoints for levels 2..n.
struct TransactionState {
    int level = 0;
    bool broken = false;  // the hives were closed under it (ConfigureHives)
    std::array<int, kHiveCount> hive_levels{};
};

class State {
public:
    static State& Get();

    std::recursive_mutex& mutex() { return m_mutex; }

    // The open hive, opening it on first use (and again after it was found damaged). Open
    // failures are printed once until the next ConfigureHives.
    LONG AcquireHive(HiveId id, Hive** hive);

    void Configure(const std::string& machine_path, const std::string& user_path);
    std::string PathOf(HiveId id);

    HKEY AddHandle(const OpenKey& key);
    const OpenKey* FindHandle(HKEY handle) const;
    bool RemoveHandle(HKEY handle);

    TransactionState& transaction() { return m_transaction; }
    // Calls action(hive id, hive) for every open hive.
    template <typename Action>
    void ForEachOpenHive(Action action) {
        for (int i = 0; i < kHiveCount; ++i) {
            if (m_slots[i].hive)
                action(static_cast<HiveId>(i), *m_slots[i].hive);
        }
    }

private:
    State();
    void DropInheritedHives();
    void CloseAtExit();

    struct Slot {
        std::string configured;  // from ConfigureHives; empty for the environment or default
        std::string path;        // resolved when the hive is first wanted
        std::unique_ptr<Hive> hive;
        std::string reported;  // the open failure last printed
    };

    std::recursive_mutex m_mutex;
    std::array<Slot, kHiveCount> m_slots;
    std::unordered_map<std::uintptr_t, OpenKey> m_handles;
    std::uintptr_t m_next_handle = 0x1000;
    TransactionState m_transaction;
};

}  // namespace registry::detail
