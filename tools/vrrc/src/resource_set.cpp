/*
 * Collects resources under unique pairs of type and name and writes them out as one blob: header,
 * entry table, names, then data. CompareKeys decides both what Add treats as a duplicate and how
 * WriteBlob sorts the table. WriteBlob appends in a single pass, leaving zeros for values not yet
 * known and patching them later, with the hash last.
 */
#include "resource_set.h"

#include <algorithm>

#include "base/text.h"
#include "byte_writer.h"
#include "win/resource_format.h"

namespace vrrc {

namespace fmt = win::resource_format;

std::string ResourceKey::Text() const {
    return IsNamed() ? "\"" + base::Utf16ToUtf8(name) + "\"" : std::to_string(id);
}

// Orders numeric ids before names, ids by value and names by base::CompareNoCase. Returns a
// negative, zero or positive result.
int CompareKeys(const ResourceKey& a, const ResourceKey& b) {
    if (a.IsNamed() != b.IsNamed()) {
        return a.IsNamed() ? 1 : -1;
    }
    if (!a.IsNamed()) {
        return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0);
    }
    return base::CompareNoCase(a.name, b.name);
}

// Compares with every resource held so far. On a duplicate it throws before storing anything,
// placing the error at the new resource and citing the first one.
void ResourceSet::Add(Resource resource) {
    for (const Resource& other : m_resources) {
        if (CompareKeys(other.type, resource.type) == 0 &&
            CompareKeys(other.name, resource.name) == 0) {
            throw CompileError(resource.place, "duplicate " + resource.kind + " " +
                                                   resource.name.Text() + " (first defined at " +
                                                   other.place.Text() + ")");
        }
    }
    m_resources.push_back(std::move(resource));
}

std::vector<std::uint8_t> ResourceSet::WriteBlob() const {
    // Sorts pointers, so the resources and their data are neither copied nor reordered.
    std::vector<const Resource*> sorted;
    for (const Resource& r : m_resources) {
        sorted.push_back(&r);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Resource* a, const Resource* b) {
        const int by_type = CompareKeys(a->type, b->type);
        // Since Add refuses equal keys, no two entries tie, and the order of the table does not
        // depend on the order of adding.
        return by_type != 0 ? by_type < 0 : CompareKeys(a->name, b->name) < 0;
    });

    ByteWriter out;
    for (char c : fmt::kMagic) {
        out.U8(static_cast<std::uint8_t>(c));
    }
    out.U32(fmt::kVersion);
    const std::size_t size_at = out.Size();
    out.U32(0);  // blob size, patched below
    out.U32(static_cast<std::uint32_t>(sorted.size()));
    const std::size_t hash_at = out.Size();
    out.U32(0);  // hash, patched below

    const std::size_t entries_at = out.Size();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Four DWORDs per entry: type key, name key, data offset and data size. Together they must
        // fill fmt::kEntrySize, the step used to find the entries again below.
        for (int k = 0; k < 4; ++k) {
            out.U32(0);  // patched below
        }
    }
    // Names, then data: each key and offset is known once its bytes are written.
    const auto write_key = [&](const ResourceKey& key) -> std::uint32_t {
        if (!key.IsNamed()) {
            return key.id;
        }
        // Taken before the name is written, so it points at the length in front of the characters.
        // kNamedKey marks the value as an offset, not an id.
        const auto at = static_cast<std::uint32_t>(out.Size());
        out.Counted(key.name);
        return fmt::kNamedKey | at;
    };
    std::vector<std::uint32_t> type_keys, name_keys;
    for (const Resource* r : sorted) {
        type_keys.push_back(write_key(r->type));
        name_keys.push_back(write_key(r->name));
    }
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Padding comes before the offset is recorded: at size 50, six zeros are added and the
        // data starts at 56.
        out.Align(8);
        const std::size_t entry = entries_at + i * fmt::kEntrySize;
        out.PatchU32(entry, type_keys[i]);
        out.PatchU32(entry + 4, name_keys[i]);
        out.PatchU32(entry + 8, static_cast<std::uint32_t>(out.Size()));
        out.PatchU32(entry + 12, static_cast<std::uint32_t>(sorted[i]->data.size()));
        out.Bytes(sorted[i]->data);
    }
    out.Align(4);
    // The size includes the final padding.
    out.PatchU32(size_at, static_cast<std::uint32_t>(out.Size()));
    const auto& bytes = out.Data();
    // The hash skips the first kHeaderSize bytes and must come after all entries are patched,
    // since it covers them.
    out.PatchU32(hash_at,
                 fmt::Fnv1a(bytes.data() + fmt::kHeaderSize, bytes.size() - fmt::kHeaderSize));
    return out.Take();
}

}  // namespace vrrc
