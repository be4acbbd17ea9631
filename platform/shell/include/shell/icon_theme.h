// The freedesktop icon theme lookup: which file shows an icon name at a size.
//
// Themes are folders named after the theme under the base folders ($HOME/.icons,
// $XDG_DATA_HOME/icons, each $XDG_DATA_DIRS entry + "/icons"), described by the first
// index.theme found; /usr/share/pixmaps is searched last, for bare files. A theme's chain is
// the theme, the themes it inherits (depth first, each once), and finally hicolor.
// A name is looked up through the whole chain before the next name is tried: first a
// directory whose size matches (Fixed: equal; Scalable: MinSize..MaxSize; Threshold: within
// Threshold of Size), otherwise the directory closest in size. PNG and SVG files count; XPM
// files and directories of a scale other than 1 are skipped.
//
// The user's theme is gtk-icon-theme-name of $XDG_CONFIG_HOME/gtk-3.0/settings.ini (GTK's
// settings file, read without GTK), then Adwaita, then hicolor. Each directory is listed once,
// when a lookup first needs it: icons installed later show after a restart.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace shell {

class IconTheme {
public:
    // themes: the names to try in order (each with its inherited themes); base_folders: the
    // folders holding theme folders, in order of precedence; pixmaps: searched last.
    IconTheme(std::vector<std::string> themes, std::vector<std::string> base_folders,
              std::vector<std::string> pixmaps);
    ~IconTheme();
    IconTheme(const IconTheme&) = delete;
    IconTheme& operator=(const IconTheme&) = delete;

    // The user's theme as described above, built once per process.
    static const IconTheme& User();

    // The file of the first name found, for size pixels; nullopt when none is found.
    std::optional<std::string> FindIcon(std::span<const std::string> names, int size) const;

    // The chain actually in use (themes without an index.theme are left out), for tests.
    std::vector<std::string> ChainNames() const;

    enum class DirectoryType;
    struct Directory;

private:
    struct Theme;
    std::optional<std::string> LookupIcon(const std::string& name, int size) const;
    std::optional<std::string> FileIn(const std::string& theme, const Directory& d,
                                      const std::string& name) const;
    const std::unordered_set<std::string>& Listing(const std::string& folder) const;

    std::vector<std::string> m_base_folders;
    std::vector<std::string> m_pixmaps;
    std::vector<std::unique_ptr<Theme>> m_chain;
    // Caches, filled as lookups need them (one thread, no locks).
    mutable std::map<std::pair<std::string, int>, std::optional<std::string>> m_found;
    mutable std::unordered_map<std::string, std::unordered_set<std::string>> m_listings;
};

// gtk-icon-theme-name from $XDG_CONFIG_HOME/gtk-3.0/settings.ini; empty when not set.
std::string UserIconThemeSetting();

// The base folders of the environment, in the order above.
std::vector<std::string> IconBaseFolders();

}  // namespace shell
