// The shell namespace's item lists. The encoding is the one shortcuts carry (see
// item_id_list.h and the link object), so that a list parsed here and one read from a .lnk
// describe the same item alike:
//   the desktop        the empty list (just the terminator)
//   the computer       one root item (type 0x1F) with the computer's class id
//   the network        one root item with the network's class id
//   a drive            the computer item and a drive item ("C:\")
//   a folder or file   the drive's items and one file entry item per component
// Lists relative to a folder (what IShellFolder hands out) are the items below it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/item_id_list.h"

namespace shell {

enum class ItemKind {
    kDesktop,
    kComputer,
    kNetwork,
    kDrive,       // path is the root "X:\"
    kFileSystem,  // path is the full Windows path of the folder or file
    kUnknown,     // a list this shell cannot read
};

struct ItemDescription {
    ItemKind kind = ItemKind::kUnknown;
    std::u16string path;
};

ItemDescription DescribeIdList(PCIDLIST_ABSOLUTE pidl);

// Fresh lists from the task allocator; null when out of memory.
PIDLIST_ABSOLUTE CreateDesktopIdList();
PIDLIST_ABSOLUTE CreateComputerIdList();
PIDLIST_ABSOLUTE CreateNetworkIdList();
// The list of a drive path "X:\..." (components need not exist); null for any other path.
PIDLIST_ABSOLUTE CreateIdListForPath(std::u16string_view path);

// The number of items of a list (0 for the desktop or a null list).
UINT IdListItemCount(PCIDLIST_ABSOLUTE pidl);
// A copy of the items after the first `skip`; the empty list when there are none.
PIDLIST_ABSOLUTE CopyIdListTail(PCIDLIST_ABSOLUTE pidl, UINT skip);
// parent's items followed by child's.
PIDLIST_ABSOLUTE CombineIdLists(PCIDLIST_ABSOLUTE parent, PCIDLIST_ABSOLUTE child);

// Owns a list from the task allocator.
class IdListPtr {
public:
    IdListPtr() = default;
    explicit IdListPtr(PIDLIST_ABSOLUTE pidl) : m_pidl(pidl) {}
    IdListPtr(IdListPtr&& other) noexcept : m_pidl(other.Release()) {}
    IdListPtr& operator=(IdListPtr&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~IdListPtr() { Reset(); }

    PIDLIST_ABSOLUTE Get() const { return m_pidl; }
    PIDLIST_ABSOLUTE Release() {
        PIDLIST_ABSOLUTE pidl = m_pidl;
        m_pidl = nullptr;
        return pidl;
    }
    void Reset(PIDLIST_ABSOLUTE pidl = nullptr) {
        ILFree(m_pidl);
        m_pidl = pidl;
    }
    PIDLIST_ABSOLUTE* Out() {
        Reset();
        return &m_pidl;
    }
    explicit operator bool() const { return m_pidl != nullptr; }

private:
    PIDLIST_ABSOLUTE m_pidl = nullptr;
};

}  // namespace shell
