// The interface and class ids of the test server module, shared by the module and the tests
// the way a third party's header is shared by its extension and its clients.
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"

struct ITestCalculator : IUnknown {
    virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
    // The sum of a one-dimensional VT_ARRAY | VT_I8 array (VT_ARRAY alone is accepted too)
    // as a VT_I8 in *total.
    virtual HRESULT Sum(const VARIANT* values, VARIANT* total) = 0;
    // The class's name, a BSTR the caller frees.
    virtual HRESULT GetName(BSTR* name) = 0;
    // Fails with DISP_E_EXCEPTION and an error object carrying description and help context.
    virtual HRESULT Fail(LPCOLESTR description, DWORD help_context) = 0;

protected:
    ~ITestCalculator() = default;
};
COM_INTERFACE_ID(ITestCalculator, "{FEF78410-19C1-4F92-B1BB-DFFF14F7145F}");

// Answers ISupportErrorInfo for ITestCalculator.
inline constexpr CLSID kClsidTestCalculator =
    base::MakeGuid("{B2D39E41-87A2-4118-A3AD-C4BA5A5F207F}");
// Implements ITestCalculator only.
inline constexpr CLSID kClsidTestPlainCalculator =
    base::MakeGuid("{E153904E-262B-4B4E-8C2F-03ECE2258A37}");
// Not in the module's class table.
inline constexpr CLSID kClsidTestNotServed =
    base::MakeGuid("{BB11F6AE-FE79-4C92-8366-E08B2D414F79}");
