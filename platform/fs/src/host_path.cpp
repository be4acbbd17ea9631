/*
 * Works on the text of '/'-separated paths only, so links are not followed and nothing needs to
 * exist.
 */
#include "host_path.h"

#include <vector>

namespace fs::detail {

bool IsAtOrUnder(std::string_view path, std::string_view folder) {
    // The root already ends in '/', so the general test below would look for a second one and
    // reject "/a".
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    // substr stops at the end of path, so a path shorter than folder simply compares unequal.
    if (path.substr(0, folder.size()) != folder)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

std::string JoinHostPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty() || out.back() != '/')
        out.push_back('/');
    out.append(name);
    return out;
}

std::string LexicallyNormalHostPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(i, end - i);
        if (part == "..") {
            // A ".." with nothing before it is dropped: "/../a" gives "/a", and "../a" gives "a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = end + 1;
    }
    std::string out;
    bool absolute = !path.empty() && path[0] == '/';
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0 || absolute)
            out.push_back('/');
        out.append(parts[k]);
    }
    if (out.empty() && absolute)
        out.push_back('/');
    return out;
}

std::string HostParent(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    // Without a '/', the name lies in the current folder.
    if (slash == std::string_view::npos)
        return ".";
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

}  // namespace fs::detail
