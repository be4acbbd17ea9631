// Temporary wrapper objects. FromHandle of CWnd, CDC, CGdiObject (and its kinds), CMenu and
// CImageList answers a wrapper for a handle nobody wraps: a temporary object that lives until
// the application's idle time (CWinApp::OnIdle) or AfxDeleteTempMaps, whichever comes first.
// Keep no pointer to one across messages.
#pragma once

#include <memory>
#include <unordered_map>

namespace framework {

class TempMapBase {
public:
    TempMapBase();
    virtual ~TempMapBase() = default;
    virtual void Clear() = 0;
};

// One wrapper of type T per handle; Release(object) lets go of the handle before the wrapper
// is deleted, so that deleting it does not destroy what it wraps.
template <typename T, typename Release>
class TempMap final : public TempMapBase {
public:
    ~TempMap() override { Clear(); }

    template <typename Make>
    T* Get(const void* handle, Make make) {
        auto it = m_objects.find(handle);
        if (it != m_objects.end()) {
            return it->second.get();
        }
        auto object = make();
        T* raw = object.get();
        m_objects.emplace(handle, std::move(object));
        return raw;
    }
    void Remove(const void* handle) {
        auto it = m_objects.find(handle);
        if (it != m_objects.end()) {
            Release{}(it->second.get());
            m_objects.erase(it);
        }
    }
    bool Contains(const void* handle) const { return m_objects.count(handle) != 0; }
    void Clear() override {
        for (auto& [handle, object] : m_objects) {
            Release{}(object.get());
        }
        m_objects.clear();
    }

private:
    std::unordered_map<const void*, std::unique_ptr<T>> m_objects;
};

}  // namespace framework

// Deletes every temporary wrapper.
void AfxDeleteTempMaps();
