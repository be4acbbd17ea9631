/*
 * Loads plug-in modules, drives them through their entry points and frees them again, with one
 * record per module in m_modules in load order. loadModule opens a file, checks its API version
 * and entry point, records it and sends the init message; unloadModule counts loads down and, at
 * the last one, checks lock and dependents before UnloadNow sends the unload message and Discard
 * purges and frees. Module code runs inside Send and can change m_modules, so loadModule and
 * UnloadNow ask IsPresent before they touch the record again. Failures go through Fail, which
 * keeps the text and sets the thread's last error.
 */
#include "dynamic_linker.h"

#include <algorithm>

#include "base/error.h"
#include "base/format.h"
#include "base/text.h"
#include "database.h"
#include "fs/attributes.h"
#include "host_state.h"
#include "module_address.h"

namespace vrelion {

namespace {

// A colon counts as well, so "C:App.vrx" is treated as a path and not as a bare file name.
bool HasFolder(std::u16string_view name) {
    return name.find_first_of(u"\\/:") != std::u16string_view::npos;
}

std::u16string_view FileNamePart(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// GetModuleFileNameW returns the full buffer size when the path was cut off, so only a smaller
// length is a complete path. The buffer grows from 260 to 520 and so on until it fits; a failed
// call gives an empty string.
std::u16string ModulePath(HMODULE module) {
    std::u16string path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The major number is in the high 16 bits and the minor in the low 16: 0x00130000 gives "19.0".
std::u16string VersionText(unsigned version) {
    return base::Format(u"%u.%u", version >> 16, version & 0xFFFF);
}

}  // namespace

DynamicLinker::~DynamicLinker() {
    // The host quits through Quit(); modules still here were never unloaded properly.
    for (auto& module : m_modules)
        FreeLibrary(module->handle);
}

// A name with a folder must match the whole path. A bare name matches either the file name of the
// loaded path or the name given at load, ignoring case, and the earliest loaded match wins.
DynamicLinker::Module* DynamicLinker::Find(std::u16string_view name) const {
    if (name.empty())
        return nullptr;
    const std::u16string_view file = FileNamePart(name);
    for (const auto& module : m_modules) {
        if (HasFolder(name) ? base::EqualsNoCase(module->path, FullWindowsPath(name))
                            : base::EqualsNoCase(FileNamePart(module->path), file) ||
                                  base::EqualsNoCase(module->name, name))
            return module.get();
    }
    return nullptr;
}

DynamicLinker::Module* DynamicLinker::FindByHandle(const void* handle) const {
    for (const auto& module : m_modules) {
        if (handle && module->handle == handle)
            return module.get();
    }
    return nullptr;
}

DynamicLinker::Module* DynamicLinker::FindByBase(const void* base) const {
    for (const auto& module : m_modules) {
        if (base && module->base == base)
            return module.get();
    }
    return nullptr;
}

// Compares addresses without following the pointer, so it may be asked about a record that is
// already destroyed.
bool DynamicLinker::IsPresent(const Module* module) const {
    return std::any_of(m_modules.begin(), m_modules.end(),
                       [module](const auto& m) { return m.get() == module; });
}

HMODULE DynamicLinker::OpenModuleFile(std::u16string_view name) const {
    const std::u16string text(name);
    if (!HasFolder(name)) {
        // The program folder first: a file there is the one meant, even when it fails to load.
        const std::u16string in_program_folder = m_host.program_folder + text;
        // The folder and the name are joined as they stand, so program_folder has to end with a
        // separator.
        if (GetFileAttributesW(in_program_folder.c_str()) != INVALID_FILE_ATTRIBUTES)
            return LoadLibraryW(in_program_folder.c_str());
    }
    return LoadLibraryW(text.c_str());
}

bool DynamicLinker::Fail(bool print, std::u16string_view name, std::u16string reason, DWORD error) {
    m_last_error = std::u16string(name) + u" " + reason;
    if (print)
        m_host.command_line.Print(m_last_error + u"\n");
    // Set after printing, because the calls made while printing may change the thread's last
    // error.
    SetLastError(error);
    return false;
}

// Exceptions stop here and become kRetError, which loadModule takes as a failed start and an
// unforced UnloadNow as a refusal.
VrRx::AppRetCode DynamicLinker::Send(Module& module, VrRx::AppMsgCode message, void* parameter) {
    try {
        return module.entry(message, parameter);
    } catch (const std::exception& e) {
        m_host.command_line.Print(base::Format(u"%s failed on message %d: %s\n",
                                               module.name.c_str(), static_cast<int>(message),
                                               base::Utf8ToUtf16(e.what()).c_str()));
    } catch (...) {
        m_host.command_line.Print(base::Format(u"%s failed on message %d.\n", module.name.c_str(),
                                               static_cast<int>(message)));
    }
    return VrRx::kRetError;
}

bool DynamicLinker::loadModule(const WCHAR* fileName, bool printit, bool) {
    if (!fileName || !*fileName)
        return Fail(printit, u"(no name)", u"cannot be loaded: no module was named.",
                    ERROR_INVALID_PARAMETER);
    const std::u16string name = fileName;
    // A repeated load only raises the count: no init message is sent and no reactor is told. Each
    // successful load needs its own unloadModule call.
    if (Module* loaded = Find(name)) {
        if (loaded->phase == Phase::kUnloading)
            return Fail(printit, name, u"is being unloaded.", ERROR_ACCESS_DENIED);
        ++loaded->loads;
        return true;
    }

    // Reactors that hear this also hear an outcome: the paths below end in either rxAppLoaded or
    // rxAppLoadAborted.
    m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppWillBeLoaded(name.c_str()); });
    auto abort = [&](std::u16string reason, DWORD error) {
        m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppLoadAborted(name.c_str()); });
        return Fail(printit, name, std::move(reason), error);
    };

    // Cleared so that an error left by an earlier call is not reported as the reason; if it is
    // still zero after a failure, ERROR_MOD_NOT_FOUND is used.
    SetLastError(ERROR_SUCCESS);
    HMODULE handle = OpenModuleFile(name);
    if (!handle) {
        const DWORD error = GetLastError() ? GetLastError() : ERROR_MOD_NOT_FOUND;
        return abort(u"cannot be loaded: " + ErrorText(error) + u".", error);
    }
    // The loader returns the same handle for a file it already holds and adds a reference. That
    // extra one is given back, since Discard frees just one per record.
    if (Module* same = FindByHandle(handle)) {
        // The same file under another name or path.
        FreeLibrary(handle);
        ++same->loads;
        m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppLoaded(name.c_str()); });
        return true;
    }
    // For failures before the handle is in a record; after that, Discard does the freeing.
    auto reject = [&](std::u16string reason, DWORD error) {
        FreeLibrary(handle);
        return abort(std::move(reason), error);
    };
    auto version =
        reinterpret_cast<VrrxGetApiVersionFunction>(GetProcAddress(handle, "vrrxGetApiVersion"));
    if (!version)
        return reject(
            u"is not a host module: it does not report its host API version "
            u"(vrrxGetApiVersion).",
            ERROR_PROC_NOT_FOUND);
    const unsigned module_version = version();
    // The major numbers must be equal and the module's minor no higher than the host's: on host
    // 19.0, a module for 18.0 fails the first test and one for 19.1 the second.
    if ((module_version >> 16) != (VRRX_API_VERSION >> 16) ||
        (module_version & 0xFFFF) > (VRRX_API_VERSION & 0xFFFF))
        return reject(u"was built for host API " + VersionText(module_version) +
                          u"; this host has API " + VersionText(VRRX_API_VERSION) + u".",
                      ERROR_BAD_EXE_FORMAT);
    auto entry = reinterpret_cast<VrrxEntryPointFunction>(GetProcAddress(handle, "vrrxEntryPoint"));
    if (!entry)
        return reject(u"has no entry point (vrrxEntryPoint).", ERROR_PROC_NOT_FOUND);

    // The record must be in the list before the init message, because the module may call
    // lockApplication, registerAppMDIAware and the like from its entry point, and those look it up
    // by handle.
    auto record = std::make_unique<Module>();
    record->name = name;
    record->path = ModulePath(handle);
    record->handle = handle;
    record->base = ModuleBaseOf(reinterpret_cast<const void*>(entry));
    record->entry = entry;
    Module* module = record.get();
    m_modules.push_back(std::move(record));

    const VrRx::AppRetCode answer = Send(*module, VrRx::kInitAppMsg, handle);
    // unloadModule refuses a module that is still starting, but Quit does not, so the record may
    // be gone by now and must not be followed.
    if (!IsPresent(module))
        return abort(u"was unloaded while it started.", ERROR_DLL_INIT_FAILED);
    if (answer != VrRx::kRetOK) {
        Discard(module);
        return abort(base::Format(u"failed to start: its entry point answered %d.",
                                  static_cast<int>(answer)),
                     ERROR_DLL_INIT_FAILED);
    }
    module->phase = Phase::kLoaded;
    // Checked only after the init message, which is the module's chance to declare itself MDI
    // aware.
    if (!module->mdi_aware && m_host.documents.documentCount() > 1) {
        module->locked = false;
        UnloadNow(module, true);
        return abort(
            u"does not work with several open drawings and was unloaded again: close "
            u"all drawings but one, then load it.",
            ERROR_ACCESS_DENIED);
    }
    m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppLoaded(name.c_str()); });
    return true;
}

// The order matters: the purge runs while the module's code is still mapped, and the record goes
// last because its fields are used until then. The caller's pointer is dangling afterwards.
void DynamicLinker::Discard(Module* module) {
    PurgeModule(m_host, module->base, module->name);
    FreeLibrary(module->handle);
    std::erase_if(m_modules, [module](const auto& m) { return m.get() == module; });
}

bool DynamicLinker::UnloadNow(Module* module, bool force) {
    // Copied because the record is destroyed before the last notification uses the name.
    const std::u16string name = module->name;
    // Set before anyone is told, so loads and unloads of this module requested from a reactor or
    // its entry point are refused.
    module->phase = Phase::kUnloading;
    m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppWillBeUnloaded(name.c_str()); });
    const VrRx::AppRetCode answer = Send(*module, VrRx::kUnloadAppMsg, nullptr);
    // A nested Quit has already discarded the record and told the reactors.
    if (!IsPresent(module))
        return true;
    if (answer != VrRx::kRetOK && !force) {
        module->phase = Phase::kLoaded;
        m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppUnloadAborted(name.c_str()); });
        return Fail(true, name, u"refused to be unloaded.", ERROR_ACCESS_DENIED);
    }
    Discard(module);
    m_reactors.Notify([&](VrRxDLinkerReactor* r) { r->rxAppUnloaded(name.c_str()); });
    return true;
}

bool DynamicLinker::unloadModule(const WCHAR* fileName, bool) {
    Module* module = Find(fileName ? fileName : u"");
    if (!module)
        return Fail(false, fileName ? fileName : u"(no name)", u"is not loaded.",
                    ERROR_MOD_NOT_FOUND);
    if (module->phase != Phase::kLoaded)
        return Fail(false, module->name, u"is being loaded or unloaded.", ERROR_ACCESS_DENIED);
    // The count comes before the lock: a locked module loaded three times can be counted down to
    // one, and only the next call is refused.
    if (module->loads > 1) {
        --module->loads;
        return true;
    }
    if (module->locked)
        return Fail(true, module->name, u"is locked and cannot be unloaded.", ERROR_ACCESS_DENIED);
    if (m_host.services.HasDependentsOf(module->base))
        return Fail(true, module->name, u"cannot be unloaded: other modules depend on its service.",
                    ERROR_ACCESS_DENIED);
    return UnloadNow(module, false);
}

bool DynamicLinker::isModuleLoaded(const WCHAR* fileName) const {
    return fileName && Find(fileName);
}

// appId is the module handle that came with kInitAppMsg; null or an unknown handle gives false.
bool DynamicLinker::lockApplication(void* appId) {
    Module* module = FindByHandle(appId);
    if (module)
        module->locked = true;
    return module;
}

bool DynamicLinker::unlockApplication(void* appId) {
    Module* module = FindByHandle(appId);
    if (module)
        module->locked = false;
    return module;
}

bool DynamicLinker::isApplicationLocked(void* appId) const {
    const Module* module = FindByHandle(appId);
    return module && module->locked;
}

bool DynamicLinker::registerAppMDIAware(void* appId) {
    Module* module = FindByHandle(appId);
    if (module)
        module->mdi_aware = true;
    return module;
}

bool DynamicLinker::isAppMDIAware(void* appId) const {
    const Module* module = FindByHandle(appId);
    return module && module->mdi_aware;
}

void* DynamicLinker::getSymbolAddress(const WCHAR* moduleName, const char* symbol) const {
    const Module* module = moduleName ? Find(moduleName) : nullptr;
    if (!module || !symbol)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module->handle, symbol));
}

// A module that is still starting is passed over, as it may yet declare itself MDI aware.
std::u16string DynamicLinker::SingleDocumentModule() const {
    for (const auto& module : m_modules) {
        if (module->phase == Phase::kLoaded && !module->mdi_aware)
            return module->name;
    }
    return {};
}

// Nothing is sent when base belongs to no recorded module, or to one that is starting or
// unloading.
void DynamicLinker::SendDependencyMessage(const void* base, VrRx::AppMsgCode message,
                                          VrRxService* service) {
    if (Module* module = FindByBase(base); module && module->phase == Phase::kLoaded)
        Send(*module, message, service);
}

void DynamicLinker::Quit() {
    // A copy of the pointers, because entry points may change m_modules during the loop; IsPresent
    // then skips those already gone.
    std::vector<Module*> quitting;
    for (const auto& module : m_modules)
        quitting.push_back(module.get());
    for (auto it = quitting.rbegin(); it != quitting.rend(); ++it) {
        if (IsPresent(*it) && (*it)->phase == Phase::kLoaded)
            Send(**it, VrRx::kQuitMsg, nullptr);
    }
    // Modules may unload others while they go, so each round takes the newest one left.
    while (!m_modules.empty()) {
        // Forced, so a refusal cannot keep the record in the list and the loop moves on.
        UnloadNow(m_modules.back().get(), true);
    }
}

}  // namespace vrelion
