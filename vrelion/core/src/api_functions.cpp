// The host calls of the plug-in API, on the running host. Without a host they fail quietly
// (null, false or RTERROR).
#include <algorithm>
#include <cstdarg>

#include "base/format.h"
#include "host_state.h"
#include "module_address.h"
#include "vrelion/api.h"

using vrelion::CurrentState;

// The pointer leads into the running host's own state: the caller owns nothing and must not keep
// it longer than that host. The same goes for the linker, editor, document manager and services
// handed out below.
VrRxDictionary* vrrxSysRegistry() {
    auto* host = CurrentState();
    return host ? &host->system_registry : nullptr;
}

VrRxDynamicLinker* vrrxDynamicLinker() {
    auto* host = CurrentState();
    return host ? &host->linker : nullptr;
}

bool vrrxLoadModule(const WCHAR* fileName, bool printit, bool asCmd) {
    auto* host = CurrentState();
    return host && host->linker.loadModule(fileName, printit, asCmd);
}

bool vrrxUnloadModule(const WCHAR* fileName, bool asCmd) {
    auto* host = CurrentState();
    return host && host->linker.unloadModule(fileName, asCmd);
}

// noinline: the caller's module is found from this function's return address.
__attribute__((noinline)) VrRxService* vrrxRegisterService(const WCHAR* name) {
    // Must be taken in this body: read inside a helper of this module, the return address would
    // lead back here and the service would be booked under the wrong module.
    const void* caller = vrelion::ModuleBaseOf(__builtin_return_address(0));
    auto* host = CurrentState();
    return host && name ? host->services.Register(name, caller) : nullptr;
}

bool vrrxServiceIsRegistered(const WCHAR* name) {
    return vrrxLookupService(name) != nullptr;
}

VrRxService* vrrxLookupService(const WCHAR* name) {
    auto* host = CurrentState();
    return host && name ? host->services.Find(name) : nullptr;
}

bool vrrxRegisterAppMDIAware(void* appId) {
    auto* host = CurrentState();
    return host && host->linker.registerAppMDIAware(appId);
}

VrEditor* vredEditor() {
    auto* host = CurrentState();
    return host ? &host->editor : nullptr;
}

VrApDocManager* vrDocManagerPtr() {
    auto* host = CurrentState();
    return host ? &host->documents : nullptr;
}

VrDbHostApplicationServices* vrdbHostApplicationServices() {
    auto* host = CurrentState();
    return host ? &host->host_services : nullptr;
}

int vredGetString(int cronly, const WCHAR* prompt, WCHAR* result, std::size_t bufLen) {
    auto* host = CurrentState();
    // Refusing a zero length keeps bufLen - 1 from wrapping round to a huge limit, and leaves room
    // for the terminator written on the other paths.
    if (!host || !result || bufLen == 0)
        return RTERROR;
    std::u16string answer;
    // One unit is held back for the terminator: a buffer of 133 takes an answer of up to 132. The
    // copy below does no check of its own and relies on this limit.
    const int status =
        host->command_line.GetString(cronly != 0, prompt ? prompt : u"", &answer, bufLen - 1);
    if (status == RTNORM) {
        std::copy(answer.begin(), answer.end(), result);
        result[answer.size()] = u'\0';
    } else {
        // Whatever status other than RTNORM comes back, the caller finds an empty text and not old
        // buffer contents.
        result[0] = u'\0';
    }
    return status;
}

int vrutPrintf(const WCHAR* format, ...) {
    auto* host = CurrentState();
    if (!host || !format)
        return RTERROR;
    va_list arguments;
    va_start(arguments, format);
    const std::u16string text = base::FormatV(format, arguments);
    va_end(arguments);
    host->command_line.Print(text);
    return RTNORM;
}

int vredSetFunHelp(const WCHAR* functionName, const WCHAR* helpFile, const WCHAR* topic,
                   int command) {
    auto* host = CurrentState();
    if (!host || !functionName || !*functionName)
        return RTERROR;
    // A second call for the same name replaces the earlier entry. Null texts are stored as empty
    // ones.
    host->function_help[functionName] =
        vrelion::FunctionHelp{helpFile ? helpFile : u"", topic ? topic : u"", command};
    return RTNORM;
}

int vredGetVar(const WCHAR* name, resbuf* result) {
    auto* host = CurrentState();
    return host && name ? host->variables.Get(name, result) : RTERROR;
}

int vredSetVar(const WCHAR* name, const resbuf* value) {
    auto* host = CurrentState();
    return host && name ? host->variables.Set(name, value) : RTERROR;
}

void VCTSetState(int state) {
    // Folds the state to 0 or 1, so -1 and 5 are both stored as 1.
    if (auto* host = CurrentState())
        host->variables.SetShort(u"VCTSTATE", state != 0 ? 1 : 0);
}
