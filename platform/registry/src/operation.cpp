/*
 * Maps registry calls and nested transactions onto SQLite transactions and savepoints, separately
 * for each hive. Operation wraps one call: Begin opens a transaction, or joins the thread's open
 * one and sets a savepoint for a write, and Finish or the destructor closes what Begin opened. A
 * hive joins an open transaction only when a call first uses it, and hive_levels records how deep
 * it has joined. Level 1 is the SQLite transaction itself, and deeper levels are savepoints named
 * after their number. EndTransactionLevel unwinds one level on the hives that reached it.
 */
#include "operation.h"

#include <string>

namespace registry::detail {

namespace {

LONG RunStatement(Hive& hive, Sql sql, const char* doing) {
    Statement st = hive.Get(sql);
    int result = st.Step();
    return result == SQLITE_DONE ? ERROR_SUCCESS : hive.Fail(result, doing);
}

// For SQL whose text varies with the savepoint's level. Exec reports success as SQLITE_OK, where
// stepping a statement ends with SQLITE_DONE.
LONG RunText(Hive& hive, const std::string& sql, const char* doing) {
    int result = hive.Exec(sql);
    return result == SQLITE_OK ? ERROR_SUCCESS : hive.Fail(result, doing);
}

std::string SavepointName(int level) {
    return "txn" + std::to_string(level);
}

}  // namespace

LONG JoinTransaction(State& state, HiveId id, Hive& hive) {
    TransactionState& txn = state.transaction();
    int& joined = txn.hive_levels[static_cast<int>(id)];
    if (joined == 0) {
        // A read-only hive can only be read, and cannot take the write lock.
        Sql begin = hive.read_only() ? Sql::kBegin : Sql::kBeginImmediate;
        if (LONG error = RunStatement(hive, begin, "starting a transaction");
            error != ERROR_SUCCESS)
            return error;
        joined = 1;
    }
    // Catches up with levels opened since the hive was last used: at level 3 a hive not yet joined
    // begins its transaction, then sets txn2 and txn3. The count rises only after each success, so
    // it matches what is really open if a savepoint fails.
    while (joined < txn.level) {
        if (LONG error = RunText(hive, "SAVEPOINT " + SavepointName(joined + 1),
                                 "starting a nested transaction");
            error != ERROR_SUCCESS)
            return error;
        ++joined;
    }
    return ERROR_SUCCESS;
}

LONG EndTransactionLevel(State& state, bool commit) {
    TransactionState& txn = state.transaction();
    LONG outcome = ERROR_SUCCESS;
    // The machine hive commits first; once one hive's commit failed, the rest roll back.
    state.ForEachOpenHive([&](HiveId id, Hive& hive) {
        int& joined = txn.hive_levels[static_cast<int>(id)];
        // A hive that was not used at this level has nothing to end: at level 2, a hive with
        // joined 1 has no txn2, and its transaction belongs to the outer level.
        if (joined != txn.level || joined == 0)
            return;
        bool keep = commit && outcome == ERROR_SUCCESS;
        LONG error = ERROR_SUCCESS;
        if (joined == 1) {
            error = keep ? RunStatement(hive, Sql::kCommit, "committing a transaction")
                         : RunStatement(hive, Sql::kRollback, "rolling back a transaction");
            // SQLite can leave the transaction open after a failed commit, and the hive's next
            // BEGIN would then fail.
            if (error != ERROR_SUCCESS && keep)
                RunStatement(hive, Sql::kRollback, "rolling back a transaction");
        } else {
            std::string name = SavepointName(joined);
            // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so the RELEASE
            // below is needed in both cases.
            if (!keep)
                error = RunText(hive, "ROLLBACK TO " + name, "rolling back a transaction");
            LONG released = RunText(hive, "RELEASE " + name, "ending a nested transaction");
            if (error == ERROR_SUCCESS)
                error = released;
        }
        // Only a failure to keep changes becomes the outcome; a failed rollback is not reported to
        // the caller.
        if (keep && error != ERROR_SUCCESS)
            outcome = error;
        --joined;
    });
    return outcome;
}

Operation::~Operation() {
    if (m_begun)
        Undo();
}

LONG Operation::Begin() {
    // A transaction marked broken is not joined; the call then runs in a transaction of its own.
    if (m_state.transaction().level > 0 && !m_state.transaction().broken) {
        m_in_transaction = true;
        if (LONG error = JoinTransaction(m_state, m_id, m_hive); error != ERROR_SUCCESS)
            return error;
        // A read changes nothing that would need undoing, so it gets no savepoint.
        if (m_access == Access::kWrite) {
            if (LONG error = RunStatement(m_hive, Sql::kSavepoint, "starting a write");
                error != ERROR_SUCCESS)
                return error;
        }
    } else {
        // A write takes the write lock at once: a read that later turned into a write would
        // fail outright when another process had written in between.
        Sql begin = m_access == Access::kWrite ? Sql::kBeginImmediate : Sql::kBegin;
        if (LONG error = RunStatement(m_hive, begin, "starting a transaction");
            error != ERROR_SUCCESS)
            return error;
    }
    // Set only once everything is open. After a failed Begin, Finish just passes its argument
    // through and the destructor undoes nothing.
    m_begun = true;
    return ERROR_SUCCESS;
}

LONG Operation::Finish(LONG result) {
    if (!m_begun)
        return result;
    if (result != ERROR_SUCCESS) {
        Undo();
        return result;
    }
    // Cleared before the closing statement, so the destructor does not undo the call a second
    // time.
    m_begun = false;
    if (m_in_transaction) {
        if (m_access == Access::kRead)
            return ERROR_SUCCESS;
        // Releasing merges the writes into the surrounding transaction; they become permanent only
        // when its outermost level commits.
        return RunStatement(m_hive, Sql::kRelease, "finishing a write");
    }
    LONG error = RunStatement(m_hive, Sql::kCommit, "committing");
    if (error != ERROR_SUCCESS)
        RunStatement(m_hive, Sql::kRollback, "rolling back");
    return error;
}

void Operation::Undo() {
    m_begun = false;
    if (m_in_transaction) {
        if (m_access == Access::kWrite) {
            // Going back to the savepoint does not remove it, so it is released as well. The
            // surrounding transaction and its earlier writes stay.
            RunStatement(m_hive, Sql::kRollbackToSavepoint, "undoing a write");
            RunStatement(m_hive, Sql::kRelease, "undoing a write");
        }
        return;
    }
    RunStatement(m_hive, Sql::kRollback, "rolling back");
}

}  // namespace registry::detail
