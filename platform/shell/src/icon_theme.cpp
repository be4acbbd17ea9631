/*
 * Finds icon files by name and size in freedesktop icon themes. The constructor reads index.theme
 * files and follows Inherits to build m_chain, the ordered list of themes to search. FindIcon
 * tries the names in turn through LookupIcon, which walks the chain and asks FileIn for a file,
 * and then tries the pixmap folders. Results and folder listings are cached in the object, even
 * though the lookup methods are const, so files added after a lookup may not be seen.
 */
#include "shell/icon_theme.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace shell {
namespace {

// In this order: a .png is preferred to a .svg of the same name in the same folder.
constexpr const char* kExtensions[] = {".png", ".svg"};

// stat follows symbolic links, so a link to a regular file counts, which matters because themes
// use many links.
bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Removes the carriage return too, so files with Windows line ends read the same. Text made up of
// blanks gives an empty string.
std::string Trim(const std::string& text) {
    const auto start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Empty items are dropped: "a, ,b," gives "a" and "b".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (auto trimmed = Trim(item); !trimmed.empty())
            items.push_back(trimmed);
    return items;
}

// A desktop-entry style file: "[Group]" headers and "key=value" lines.
using KeyFile = std::map<std::string, std::map<std::string, std::string>>;

// Gives nullopt when the file cannot be opened. Keys before the first header go into a group with
// an empty name, and a repeated key keeps its last value.
std::optional<KeyFile> ReadKeyFile(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    KeyFile file;
    std::string group;
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // The split is at the first equals sign, so "a=b=c" gives key "a" and value "b=c".
        file[group][Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
    return file;
}

// Takes whole numbers from 1 to 99999. "48" gives 48, while "48px", "0", "-1" and an empty value
// give the fallback, as does a missing key.
int ToInt(const std::map<std::string, std::string>& group, const char* key, int fallback) {
    const auto it = group.find(key);
    if (it == group.end())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(it->second.c_str(), &end, 10);
    return end && *end == 0 && value > 0 && value < 100000 ? static_cast<int>(value) : fallback;
}

// A relative path in either variable is ignored. XDG_CONFIG_HOME comes before HOME, and nullopt
// means neither could be used.
std::optional<std::string> ConfigHome() {
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && *value == '/')
        return std::string(value);
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config";
    return std::nullopt;
}

}  // namespace

enum class IconTheme::DirectoryType { kFixed, kScalable, kThreshold };

// One directory of a theme, as its index.theme group describes it. The constructor drops entries
// whose size is 0 or whose scale is not 1.
struct IconTheme::Directory {
    std::string name;
    int size = 0;
    int min_size = 0;
    int max_size = 0;
    int threshold = 2;
    int scale = 1;
    DirectoryType type = DirectoryType::kThreshold;
};

namespace {

// A threshold directory of size 48 with threshold 2 matches 46 to 50; a scalable one matches its
// whole range, ends included.
bool MatchesSize(const IconTheme::Directory& d, int size) {
    using Type = IconTheme::DirectoryType;
    switch (d.type) {
        case Type::kFixed:
            return d.size == size;
        case Type::kScalable:
            return d.min_size <= size && size <= d.max_size;
        case Type::kThreshold:
            return d.size - d.threshold <= size && size <= d.size + d.threshold;
    }
    return false;
}

// Zero exactly when MatchesSize is true, otherwise the pixels to the nearest accepted size. For
// size 48 with threshold 2, a request for 32 gives 46 - 32 = 14, and one for 64 gives 64 - 48 - 2
// = 14.
int SizeDistance(const IconTheme::Directory& d, int size) {
    using Type = IconTheme::DirectoryType;
    switch (d.type) {
        case Type::kFixed:
            return std::abs(d.size - size);
        case Type::kScalable:
            if (size < d.min_size)
                return d.min_size - size;
            return size > d.max_size ? size - d.max_size : 0;
        case Type::kThreshold:
            if (size < d.size - d.threshold)
                return d.size - d.threshold - size;
            return size > d.size + d.threshold ? size - d.size - d.threshold : 0;
    }
    return 0;
}

}  // namespace

// The directories keep the order of the Directories key, which decides between equal matches.
struct IconTheme::Theme {
    std::string name;
    std::vector<Directory> directories;
};

IconTheme::IconTheme(std::vector<std::string> themes, std::vector<std::string> base_folders,
                     std::vector<std::string> pixmaps)
    : m_base_folders(std::move(base_folders)), m_pixmaps(std::move(pixmaps)) {
    std::set<std::string> seen;
    // Depth first through Inherits, each theme once; hicolor always ends the chain.
    std::vector<std::string> pending(themes.rbegin(), themes.rend());
    bool hicolor_added = false;
    for (;;) {
        // The first time the stack runs empty, hicolor is pushed and the loop goes on, so its own
        // Inherits are followed too. The second time ends the loop.
        if (pending.empty()) {
            if (hicolor_added)
                break;
            hicolor_added = true;
            pending.push_back("hicolor");
        }
        const std::string name = pending.back();
        pending.pop_back();
        // A slash would lead out of the base folder. The insert into seen also stops themes that
        // inherit each other from looping forever.
        if (name.empty() || name.find('/') != std::string::npos || !seen.insert(name).second)
            continue;
        std::optional<KeyFile> index;
        // The first base folder with an index describes the theme; its icons may still come from
        // the other base folders, as FileIn searches them all.
        for (const std::string& base : m_base_folders)
            if ((index = ReadKeyFile(base + "/" + name + "/index.theme")))
                break;
        if (!index)
            continue;
        auto& group = (*index)["Icon Theme"];
        auto theme = std::make_unique<Theme>();
        theme->name = name;
        for (const std::string& dir : SplitList(group["Directories"])) {
            const auto it = index->find(dir);
            if (it == index->end())
                continue;
            Directory d;
            d.name = dir;
            d.size = ToInt(it->second, "Size", 0);
            // Without a usable Size no distance can be worked out, so the entry is left out. The
            // minimum and maximum sizes below also default to it.
            if (d.size == 0)
                continue;
            d.scale = ToInt(it->second, "Scale", 1);
            d.min_size = ToInt(it->second, "MinSize", d.size);
            d.max_size = ToInt(it->second, "MaxSize", d.size);
            d.threshold = ToInt(it->second, "Threshold", 2);
            const std::string type = it->second.count("Type") ? it->second.at("Type") : "";
            d.type = type == "Fixed"      ? DirectoryType::kFixed
                     : type == "Scalable" ? DirectoryType::kScalable
                                          : DirectoryType::kThreshold;
            // Lookups ask for a plain pixel size with no scale, so directories drawn for scaled
            // displays are not kept.
            if (d.scale == 1)
                theme->directories.push_back(std::move(d));
        }
        const std::vector<std::string> inherits = SplitList(group["Inherits"]);
        for (auto it = inherits.rbegin(); it != inherits.rend(); ++it)
            pending.push_back(*it);
        m_chain.push_back(std::move(theme));
    }
}

// Defined here because Theme, which m_chain owns, is a complete type only in this file.
IconTheme::~IconTheme() = default;

const IconTheme& IconTheme::User() {
    // Built on the first call and kept for the life of the process, so a later change of the
    // user's theme is not picked up.
    static const IconTheme theme = [] {
        std::vector<std::string> themes;
        if (std::string user = UserIconThemeSetting(); !user.empty())
            themes.push_back(user);
        themes.push_back("Adwaita");
        return IconTheme(themes, IconBaseFolders(), {"/usr/share/pixmaps"});
    }();
    return theme;
}

// Base folders come before extensions: a .svg in an earlier base folder wins over a .png in a
// later one.
std::optional<std::string> IconTheme::FileIn(const std::string& theme, const Directory& d,
                                             const std::string& name) const {
    for (const std::string& base : m_base_folders) {
        const std::string folder = base + "/" + theme + "/" + d.name;
        const std::unordered_set<std::string>& files = Listing(folder);
        for (const char* extension : kExtensions)
            if (files.count(name + extension))
                return folder + "/" + name + extension;
    }
    return std::nullopt;
}

// A theme has a hundred directories or more under several base folders; reading each once
// beats a stat per candidate file and name.
const std::unordered_set<std::string>& IconTheme::Listing(const std::string& folder) const {
    auto it = m_listings.find(folder);
    if (it != m_listings.end())
        return it->second;
    std::unordered_set<std::string> files;
    // A folder that cannot be opened is stored as an empty set, so it is not tried again.
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                files.insert(entry->d_name);
        closedir(dir);
    }
    return m_listings.emplace(folder, std::move(files)).first->second;
}

// Theme order outranks size. An icon of the wrong size in an earlier theme is returned before an
// exact match in a later one, which keeps the icons in one style.
std::optional<std::string> IconTheme::LookupIcon(const std::string& name, int size) const {
    for (const auto& theme : m_chain) {
        for (const Directory& d : theme->directories) {
            if (!MatchesSize(d, size))
                continue;
            if (auto path = FileIn(theme->name, d, name))
                return path;
        }
        std::optional<std::string> closest;
        int best = 0;
        for (const Directory& d : theme->directories) {
            const int distance = SizeDistance(d, size);
            // On equal distance the earlier directory stays, and the file search is skipped for
            // directories that cannot win. For 32, fixed sizes 16 and 48 are both 16 away, so the
            // one listed first is kept.
            if (closest && distance >= best)
                continue;
            if (auto path = FileIn(theme->name, d, name)) {
                closest = std::move(path);
                best = distance;
            }
        }
        if (closest)
            return closest;
    }
    return std::nullopt;
}

// Name order outranks theme order: the first name found in any theme or pixmap folder wins, even
// if an earlier theme has the second name.
std::optional<std::string> IconTheme::FindIcon(std::span<const std::string> names, int size) const {
    for (const std::string& name : names) {
        if (name.empty() || name.find('/') != std::string::npos)
            continue;
        const auto key = std::make_pair(name, size);
        auto it = m_found.find(key);
        if (it == m_found.end()) {
            // Pixmap folders are a last resort for this name. Once path is set, the test below no
            // longer touches the disk.
            std::optional<std::string> path = LookupIcon(name, size);
            for (const std::string& folder : m_pixmaps)
                for (const char* extension : kExtensions)
                    if (!path && IsFile(folder + "/" + name + extension))
                        path = folder + "/" + name + extension;
            // A miss is stored as well, so an unknown name costs one search per size.
            it = m_found.emplace(key, std::move(path)).first;
        }
        if (it->second)
            return it->second;
    }
    return std::nullopt;
}

std::vector<std::string> IconTheme::ChainNames() const {
    std::vector<std::string> names;
    for (const auto& theme : m_chain)
        names.push_back(theme->name);
    return names;
}

// Returns an empty string when no setting can be read, which User() takes as no choice.
std::string UserIconThemeSetting() {
    const auto config = ConfigHome();
    if (!config)
        return {};
    const auto file = ReadKeyFile(*config + "/gtk-3.0/settings.ini");
    if (!file)
        return {};
    const auto group = file->find("Settings");
    if (group == file->end())
        return {};
    const auto value = group->second.find("gtk-icon-theme-name");
    if (value == group->second.end())
        return {};
    std::string name = value->second;
    // The size check keeps a lone quote from counting as both ends. A quoted "Adwaita" has 9
    // characters, and the 7 inside are kept.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// The order is the search order, the user's folders first. With HOME=/home/u and no XDG variables:
// /home/u/.icons, /home/u/.local/share/icons, /usr/local/share/icons, /usr/share/icons.
std::vector<std::string> IconBaseFolders() {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        folders.push_back(std::string(home) + "/.icons");
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        folders.push_back(std::string(data) + "/icons");
    else if (home && *home == '/')
        folders.push_back(std::string(home) + "/.local/share/icons");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream in(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    std::string dir;
    // Empty and relative entries of the list are skipped.
    while (std::getline(in, dir, ':'))
        if (!dir.empty() && dir.front() == '/')
            folders.push_back(dir + "/icons");
    return folders;
}

}  // namespace shell
