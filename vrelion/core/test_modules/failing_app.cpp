// FailingApp.vrx: registers a command and an editor reactor, then fails to start.
#include "vrelion/api.h"

namespace {

void FailingCommand() {
    vrutPrintf(u"[FailingApp] command ran\n");
}

class Reactor : public VrEditorReactor {
public:
    void commandWillStart(const WCHAR*) override { vrutPrintf(u"[FailingApp] reactor\n"); }
};

// Static, so the address given to the editor stays valid as long as the module is loaded.
Reactor g_reactor;

}  // namespace

VRRX_EXPORT unsigned vrrxGetApiVersion() {
    return VRRX_API_VERSION;
}

VRRX_EXPORT VrRx::AppRetCode vrrxEntryPoint(VrRx::AppMsgCode message, void*) {
    if (message != VrRx::kInitAppMsg)
        return VrRx::kRetOK;
    vrrxSysRegistryLookup<VrEdCommandStack>(VRED_COMMAND_STACK)
        ->addCommand(u"FAILING", u"FailingCmd", u"FailingCmd", VRRX_CMD_MODAL, FailingCommand);
    vredEditor()->addReactor(&g_reactor);
    // Nothing is taken back before failing: the command and the reactor are still registered when
    // the host receives the error.
    return VrRx::kRetError;
}
