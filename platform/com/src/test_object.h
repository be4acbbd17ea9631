// A counted object for tests: it records its destruction, so that a test sees who released
// what.
#pragma once

#include "com/server.h"

namespace com::testing {

class TestObject final : public Object<TestObject, IUnknown> {
public:
    // A new object holding one reference, which the caller owns.
    static TestObject* Create(int* destroyed) {
        auto* object = new TestObject(destroyed);
        object->AddRef();
        return object;
    }
    ULONG References() {
        AddRef();
        return Release();
    }

private:
    explicit TestObject(int* destroyed) : m_destroyed(destroyed) {}
    ~TestObject() override { ++*m_destroyed; }

    int* m_destroyed;
};

}  // namespace com::testing
