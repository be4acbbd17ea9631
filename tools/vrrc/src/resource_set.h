// The compiled resources of one script, each with its encoded data, and the blob that holds
// them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace vrrc {

// A resource type or name: a number (1-65535) or a name.
struct ResourceKey {
    std::uint32_t id = 0;
    std::u16string name;  // empty for a number
    bool IsNamed() const { return !name.empty(); }
    std::string Text() const;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> data;
    SourcePlace place;
    std::string kind;  // the script's word for it, for messages: "bitmap", "menu"...
};

class ResourceSet {
public:
    // Throws CompileError when a resource of the same type and name exists already.
    void Add(Resource resource);

    // The blob in the layout of win/resource_format.h.
    std::vector<std::uint8_t> WriteBlob() const;

    const std::vector<Resource>& Resources() const { return m_resources; }

private:
    std::vector<Resource> m_resources;
};

// Orders keys as the blob does: numbers first by value, then names ignoring case.
int CompareKeys(const ResourceKey& a, const ResourceKey& b);

}  // namespace vrrc
