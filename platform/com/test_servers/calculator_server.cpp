// A COM server module built on its own, as a content extension is: two classes behind the
// module's class table, exports through the server helpers.
#include "com/safearray.h"
#include "com/server.h"
#include "test_calculator.h"

namespace {

// Implements ITestCalculator once for both classes. Derived must offer a public kName, and Extra
// lists further interfaces, whose methods Derived implements itself.
template <typename Derived, typename... Extra>
class CalculatorBase : public com::Object<Derived, ITestCalculator, Extra...> {
public:
    HRESULT Add(LONG a, LONG b, LONG* sum) override {
        if (!sum)
            return E_POINTER;
        *sum = a + b;
        return S_OK;
    }

    HRESULT Sum(const VARIANT* values, VARIANT* total) override {
        if (!values || !total)
            return E_POINTER;
        // A bare VT_ARRAY says nothing about the elements, so the type check below asks the array
        // itself.
        if ((values->vt != (VT_ARRAY | VT_I8) && values->vt != VT_ARRAY) || !values->parray)
            return E_INVALIDARG;
        SAFEARRAY* array = values->parray;
        VARTYPE type;
        LONG lower, upper;
        if (FAILED(SafeArrayGetVartype(array, &type)) || type != VT_I8 ||
            FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
            FAILED(SafeArrayGetUBound(array, 1, &upper)))
            return E_INVALIDARG;
        LONGLONG sum = 0;
        // Both bounds are inclusive. Elements 5, 6 and 7 from index 0 give upper 2 and a sum of
        // 18; an empty array has upper below lower, so the loop is skipped and the total is 0.
        for (LONG i = lower; i <= upper; ++i) {
            LONGLONG value;
            if (HRESULT hr = SafeArrayGetElement(array, &i, &value); FAILED(hr))
                return hr;
            sum += value;
        }
        // Written only on success, so a failed call leaves *total alone. VariantInit frees
        // nothing: the caller must not pass a variant that still owns a value.
        VariantInit(total);
        total->vt = VT_I8;
        total->llVal = sum;
        return S_OK;
    }

    HRESULT GetName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(Derived::kName);
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT Fail(LPCOLESTR description, DWORD help_context) override {
        // The interface id given here must match the one Calculator::InterfaceSupportsErrorInfo
        // confirms, since clients ask about that interface before they use the error object.
        return com::ReportError(com::IidOf<ITestCalculator>(), description, help_context,
                                DISP_E_EXCEPTION, Derived::kName);
    }

protected:
    ~CalculatorBase() override = default;
};

class Calculator final : public CalculatorBase<Calculator, ISupportErrorInfo> {
public:
    static constexpr const char16_t* kName = u"Calculator";

    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override {
        // S_FALSE is a success code too, so callers must compare with S_OK instead of using
        // SUCCEEDED.
        return iid == com::IidOf<ITestCalculator>() ? S_OK : S_FALSE;
    }

private:
    ~Calculator() override = default;
};

// Fail reports its error just as in Calculator, but ISupportErrorInfo is not in the interface
// list, so a client cannot have the error object confirmed.
class PlainCalculator final : public CalculatorBase<PlainCalculator> {
public:
    static constexpr const char16_t* kName = u"Plain calculator";

private:
    ~PlainCalculator() override = default;
};

// DllGetClassObject passes only this table on, so a new class needs a row here to be created from
// outside.
constexpr com::ClassEntry kClasses[] = {
    {kClsidTestCalculator, com::CreateObject<Calculator>},
    {kClsidTestPlainCalculator, com::CreateObject<PlainCalculator>},
};

}  // namespace

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return com::GetClassObject(kClasses, clsid, iid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::CanUnloadNow();
}

// How many objects of this module are alive, for the tests to watch the module's counts.
COM_EXPORT long ComTestServerLiveObjects() {
    return com::LiveObjectCount();
}
