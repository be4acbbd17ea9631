/*
 * Builds, recognises, splits and joins item identifier lists. The Create functions and the list
 * operations return new task memory that the caller frees, or null when the allocation fails.
 * DescribeIdList goes the other way and sorts a list into desktop, computer, network, drive or
 * file-system path. The byte format of paths is left to IdListForPath and PathFromIdList; only the
 * one-item root lists are laid out here.
 */
#include "shell/item_ids.h"

#include <cstring>
#include <span>
#include <vector>

#include "base/guid.h"
#include "id_list_path.h"

namespace shell {
namespace {

constexpr GUID kComputerClass = base::MakeGuid("{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
constexpr GUID kNetworkClass = base::MakeGuid("{208D2C60-3AEA-1069-A2D7-08002B30309D}");
constexpr BYTE kRootItemType = 0x1F;
constexpr BYTE kComputerSortIndex = 0x50;
constexpr BYTE kNetworkSortIndex = 0x58;
// 20 bytes: the 2-byte size, the type, the sort index and the 16-byte class id.
constexpr UINT kRootItemSize = 0x14;

PIDLIST_ABSOLUTE FromBytes(std::span<const BYTE> bytes) {
    void* memory = CoTaskMemAlloc(bytes.size());
    if (memory && !bytes.empty())
        std::memcpy(memory, bytes.data(), bytes.size());
    return static_cast<PIDLIST_ABSOLUTE>(memory);
}

std::vector<BYTE> RootItemList(const GUID& clsid, BYTE sort_index) {
    // Two more bytes for the terminator. The zero fill provides it, and also the high byte of the
    // item size in bytes[1].
    std::vector<BYTE> bytes(kRootItemSize + 2, 0);
    bytes[0] = kRootItemSize;
    bytes[2] = kRootItemType;
    bytes[3] = sort_index;
    // A GUID's wire form is its little-endian fields, which is its memory layout here.
    static_assert(sizeof(GUID) == 16);
    std::memcpy(bytes.data() + 4, &clsid, sizeof clsid);
    return bytes;
}

// The byte offsets at which each item starts, and the offset of the terminator.
std::vector<UINT> ItemOffsets(PCIDLIST_ABSOLUTE pidl, UINT* end) {
    std::vector<UINT> offsets;
    const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
    UINT at = 0;
    for (;;) {
        USHORT cb;
        // Each size includes its own two bytes, so adding it leads straight to the next item.
        std::memcpy(&cb, bytes + at, sizeof cb);
        if (cb == 0)
            break;
        offsets.push_back(at);
        at += cb;
    }
    *end = at;
    return offsets;
}

// The length is tested first, which keeps the fixed indexes below in range. The sort index is not
// compared.
bool IsRootItem(std::span<const BYTE> list, const GUID& clsid) {
    if (list.size() != kRootItemSize + 2 || list[2] != kRootItemType)
        return false;
    GUID g;
    std::memcpy(&g, list.data() + 4, sizeof g);
    return g == clsid && list[kRootItemSize] == 0 && list[kRootItemSize + 1] == 0;
}

}  // namespace

ItemDescription DescribeIdList(PCIDLIST_ABSOLUTE pidl) {
    if (!pidl)
        return {};
    const UINT size = ILGetSize(pidl);
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(pidl), size);
    // Nothing but the terminator: the desktop is the empty list.
    if (size == 2)
        return {ItemKind::kDesktop, {}};
    if (IsRootItem(bytes, kComputerClass))
        return {ItemKind::kComputer, {}};
    if (IsRootItem(bytes, kNetworkClass))
        return {ItemKind::kNetwork, {}};
    auto path = PathFromIdList(bytes);
    if (!path)
        return {};
    // Three characters can only be a drive root such as "C:\".
    const ItemKind kind = path->size() == 3 ? ItemKind::kDrive : ItemKind::kFileSystem;
    return {kind, std::move(*path)};
}

PIDLIST_ABSOLUTE CreateDesktopIdList() {
    const BYTE terminator[2] = {0, 0};
    return FromBytes(terminator);
}

PIDLIST_ABSOLUTE CreateComputerIdList() {
    return FromBytes(RootItemList(kComputerClass, kComputerSortIndex));
}

PIDLIST_ABSOLUTE CreateNetworkIdList() {
    return FromBytes(RootItemList(kNetworkClass, kNetworkSortIndex));
}

PIDLIST_ABSOLUTE CreateIdListForPath(std::u16string_view path) {
    const std::vector<std::uint8_t> bytes = IdListForPath(path);
    // No list for this path, for instance a UNC path; the caller gets null.
    if (bytes.empty())
        return nullptr;
    return FromBytes(bytes);
}

UINT IdListItemCount(PCIDLIST_ABSOLUTE pidl) {
    if (!pidl)
        return 0;
    UINT end;
    return static_cast<UINT>(ItemOffsets(pidl, &end).size());
}

PIDLIST_ABSOLUTE CopyIdListTail(PCIDLIST_ABSOLUTE pidl, UINT skip) {
    // A null list is treated like the empty one.
    if (!pidl)
        return CreateDesktopIdList();
    UINT end;
    const std::vector<UINT> offsets = ItemOffsets(pidl, &end);
    // Skipping as many items as there are, or more, leaves just the terminator.
    const UINT from = skip < offsets.size() ? offsets[skip] : end;
    const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
    // The 2 takes the terminator along, so the tail is a complete list.
    return FromBytes(std::span(bytes + from, end - from + 2));
}

// Joins by dropping the parent's terminator and keeping the child's: a 22-byte computer list gives
// its first 20 bytes. A null parent adds nothing, and a null child leaves the parent's items with
// a new terminator.
PIDLIST_ABSOLUTE CombineIdLists(PCIDLIST_ABSOLUTE parent, PCIDLIST_ABSOLUTE child) {
    const UINT parent_size = parent ? ILGetSize(parent) - 2 : 0;
    const UINT child_size = child ? ILGetSize(child) : 2;
    void* memory = CoTaskMemAlloc(parent_size + child_size);
    if (!memory)
        return nullptr;
    auto* out = static_cast<BYTE*>(memory);
    if (parent_size)
        std::memcpy(out, parent, parent_size);
    if (child)
        std::memcpy(out + parent_size, child, child_size);
    else
        out[parent_size] = out[parent_size + 1] = 0;
    return static_cast<PIDLIST_ABSOLUTE>(memory);
}

}  // namespace shell
