// File types from the shared MIME database (through GIO's content-type calls), by name only:
// the shell decides a file's type by its name, never by reading it, so listing a folder
// opens no file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct FileType {
    std::string content_type;  // "image/vnd.dxf", "inode/directory"
    std::u16string type_name;  // the database's description, first letter capital: "Folder"
    // Icon names to look up in the icon theme, the most specific first (the type's own icon,
    // then its generic icon); never empty.
    std::vector<std::string> icon_names;
};

// The type of a folder, or of a file by its name (a Windows name or path: the last component
// counts). A name the database does not know gets the system's form: "QQQ File" for an
// extension, "File" without one, and the generic document icon.
FileType FileTypeOf(std::u16string_view name, bool is_folder);

}  // namespace shell
