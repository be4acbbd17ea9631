/*
 * Turns a module's raw resource bytes into a sorted entry list and looks entries up in it. Open
 * checks the signature, header, checksum and table size in that order before it reads an entry,
 * because each step relies on the ones before it. Keys read from the table and keys given by
 * callers pass through the same conversions, so equal names compare equal. The entries refer to
 * the caller's bytes, which must outlive the blob.
 */
#include "resource_blob.h"

#include <algorithm>
#include <tuple>

#include "base/text.h"
#include "blob_reader.h"
#include "win/resource_format.h"
#include "win/types.h"

namespace win {

namespace fmt = resource_format;

ResourceKey ResourceKeyFromId(WORD id) {
    return {id, {}};
}

ResourceKey ResourceKeyFromText(std::u16string_view name) {
    // A lone "#" and mixed text such as "#12a" stay names; only "#" followed by nothing but digits
    // can be an id.
    if (name.size() > 1 && name[0] == u'#' &&
        std::all_of(name.begin() + 1, name.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        DWORD value = 0;
        for (char16_t c : name.substr(1)) {
            // The cap keeps a long run of digits from overflowing: "#70000" goes 7, 70, 700, 7000,
            // 65536, fails the test below and stays a name.
            value = std::min<DWORD>(value * 10 + (c - u'0'), 0x10000);
        }
        if (value <= 0xFFFF) {
            return {static_cast<WORD>(value), {}};
        }
    }
    return {0, base::ToUpper(name)};
}

std::optional<ResourceKey> ResourceKeyFromName(LPCWSTR name) {
    if (name == nullptr) {
        return std::nullopt;
    }
    // This must come before the text is read, since a small id is not an address that can be
    // dereferenced.
    if (IS_INTRESOURCE(name)) {
        return ResourceKeyFromId(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    }
    if (*name == 0) {
        return std::nullopt;
    }
    return ResourceKeyFromText(name);
}

std::unique_ptr<ResourceBlob> ResourceBlob::Open(std::span<const BYTE> bytes,
                                                 std::string* problem) {
    BlobReader header(bytes);
    const bool magic_ok = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4,
                                                          fmt::kMagic, fmt::kMagic + 4);
    if (!magic_ok) {
        *problem = "it does not start with the resource blob signature";
        return nullptr;
    }
    header.Seek(4);
    const DWORD version = header.U32();
    const DWORD size = header.U32();
    const DWORD count = header.U32();
    const DWORD hash = header.U32();
    if (header.Failed()) {
        *problem = "its header is cut short";
        return nullptr;
    }
    if (version != fmt::kVersion) {
        *problem = "it has format version " + std::to_string(version) + ", not " +
                   std::to_string(fmt::kVersion);
        return nullptr;
    }
    // The lower bound also keeps the subtractions below from wrapping.
    if (size > bytes.size() || size < fmt::kHeaderSize) {
        *problem = "it is truncated: its header gives " + std::to_string(size) + " bytes, " +
                   std::to_string(bytes.size()) + " are present";
        return nullptr;
    }
    // Bytes beyond the announced size are dropped here, so the checksum and the offset checks work
    // on the announced size alone.
    bytes = bytes.first(size);
    if (fmt::Fnv1a(bytes.data() + fmt::kHeaderSize, size - fmt::kHeaderSize) != hash) {
        *problem = "its contents do not match its checksum";
        return nullptr;
    }
    // Dividing avoids the overflow that multiplying a huge count could cause, and it ensures that
    // the table reads below stay inside the bytes.
    if (count > (size - fmt::kHeaderSize) / fmt::kEntrySize) {
        *problem = "its entry table does not fit in it";
        return nullptr;
    }

    auto blob = std::unique_ptr<ResourceBlob>(new ResourceBlob);
    blob->m_bytes = bytes;
    BlobReader reader(bytes);
    reader.Seek(fmt::kHeaderSize);
    // A key is an id below 0x10000, or the offset of a counted name.
    const auto read_key = [&](DWORD key, ResourceKey* out) {
        if ((key & fmt::kNamedKey) == 0) {
            *out = ResourceKeyFromId(static_cast<WORD>(key));
            return key != 0 && key <= fmt::kMaxOrdinal;
        }
        BlobReader name(bytes);
        name.Seek(key & ~fmt::kNamedKey);
        const std::u16string text = name.Counted();
        // An empty name is refused because a key with an empty name counts as an id.
        if (name.Failed() || text.empty()) {
            return false;
        }
        *out = ResourceKeyFromText(text);
        return true;
    };
    for (DWORD i = 0; i < count; ++i) {
        const DWORD type_key = reader.U32();
        const DWORD name_key = reader.U32();
        const DWORD offset = reader.U32();
        const DWORD length = reader.U32();
        ResourceEntry entry;
        if (!read_key(type_key, &entry.type) || !read_key(name_key, &entry.name)) {
            *problem = "entry " + std::to_string(i) + " has a bad type or name";
            return nullptr;
        }
        // Testing the offset first keeps the subtraction from wrapping. With size 100 and offset
        // 90, length 20 is refused; an empty entry at offset 100 passes.
        if (offset > size || length > size - offset) {
            *problem = "entry " + std::to_string(i) + " points outside it";
            return nullptr;
        }
        entry.data = bytes.subspan(offset, length);
        blob->m_entries.push_back(std::move(entry));
    }
    // Find's binary searches need this order. Being stable, the sort keeps duplicates in table
    // order, so Find returns the first one.
    std::stable_sort(blob->m_entries.begin(), blob->m_entries.end(),
                     [](const ResourceEntry& a, const ResourceEntry& b) {
                         return std::tie(a.type, a.name) < std::tie(b.type, b.name);
                     });
    return blob;
}

const ResourceEntry* ResourceBlob::Find(const ResourceKey& type, const ResourceKey& name,
                                        Miss* miss) const {
    const auto first_of_type =
        std::lower_bound(m_entries.begin(), m_entries.end(), type,
                         [](const ResourceEntry& e, const ResourceKey& t) { return e.type < t; });
    // Entries of later types answer false here, so the range stays properly partitioned and the
    // search ends within the type or just past it.
    const auto found = std::lower_bound(
        first_of_type, m_entries.end(), name,
        [&](const ResourceEntry& e, const ResourceKey& n) { return e.type == type && e.name < n; });
    Miss result = Miss::kNone;
    if (first_of_type == m_entries.end() || first_of_type->type != type) {
        result = Miss::kNoType;
    } else if (found == m_entries.end() || found->type != type || found->name != name) {
        result = Miss::kNoName;
    }
    if (miss) {
        *miss = result;
    }
    return result == Miss::kNone ? &*found : nullptr;
}

}  // namespace win
