/*
 * Keeps the process's drive map as an immutable list behind a shared pointer. SetDriveMap cleans a
 * new list and swaps it in; the first lookup without one fills it from the mount table. Lookups
 * hold the mutex only to copy the pointer, so a snapshot stays valid and unchanged after the map
 * is replaced.
 */
#include "fs/drive_map.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "drive_map_state.h"
#include "host_path.h"

namespace fs {

namespace {

std::mutex g_mutex;
std::shared_ptr<const std::vector<DriveMapping>> g_map;  // null until first use

// Relies on the drive types being consecutive, from 2 for removable to 6 for a RAM disk.
bool IsKnownType(UINT type) {
    return type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK;
}

}  // namespace

void SetDriveMap(std::vector<DriveMapping> map) {
    std::vector<DriveMapping> clean;
    for (auto& mapping : map) {
        WCHAR letter = mapping.letter;
        if (letter >= u'a' && letter <= u'z')
            letter = static_cast<WCHAR>(letter - u'a' + u'A');
        if (letter < u'A' || letter > u'Z' || mapping.host_root.empty() ||
            mapping.host_root[0] != '/')
            continue;
        // Compares the upper-case letter, so `e` followed by `E` keeps the first mapping.
        if (std::any_of(clean.begin(), clean.end(),
                        [&](const DriveMapping& m) { return m.letter == letter; }))
            continue;
        mapping.letter = letter;
        mapping.host_root = detail::LexicallyNormalHostPath(mapping.host_root);
        if (!IsKnownType(mapping.type))
            mapping.type = DRIVE_UNKNOWN;
        clean.push_back(std::move(mapping));
    }
    std::sort(clean.begin(), clean.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    // An empty list is still a non-null pointer, so a map without drives stays empty and does not
    // bring the defaults back.
    auto shared = std::make_shared<const std::vector<DriveMapping>>(std::move(clean));
    std::lock_guard lock(g_mutex);
    g_map = std::move(shared);
}

std::shared_ptr<const std::vector<DriveMapping>> detail::DriveMapSnapshot() {
    {
        std::lock_guard lock(g_mutex);
        if (g_map)
            return g_map;
    }
    // Reading the mount table happens outside the lock; a concurrent SetDriveMap wins.
    auto defaults = DefaultDriveMapFromMounts();
    std::lock_guard lock(g_mutex);
    // The lock was released in between, so g_map is checked again. Threads that both computed
    // defaults share whichever list was stored first.
    if (!g_map)
        g_map = std::make_shared<const std::vector<DriveMapping>>(std::move(defaults));
    return g_map;
}

std::vector<DriveMapping> CurrentDriveMap() {
    return *detail::DriveMapSnapshot();
}

std::optional<DriveMapping> FindDriveMapping(WCHAR letter) {
    if (letter >= u'a' && letter <= u'z')
        letter = static_cast<WCHAR>(letter - u'a' + u'A');
    auto map = detail::DriveMapSnapshot();
    for (const auto& mapping : *map) {
        if (mapping.letter == letter)
            return mapping;
    }
    return std::nullopt;
}

}  // namespace fs
