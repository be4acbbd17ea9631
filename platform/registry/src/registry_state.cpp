#include "registry_state.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "hive_paths.h"
#include "registry/hives.h"

namespace registry::detail {

namespace {

// Set in a child made by fork: the hives it inherited belong to the parent's connections.
std::atomic<bool> g_forked{false};

void OnForkChild() {
    g_forked.store(true);
}

}  // namespace

State& State::Get() {
    // Never destroyed: registry calls from other objects' destructors at exit still work.
    static State* state = new State();
    return *state;
}

State::State() {
    pthread_atfork(nullptr, nullptr, OnForkChild);
    // Closing the hives at exit folds each write-ahead log back into its hive file, so that
    // the hive is one file again (one that can be copied, as an installed machine hive is).
    std::atexit([] { State::Get().CloseAtExit(); });
}

void State::CloseAtExit() {
    // Another thread inside a transaction keeps its hives; they are still consistent.
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    if (g_forked.exchange(false)) {
        DropInheritedHives();
        return;
    }
    for (Slot& slot : m_slots)
        slot.hive.reset();
}

void State::DropInheritedHives() {
    for (Slot& slot : m_slots) {
        if (slot.hive) {
            slot.hive->Abandon();
            slot.hive.reset();
        }
    }
    // A transaction begun before the fork lives on in the parent; here it is gone.
    for (int& joined : m_transaction.hive_levels) {
        if (joined > 0)
            m_transaction.broken = true;
        joined = 0;
    }
}

LONG State::AcquireHive(HiveId id, Hive** hive) {
    if (g_forked.exchange(false))
        DropInheritedHives();
    Slot& slot = m_slots[static_cast<int>(id)];
    int& joined = m_transaction.hive_levels[static_cast<int>(id)];
    if (slot.hive && slot.hive->damaged() && joined == 0)
        slot.hive.reset();  // reopening checks it and moves it aside
    if (!slot.hive) {
        if (slot.path.empty())
            slot.path = PathOf(id);
        LONG error = ERROR_SUCCESS;
        std::string message;
        slot.hive =
            Hive::Open(slot.path, id == HiveId::kMachine ? HiveKind::kMachine : HiveKind::kUser,
                       &error, &message);
        if (!slot.hive) {
            if (message != slot.reported) {
                std::fprintf(stderr, "registry: %s\n", message.c_str());
                slot.reported = message;
            }
            return error;
        }
        slot.reported.clear();
    }
    *hive = slot.hive.get();
    return ERROR_SUCCESS;
}

void State::Configure(const std::string& machine_path, const std::string& user_path) {
    std::lock_guard lock(m_mutex);
    if (g_forked.exchange(false))
        DropInheritedHives();
    const std::string* paths[kHiveCount] = {&machine_path, &user_path};
    for (int i = 0; i < kHiveCount; ++i) {
        Slot& slot = m_slots[i];
        slot.hive.reset();  // closing rolls back whatever was not committed
        slot.configured = *paths[i];
        slot.path.clear();
        slot.reported.clear();
    }
    m_handles.clear();
    if (m_transaction.level > 0)
        m_transaction.broken = true;
    m_transaction.hive_levels = {};
}

std::string State::PathOf(HiveId id) {
    std::lock_guard lock(m_mutex);
    Slot& slot = m_slots[static_cast<int>(id)];
    if (!slot.path.empty())
        return slot.path;
    return id == HiveId::kMachine
               ? ResolveHivePath(slot.configured, kMachineHiveVariable, DefaultMachineHivePath)
               : ResolveHivePath(slot.configured, kUserHiveVariable, DefaultUserHivePath);
}

HKEY State::AddHandle(const OpenKey& key) {
    // Handle values are never reused, so a closed handle stays invalid.
    std::uintptr_t value = m_next_handle;
    m_next_handle += 4;
    m_handles.emplace(value, key);
    return reinterpret_cast<HKEY>(value);
}

const OpenKey* State::FindHandle(HKEY handle) const {
    auto found = m_handles.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == m_handles.end() ? nullptr : &found->second;
}

bool State::RemoveHandle(HKEY handle) {
    return m_handles.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
}

}  // namespace registry::detail
