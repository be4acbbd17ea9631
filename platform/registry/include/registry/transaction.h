// A scoped registry transaction: every registry call made on this thread while it is alive
// belongs to it. Commit() makes them all visible at once; destruction without Commit()
// undoes them all, so a delete-and-rewrite is never seen or left half done.
//
// Each hive touched inside the transaction is locked for writing from its first use until
// the end, so other processes wait (up to the busy timeout) for their own writes; keep
// transactions short. A transaction spanning both hives commits the machine hive first and
// the user hive second: each hive's part is atomic, the pair is not.
//
// Transactions nest: an inner one that is not committed undoes only its own calls. While a
// transaction is alive, registry calls from other threads wait for it to end.
#pragma once

#include "base/types.h"

namespace registry {

class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // ERROR_SUCCESS, or the reason nothing was committed (everything is then rolled back).
    // Calling it again, or after a failure, answers ERROR_INVALID_HANDLE.
    LONG Commit();

private:
    int m_level = 0;
    bool m_finished = false;
};

}  // namespace registry
