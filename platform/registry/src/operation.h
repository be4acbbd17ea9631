// Every registry call is atomic: it runs in a transaction of its own, or, inside a
// registry::Transaction, in a savepoint of the hive's part of it.
#pragma once

#include "hive.h"
#include "registry_state.h"

namespace registry::detail {

enum class Access { kRead, kWrite };

class Operation {
public:
    Operation(State& state, HiveId id, Hive& hive, Access access)
        : m_state(state), m_id(id), m_hive(hive), m_access(access) {}
    // Undoes the call's writes unless Finish was called with success.
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    LONG Begin();
    // Commits (or, on failure, undoes) the call; answers result, or the commit's failure.
    LONG Finish(LONG result);

private:
    void Undo();

    State& m_state;
    HiveId m_id;
    Hive& m_hive;
    Access m_access;
    bool m_begun = false;
    bool m_in_transaction = false;
};

// Makes the hive part of the thread's open transactions, up to the innermost level. The
// hive is locked for writing from now to the end of the outermost transaction, so that a
// later write never finds another process's write in between.
LONG JoinTransaction(State& state, HiveId id, Hive& hive);

// Ends the innermost transaction level on every hive that joined it.
LONG EndTransactionLevel(State& state, bool commit);

}  // namespace registry::detail
