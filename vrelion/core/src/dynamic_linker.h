// The dynamic linker: loads plug-in modules, talks to their entry points, keeps their locks,
// and unloads them together with whatever they left registered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reactor_list.h"
#include "vrelion/core/host.h"
#include "vrelion/rx_dynamic_linker.h"

namespace vrelion {

class DynamicLinker : public VrRxDynamicLinker {
public:
    explicit DynamicLinker(Host::State& host) : m_host(host) {}
    ~DynamicLinker() override;

    bool loadModule(const WCHAR* fileName, bool printit, bool asCmd) override;
    bool unloadModule(const WCHAR* fileName, bool asCmd) override;
    bool isModuleLoaded(const WCHAR* fileName) const override;
    bool lockApplication(void* appId) override;
    bool unlockApplication(void* appId) override;
    bool isApplicationLocked(void* appId) const override;
    bool registerAppMDIAware(void* appId) override;
    bool isAppMDIAware(void* appId) const override;
    void* getSymbolAddress(const WCHAR* moduleName, const char* symbol) const override;
    void addReactor(VrRxDLinkerReactor* reactor) override { m_reactors.Add(reactor); }
    void removeReactor(VrRxDLinkerReactor* reactor) override { m_reactors.Remove(reactor); }

    // The host quits: kQuitMsg to every module, then each one unloaded with kUnloadAppMsg,
    // most recently loaded first, locks and refusals notwithstanding.
    void Quit();
    // Sends kDependencyMsg or kNoDependencyMsg to the module at base.
    void SendDependencyMessage(const void* base, VrRx::AppMsgCode message, VrRxService* service);
    // The name of a loaded module that has not declared itself MDI aware; empty for none.
    std::u16string SingleDocumentModule() const;
    // The reason the last load or unload failed.
    const std::u16string& LastError() const { return m_last_error; }
    int RemoveReactorsOfModule(const void* base) { return m_reactors.RemoveOfModule(base); }

private:
    enum class Phase { kStarting, kLoaded, kUnloading };
    struct Module {
        std::u16string name;  // as the load call named it
        std::u16string path;  // the full Windows path it was loaded from
        HMODULE handle = nullptr;
        const void* base = nullptr;
        VrrxEntryPointFunction entry = nullptr;
        int loads = 1;
        bool locked = true;
        bool mdi_aware = false;
        Phase phase = Phase::kStarting;
    };

    Module* Find(std::u16string_view name) const;
    Module* FindByHandle(const void* handle) const;
    Module* FindByBase(const void* base) const;
    bool IsPresent(const Module* module) const;
    HMODULE OpenModuleFile(std::u16string_view name) const;
    VrRx::AppRetCode Send(Module& module, VrRx::AppMsgCode message, void* parameter);
    bool Fail(bool print, std::u16string_view name, std::u16string reason, DWORD error);
    // Runs kUnloadAppMsg and frees the module; without force a refusal keeps it loaded.
    bool UnloadNow(Module* module, bool force);
    void Discard(Module* module);

    Host::State& m_host;
    std::vector<std::unique_ptr<Module>> m_modules;  // in load order
    ReactorList<VrRxDLinkerReactor> m_reactors;
    std::u16string m_last_error;
};

}  // namespace vrelion
