// One module's compiled resources: the blob checked once, then looked up by type and name.
// The entries point into the blob, which stays where the module keeps it.
#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace win {

// A resource type or name: a 16-bit id, or a name kept upper-cased (names ignore case).
struct ResourceKey {
    WORD id = 0;
    std::u16string name;
    bool IsNamed() const { return !name.empty(); }
    friend bool operator==(const ResourceKey&, const ResourceKey&) = default;
    friend std::strong_ordering operator<=>(const ResourceKey& a, const ResourceKey& b) {
        if (a.IsNamed() != b.IsNamed()) {
            return a.IsNamed() ? std::strong_ordering::greater : std::strong_ordering::less;
        }
        if (!a.IsNamed()) {
            return a.id <=> b.id;
        }
        return a.name.compare(b.name) <=> 0;
    }
};

// The key of a Win32 resource name: MAKEINTRESOURCEW(id), "#123" (the id 123) or a name.
// Nothing for a null or empty name.
std::optional<ResourceKey> ResourceKeyFromName(LPCWSTR name);
ResourceKey ResourceKeyFromId(WORD id);
ResourceKey ResourceKeyFromText(std::u16string_view name);

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    std::span<const BYTE> data;
};

class ResourceBlob {
public:
    // Checks the header, the hash and every offset. Null, with the reason in *problem, for a
    // damaged blob.
    static std::unique_ptr<ResourceBlob> Open(std::span<const BYTE> bytes, std::string* problem);

    enum class Miss { kNone, kNoType, kNoName };
    const ResourceEntry* Find(const ResourceKey& type, const ResourceKey& name,
                              Miss* miss = nullptr) const;
    std::span<const ResourceEntry> Entries() const { return m_entries; }
    std::span<const BYTE> Bytes() const { return m_bytes; }

private:
    std::span<const BYTE> m_bytes;
    std::vector<ResourceEntry> m_entries;  // sorted by (type, name)
};

}  // namespace win
