// The object model behind GDI handles. A handle is the address of its object; the handle table
// says which addresses are live objects of which kind, so a stale or foreign handle is refused
// instead of followed. DCs and saved DC states hold shared references, so a deleted object that
// is still selected lives until it is deselected.
#pragma once

#include <memory>

#include "win/types.h"

namespace gdi {

enum class ObjectKind { kPen, kBrush, kFont, kBitmap, kRegion, kDc, kIcon, kImageList };

struct GdiObject {
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind m_kind;
    bool m_stock = false;  // never freed by DeleteObject
};

// Enters the object into the handle table; answers its handle.
void* RegisterObject(std::shared_ptr<GdiObject> object);
// Removes the handle; the object lives on while others hold it. False for an unknown handle.
bool UnregisterObject(const void* handle);
std::shared_ptr<GdiObject> LookupObject(const void* handle);

template <typename T>
std::shared_ptr<T> Lookup(const void* handle) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    if (!object || object->m_kind != T::kKind) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

template <typename H, typename T>
H HandleOf(const std::shared_ptr<T>& object) {
    return static_cast<H>(static_cast<void*>(object.get()));
}

template <typename H, typename T>
H Register(std::shared_ptr<T> object) {
    return static_cast<H>(RegisterObject(std::move(object)));
}

}  // namespace gdi
