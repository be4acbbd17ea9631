/*
 * Reads a mountinfo-format file into records and finds the mount that holds a given path. Each
 * line is parsed on its own, so one that lacks an expected field is dropped without affecting the
 * rest. The table keeps the file's order, which the lookup relies on when mount points are equally
 * long.
 */
#include "mount_table.h"

#include <fstream>
#include <sstream>

#include "host_path.h"

namespace fs::detail {

namespace {

// mountinfo writes space, tab, newline and backslash in paths as \ and three octal digits.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // All three digits must lie inside the field, otherwise the backslash is copied as it is.
        // For example \040 gives (0 << 6) | (4 << 3) | 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool octal = true;
            for (std::size_t k = 1; k <= 3; ++k)
                octal = octal && field[i + k] >= '0' && field[i + k] <= '7';
            if (octal) {
                out.push_back(static_cast<char>(((field[i + 1] - '0') << 6) |
                                                ((field[i + 2] - '0') << 3) |
                                                (field[i + 3] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool ParseMountLine(const std::string& line, MountEntry& entry) {
    // id parent major:minor root mount-point options [optional fields...] - type source super
    std::istringstream in(line);
    std::string id, parent, device, root, mount_point, options, field;
    if (!(in >> id >> parent >> device >> root >> mount_point >> options))
        return false;
    // The number of optional fields varies, possibly zero, so they are skipped up to the lone "-".
    // If the line ends first, field holds something else and the check below rejects the line.
    while (in >> field && field != "-") {
    }
    if (field != "-")
        return false;
    std::string type, source;
    if (!(in >> type >> source))
        return false;
    entry.device = device;
    // Unescaping has to follow the split at whitespace; done earlier, a path with a space would
    // fall into two fields.
    entry.root = UnescapeMountField(root);
    entry.mount_point = UnescapeMountField(mount_point);
    // Matches ro only as a whole first option: "ro,noatime" counts, "rw,relatime" does not.
    entry.read_only = options == "ro" || options.rfind("ro,", 0) == 0;
    entry.fs_type = type;
    entry.source = UnescapeMountField(source);
    return !entry.mount_point.empty() && entry.mount_point[0] == '/';
}

}  // namespace

std::vector<MountEntry> ReadMountTable(const std::string& mountinfo_path) {
    std::vector<MountEntry> table;
    std::ifstream in(mountinfo_path);
    std::string line;
    while (std::getline(in, line)) {
        MountEntry entry;
        if (ParseMountLine(line, entry))
            table.push_back(std::move(entry));
    }
    return table;
}

// The result points into table, so it is valid only while the table lives and is not changed.
const MountEntry* FindMountOf(const std::vector<MountEntry>& table, std::string_view host_path) {
    const MountEntry* best = nullptr;
    for (const auto& entry : table) {
        if (IsAtOrUnder(host_path, entry.mount_point) &&
            (!best || entry.mount_point.size() >= best->mount_point.size()))
            best = &entry;
    }
    return best;
}

}  // namespace fs::detail
