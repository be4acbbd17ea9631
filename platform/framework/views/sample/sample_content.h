// What the sample shows: a small tree of folders, each with the items the right pane lists.
#pragma once

#include <span>

#include "win/types.h"

namespace sample {

struct Item {
    LPCWSTR name;
    LPCWSTR size;
    LPCWSTR type;
};

struct Folder {
    LPCWSTR name;
    int parent;  // index of the parent folder, -1 at the top
    std::span<const Item> items;
};

// The folders in tree order: every parent comes before its children.
std::span<const Folder> Folders();

}  // namespace sample
