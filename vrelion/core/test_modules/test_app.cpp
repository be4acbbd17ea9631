// TestApp.vrx: a plug-in module for the host's tests. It reports every entry-point message on
// the command line ("[TestApp] message N"), registers the group TESTAPP with two commands and
// the service "TestAppService", locks itself while the service has dependents, and serves one
// COM class so that activation through the dynamic linker can be seen.
#include "test_app.h"
#include "com/server.h"
#include "vrelion/api.h"

namespace {

void* g_app = nullptr;
VrRxService* g_service = nullptr;
int g_count = 0;

void HelloCommand() {
    WCHAR name[32];
    const int status = vredGetString(1, u"Your name: ", name, 32);
    if (status == RTNORM)
        vrutPrintf(u"Hello, %s!\n", name);
    else
        vrutPrintf(u"[TestApp] no name (%d)\n", status);
}

void CountCommand() {
    vrutPrintf(u"[TestApp] count %d\n", ++g_count);
}

void RegisterCommands() {
    auto* stack = vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK);
    if (!stack)
        return;
    stack->addCommand(u"TESTAPP", u"TestHello", u"hallo", VRRX_CMD_MODAL, HelloCommand);
    stack->addCommand(u"TESTAPP", u"TestCount", u"zaehlen", VRRX_CMD_TRANSPARENT, CountCommand);
    vredSetFunHelp(u"TestHello", u"testapp.chm", u"TestHello", 0);
}

class TestObject : public com::Object<TestObject, ITestAppObject> {
public:
    HRESULT GetAnswer(LONG* answer) override {
        *answer = 42;
        return S_OK;
    }
};

constexpr com::ClassEntry kClasses[] = {{kClsidTestAppObject, com::CreateObject<TestObject>}};

}  // namespace

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void* parameter) {
    vrutPrintf(u"[TestApp] message %d\n", static_cast<int>(message));
    switch (message) {
        case VrRx::kInitAppMsg: {
            g_app = parameter;
            g_count = 0;
            auto* linker = vrrxSysRegistryLookup<VrRxDynamicLinker>(VRRX_DYNAMIC_LINKER);
            if (!linker)
                return VrRx::kRetError;
            linker->unlockApplication(g_app);
            g_service = vrrxRegisterService(u"TestAppService");
            RegisterCommands();
            vrrxRegisterAppMDIAware(g_app);
            break;
        }
        case VrRx::kUnloadAppMsg:
            if (auto* stack = vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK))
                stack->removeGroup(u"TESTAPP");
            break;
        case VrRx::kDependencyMsg:
            if (parameter == g_service)
                vrrxDynamicLinker()->lockApplication(g_app);
            break;
        case VrRx::kNoDependencyMsg:
            if (parameter == g_service)
                vrrxDynamicLinker()->unlockApplication(g_app);
            break;
        default:
            break;
    }
    return VrRx::kRetOK;
}

COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return com::GetClassObject(kClasses, clsid, iid, object);
}

COM_EXPORT HRESULT DllCanUnloadNow() {
    return com::CanUnloadNow();
}
