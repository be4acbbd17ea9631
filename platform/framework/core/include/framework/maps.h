// Maps keyed by strings, compared with letter case (as the framework's are): CMapStringToPtr,
// CMapStringToOb and CMapStringToString. They are hash tables of InitHashTable's size (17 by
// default) whose POSITION iteration visits every entry once, in bucket order. The block size
// of the constructor is accepted for the framework's signature.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/object.h"
#include "framework/position.h"

namespace framework {

template <typename V, typename ArgV>
class StringMap : public CObject {
public:
    explicit StringMap(int block_size = 10) {}
    ~StringMap() override { RemoveAll(); }
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return static_cast<UINT>(m_table.size()); }
    // Changes the table's size; the entries are kept.
    void InitHashTable(UINT size, BOOL = TRUE) {
        std::vector<Assoc*> entries;
        for (Assoc* bucket : m_table) {
            for (Assoc* a = bucket; a; a = a->next) {
                entries.push_back(a);
            }
        }
        m_table.assign(size > 0 ? size : 1, nullptr);
        for (Assoc* a : entries) {
            UINT bucket = a->hash % m_table.size();
            a->next = m_table[bucket];
            m_table[bucket] = a;
        }
    }

    BOOL Lookup(LPCWSTR key, V& value) const {
        if (Assoc* a = Find(key)) {
            value = a->value;
            return TRUE;
        }
        return FALSE;
    }
    // The stored key of an entry equal to `key`.
    BOOL LookupKey(LPCWSTR key, LPCWSTR& stored) const {
        if (Assoc* a = Find(key)) {
            stored = a->key.GetString();
            return TRUE;
        }
        return FALSE;
    }
    // The value of the key, made (value-initialised) when the key is new.
    V& operator[](LPCWSTR key) {
        if (Assoc* a = Find(key)) {
            return a->value;
        }
        EnsureTable();
        UINT hash = HashKey(key);
        UINT bucket = hash % m_table.size();
        m_table[bucket] = new Assoc{m_table[bucket], hash, CString(key), V()};
        ++m_count;
        return m_table[bucket]->value;
    }
    void SetAt(LPCWSTR key, ArgV value) { (*this)[key] = V(value); }
    BOOL RemoveKey(LPCWSTR key) {
        if (m_table.empty()) {
            return FALSE;
        }
        UINT bucket = HashKey(key) % m_table.size();
        for (Assoc** link = &m_table[bucket]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (Assoc*& bucket : m_table) {
            while (bucket) {
                Assoc* next = bucket->next;
                delete bucket;
                bucket = next;
            }
        }
        m_count = 0;
    }

    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
    void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
        Assoc* a = reinterpret_cast<Assoc*>(pos);
        key = a->key;
        value = a->value;
        Assoc* next = a->next ? a->next : FirstFrom(a->hash % m_table.size() + 1);
        pos = ToPosition(next);
    }

    // The framework's string hash.
    static UINT HashKey(LPCWSTR key) {
        UINT hash = 0;
        for (; key && *key; ++key) {
            hash = (hash << 5) + hash + *key;
        }
        return hash;
    }

private:
    struct Assoc {
        Assoc* next;
        UINT hash;
        CString key;
        V value;
    };
    static POSITION ToPosition(Assoc* a) { return reinterpret_cast<POSITION>(a); }
    void EnsureTable() {
        if (m_table.empty()) {
            m_table.assign(17, nullptr);
        }
    }
    Assoc* Find(LPCWSTR key) const {
        if (m_table.empty()) {
            return nullptr;
        }
        for (Assoc* a = m_table[HashKey(key) % m_table.size()]; a; a = a->next) {
            if (a->key == key) {
                return a;
            }
        }
        return nullptr;
    }
    Assoc* FirstFrom(std::size_t bucket) const {
        for (; bucket < m_table.size(); ++bucket) {
            if (m_table[bucket]) {
                return m_table[bucket];
            }
        }
        return nullptr;
    }

    std::vector<Assoc*> m_table;
    int m_count = 0;
};

}  // namespace framework

class CMapStringToPtr : public framework::StringMap<void*, void*> {
    CONTORA_DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int block_size = 10) : StringMap(block_size) {}
};

// The map holds the objects' pointers; it does not own or delete them.
class CMapStringToOb : public framework::StringMap<CObject*, CObject*> {
    CONTORA_DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(int block_size = 10) : StringMap(block_size) {}
};

class CMapStringToString : public framework::StringMap<CString, LPCWSTR> {
    CONTORA_DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(int block_size = 10) : StringMap(block_size) {}
};
