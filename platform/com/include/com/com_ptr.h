// com::ComPtr<T>: an owning interface pointer. Ownership is visible at the call site:
// ComPtr<T>(raw) adds a reference, Attach(raw) adopts one, Put() hands out the address for
// an out-argument (releasing what was held), Detach() gives the reference away.
#pragma once

#include <cstddef>
#include <utility>

#include "com/unknown.h"

namespace com {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares the caller's object: adds a reference.
    explicit ComPtr(T* object) : m_ptr(object) {
        if (m_ptr)
            m_ptr->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_ptr) {}
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) {
        ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    T* Get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    void Reset() {
        if (T* old = std::exchange(m_ptr, nullptr))
            old->Release();
    }
    // Adopts a reference the caller owns.
    void Attach(T* object) {
        Reset();
        m_ptr = object;
    }
    // Gives the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_ptr, nullptr); }

    // The address for an out-argument; whatever was held is released first.
    T** Put() {
        Reset();
        return &m_ptr;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // QueryInterface for another interface of the same object.
    template <typename U>
    HRESULT As(ComPtr<U>* other) const {
        if (!other)
            return E_POINTER;
        if (!m_ptr) {
            other->Reset();
            return E_POINTER;
        }
        return m_ptr->QueryInterface(IidOf<U>(), other->PutVoid());
    }

    // Hands out a new reference, as a callee fills an out-argument.
    HRESULT CopyTo(T** out) const {
        if (!out)
            return E_POINTER;
        *out = m_ptr;
        if (m_ptr)
            m_ptr->AddRef();
        return S_OK;
    }

    void Swap(ComPtr& other) noexcept { std::swap(m_ptr, other.m_ptr); }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_ptr == b.m_ptr; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.m_ptr == nullptr; }

private:
    T* m_ptr = nullptr;
};

}  // namespace com
