/*
 * Finds the content type, the type name to show and the icon names of a file from its name alone,
 * using GIO's MIME database. FileTypeOf picks the type first, and the description and icons follow
 * from it. When GIO does not know the type or has no description, the name is made from the
 * extension.
 */
#include "shell/mime.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "base/text.h"

namespace shell {
namespace {

constexpr char kUnknownType[] = "application/octet-stream";
constexpr char kGenericFileIcon[] = "application-x-generic";

// GIO returns these strings allocated by GLib, so they must go back through g_free.
struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

std::u16string_view LastComponent(std::u16string_view name) {
    const auto slash = name.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? name : name.substr(slash + 1);
}

// Icon names from the most specific to the most general. The generic file icon is appended last,
// so the list is never empty.
std::vector<std::string> IconNamesOf(const char* content_type) {
    std::vector<std::string> names;
    std::unique_ptr<GIcon, GObjectDeleter> icon(g_content_type_get_icon(content_type));
    if (icon && G_IS_THEMED_ICON(icon.get())) {
        // The array ends with a null pointer and belongs to the icon, so the names are copied
        // while icon is alive.
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon.get()));
             name && *name; ++name) {
            std::string_view text(*name);
            if (!text.ends_with("-symbolic"))
                names.emplace_back(text);
        }
    }
    if (GText generic{g_content_type_get_generic_icon_name(content_type)})
        names.emplace_back(generic.get());
    names.emplace_back(kGenericFileIcon);
    // GIO repeats the generic names; each is looked up once.
    std::vector<std::string> unique;
    // Keeps the first of equal names, so the order of preference survives.
    for (std::string& name : names)
        if (std::find(unique.begin(), unique.end(), name) == unique.end())
            unique.push_back(std::move(name));
    return unique;
}

// "plan.dxf" gives "DXF File"; "README" and "plan." have no extension and give "File".
std::u16string UnknownTypeName(std::u16string_view name) {
    const auto dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == name.size())
        return u"File";
    return base::ToUpper(name.substr(dot + 1)) + u" File";
}

// Type columns start with a capital ("Folder", "Plain text document"); the database writes
// some descriptions in lower case.
std::u16string CapitaliseFirst(const std::u16string& text) {
    // A surrogate is half of a character and cannot be put in upper case alone, so such text stays
    // as it is.
    if (text.empty() || (text[0] >= 0xD800 && text[0] <= 0xDFFF))
        return text;
    return base::ToUpper(text.substr(0, 1)) + text.substr(1);
}

}  // namespace

FileType FileTypeOf(std::u16string_view name, bool is_folder) {
    FileType type;
    const std::u16string_view file = LastComponent(name);
    if (is_folder) {
        type.content_type = "inode/directory";
    } else {
        const std::string utf8 = base::Utf16ToUtf8(file);
        gboolean uncertain = FALSE;
        // With no data passed, GIO judges by the name only and the file is not opened.
        GText guessed{g_content_type_guess(utf8.c_str(), nullptr, 0, &uncertain)};
        type.content_type = guessed ? guessed.get() : kUnknownType;
    }
    // An unknown type skips GIO's description and icons: the extension says more to the user.
    const bool unknown = type.content_type == kUnknownType;
    if (unknown) {
        type.type_name = UnknownTypeName(file);
        type.icon_names = {kGenericFileIcon};
        return type;
    }
    if (GText description{g_content_type_get_description(type.content_type.c_str())})
        type.type_name = base::Utf8ToUtf16(description.get());
    if (type.type_name.empty())
        type.type_name = UnknownTypeName(file);
    else
        type.type_name = CapitaliseFirst(type.type_name);
    type.icon_names = IconNamesOf(type.content_type.c_str());
    return type;
}

}  // namespace shell
