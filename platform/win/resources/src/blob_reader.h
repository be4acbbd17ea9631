// Bounds-checked reading of little-endian values and counted strings from resource data. A
// read past the end yields zeros and marks the reader failed, so that a parser can read a
// whole record and check once.
#pragma once

#include <cstring>
#include <span>
#include <string>

#include "base/types.h"

namespace win {

class BlobReader {
public:
    explicit BlobReader(std::span<const BYTE> data) : m_data(data) {}

    BYTE U8() { return static_cast<BYTE>(Read(1)); }
    WORD U16() { return static_cast<WORD>(Read(2)); }
    DWORD U32() { return static_cast<DWORD>(Read(4)); }
    LONG I32() { return static_cast<LONG>(U32()); }

    // DWORD length in UTF-16 units, the units, then padding to 4 bytes.
    std::u16string Counted() {
        const DWORD length = U32();
        if (m_failed || length > Remaining() / 2) {
            m_failed = true;
            return {};
        }
        std::u16string text(length, u'\0');
        for (DWORD i = 0; i < length; ++i) {
            text[i] = static_cast<char16_t>(Read(2));
        }
        Align(4);
        return text;
    }

    void Align(std::size_t boundary) {
        const std::size_t aligned = (m_pos + boundary - 1) / boundary * boundary;
        m_pos = aligned <= m_data.size() ? aligned : (m_failed = true, m_data.size());
    }
    void Seek(std::size_t pos) {
        m_pos = pos <= m_data.size() ? pos : (m_failed = true, m_data.size());
    }

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_data.size() - m_pos; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

private:
    ULONGLONG Read(std::size_t bytes) {
        if (m_failed || Remaining() < bytes) {
            m_failed = true;
            return 0;
        }
        ULONGLONG value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            value |= static_cast<ULONGLONG>(m_data[m_pos + i]) << (8 * i);
        }
        m_pos += bytes;
        return value;
    }

    std::span<const BYTE> m_data;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

}  // namespace win
