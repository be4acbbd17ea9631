// VrCtRegistryInfo: the one extension registry of a palette. It reads the registered
// applications, file types with their content types and search providers from the host's
// machine-wide product key, merges in the built-in content types of ".dwg", answers every
// question about them, caches the extension objects by class, and carries the persisted
// palette state (content/palette_state.h). The content frame makes it, runs Load (or its five
// steps in the same order) and deletes it when it goes; deleting it saves the palette state
// and then the search providers' histories.
//
// Machine-wide registrations (read only, below the product path under HKEY_LOCAL_MACHINE):
//   \NordwickApps\VrelCT\Applications\<application>   "CLSID", "CUSTOMVIEW", "ICONINDEX",
//       Extensions\<name>, Finder\<provider> ("LocalName", capability numbers, "Extension",
//       "Auto Append", Properties\"Property%d", Advanced Properties\"Advanced Property%d")
//   \NordwickApps\VrelCT\Extensions\<.type>            "Default_CLSID", "Default_IconIndex",
//       "Container", and per content type <name> "CLSID", "ICONINDEX", "LocalName" (or these
//       three on the type's own key when it has no content types)
//   "LangAbbrev" on the product key itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/builtin_content_types.h"
#include "content/palette_state.h"
#include "content/registry_records.h"
#include "framework/object.h"
#include "fs/module.h"
#include "registry/registry.h"

class VrCtRegistryInfo : public CObject {
    CONTORA_DECLARE_DYNAMIC(VrCtRegistryInfo)

public:
    // resources: the module whose strings name the built-in content types.
    explicit VrCtRegistryInfo(HINSTANCE resources);
    // Saves the palette state, then the search providers' histories; both only when the
    // palette state was loaded, so that an object that never loaded cannot overwrite the
    // user's state with defaults.
    ~VrCtRegistryInfo() override;
    VrCtRegistryInfo(const VrCtRegistryInfo&) = delete;
    VrCtRegistryInfo& operator=(const VrCtRegistryInfo&) = delete;

    // The five load steps in their order.
    void Load();
    // 1. The built-in content types' table (no registry access).
    void SetUpBuiltInTable();
    // 2. The palette state from the per-user keys.
    void LoadPaletteState();
    // 3. Applications, their custom-view flags, extension names and search providers with
    // their histories.
    void LoadApplications();
    // 4. File types and their content types.
    void LoadExtensions();
    // 5. The built-in content types into ".dwg" (made when it is not registered); the
    // built-in default class, icon 0 and the container flag replace the registered ones.
    void MergeBuiltIns();

    // The class of the handler of a file type (as content::FileTypeForLookup gives it) and
    // content type: for a type with content types, the first of that name (an empty name
    // finds none); for one without, its own handler whatever the name. Null when there is no
    // handler or its class was missing or unparsable.
    const CLSID* FindHandlerClass(std::u16string_view file_type,
                                  std::u16string_view content_type) const;
    bool IsFileTypeRegistered(std::u16string_view file_type) const;
    VrCtRegisteredExt* FindFileType(std::u16string_view file_type);
    const VrCtRegisteredExt* FindFileType(std::u16string_view file_type) const;
    LONG ContentTypeCount(std::u16string_view file_type) const;
    // The class of the application of that name (the last one when several match), or null.
    const CLSID* FindApplicationClass(std::u16string_view app_name) const;
    // The module file of a COM class: the default value of its InprocServer32 key below
    // HKEY_CLASSES_ROOT\CLSID (empty when it has none). False when the class has no key.
    bool GetServerPathOfClass(REFCLSID clsid, std::u16string* path) const;

    // The component cache. GetCachedObject: true with the object (perhaps null) and its
    // started flag when the class is known. RememberObject: false for an unknown class.
    // MarkStarted: the entry holding that object.
    bool GetCachedObject(REFCLSID clsid, IUnknown** object, bool* started) const;
    bool RememberObject(REFCLSID clsid, IUnknown* object);
    void MarkStarted(IUnknown* object);

    LONG CustomViewCount() const { return m_customViewCount; }
    LONG ApplicationCount() const { return static_cast<LONG>(m_apps.size()); }
    LONG ExtensionCount() const { return static_cast<LONG>(m_extensions.size()); }

    // True when the machine product key's "LangAbbrev" is exactly "enu"; read once, then
    // kept for the process.
    static bool IsInstalledLanguageEnglish();

    // Deleting the object then writes nothing: what is stored stays as it was. For a palette
    // whose creation failed, which must not store what it loaded and changed on the way.
    void KeepStoredState() { m_stateLoaded = false; }

    // The persisted state; its owners read and set the fields directly.
    VrCtPaletteState& PaletteState() { return m_state; }
    const VrCtPaletteState& PaletteState() const { return m_state; }
    std::u16string GetSelectedItem() const { return m_state.m_selectedItem; }
    std::u16string GetHome() const { return m_state.m_home; }
    std::u16string GetTitleBarLocation() const { return m_state.m_titleBarLocation; }
    std::u16string GetAutoRollUp() const { return m_state.m_autoRollUp; }

    const std::u16string& ProductPath() const { return m_productPath; }
    const std::vector<VrCtRegisteredApp>& Applications() const { return m_apps; }
    const std::vector<VrCtRegisteredExt>& Extensions() const { return m_extensions; }
    const std::vector<ComponentInfo>& Components() const { return m_components; }
    // The search dialog writes the remembered entries back into these records.
    std::vector<VrCtRegisteredFinder>& Finders() { return m_finders; }
    const std::vector<VrCtRegisteredFinder>& Finders() const { return m_finders; }

private:
    // The product paths from the host, read on first need.
    void EnsurePaths();
    void AddComponent(const CLSID& clsid);
    void LoadApplication(HKEY app_key, VrCtRegisteredApp* app);
    void LoadFinders(HKEY app_key, const VrCtRegisteredApp& app);
    void LoadHandler(HKEY key, VrCtSubExtInfo* handler);
    void LoadContentTypes(HKEY type_key, VrCtRegisteredExt* type);
    VrCtRegisteredExt& EnsureDrawingType();

    HINSTANCE m_resources;
    std::u16string m_productPath;  // machine-wide, without root
    std::u16string m_userPath;     // per user: the profile's key, without root
    bool m_pathsRead = false;
    bool m_stateLoaded = false;
    LONG m_customViewCount = 0;
    std::vector<content::BuiltInContentType> m_builtIns;  // filled by SetUpBuiltInTable
    std::vector<VrCtRegisteredApp> m_apps;
    std::vector<VrCtRegisteredExt> m_extensions;
    std::vector<ComponentInfo> m_components;
    std::vector<VrCtRegisteredFinder> m_finders;
    VrCtPaletteState m_state;
};

namespace content {

inline constexpr char16_t kApplicationsKey[] = u"\\NordwickApps\\VrelCT\\Applications";
inline constexpr char16_t kExtensionsKey[] = u"\\NordwickApps\\VrelCT\\Extensions";

// "LangAbbrev" of HKEY_LOCAL_MACHINE\product_path is exactly "enu" (not cached).
bool ReadInstalledLanguageIsEnglish(const std::u16string& product_path);

}  // namespace content
