// Serves the shell's classes (the shell link and the Internet shortcut) to CoCreateInstance
// from the moment this library is loaded: their class objects are registered with
// CoRegisterClassObject by a static object, so they need no registry entry. The class ids
// are defined here (not inline), so that every user of them links this library.
#include "com/activation.h"
#include "com/server.h"
#include "internet_shortcut_object.h"
#include "shell_link_object.h"

const CLSID CLSID_ShellLink = base::MakeGuid("{00021401-0000-0000-C000-000000000046}");
const CLSID CLSID_InternetShortcut = base::MakeGuid("{FBF23B40-E3F0-101B-8488-00AA003E56F8}");

namespace shell {
namespace {

// A class factory that lives as long as the library: reference counting is not needed.
template <typename T>
class StaticFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        return com::CreateObject<T>(outer, iid, object);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

StaticFactory<ShellLink> g_shell_link_factory;
StaticFactory<InternetShortcut> g_internet_shortcut_factory;

class Registration {
public:
    Registration() {
        CoRegisterClassObject(CLSID_ShellLink, &g_shell_link_factory, CLSCTX_INPROC_SERVER,
                              REGCLS_MULTIPLEUSE, &m_shell_link);
        CoRegisterClassObject(CLSID_InternetShortcut, &g_internet_shortcut_factory,
                              CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_internet_shortcut);
    }
    ~Registration() {
        CoRevokeClassObject(m_shell_link);
        CoRevokeClassObject(m_internet_shortcut);
    }

private:
    DWORD m_shell_link = 0;
    DWORD m_internet_shortcut = 0;
};

const Registration g_registration;

}  // namespace
}  // namespace shell
