/*
 * Carries out each key and value operation with one or two of the hive's statements and turns
 * SQLite's step results into registry error codes. A row means that the item was found, and the
 * end without a row becomes the error that suits the call, such as not found or no more items.
 * Other results go through the hive's Fail, together with a phrase for what was being done.
 * Creating a subkey, clearing a key and setting or deleting a value also stamp the affected key's
 * write time, so these calls take several statements and rely on the caller's transaction to stay
 * atomic.
 */
#include "key_store.h"

#include "base/time.h"

namespace registry::detail {

namespace {

// Runs a statement that answers no rows.
LONG Run(Hive& hive, Statement& st, const char* doing) {
    int result = st.Step();
    return result == SQLITE_DONE ? ERROR_SUCCESS : hive.Fail(result, doing);
}

// first_column holds the type and the next column the data. GetValue passes 0, as its query
// answers no name; ValueAt passes 1, because the name comes first there.
void ReadValueRow(const Statement& st, int first_column, Value* value) {
    value->type = static_cast<DWORD>(st.Int64(first_column));
    const BYTE* data = st.BlobData(first_column + 1);
    value->data.assign(data, data + st.BlobSize(first_column + 1));
}

}  // namespace

std::int64_t NowAsFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is undefined.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) |
                                     now.dwLowDateTime);
}

LONG KeyWriteTime(Hive& hive, KeyId key, std::int64_t* written) {
    Statement st = hive.Get(Sql::kKeyWritten);
    st.Bind(1, key);
    int result = st.Step();
    if (result == SQLITE_ROW) {
        *written = st.Int64(0);
        return ERROR_SUCCESS;
    }
    // The end without a row means that the id no longer names a key, for instance because the key
    // was deleted after the caller got the id.
    return result == SQLITE_DONE ? ERROR_KEY_DELETED : hive.Fail(result, "reading a key");
}

LONG FindChild(Hive& hive, KeyId parent, std::u16string_view name, KeyId* child) {
    Statement st = hive.Get(Sql::kFindChild);
    st.Bind(1, parent);
    st.Bind(2, name);
    int result = st.Step();
    if (result == SQLITE_ROW) {
        *child = st.Int64(0);
        return ERROR_SUCCESS;
    }
    return result == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : hive.Fail(result, "finding a key");
}

LONG CreateChild(Hive& hive, KeyId parent, std::u16string_view name, KeyId* child) {
    std::int64_t now = NowAsFileTime();
    {
        Statement st = hive.Get(Sql::kInsertKey);
        st.Bind(1, parent);
        st.Bind(2, name);
        st.Bind(3, now);
        if (LONG error = Run(hive, st, "creating a key"); error != ERROR_SUCCESS)
            return error;
    }
    *child = hive.LastInsertId();
    // A new subkey also changes its parent's write time. If this fails, *child is already set and
    // the row inserted, so the caller has to undo the transaction.
    return TouchKey(hive, parent);
}

LONG TouchKey(Hive& hive, KeyId key) {
    Statement st = hive.Get(Sql::kTouchKey);
    st.Bind(1, key);
    st.Bind(2, NowAsFileTime());
    return Run(hive, st, "writing a key");
}

LONG StatsOf(Hive& hive, KeyId key, KeyStats* stats) {
    {
        Statement st = hive.Get(Sql::kChildStats);
        st.Bind(1, key);
        int result = st.Step();
        // A row is expected even for a key without subkeys, so the end without a row counts as a
        // failure here, unlike in the lookups.
        if (result != SQLITE_ROW)
            return hive.Fail(result, "counting subkeys");
        stats->subkeys = static_cast<DWORD>(st.Int64(0));
        // The query measures names in bytes of UTF-16 while KeyStats counts characters: "Software"
        // comes as 16 and is stored as 8. The longest data below stays in bytes.
        stats->longest_subkey = static_cast<DWORD>(st.Int64(1) / 2);
    }
    Statement st = hive.Get(Sql::kValueStats);
    st.Bind(1, key);
    int result = st.Step();
    if (result != SQLITE_ROW)
        return hive.Fail(result, "counting values");
    stats->values = static_cast<DWORD>(st.Int64(0));
    stats->longest_value_name = static_cast<DWORD>(st.Int64(1) / 2);
    stats->longest_data = static_cast<DWORD>(st.Int64(2));
    return ERROR_SUCCESS;
}

LONG ChildAt(Hive& hive, KeyId parent, DWORD index, std::u16string* name, std::int64_t* written) {
    Statement st = hive.Get(Sql::kChildAt);
    st.Bind(1, parent);
    // Widening the unsigned index keeps large ones positive: 0xFFFFFFFF is bound as 4294967295,
    // not as -1.
    st.Bind(2, static_cast<std::int64_t>(index));
    int result = st.Step();
    if (result == SQLITE_ROW) {
        *name = st.Text(0);
        *written = st.Int64(1);
        return ERROR_SUCCESS;
    }
    return result == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : hive.Fail(result, "listing subkeys");
}

LONG HasChildren(Hive& hive, KeyId key, bool* has_children) {
    Statement st = hive.Get(Sql::kHasChildren);
    st.Bind(1, key);
    int result = st.Step();
    // A row and the end without one are both valid answers here; anything else is an error and
    // leaves *has_children unset.
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        return hive.Fail(result, "listing subkeys");
    *has_children = result == SQLITE_ROW;
    return ERROR_SUCCESS;
}

LONG DeleteKeyTree(Hive& hive, KeyId key) {
    // Subkeys and values go with it (ON DELETE CASCADE).
    Statement st = hive.Get(Sql::kDeleteKey);
    st.Bind(1, key);
    return Run(hive, st, "deleting a key");
}

// Unlike DeleteKeyTree this keeps the key's own row and therefore its id, and moves its write time
// even when there was nothing to delete.
LONG DeleteKeyContents(Hive& hive, KeyId key) {
    {
        Statement st = hive.Get(Sql::kDeleteChildren);
        st.Bind(1, key);
        if (LONG error = Run(hive, st, "deleting subkeys"); error != ERROR_SUCCESS)
            return error;
    }
    {
        Statement st = hive.Get(Sql::kDeleteValues);
        st.Bind(1, key);
        if (LONG error = Run(hive, st, "deleting values"); error != ERROR_SUCCESS)
            return error;
    }
    return TouchKey(hive, key);
}

LONG GetValue(Hive& hive, KeyId key, std::u16string_view name, Value* value) {
    Statement st = hive.Get(Sql::kGetValue);
    st.Bind(1, key);
    st.Bind(2, name);
    int result = st.Step();
    if (result == SQLITE_ROW) {
        // The name is filled in as the caller spelled it, not read back from the hive.
        value->name.assign(name);
        ReadValueRow(st, 0, value);
        return ERROR_SUCCESS;
    }
    return result == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : hive.Fail(result, "reading a value");
}

LONG SetValue(Hive& hive, KeyId key, std::u16string_view name, DWORD type, const BYTE* data,
              DWORD size) {
    {
        Statement st = hive.Get(Sql::kSetValue);
        st.Bind(1, key);
        st.Bind(2, name);
        st.Bind(3, static_cast<std::int64_t>(type));
        st.BindBlob(4, data, size);
        if (LONG error = Run(hive, st, "writing a value"); error != ERROR_SUCCESS)
            return error;
    }
    // The write time moves on every successful set, even when the new data equals the old.
    return TouchKey(hive, key);
}

LONG DeleteValue(Hive& hive, KeyId key, std::u16string_view name) {
    {
        Statement st = hive.Get(Sql::kDeleteValue);
        st.Bind(1, key);
        st.Bind(2, name);
        if (LONG error = Run(hive, st, "deleting a value"); error != ERROR_SUCCESS)
            return error;
    }
    // Deleting nothing is no error in SQL, so the row count tells whether the value existed. It
    // must be read before TouchKey, whose own statement would replace the count.
    if (hive.Changes() == 0)
        return ERROR_FILE_NOT_FOUND;
    return TouchKey(hive, key);
}

LONG ValueAt(Hive& hive, KeyId key, DWORD index, Value* value) {
    Statement st = hive.Get(Sql::kValueAt);
    st.Bind(1, key);
    st.Bind(2, static_cast<std::int64_t>(index));
    int result = st.Step();
    if (result == SQLITE_ROW) {
        value->name = st.Text(0);
        ReadValueRow(st, 1, value);
        return ERROR_SUCCESS;
    }
    // Running past the last value is how a caller that counts the index up from 0 learns to stop.
    return result == SQLITE_DONE ? ERROR_NO_MORE_ITEMS : hive.Fail(result, "listing values");
}

}  // namespace registry::detail
