// Arrays: CArray<T> over std::vector, with the framework's calls (indices are int, as the
// palette's code uses them), and the named arrays CStringArray and CPtrArray.
//
// Indices must be valid for GetAt, SetAt, operator[], ElementAt, InsertAt and RemoveAt (as in
// the framework, which asserts); SetAtGrow grows the array to reach the index.
#pragma once

#include <algorithm>
#include <vector>

#include "framework/cstring.h"
#include "framework/object.h"

template <typename T, typename ArgT = const T&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }
    // grow_by is accepted for the framework's signature; storage grows as std::vector does.
    void SetSize(int size, int grow_by = -1) {
        m_data.resize(static_cast<std::size_t>(std::max(size, 0)));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const T& GetAt(int index) const { return m_data[static_cast<std::size_t>(index)]; }
    T& ElementAt(int index) { return m_data[static_cast<std::size_t>(index)]; }
    void SetAt(int index, ArgT value) { m_data[static_cast<std::size_t>(index)] = T(value); }
    void SetAtGrow(int index, ArgT value) {
        if (index >= GetSize()) {
            SetSize(index + 1);
        }
        SetAt(index, value);
    }
    const T& operator[](int index) const { return GetAt(index); }
    T& operator[](int index) { return ElementAt(index); }
    const T* GetData() const { return m_data.data(); }
    T* GetData() { return m_data.data(); }

    // Answers the new element's index.
    int Add(ArgT value) {
        m_data.push_back(T(value));
        return GetUpperBound();
    }
    // Answers the index of the first appended element.
    int Append(const CArray& other) {
        int first = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const CArray& other) { m_data = other.m_data; }
    void InsertAt(int index, ArgT value, int count = 1) {
        if (index > GetSize()) {
            SetSize(index);
        }
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), T(value));
    }
    void RemoveAt(int index, int count = 1) {
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    std::vector<T> m_data;
};

class CStringArray : public CArray<CString, LPCWSTR> {
    CONTORA_DECLARE_DYNAMIC(CStringArray)
};

class CPtrArray : public CArray<void*, void*> {
    CONTORA_DECLARE_DYNAMIC(CPtrArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    CONTORA_DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    CONTORA_DECLARE_DYNAMIC(CUIntArray)
};
