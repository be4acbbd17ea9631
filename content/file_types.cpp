/*
 * Cuts a file name down to its last extension: "a.b.DWT" gives ".dwg", while "a.Txt" gives ".Txt"
 * with its letter case kept.
 */
#include "content/file_types.h"

#include "base/text.h"

namespace content {

std::u16string FileTypeForLookup(std::u16string_view file_name) {
    const std::size_t dot = file_name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return {};
    const std::u16string_view type = file_name.substr(dot);
    for (std::u16string_view drawing_like : {u".dxf", u".dwt", u".dws"})
        if (base::EqualsNoCase(type, drawing_like))
            return u".dwg";
    return std::u16string(type);
}

}  // namespace content
