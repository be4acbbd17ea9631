#include "registry/transaction.h"

#include "base/error.h"
#include "operation.h"
#include "registry_state.h"

namespace registry {

using detail::State;

Transaction::Transaction() {
    State& state = State::Get();
    // Held until the transaction ends: other threads' calls wait for it.
    state.mutex().lock();
    detail::TransactionState& txn = state.transaction();
    if (txn.level == 0)
        txn.broken = false;
    m_level = ++txn.level;
}

Transaction::~Transaction() {
    State& state = State::Get();
    if (!m_finished) {
        detail::TransactionState& txn = state.transaction();
        // Levels inside this one that were left open are undone with it.
        while (txn.level >= m_level) {
            if (!txn.broken)
                detail::EndTransactionLevel(state, false);
            --txn.level;
        }
    }
    state.mutex().unlock();
}

LONG Transaction::Commit() {
    if (m_finished)
        return ERROR_INVALID_HANDLE;
    State& state = State::Get();
    detail::TransactionState& txn = state.transaction();
    if (txn.level != m_level)
        return ERROR_INVALID_PARAMETER;  // an inner transaction is still open
    m_finished = true;
    LONG result = txn.broken ? ERROR_INVALID_HANDLE : detail::EndTransactionLevel(state, true);
    --txn.level;
    return result;
}

}  // namespace registry
