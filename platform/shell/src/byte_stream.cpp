/*
 * Reads and writes integers, byte runs and null-terminated strings in little-endian order. The
 * reader's integer reads all go through Bytes, which checks the bounds and moves the position;
 * after a read that does not fit, the reader yields only zeros and empty spans, so a zero counts
 * as data only while Ok() holds. The writer appends, and its patch methods overwrite earlier bytes
 * in place.
 */
#include "byte_stream.h"

namespace shell {

std::uint8_t ByteReader::U8() {
    auto b = Bytes(1);
    return b.empty() ? 0 : b[0];
}

std::uint16_t ByteReader::U16() {
    auto b = Bytes(2);
    return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ByteReader::U32() {
    auto b = Bytes(4);
    if (b.empty())
        return 0;
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::uint64_t ByteReader::U64() {
    std::uint64_t low = U32();
    std::uint64_t high = U32();
    // When only the low half fits, U32 has already moved past it; this check keeps that half from
    // being returned as a value.
    return m_ok ? (low | (high << 32)) : 0;
}

// The result is a view into the caller's buffer, which must outlive it. A count of zero also gives
// an empty span, but without failing the reader.
std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Fits(count)) {
        m_ok = false;
        return {};
    }
    auto part = m_data.subspan(m_pos, count);
    m_pos += count;
    return part;
}

void ByteReader::Seek(std::size_t offset) {
    if (!m_ok || offset > m_data.size()) {
        m_ok = false;
        return;
    }
    m_pos = offset;
}

void ByteWriter::U16(std::uint16_t v) {
    m_data.push_back(static_cast<std::uint8_t>(v));
    m_data.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        m_data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Utf16z(std::u16string_view text) {
    for (char16_t c : text)
        U16(c);
    U16(0);
}

void ByteWriter::Narrowz(std::string_view text) {
    m_data.insert(m_data.end(), text.begin(), text.end());
    m_data.push_back(0);
}

// at() throws std::out_of_range when the field reaches past the bytes written so far; a patch
// never lengthens the data.
void ByteWriter::PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        m_data.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::PatchU16(std::size_t at, std::uint16_t v) {
    m_data.at(at) = static_cast<std::uint8_t>(v);
    m_data.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

TerminatedText ReadTerminatedUtf16(std::span<const std::uint8_t> bytes) {
    TerminatedText out;
    // An odd last byte is ignored: 41 00 42 gives 'A', then ends without a terminator, so the text
    // is cleared.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) {
            out.found = true;
            return out;
        }
        out.text.push_back(c);
    }
    out.text.clear();
    return out;
}

TerminatedBytes ReadTerminatedAnsi(std::span<const std::uint8_t> bytes) {
    TerminatedBytes out;
    for (std::uint8_t b : bytes) {
        if (b == 0) {
            out.found = true;
            return out;
        }
        out.text.push_back(static_cast<char>(b));
    }
    out.text.clear();
    return out;
}

}  // namespace shell
