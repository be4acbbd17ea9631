/*
 * Converts between a textual key path and a root handle with a subkey through one table of root
 * names, accepting full or short names in either case and writing the full ones.
 */
#include "registry/key_path.h"

#include "base/text.h"

namespace registry {

namespace {

struct RootName {
    std::u16string_view full;
    std::u16string_view short_name;
    HKEY root;
};

// The empty last entry has a null root, which ends the loops over the table.
const RootName* RootNames() {
    static const RootName names[] = {
        {u"HKEY_LOCAL_MACHINE", u"HKLM", HKEY_LOCAL_MACHINE},
        {u"HKEY_CURRENT_USER", u"HKCU", HKEY_CURRENT_USER},
        {u"HKEY_CLASSES_ROOT", u"HKCR", HKEY_CLASSES_ROOT},
        {},
    };
    return names;
}

}  // namespace

bool SplitKeyPath(std::u16string_view path, HKEY* root, std::u16string* subkey) {
    std::size_t slash = path.find(u'\\');
    // Without a backslash, slash is npos and the whole path is taken as the root name.
    std::u16string_view first = path.substr(0, slash);
    for (const RootName* name = RootNames(); name->root; ++name) {
        if (base::EqualsNoCase(first, name->full) || base::EqualsNoCase(first, name->short_name)) {
            *root = name->root;
            // "HKCU\Software\App" gives the subkey "Software\App"; "HKCU" with or without a
            // trailing backslash gives an empty subkey, the root itself.
            subkey->assign(slash == std::u16string_view::npos ? std::u16string_view()
                                                              : path.substr(slash + 1));
            return true;
        }
    }
    // An unknown root name leaves both outputs untouched.
    return false;
}

std::u16string_view RootKeyName(HKEY root) {
    for (const RootName* name = RootNames(); name->root; ++name) {
        if (name->root == root)
            return name->full;
    }
    return {};
}

std::u16string JoinKeyPath(HKEY root, std::u16string_view subkey) {
    std::u16string path(RootKeyName(root));
    if (!subkey.empty()) {
        path += u'\\';
        path += subkey;
    }
    return path;
}

}  // namespace registry
