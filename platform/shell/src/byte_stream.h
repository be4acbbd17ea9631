// Little-endian reading and writing of binary file images. The reader never reads past the
// end of its buffer: every read that does not fit fails and leaves the reader failed, so that
// a parser can check once at the end of a section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    bool Ok() const { return m_ok; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_ok ? m_data.size() - m_pos : 0; }
    std::size_t Size() const { return m_data.size(); }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    // The next `count` bytes, or an empty span (and the reader failed) when fewer remain.
    std::span<const std::uint8_t> Bytes(std::size_t count);
    void Skip(std::size_t count) { Bytes(count); }
    // Moves to an absolute offset inside the buffer (the end counts as inside).
    void Seek(std::size_t offset);
    void Fail() { m_ok = false; }

private:
    bool Fits(std::size_t count) const { return m_ok && count <= m_data.size() - m_pos; }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

class ByteWriter {
public:
    void U8(std::uint8_t v) { m_data.push_back(v); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    void Bytes(std::span<const std::uint8_t> bytes);
    // UTF-16 characters and a null character.
    void Utf16z(std::u16string_view text);
    // Narrow characters and a null byte.
    void Narrowz(std::string_view text);
    // Overwrites four bytes written before (a size field filled in once the size is known).
    void PatchU32(std::size_t at, std::uint32_t v);
    void PatchU16(std::size_t at, std::uint16_t v);
    std::size_t Size() const { return m_data.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    std::vector<std::uint8_t> Take() { return std::move(m_data); }

private:
    std::vector<std::uint8_t> m_data;
};

// Strings stored with a terminator: the characters before the first null inside `bytes`, or
// nothing (found == false) when there is no terminator.
struct TerminatedText {
    std::u16string text;
    bool found = false;
};
TerminatedText ReadTerminatedUtf16(std::span<const std::uint8_t> bytes);
struct TerminatedBytes {
    std::string text;
    bool found = false;
};
TerminatedBytes ReadTerminatedAnsi(std::span<const std::uint8_t> bytes);

}  // namespace shell
