// Appends little-endian values and counted UTF-16 strings to a growing byte buffer, in the
// conventions of the resource blob (win/resource_format.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vrrc {

class ByteWriter {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // DWORD length in UTF-16 units, the units, then padding to a 4-byte boundary.
    void Counted(std::u16string_view text) {
        U32(static_cast<std::uint32_t>(text.size()));
        for (char16_t c : text) {
            U16(c);
        }
        Align(4);
    }
    void Align(std::size_t boundary) {
        while (m_bytes.size() % boundary != 0) {
            U8(0);
        }
    }
    // Overwrites a DWORD written earlier (for offsets known only later).
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            m_bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace vrrc
