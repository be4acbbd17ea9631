// The COM class TestApp.vrx serves.
#pragma once

#include "com/unknown.h"

struct ITestAppObject : IUnknown {
    virtual HRESULT GetAnswer(LONG* answer) = 0;

protected:
    // Protected, so callers cannot delete through the interface and have to use Release.
    ~ITestAppObject() = default;
};
COM_INTERFACE_ID(ITestAppObject, "{6B1E34D0-5C2A-4F7E-9B0D-3A1C2E4F5A60}");

inline constexpr CLSID kClsidTestAppObject =
    base::MakeGuid("{6B1E34D1-5C2A-4F7E-9B0D-3A1C2E4F5A60}");
// The same identifier as text; both literals must change together.
inline constexpr const WCHAR* kClsidTestAppObjectText = u"{6B1E34D1-5C2A-4F7E-9B0D-3A1C2E4F5A60}";
