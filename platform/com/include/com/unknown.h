// The root COM interfaces and the conventions every interface of the platform follows.
//
// An interface is a struct of pure virtual functions in slot order, with no data and no
// virtual destructor (a virtual destructor would add slots), so that a module built on its
// own implements it with the same vtable layout. Its destructor is protected and not
// virtual: objects go away through Release, never through delete.
//
// Each interface names its id once, right after its declaration, with COM_INTERFACE_ID;
// com::IidOf<T>() reads it back. An interface without an id does not compile where its id
// is asked for, so a forgotten id cannot silently inherit IUnknown's.
#pragma once

#include <type_traits>

#include "base/error.h"
#include "base/guid.h"
#include "base/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using SCODE = LONG;
using LCID = DWORD;

namespace com {

// Specialised once per interface by COM_INTERFACE_ID.
template <typename Interface>
struct InterfaceId;

template <typename Interface>
constexpr const IID& IidOf() {
    return InterfaceId<std::remove_cv_t<Interface>>::kValue;
}

}  // namespace com

// Gives an interface its id; used at global scope, after the interface's declaration.
#define COM_INTERFACE_ID(Interface, braced_text)                     \
    template <>                                                      \
    struct com::InterfaceId<Interface> {                             \
        static constexpr IID kValue = ::base::MakeGuid(braced_text); \
    }

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
COM_INTERFACE_ID(IUnknown, "{00000000-0000-0000-C000-000000000046}");

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};
COM_INTERFACE_ID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");

inline constexpr const IID& IID_IUnknown = com::IidOf<IUnknown>();
inline constexpr const IID& IID_IClassFactory = com::IidOf<IClassFactory>();

using LPUNKNOWN = IUnknown*;
using LPCLASSFACTORY = IClassFactory*;

namespace com::internal {

template <typename T>
void** PpvArgs(T** object) {
    static_assert(std::is_base_of_v<IUnknown, T>, "IID_PPV_ARGS needs an interface pointer");
    return reinterpret_cast<void**>(object);
}

}  // namespace com::internal

// The interface id and the void** out-argument of a typed interface pointer's address:
// QueryInterface(IID_PPV_ARGS(calculator.Put())).
#define IID_PPV_ARGS(object) \
    ::com::IidOf<std::remove_cvref_t<decltype(**(object))>>(), ::com::internal::PpvArgs(object)
