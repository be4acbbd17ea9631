/*
 * Provides the Win32 module calls on top of dlopen, dlsym and dlclose. LoadLibraryExW turns a name
 * into a host file and recognises one that is already loaded by device and inode, so different
 * spellings and links share one handle and one count. Each loaded file is an object owned by the
 * map in Modules(), and its address is the handle. The executable is kept outside that map and is
 * not counted. g_mutex guards the map and the counts, and every successful load needs its own
 * FreeLibrary before the library is closed.
 */
#include "fs/module.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "base/error.h"
#include "base/text.h"
#include "fs/names.h"
#include "fs/paths.h"
#include "host_path.h"
#include "path_resolver.h"
#include "windows_path.h"

using fs::detail::Fail;

struct HINSTANCE__ {
    void* library = nullptr;      // the dlopen handle
    std::string host_path;        // where it was found
    std::u16string windows_path;  // the executable's is worked out on each request
    dev_t device = 0;
    ino_t inode = 0;
    // Successful loads not yet freed; changed only under g_mutex, and unused for the executable.
    int references = 0;
    bool permanent = false;  // the executable
};

namespace {

std::mutex g_mutex;
// Keyed by the object's own address. Callers look a handle up here before using what it points to,
// so a freed or foreign handle is simply not found.
std::map<HMODULE, std::unique_ptr<HINSTANCE__>>& Modules() {
    static std::map<HMODULE, std::unique_ptr<HINSTANCE__>> modules;
    return modules;
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length. On failure
    // the path is empty.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

HINSTANCE__& Executable() {
    static HINSTANCE__* executable = [] {
        auto* module = new HINSTANCE__;  // lives as long as the process
        // A null name gives a handle to the main program, through which dlsym also searches the
        // libraries loaded with it.
        module->library = dlopen(nullptr, RTLD_NOW);
        module->host_path = ExecutablePath();
        module->permanent = true;
        return module;
    }();
    return *executable;
}

bool HasFolder(std::u16string_view name) {
    return name.find_first_of(u"\\/:") != std::u16string_view::npos;
}

// ".dll" for a name without extension; a trailing "." says it has none.
std::u16string WithDefaultExtension(std::u16string_view name) {
    // Only the last component decides, so a dot in a folder name does not count: "a.b\c" becomes
    // "a.b\c.dll".
    std::size_t slash = name.find_last_of(u"\\/");
    std::u16string_view last = slash == std::u16string_view::npos ? name : name.substr(slash + 1);
    if (!last.empty() && last.back() == u'.')
        return std::u16string(name.substr(0, name.size() - 1));
    if (last.find(u'.') == std::u16string_view::npos)
        return std::u16string(name) + u".dll";
    return std::u16string(name);
}

// The host path of a module name, or empty.
std::string FindModuleFile(std::u16string_view name) {
    // A name with a folder or drive means exactly that file, so the search folders are not tried.
    if (HasFolder(name))
        return fs::WindowsPathToHost(name).value_or(std::string());
    std::vector<std::string> folders;
    // The order matters because the first match wins: the executable's folder, the current folder,
    // then the folders listed in the environment variable.
    folders.push_back(fs::detail::HostParent(Executable().host_path));
    if (auto current = fs::WindowsPathToHost(fs::detail::CurrentDirectory()))
        folders.push_back(*current);
    if (const char* search = std::getenv("VRELION_MODULE_PATH")) {
        std::string_view rest = search;
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            std::string_view folder = rest.substr(0, colon);
            // Empty items are skipped, so "a::b" gives just "a" and "b".
            if (!folder.empty())
                folders.emplace_back(folder);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const auto& folder : folders) {
        std::string host_name;
        struct stat st;
        // Only a regular file ends the search; a folder with the same name is passed over.
        if (fs::detail::FindNameInFolder(folder, name, host_name, &st) && S_ISREG(st.st_mode))
            return fs::detail::JoinHostPath(folder, host_name);
    }
    return {};
}

// NO_ERROR when the file is an ELF shared object of this machine.
DWORD CheckSharedObject(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ERROR_MOD_NOT_FOUND;
    Elf64_Ehdr header;
    ssize_t n = read(fd, &header, sizeof header);
    close(fd);
    // A file shorter than the 64-byte header is a bad format as well, not a read error.
    if (n != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN ||
        header.e_machine != EM_X86_64)
        return ERROR_BAD_EXE_FORMAT;
    return NO_ERROR;
}

// dlerror gives only text, so the code is chosen by substring. The undefined symbol test comes
// first because the message can also contain a file path, which might itself include "ELF" or
// "invalid".
DWORD ErrorFromDlerror(const char* message) {
    std::string_view text = message ? message : "";
    if (text.find("undefined symbol") != std::string_view::npos)
        return ERROR_PROC_NOT_FOUND;
    if (text.find("ELF") != std::string_view::npos ||
        text.find("invalid") != std::string_view::npos)
        return ERROR_BAD_EXE_FORMAT;
    return ERROR_MOD_NOT_FOUND;
}

// Call with g_mutex held, as it walks the shared map.
HMODULE FindLoaded(dev_t device, ino_t inode) {
    for (auto& [handle, module] : Modules()) {
        if (module->device == device && module->inode == inode)
            return handle;
    }
    return nullptr;
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR file_name, HANDLE file, DWORD flags) {
    if (!file_name || !*file_name || file ||
        (flags & ~(DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE)) != 0)
        return Fail(ERROR_INVALID_PARAMETER, HMODULE{nullptr});
    std::u16string name = WithDefaultExtension(file_name);
    std::string path = FindModuleFile(name);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(ERROR_MOD_NOT_FOUND, HMODULE{nullptr});

    // Held from the lookup to the insertion, so two threads loading the same file cannot both miss
    // it and register it twice.
    std::lock_guard lock(g_mutex);
    if (HMODULE loaded = FindLoaded(st.st_dev, st.st_ino)) {
        ++loaded->references;
        return loaded;
    }
    if (DWORD error = CheckSharedObject(path))
        return Fail(error, HMODULE{nullptr});
    // Lazy binding leaves functions unresolved until they are called, so a missing one does not
    // fail the load. With RTLD_NOW it fails here.
    int mode = (flags & DONT_RESOLVE_DLL_REFERENCES) ? RTLD_LAZY : RTLD_NOW;
    // Discards an older error, so the message read after a failed dlopen belongs to that call.
    dlerror();
    void* library = dlopen(path.c_str(), mode | RTLD_LOCAL);
    if (!library)
        return Fail(ErrorFromDlerror(dlerror()), HMODULE{nullptr});
    auto module = std::make_unique<HINSTANCE__>();
    module->library = library;
    module->host_path = path;
    // A host path with no Windows form falls back to the requested name with its default
    // extension.
    module->windows_path = fs::HostPathToWindows(path).value_or(name);
    module->device = st.st_dev;
    module->inode = st.st_ino;
    module->references = 1;
    // Taken before the move, which leaves module empty.
    HMODULE handle = module.get();
    Modules().emplace(handle, std::move(module));
    return handle;
}

HMODULE LoadLibraryW(LPCWSTR file_name) {
    return LoadLibraryExW(file_name, nullptr, 0);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR proc_name) {
    void* library;
    {
        // The lock covers only the lookup; dlsym runs after it is released, so the caller must
        // keep the module loaded during the call.
        std::lock_guard lock(g_mutex);
        if (!module || module == &Executable()) {
            library = Executable().library;
        } else {
            auto found = Modules().find(module);
            if (found == Modules().end())
                return Fail(ERROR_INVALID_HANDLE, FARPROC{nullptr});
            library = found->second->library;
        }
    }
    // Must come before dlsym, which would treat such a small number as the address of a string.
    if (reinterpret_cast<std::uintptr_t>(proc_name) < 0x10000)
        return Fail(ERROR_PROC_NOT_FOUND, FARPROC{nullptr});  // an ordinal, or null
    dlerror();
    void* symbol = dlsym(library, proc_name);
    if (!symbol)
        return Fail(ERROR_PROC_NOT_FOUND, FARPROC{nullptr});
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard lock(g_mutex);
    // The executable is not counted, so freeing it succeeds and does nothing.
    if (module && module == &Executable())
        return TRUE;
    auto found = Modules().find(module);
    if (found == Modules().end())
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    // With two loads, the first call only lowers the count to 1; the second closes the library and
    // erases the object, after which the handle is unknown.
    if (--found->second->references == 0) {
        dlclose(found->second->library);
        Modules().erase(found);
    }
    return TRUE;
}

// Adds no reference, so the returned handle is good only as long as someone else's load lasts.
HMODULE GetModuleHandleW(LPCWSTR module_name) {
    std::lock_guard lock(g_mutex);
    if (!module_name)
        return &Executable();
    std::u16string name = WithDefaultExtension(module_name);
    bool by_path = HasFolder(name);
    std::u16string full;
    if (by_path) {
        fs::detail::WindowsPath parsed;
        if (fs::detail::MakeFullPath(name, parsed) == NO_ERROR)
            full = parsed.Format();
    }
    for (auto& [handle, module] : Modules()) {
        std::u16string_view path = module->windows_path;
        // Without a backslash, find_last_of returns npos, and adding 1 wraps to 0, so the whole
        // path is taken as the file name.
        std::u16string_view file = path.substr(path.find_last_of(u'\\') + 1);
        if (by_path ? base::EqualsNoCase(path, full) : base::EqualsNoCase(file, name))
            return handle;
    }
    return Fail(ERROR_MOD_NOT_FOUND, HMODULE{nullptr});
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD buffer_size) {
    std::u16string path;
    {
        std::lock_guard lock(g_mutex);
        if (!module) {
            path = fs::HostPathToWindows(Executable().host_path).value_or(u"");
        } else {
            auto found = Modules().find(module);
            // The executable is missing from the map by design, so only other unknown handles are
            // errors.
            if (found == Modules().end() && module != &Executable())
                return Fail(ERROR_MOD_NOT_FOUND, DWORD{0});
            path = found == Modules().end()
                       ? fs::HostPathToWindows(Executable().host_path).value_or(u"")
                       : found->second->windows_path;
        }
    }
    if (!file_name || buffer_size == 0)
        return Fail(ERROR_INSUFFICIENT_BUFFER, DWORD{0});
    // The 1 is for the terminator. A path of 10 units in a buffer of 10 is cut to 9 units plus the
    // terminator, and 10 is returned; a complete copy always returns less than buffer_size.
    if (path.size() + 1 > buffer_size) {
        std::copy_n(path.begin(), buffer_size - 1, file_name);
        file_name[buffer_size - 1] = u'\0';
        return Fail(ERROR_INSUFFICIENT_BUFFER, buffer_size);
    }
    std::copy(path.begin(), path.end(), file_name);
    file_name[path.size()] = u'\0';
    // Clears any older code, so a caller that checks GetLastError for truncation is not misled
    // after a full copy.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(path.size());
}
