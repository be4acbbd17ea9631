// The Reg* calls over the hives. Each call takes the registry's lock, finds the hive and key
// of its handle, checks the handle's access rights, and runs as one operation (operation.h).

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "key_store.h"
#include "operation.h"
#include "registry/registry.h"
#include "registry_state.h"

using namespace registry::detail;

namespace {

// Splits a path into names, walks them down from the handle's key and copies what is found into
// the caller's buffers. Apart from closing and flushing, the public functions do this through a
// KeyCall, whose constructor prepares the work and whose Finish takes the result and gives the
// code to return. error() has to be checked first, because the hive and the operation may not
// exist after a failed start. The lock lasts as long as the KeyCall, so new handles enter the
// shared State under it.
constexpr REGSAM kDeleteRight = 0x00010000;  // DELETE, a standard right
// Asking for even one of these bits on a read-only hive makes an open fail, so KEY_ALL_ACCESS is
// refused there as well.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | kDeleteRight;
// Counted in UTF-16 units without the null, and applied to each name of a path, not to the whole
// path.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

using Names = std::vector<std::u16string_view>;

// Splits "a\b\c" into its names. A trailing backslash is ignored; an empty name elsewhere
// (a leading backslash, two in a row) is not a path.
LONG SplitSubKey(LPCWSTR subkey, Names* names) {
    // No path and an empty path both leave names empty, which callers take to mean the handle's
    // own key.
    if (!subkey)
        return ERROR_SUCCESS;
    // The names are views into the caller's string, so they are good only while that string lives,
    // which covers the one call.
    std::u16string_view path(subkey);
    // Only one backslash is dropped: "a\" gives "a", while "a\\" still ends in an empty name and
    // is refused. A lone "\" becomes the empty path.
    if (!path.empty() && path.back() == u'\\')
        path.remove_suffix(1);
    if (path.empty())
        return ERROR_SUCCESS;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = path.find(u'\\', start);
        // For the last name end is npos, and substr cuts the oversized count at the end of the
        // path. With "ab\c" the first pass takes 2 characters from 0 and the second takes the rest
        // from 3.
        std::u16string_view name = path.substr(start, end - start);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        if (name.size() > kMaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        names->push_back(name);
        if (end == std::u16string_view::npos)
            return ERROR_SUCCESS;
        start = end + 1;
    }
}

// A null name and an empty one both mean the default value. The null has to be caught here, since
// a string_view cannot be built from it.
std::u16string_view ValueName(LPCWSTR name) {
    return name ? std::u16string_view(name) : std::u16string_view();
}

// What a handle stands for.
struct Target {
    HiveId hive = HiveId::kMachine;
    // For HKEY_CLASSES_ROOT this is a placeholder until KeyCall resolves the real key inside the
    // operation.
    KeyId key = kRootKey;
    REGSAM access = KEY_ALL_ACCESS;
    // Set for the three root handles. It spares them the existence check on a miss and keeps
    // RegDeleteKeyW from removing them.
    bool predefined = false;
    bool classes_root = false;  // HKEY_CLASSES_ROOT: the machine hive's Software\Classes
};

// Needs the registry's lock, since it reads the handle table. Only the handle is examined here,
// not whether its key still exists. On failure the target stays as it was.
LONG LookUp(State& state, HKEY handle, Target* target) {
    // Both roots live in the machine hive. The last flag tells them apart, as finding
    // Software\Classes takes hive reads that are not possible yet.
    if (handle == HKEY_LOCAL_MACHINE || handle == HKEY_CLASSES_ROOT) {
        *target =
            Target{HiveId::kMachine, kRootKey, KEY_ALL_ACCESS, true, handle == HKEY_CLASSES_ROOT};
        return ERROR_SUCCESS;
    }
    if (handle == HKEY_CURRENT_USER) {
        *target = Target{HiveId::kUser, kRootKey, KEY_ALL_ACCESS, true, false};
        return ERROR_SUCCESS;
    }
    const OpenKey* key = state.FindHandle(handle);
    if (!key)
        return ERROR_INVALID_HANDLE;
    *target = Target{key->hive, key->key, key->access, false, false};
    return ERROR_SUCCESS;
}

// When a call checks that the handle's key still exists: first, or only when the call
// found nothing (a read that finds a value or a subkey has shown that the key exists, and
// saves a statement).
enum class KeyCheck { kFirst, kOnMiss };

// One call on the key of a handle: locked, checked, and inside an operation.
class KeyCall {
public:
    // A constructor cannot return a code, so the outcome of Start is kept for error(). The lock is
    // taken before Start touches the state.
    KeyCall(HKEY handle, REGSAM needed, Access access, KeyCheck check = KeyCheck::kFirst)
        : m_lock(State::Get().mutex()), m_state(State::Get()) {
        m_error = Start(handle, needed, access, check);
    }

    // Anything but ERROR_SUCCESS means there is no running operation: return the code and do not
    // call Finish.
    LONG error() const { return m_error; }
    Hive& hive() { return *m_hive; }
    KeyId key() const { return m_target.key; }
    const Target& target() const { return m_target; }
    // Filled only when the key was checked at the start. With KeyCheck::kOnMiss on an ordinary
    // handle it stays 0.
    std::int64_t written() const { return m_written; }

    // With KeyCheck::kOnMiss: a call that found nothing tells whether the key itself is gone.
    LONG Finish(LONG result) {
        // Only these two codes say that nothing was found. If the key is still there the first
        // result stands, otherwise the error of the key check replaces it.
        if (m_check_on_miss && (result == ERROR_FILE_NOT_FOUND || result == ERROR_NO_MORE_ITEMS)) {
            std::int64_t written = 0;
            if (LONG error = KeyWriteTime(*m_hive, m_target.key, &written); error != ERROR_SUCCESS)
                result = error;
        }
        // Ends the operation with the final result, so the key check above still runs inside it.
        return m_operation->Finish(result);
    }

private:
    LONG Start(HKEY handle, REGSAM needed, Access access, KeyCheck check) {
        if (LONG error = LookUp(m_state, handle, &m_target); error != ERROR_SUCCESS)
            return error;
        // All the needed bits must be present. With needed at 0 this passes for every handle,
        // which is how opening a subkey asks nothing of its parent.
        if ((m_target.access & needed) != needed)
            return ERROR_ACCESS_DENIED;
        if (LONG error = m_state.AcquireHive(m_target.hive, &m_hive); error != ERROR_SUCCESS)
            return error;
        // The root handles carry KEY_ALL_ACCESS, so the rights check alone would let a write
        // through to a read-only hive.
        if (access == Access::kWrite && m_hive->read_only())
            return ERROR_ACCESS_DENIED;
        // From here to Begin a failure returns directly. Once Begin has succeeded, errors have to
        // go through Finish so that the operation is ended.
        m_operation.emplace(m_state, m_target.hive, *m_hive, access);
        if (LONG error = m_operation->Begin(); error != ERROR_SUCCESS)
            return error;
        // Must come before the existence check, which would otherwise look at the hive's root key
        // instead of Software\Classes.
        if (m_target.classes_root) {
            if (LONG error = ResolveClassesRoot(access); error != ERROR_SUCCESS)
                return m_operation->Finish(error);
        }
        // The roots always exist, and their write time is cheap to have.
        m_check_on_miss = check == KeyCheck::kOnMiss && !m_target.predefined;
        // Reading the write time doubles as the existence check: it fails for a deleted key and
        // otherwise supplies written().
        if (!m_check_on_miss) {
            if (LONG error = KeyWriteTime(*m_hive, m_target.key, &m_written);
                error != ERROR_SUCCESS)
                return m_operation->Finish(error);
        }
        return ERROR_SUCCESS;
    }

    // The machine hive creates Software\Classes when it is opened; a write puts it back
    // should it have been deleted since.
    LONG ResolveClassesRoot(Access access) {
        KeyId key = kRootKey;
        for (std::u16string_view name : {u"Software", u"Classes"}) {
            KeyId child = 0;
            LONG error = FindChild(*m_hive, key, name, &child);
            // A read leaves the key missing and reports ERROR_FILE_NOT_FOUND, which
            // RegCreateKeyExW takes as the sign to go on to its write.
            if (error == ERROR_FILE_NOT_FOUND && access == Access::kWrite)
                error = CreateChild(*m_hive, key, name, &child);
            if (error != ERROR_SUCCESS)
                return error;
            key = child;
        }
        // Replaces the placeholder only after both names were found, so later steps treat the
        // target like an ordinary key.
        m_target.key = key;
        return ERROR_SUCCESS;
    }

    // Declared first so that it is destroyed last: the operation below is torn down while the lock
    // is still held. The mutex is recursive because RegCreateKeyExW already holds it when it makes
    // a KeyCall.
    std::lock_guard<std::recursive_mutex> m_lock;
    State& m_state;
    Target m_target;
    Hive* m_hive = nullptr;
    // Empty until the handle, its rights and its hive have been checked, because an Operation
    // needs the hive to be built.
    std::optional<Operation> m_operation;
    std::int64_t m_written = 0;
    bool m_check_on_miss = false;
    LONG m_error = ERROR_SUCCESS;
};

// Walks names down from key. With create, missing keys are made and *created tells whether
// any was.
LONG Walk(Hive& hive, KeyId key, const Names& names, bool create, KeyId* found,
          bool* created = nullptr) {
    // With no names the loop does not run and the starting key itself is the answer, without a
    // look at the hive. That is why callers with an empty path need the key checked first.
    for (std::u16string_view name : names) {
        KeyId child = 0;
        LONG error = FindChild(hive, key, name, &child);
        // Only a missing key leads to creation; other errors end the walk. For "A\B\C" with only A
        // present, B and C are made and *created is true.
        if (error == ERROR_FILE_NOT_FOUND && create) {
            error = CreateChild(hive, key, name, &child);
            if (created)
                *created = true;
        }
        if (error != ERROR_SUCCESS)
            return error;
        key = child;
    }
    *found = key;
    return ERROR_SUCCESS;
}

// Walks to the parent of the last name and then to the key itself.
LONG WalkToLast(Hive& hive, KeyId key, const Names& names, KeyId* parent, KeyId* target) {
    // names must not be empty, or end() - 1 is invalid; both callers deal with the empty path
    // beforehand. With a single name nothing leads, and the parent is the starting key.
    Names leading(names.begin(), names.end() - 1);
    if (LONG error = Walk(hive, key, leading, false, parent); error != ERROR_SUCCESS)
        return error;
    return FindChild(hive, *parent, names.back(), target);
}

// Splits the 64-bit time into halves: 0x100000002 gives a low part of 2 and a high part of 1. A
// null time means the caller does not want it.
void FillFileTime(std::int64_t written, PFILETIME time) {
    if (!time)
        return;
    auto value = static_cast<std::uint64_t>(written);
    time->dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    time->dwHighDateTime = static_cast<DWORD>(value >> 32);
}

// Copies a name and its null into a buffer of *size characters.
LONG CopyName(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    // *size counts the null on the way in but not on the way out: "Entry1" needs 7 and reports 6.
    // When the buffer is too small, *size is left unchanged.
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = u'\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Copies data as RegQueryValueExW does: the size only, or the data when it fits.
LONG CopyData(const std::vector<BYTE>& data, LPBYTE buffer, LPDWORD size) {
    // Without a size there is nowhere to report to, which is a success. Callers have already
    // refused a buffer that comes without a size.
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(data.size());
    // For 6 bytes of data and a size of 5, the size becomes 6 and the buffer stays untouched, so
    // the caller can retry with enough room.
    if (buffer && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // Empty data skips the copy, as the vector's pointer may then be null.
    if (buffer && needed)
        std::memcpy(buffer, data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Reports an empty class. The null is written only if the buffer has room for one character, and
// the size excludes it.
void ClearClass(LPWSTR buffer, LPDWORD size) {
    if (!size)
        return;
    if (buffer && *size > 0)
        buffer[0] = u'\0';
    *size = 0;
}

// Call this with the registry's lock held and only after Finish has succeeded, so that a failed
// call leaves no handle behind.
HKEY NewHandle(const Target& target, KeyId key, REGSAM access) {
    return State::Get().AddHandle(OpenKey{target.hive, key, access});
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Names names;
    if (LONG error = SplitSubKey(lpSubKey, &names); error != ERROR_SUCCESS)
        return error;
    // An empty path finds its key without reading the hive, so a deleted key would go unnoticed
    // unless it is checked first.
    KeyCall call(hKey, 0, Access::kRead, names.empty() ? KeyCheck::kFirst : KeyCheck::kOnMiss);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    // Refused at the open, so a caller learns at once that the hive cannot be written, not at its
    // first write.
    if ((samDesired & kWriteRights) && call.hive().read_only())
        return call.Finish(ERROR_ACCESS_DENIED);
    KeyId key = 0;
    LONG result = call.Finish(Walk(call.hive(), call.key(), names, false, &key));
    if (result == ERROR_SUCCESS)
        *phkResult = NewHandle(call.target(), key, samDesired);
    return result;
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                        DWORD dwOptions, REGSAM samDesired,
                        const _SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    Names names;
    if (LONG error = SplitSubKey(lpSubKey, &names); error != ERROR_SUCCESS)
        return error;

    // Held across both calls below, so that no other thread can add or delete the key between the
    // look and the write.
    std::lock_guard lock(State::Get().mutex());
    // Most calls find the key there already: that needs no write lock, so look first.
    {
        // Needs no right on the handle, because opening a key that exists is allowed whatever the
        // parent handle may do. A deleted parent is reported here and never reaches the write.
        KeyCall call(hKey, 0, Access::kRead);
        // Not found: HKEY_CLASSES_ROOT's own key is missing, and the write below makes it.
        if (call.error() != ERROR_SUCCESS && call.error() != ERROR_FILE_NOT_FOUND)
            return call.error();
        if (call.error() == ERROR_SUCCESS) {
            if ((samDesired & kWriteRights) && call.hive().read_only())
                return call.Finish(ERROR_ACCESS_DENIED);
            KeyId key = 0;
            LONG found = Walk(call.hive(), call.key(), names, false, &key);
            // Success and real failures both end here; only a missing key goes on to be created.
            if (found != ERROR_FILE_NOT_FOUND) {
                LONG result = call.Finish(found);
                if (result == ERROR_SUCCESS) {
                    *phkResult = NewHandle(call.target(), key, samDesired);
                    if (lpdwDisposition)
                        *lpdwDisposition = REG_OPENED_EXISTING_KEY;
                }
                return result;
            }
            // A missing key is the expected outcome here, so the read ends as a success before the
            // write operation starts.
            call.Finish(ERROR_SUCCESS);
        }
    }
    // Only now is KEY_CREATE_SUB_KEY demanded. A read-only hive is turned down here too.
    KeyCall call(hKey, KEY_CREATE_SUB_KEY, Access::kWrite);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    KeyId key = 0;
    bool created = false;
    LONG result = call.Finish(Walk(call.hive(), call.key(), names, true, &key, &created));
    if (result == ERROR_SUCCESS) {
        *phkResult = NewHandle(call.target(), key, samDesired);
        if (lpdwDisposition)
            *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return result;
}

LSTATUS RegCloseKey(HKEY hKey) {
    State& state = State::Get();
    std::lock_guard lock(state.mutex());
    // The roots are not in the handle table, so closing one does nothing and succeeds.
    if (hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_CURRENT_USER || hKey == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    return state.RemoveHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    KeyCall call(hKey, KEY_QUERY_VALUE, Access::kRead, KeyCheck::kOnMiss);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    Value value;
    LONG result = GetValue(call.hive(), call.key(), ValueName(lpValueName), &value);
    // The type is given even when the data does not fit, so a caller that gets ERROR_MORE_DATA
    // already knows it.
    if (result == ERROR_SUCCESS) {
        if (lpType)
            *lpType = value.type;
        result = CopyData(value.data, lpData, lpcbData);
    }
    return call.Finish(result);
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData) {
    // A null pointer with a size of 0 is allowed and stores an empty value.
    if (!lpData && cbData > 0)
        return ERROR_INVALID_PARAMETER;
    std::u16string_view name = ValueName(lpValueName);
    if (name.size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    KeyCall call(hKey, KEY_SET_VALUE, Access::kWrite);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    return call.Finish(SetValue(call.hive(), call.key(), name, dwType, lpData, cbData));
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                      LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                      PFILETIME lpftLastWriteTime) {
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    KeyCall call(hKey, KEY_ENUMERATE_SUB_KEYS, Access::kRead, KeyCheck::kOnMiss);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    std::u16string name;
    std::int64_t written = 0;
    LONG result = ChildAt(call.hive(), call.key(), dwIndex, &name, &written);
    // The class and the time are written only after the name has fitted. On ERROR_MORE_DATA the
    // caller's other outputs are untouched.
    if (result == ERROR_SUCCESS)
        result = CopyName(name, lpName, lpcchName);
    if (result == ERROR_SUCCESS) {
        ClearClass(lpClass, lpcchClass);
        FillFileTime(written, lpftLastWriteTime);
    }
    return call.Finish(result);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    KeyCall call(hKey, KEY_QUERY_VALUE, Access::kRead, KeyCheck::kOnMiss);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    Value value;
    LONG result = ValueAt(call.hive(), call.key(), dwIndex, &value);
    if (result == ERROR_SUCCESS)
        result = CopyName(value.name, lpValueName, lpcchValueName);
    // The name is settled before the data, so when only the data is too big the name, its length
    // and the type have already been delivered.
    if (result == ERROR_SUCCESS) {
        if (lpType)
            *lpType = value.type;
        result = CopyData(value.data, lpData, lpcbData);
    }
    return call.Finish(result);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    KeyCall call(hKey, KEY_SET_VALUE, Access::kWrite);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    return call.Finish(DeleteValue(call.hive(), call.key(), ValueName(lpValueName)));
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    Names names;
    if (LONG error = SplitSubKey(lpSubKey, &names); error != ERROR_SUCCESS)
        return error;
    // Deleting the handle's own key takes the delete right on that handle. A key named by a path
    // is deleted without asking for rights on the parent handle.
    KeyCall call(hKey, names.empty() ? kDeleteRight : 0, Access::kWrite);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    if (names.empty()) {
        // The handle's own key; the roots cannot go.
        if (call.target().predefined)
            return call.Finish(ERROR_ACCESS_DENIED);
        bool has_children = false;
        LONG result = HasChildren(call.hive(), call.key(), &has_children);
        if (result == ERROR_SUCCESS && has_children)
            result = ERROR_ACCESS_DENIED;
        if (result == ERROR_SUCCESS)
            result = DeleteKeyTree(call.hive(), call.key());
        return call.Finish(result);
    }
    // The children are checked before the delete, since DeleteKeyTree would take them along. The
    // parent is touched last, once the key is gone.
    KeyId parent = 0, key = 0;
    LONG result = WalkToLast(call.hive(), call.key(), names, &parent, &key);
    bool has_children = false;
    if (result == ERROR_SUCCESS)
        result = HasChildren(call.hive(), key, &has_children);
    if (result == ERROR_SUCCESS && has_children)
        result = ERROR_ACCESS_DENIED;
    if (result == ERROR_SUCCESS)
        result = DeleteKeyTree(call.hive(), key);
    if (result == ERROR_SUCCESS)
        result = TouchKey(call.hive(), parent);
    return call.Finish(result);
}

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
    Names names;
    if (LONG error = SplitSubKey(lpSubKey, &names); error != ERROR_SUCCESS)
        return error;
    // Clearing out the handle's own key means listing and removing what it holds, so those rights
    // are needed. The delete right is not, because the key itself stays.
    REGSAM needed = names.empty() ? KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE : 0;
    KeyCall call(hKey, needed, Access::kWrite);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    if (names.empty())
        return call.Finish(DeleteKeyContents(call.hive(), call.key()));
    KeyId parent = 0, key = 0;
    LONG result = WalkToLast(call.hive(), call.key(), names, &parent, &key);
    if (result == ERROR_SUCCESS)
        result = DeleteKeyTree(call.hive(), key);
    if (result == ERROR_SUCCESS)
        result = TouchKey(call.hive(), parent);
    return call.Finish(result);
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                         LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                         LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                         LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    // Uses the check at the start, because written() has to hold the key's time by the end.
    KeyCall call(hKey, KEY_QUERY_VALUE, Access::kRead);
    if (call.error() != ERROR_SUCCESS)
        return call.error();
    KeyStats stats;
    LONG result = StatsOf(call.hive(), call.key(), &stats);
    if (result == ERROR_SUCCESS) {
        ClearClass(lpClass, lpcchClass);
        // The pairs must share one type for the list to be deduced, hence DWORD{0} and not a plain
        // 0. Null outputs are skipped one by one.
        for (auto [out, value] :
             {std::pair{lpcSubKeys, stats.subkeys},
              std::pair{lpcbMaxSubKeyLen, stats.longest_subkey},
              std::pair{lpcbMaxClassLen, DWORD{0}}, std::pair{lpcValues, stats.values},
              std::pair{lpcbMaxValueNameLen, stats.longest_value_name},
              std::pair{lpcbMaxValueLen, stats.longest_data},
              std::pair{lpcbSecurityDescriptor, DWORD{0}}}) {
            if (out)
                *out = value;
        }
        FillFileTime(call.written(), lpftLastWriteTime);
    }
    return call.Finish(result);
}

// Flushes the whole hive, not one key. It runs without an operation, asks for no right and does
// not check that the handle's key still exists.
LSTATUS RegFlushKey(HKEY hKey) {
    State& state = State::Get();
    std::lock_guard lock(state.mutex());
    Target target;
    if (LONG error = LookUp(state, hKey, &target); error != ERROR_SUCCESS)
        return error;
    Hive* hive = nullptr;
    if (LONG error = state.AcquireHive(target.hive, &hive); error != ERROR_SUCCESS)
        return error;
    return hive->Flush();
}
