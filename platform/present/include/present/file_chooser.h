// A GTK file chooser for the host's file dialogs, on the display the presenter opened. Paths
// go in and come out as Windows paths (fs path conversion); the dialog runs its own modal
// loop until the user chooses or cancels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace present {

struct FileChooserRequest {
    std::u16string title;
    // A file's Windows path or bare name (preselected), or a folder's path (folder_default).
    std::u16string default_name;
    bool folder_default = false;
    // Extensions without dots, ";"-separated ("dwg;dxf"): one filter for them and one for all
    // files. Empty: all files only.
    std::u16string extensions;
    bool save = false;  // a new file: the save variant, which accepts a name that is missing
    // Save: GTK asks before a chosen file that exists is replaced.
    bool confirm_overwrite = true;
};

// The chosen file as a Windows path; nothing when cancelled, when the presenter is not
// started, or when the chosen file lies outside every drive of the drive map (with a message
// on standard error).
std::optional<std::u16string> ChooseFile(const FileChooserRequest& request);

// The GTK patterns of an extension list: "dwg;DXF" gives "*.[dD][wW][gG]", "*.[dD][xX][fF]"
// (GTK's patterns match letter case exactly; Windows names do not).
std::vector<std::string> FilePatterns(std::u16string_view extensions);

}  // namespace present
