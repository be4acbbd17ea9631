// The records of the extension registry (VrCtRegistryInfo): registered applications, file
// types and their content types, handlers, search providers and the cache of extension
// objects. Every record is owned by the registry object; other code keeps pointers to them
// only while the palette exists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/guid.h"
#include "base/types.h"
#include "com/unknown.h"

// A class identifier as read from the registry: unset while "CLSID" was missing or did not
// parse.
class VrCtClassId {
public:
    const CLSID* Get() const { return m_clsid ? &*m_clsid : nullptr; }
    void Set(const CLSID& clsid) { m_clsid = clsid; }
    bool IsSet() const { return m_clsid.has_value(); }

private:
    std::optional<CLSID> m_clsid;
};

// One application that registers with the palette.
struct VrCtRegisteredApp {
    std::u16string m_name;  // its key name; also its key name in the search history
    VrCtClassId m_class;    // the class behind its custom tab and its search providers
    bool m_customView = false;
    std::vector<std::u16string> m_extensionNames;  // subkeys of its "Extensions" key
    LONG m_iconIndex = -1;
};

// One handler: a content type, or a file type's own handler.
struct VrCtSubExtInfo {
    LONG m_iconIndex = -1;     // in the handler's server module
    SHORT m_cachedImage = -1;  // in the shared image lists, set by the tabs
    std::u16string m_name;     // "LocalName", else the key name
    VrCtClassId m_class;
};

// One file type, named by its extension with the dot (".dwg").
struct VrCtRegisteredExt {
    std::optional<VrCtSubExtInfo> m_ownHandler;  // only for a type without content types
    std::vector<VrCtSubExtInfo> m_contentTypes;
    CLSID m_defaultClass = GUID_NULL;
    LONG m_defaultIconIndex = -1;
    SHORT m_cachedImage = -1;
    bool m_container = false;
    std::u16string m_name;

    LONG ContentTypeCount() const { return static_cast<LONG>(m_contentTypes.size()); }
    // The first content type of that name (letter case ignored), or null.
    VrCtSubExtInfo* FindContentType(std::u16string_view name);
    const VrCtSubExtInfo* FindContentType(std::u16string_view name) const;
};

// One entry of the extension object cache, unique by class identifier value. The object is
// not referenced by the cache: the views that create the objects release them.
struct ComponentInfo {
    CLSID m_class;
    IUnknown* m_object = nullptr;
    bool m_started = false;
};

// One search provider of an application.
struct VrCtRegisteredFinder {
    LONG m_appIndex = 0;           // in the applications array
    std::u16string m_displayName;  // "LocalName"
    std::u16string m_keyName;      // also its key name in the search history
    bool m_fileBasedSearch = true;
    bool m_dateSearch = true;
    bool m_advancedSearch = false;
    bool m_dateAvailable = true;
    bool m_sizeAvailable = true;
    std::vector<std::u16string> m_properties;
    std::vector<std::u16string> m_advancedProperties;
    std::vector<std::u16string> m_history;  // in the search dialog's order
    std::vector<std::u16string> m_advancedHistory;
    std::u16string m_extension;
    bool m_autoAppend = false;
};
