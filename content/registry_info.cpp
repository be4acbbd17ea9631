/*
 * Builds the catalogue of applications, search providers, file types and their component classes
 * from the machine's product key, and holds the user's palette state and search histories next to
 * it. Load fills the lists step by step and merges the built-in drawing content types last, so
 * that they win over registered ones. Each class met on the way gets one entry in m_components,
 * where the created object and its started flag are kept later. The lookups compare names without
 * regard to case. The destructor writes the user's part back if it had been loaded.
 */
#include "content/registry_info.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "content/finder_history.h"
#include "content/registry_values.h"
#include "registry/scoped_key.h"
#include "vrelion/db_host_services.h"
#include "win/resource.h"

CONTORA_IMPLEMENT_DYNAMIC(VrCtRegistryInfo, CObject)

namespace {

// Missing text and text that is no class identifier both give nullopt, so callers handle them
// alike and register no component.
std::optional<CLSID> ReadClass(HKEY key, LPCWSTR name) {
    std::optional<std::u16string> text = content::ReadString(key, name);
    CLSID clsid;
    if (!text || FAILED(CLSIDFromString(text->c_str(), &clsid)))
        return std::nullopt;
    return clsid;
}

// A stored number other than 0 is true; the fallback applies just when no number can be read.
bool ReadFlag(HKEY key, LPCWSTR name, bool fallback) {
    std::optional<DWORD> number = content::ReadNumber(key, name);
    return number ? *number != 0 : fallback;
}

void ReadIcon(HKEY key, LPCWSTR name, LONG* icon) {
    if (std::optional<DWORD> number = content::ReadNumber(key, name))
        *icon = static_cast<LONG>(*number);
}

// "<prefix>1", "<prefix>2", ... of a subkey, up to the first one missing.
std::vector<std::u16string> ReadNumberedValues(HKEY parent, LPCWSTR subkey,
                                               std::u16string_view prefix) {
    std::vector<std::u16string> values;
    registry::ScopedKey key;
    if (RegOpenKeyExW(parent, subkey, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return values;
    // Numbering starts at 1 and a gap ends the list: with Property1, Property2 and Property4
    // present, two values are returned.
    for (std::size_t number = 1;; ++number) {
        const std::u16string name =
            std::u16string(prefix) + base::Utf8ToUtf16(std::to_string(number));
        std::optional<std::u16string> value =
            content::ReadString(key.get(), name.c_str(), content::kPropertyBufferBytes);
        if (!value)
            break;
        values.push_back(std::move(*value));
    }
    return values;
}

// The empty path is refused because RegOpenKeyExW would then succeed with a handle to
// HKEY_LOCAL_MACHINE itself.
bool OpenMachineKey(const std::u16string& path, registry::ScopedKey* key) {
    return !path.empty() && RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ,
                                          key->Receive()) == ERROR_SUCCESS;
}

}  // namespace

// The pointer leads into m_contentTypes and is valid until that vector is next changed. Of two
// equal names the first is found.
VrCtSubExtInfo* VrCtRegisteredExt::FindContentType(std::u16string_view name) {
    for (VrCtSubExtInfo& type : m_contentTypes)
        if (base::EqualsNoCase(type.m_name, name))
            return &type;
    return nullptr;
}

const VrCtSubExtInfo* VrCtRegisteredExt::FindContentType(std::u16string_view name) const {
    // The search changes nothing, so casting const away here just avoids a second copy of the
    // loop.
    return const_cast<VrCtRegisteredExt*>(this)->FindContentType(name);
}

VrCtRegistryInfo::VrCtRegistryInfo(HINSTANCE resources) : m_resources(resources) {}

// Saves only what was loaded: without a preceding load the members hold defaults, and writing them
// would replace the user's stored state.
VrCtRegistryInfo::~VrCtRegistryInfo() {
    // Failures are not reported: the state is a convenience, and the registry keeps the
    // previous save whole when this one fails.
    if (!m_stateLoaded || m_userPath.empty())
        return;
    // The two saves are independent; the histories are written even if the palette state fails.
    // Applications and finders go together because each finder names its application by index.
    content::SavePaletteState(m_userPath, m_state);
    content::SaveFinderHistories(m_userPath, m_apps, m_finders);
}

// The order matters for the last step: MergeBuiltIns must find a registered ".dwg" entry to extend
// it. Run before LoadExtensions, it would add its own, and the registered one would be appended
// behind it, where FindFileType does not reach. The steps append to the lists without clearing
// them, so one object is loaded once.
void VrCtRegistryInfo::Load() {
    SetUpBuiltInTable();
    LoadPaletteState();
    LoadApplications();
    LoadExtensions();
    MergeBuiltIns();
}

// Each loading step calls this first, so the steps do not depend on who ran before.
void VrCtRegistryInfo::EnsurePaths() {
    if (m_pathsRead)
        return;
    // Set before the services are asked, so a failed attempt is not repeated and the paths then
    // stay empty.
    m_pathsRead = true;
    VrDbHostApplicationServices* services = vrdbHostApplicationServices();
    if (!services)
        return;
    // A null path is skipped, since a string cannot be assigned from a null pointer.
    if (const WCHAR* path = services->getMachineRegistryProductRootKey())
        m_productPath = path;
    if (const WCHAR* path = services->getCurrentProfileRegistryKey())
        m_userPath = path;
}

// Keeps one entry per class even if several applications or content types share it.
// GetCachedObject and RememberObject stop at the first match and rely on this.
void VrCtRegistryInfo::AddComponent(const CLSID& clsid) {
    for (const ComponentInfo& component : m_components)
        if (component.m_class == clsid)
            return;
    m_components.push_back(ComponentInfo{clsid});
}

void VrCtRegistryInfo::SetUpBuiltInTable() {
    const auto& table = content::BuiltInContentTypes();
    m_builtIns.assign(table.begin(), table.end());
}

void VrCtRegistryInfo::LoadPaletteState() {
    EnsurePaths();
    // Without a user path m_stateLoaded stays false, which also keeps the destructor from saving.
    if (m_userPath.empty())
        return;
    content::LoadPaletteState(m_userPath, &m_state);
    // Set even if neither key existed: the state is then made of defaults, and a save writes just
    // to keys that exist by that time.
    m_stateLoaded = true;
}

void VrCtRegistryInfo::LoadApplications() {
    EnsurePaths();
    registry::ScopedKey apps_key;
    if (!OpenMachineKey(m_productPath + content::kApplicationsKey, &apps_key))
        return;
    std::u16string name;
    for (DWORD index = 0; content::EnumKeyName(apps_key.get(), index, &name); ++index) {
        VrCtRegisteredApp app;
        app.m_name = name;
        registry::ScopedKey app_key;
        const bool opened = RegOpenKeyExW(apps_key.get(), name.c_str(), 0, KEY_READ,
                                          app_key.Receive()) == ERROR_SUCCESS;
        // Listed also when its key does not open, without class or flags.
        m_apps.push_back(std::move(app));
        // The application is filled in place, after it was appended, because LoadFinders derives
        // its index from the size of m_apps. Nothing called from here appends to m_apps, so the
        // pointer stays valid.
        if (opened)
            LoadApplication(app_key.get(), &m_apps.back());
    }
}

void VrCtRegistryInfo::LoadApplication(HKEY app_key, VrCtRegisteredApp* app) {
    if (std::optional<CLSID> clsid = ReadClass(app_key, u"CLSID")) {
        app->m_class.Set(*clsid);
        AddComponent(*clsid);
    }
    // "YES" in any case is the sole text that counts. The flag and m_customViewCount are changed
    // together so that they agree.
    if (std::optional<std::u16string> custom = content::ReadString(app_key, u"CUSTOMVIEW");
        custom && base::EqualsNoCase(*custom, u"YES")) {
        app->m_customView = true;
        ++m_customViewCount;
    }
    ReadIcon(app_key, u"ICONINDEX", &app->m_iconIndex);

    registry::ScopedKey extensions;
    if (RegOpenKeyExW(app_key, u"Extensions", 0, KEY_READ, extensions.Receive()) == ERROR_SUCCESS) {
        std::u16string name;
        // The names alone are collected; the subkeys are not opened.
        for (DWORD index = 0; content::EnumKeyName(extensions.get(), index, &name); ++index)
            app->m_extensionNames.push_back(name);
    }
    LoadFinders(app_key, *app);
}

void VrCtRegistryInfo::LoadFinders(HKEY app_key, const VrCtRegisteredApp& app) {
    registry::ScopedKey finders;
    if (RegOpenKeyExW(app_key, u"Finder", 0, KEY_READ, finders.Receive()) != ERROR_SUCCESS)
        return;
    // The application is the last one appended.
    const LONG app_index = static_cast<LONG>(m_apps.size()) - 1;
    std::u16string name;
    for (DWORD index = 0; content::EnumKeyName(finders.get(), index, &name); ++index) {
        registry::ScopedKey key;
        // Unlike an application, a provider whose key does not open, or that has no LocalName, is
        // left out altogether.
        if (RegOpenKeyExW(finders.get(), name.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
            continue;
        std::optional<std::u16string> display = content::ReadString(key.get(), u"LocalName");
        if (!display)
            continue;
        VrCtRegisteredFinder finder;
        finder.m_appIndex = app_index;
        finder.m_displayName = std::move(*display);
        finder.m_keyName = name;
        // The fallbacks differ: a provider that says nothing has file based and date search, with
        // date and size available, but no advanced search.
        finder.m_fileBasedSearch = ReadFlag(key.get(), u"File Based Search", true);
        finder.m_dateSearch = ReadFlag(key.get(), u"Date Search", true);
        finder.m_advancedSearch = ReadFlag(key.get(), u"Advanced Search", false);
        finder.m_dateAvailable = ReadFlag(key.get(), u"Date Available", true);
        finder.m_sizeAvailable = ReadFlag(key.get(), u"Size Available", true);
        finder.m_extension = content::ReadString(key.get(), u"Extension").value_or(u"");
        // Auto Append has a meaning just together with an extension; without one the field keeps
        // its default.
        if (!finder.m_extension.empty())
            finder.m_autoAppend = ReadFlag(key.get(), u"Auto Append", false);
        finder.m_properties = ReadNumberedValues(key.get(), u"Properties", u"Property");
        if (finder.m_advancedSearch)
            finder.m_advancedProperties =
                ReadNumberedValues(key.get(), u"Advanced Properties", u"Advanced Property");
        // The finder is the one argument that can tell the provider, so its names are set before
        // the history is read.
        if (!m_userPath.empty())
            content::LoadFinderHistory(m_userPath, app.m_name, &finder);
        m_finders.push_back(std::move(finder));
    }
}

void VrCtRegistryInfo::LoadHandler(HKEY key, VrCtSubExtInfo* handler) {
    if (std::optional<CLSID> clsid = ReadClass(key, u"CLSID")) {
        handler->m_class.Set(*clsid);
        AddComponent(*clsid);
    }
    ReadIcon(key, u"ICONINDEX", &handler->m_iconIndex);
    // A local name replaces the key name the caller had put in, and later lookups go by it.
    if (std::optional<std::u16string> local = content::ReadString(key, u"LocalName"))
        handler->m_name = std::move(*local);
}

// Fills type from the subkeys of its key. The caller must not have appended type to m_extensions
// yet: the search for an earlier file type of this name would otherwise find type itself.
void VrCtRegistryInfo::LoadContentTypes(HKEY type_key, VrCtRegisteredExt* type) {
    std::u16string name;
    DWORD index = 0;
    for (; content::EnumKeyName(type_key, index, &name); ++index) {
        // A content type already loaded under a file type of the same name is kept as it is.
        const VrCtRegisteredExt* earlier = FindFileType(type->m_name);
        if (earlier && earlier->FindContentType(name))
            continue;
        VrCtSubExtInfo content_type;
        content_type.m_name = name;
        registry::ScopedKey key;
        // A content type whose key does not open is still listed, with its name but no class or
        // icon read.
        if (RegOpenKeyExW(type_key, name.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS)
            LoadHandler(key.get(), &content_type);
        type->m_contentTypes.push_back(std::move(content_type));
    }
    // Tests the number of subkeys seen, not of content types kept, so a file type whose subkeys
    // were all skipped above is not mistaken for one without any. With no subkeys, the file type's
    // own key describes its handler.
    if (index == 0) {
        VrCtSubExtInfo own;
        own.m_name = type->m_name;
        LoadHandler(type_key, &own);
        type->m_ownHandler = std::move(own);
    }
}

void VrCtRegistryInfo::LoadExtensions() {
    EnsurePaths();
    registry::ScopedKey types_key;
    if (!OpenMachineKey(m_productPath + content::kExtensionsKey, &types_key))
        return;
    std::u16string name;
    for (DWORD index = 0; content::EnumKeyName(types_key.get(), index, &name); ++index) {
        registry::ScopedKey key;
        if (RegOpenKeyExW(types_key.get(), name.c_str(), 0, KEY_READ, key.Receive()) !=
            ERROR_SUCCESS)
            continue;
        VrCtRegisteredExt type;
        type.m_name = name;
        if (std::optional<CLSID> clsid = ReadClass(key.get(), u"Default_CLSID"))
            type.m_defaultClass = *clsid;
        ReadIcon(key.get(), u"Default_IconIndex", &type.m_defaultIconIndex);
        // Compared as signed: 1 makes a container, while 0 and ffffffff, which is -1, do not.
        if (std::optional<DWORD> container = content::ReadNumber(key.get(), u"Container"))
            type.m_container = static_cast<LONG>(*container) > 0;
        // Must come before the append below, as LoadContentTypes looks for earlier entries of the
        // same name.
        LoadContentTypes(key.get(), &type);
        m_extensions.push_back(std::move(type));
    }
}

// The reference points into m_extensions and does not survive the next append there, so it is for
// immediate use.
VrCtRegisteredExt& VrCtRegistryInfo::EnsureDrawingType() {
    if (VrCtRegisteredExt* drawing = FindFileType(u".dwg"))
        return *drawing;
    VrCtRegisteredExt drawing;
    drawing.m_name = u".dwg";
    m_extensions.push_back(std::move(drawing));
    return m_extensions.back();
}

// Puts the built-in content types under ".dwg". Repeating the entry's own settings in each round
// does no harm, since they are the same each time; with an empty table no entry is made and
// front() is not reached.
void VrCtRegistryInfo::MergeBuiltIns() {
    for (const content::BuiltInContentType& builtin : m_builtIns) {
        VrCtRegisteredExt& drawing = EnsureDrawingType();
        // The first built-in class becomes the default, replacing a registered Default_CLSID.
        drawing.m_defaultClass = m_builtIns.front().m_class;
        drawing.m_defaultIconIndex = content::kBuiltInDefaultIconIndex;
        drawing.m_container = true;
        WCHAR text[256];
        // LoadStringW gives the length without the terminator and 0 if there is no such string.
        // Longer text is cut to 255 characters to fit the buffer.
        const int length = LoadStringW(m_resources, builtin.m_nameId, text, 256);
        const std::u16string name(text, static_cast<std::size_t>(std::max(length, 0)));
        // A resource module without the string gives no name to show or find it by.
        if (!name.empty()) {
            if (VrCtSubExtInfo* registered = drawing.FindContentType(name)) {
                // Just the class is replaced; a registered type keeps its name and icon index.
                registered->m_class.Set(builtin.m_class);
            } else {
                VrCtSubExtInfo added;
                added.m_name = name;
                added.m_class.Set(builtin.m_class);
                drawing.m_contentTypes.push_back(std::move(added));
            }
        }
        // Done for nameless types too, so that an object can be remembered for their class.
        AddComponent(builtin.m_class);
    }
}

const VrCtRegisteredExt* VrCtRegistryInfo::FindFileType(std::u16string_view file_type) const {
    for (const VrCtRegisteredExt& type : m_extensions)
        if (base::EqualsNoCase(type.m_name, file_type))
            return &type;
    return nullptr;
}

VrCtRegisteredExt* VrCtRegistryInfo::FindFileType(std::u16string_view file_type) {
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<VrCtRegisteredExt*>(std::as_const(*this).FindFileType(file_type));
}

bool VrCtRegistryInfo::IsFileTypeRegistered(std::u16string_view file_type) const {
    return FindFileType(file_type) != nullptr;
}

// 0 can mean an unknown file type or one served by its own handler; IsFileTypeRegistered tells
// them apart.
LONG VrCtRegistryInfo::ContentTypeCount(std::u16string_view file_type) const {
    const VrCtRegisteredExt* type = FindFileType(file_type);
    return type ? type->ContentTypeCount() : 0;
}

// A file type with content types needs the name of one, and an empty or unknown name gives null. A
// file type without them answers with its own handler and ignores content_type.
const CLSID* VrCtRegistryInfo::FindHandlerClass(std::u16string_view file_type,
                                                std::u16string_view content_type) const {
    const VrCtRegisteredExt* type = FindFileType(file_type);
    if (!type)
        return nullptr;
    if (type->ContentTypeCount() > 0) {
        if (content_type.empty())
            return nullptr;
        const VrCtSubExtInfo* handler = type->FindContentType(content_type);
        return handler ? handler->m_class.Get() : nullptr;
    }
    return type->m_ownHandler ? type->m_ownHandler->m_class.Get() : nullptr;
}

// The loop runs on after a match, so the last application of that name decides, whereas
// FindFileType takes the first.
const CLSID* VrCtRegistryInfo::FindApplicationClass(std::u16string_view app_name) const {
    const CLSID* found = nullptr;
    for (const VrCtRegisteredApp& app : m_apps)
        if (base::EqualsNoCase(app.m_name, app_name))
            found = app.m_class.Get();
    return found;
}

// True means that the class is registered, even if it has no in-process server; path is then
// empty. On false path is left untouched.
bool VrCtRegistryInfo::GetServerPathOfClass(REFCLSID clsid, std::u16string* path) const {
    const std::u16string key_path = u"CLSID\\" + base::GuidToString(clsid);
    registry::ScopedKey key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_path.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return false;
    path->clear();
    registry::ScopedKey server;
    if (RegOpenKeyExW(key.get(), u"InprocServer32", 0, KEY_READ, server.Receive()) == ERROR_SUCCESS)
        *path = content::ReadString(server.get(), nullptr).value_or(u"");
    return true;
}

// True says that the class is listed, not that an object has been created for it. On false neither
// output is set.
bool VrCtRegistryInfo::GetCachedObject(REFCLSID clsid, IUnknown** object, bool* started) const {
    for (const ComponentInfo& component : m_components) {
        if (component.m_class == clsid) {
            *object = component.m_object;
            *started = component.m_started;
            return true;
        }
    }
    return false;
}

// Does not add entries: a class that AddComponent has not seen gives false and the object is not
// kept.
bool VrCtRegistryInfo::RememberObject(REFCLSID clsid, IUnknown* object) {
    for (ComponentInfo& component : m_components) {
        if (component.m_class == clsid) {
            component.m_object = object;
            return true;
        }
    }
    return false;
}

void VrCtRegistryInfo::MarkStarted(IUnknown* object) {
    // Entries that hold no object would compare equal to null and be marked as started.
    if (!object)
        return;
    // Goes through the whole list, because one object may have been remembered for several
    // classes.
    for (ComponentInfo& component : m_components)
        if (component.m_object == object)
            component.m_started = true;
}

bool VrCtRegistryInfo::IsInstalledLanguageEnglish() {
    // Worked out at the first call and kept for the life of the process. If the host services are
    // not there at that moment, the answer stays false.
    static const bool english = [] {
        VrDbHostApplicationServices* services = vrdbHostApplicationServices();
        const WCHAR* path = services ? services->getMachineRegistryProductRootKey() : nullptr;
        return path && content::ReadInstalledLanguageIsEnglish(path);
    }();
    return english;
}

namespace content {

bool ReadInstalledLanguageIsEnglish(const std::u16string& product_path) {
    registry::ScopedKey key;
    if (!OpenMachineKey(product_path, &key))
        return false;
    // The comparison is exact, so "ENU" does not count, and a missing value is unequal to any text
    // and gives false.
    return ReadString(key.get(), u"LangAbbrev", 256) == std::u16string(u"enu");
}

}  // namespace content
