#include "com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The block: 4 bytes of padding (so that the characters are 8-byte aligned), the 4-byte
// byte length, the characters, then two zero bytes (three for an odd length, so that the
// terminator is a whole null character).
constexpr std::size_t kHeader = 8;
constexpr std::size_t kLengthAt = 4;
constexpr UINT kMaxBytes = 0x7FFFFFF0;

std::byte* BlockOf(BSTR bstr) {
    return reinterpret_cast<std::byte*>(bstr) - kHeader;
}

BSTR Allocate(const void* source, UINT bytes) {
    if (bytes > kMaxBytes)
        return nullptr;
    const std::size_t total = kHeader + bytes + 3;
    auto* block = static_cast<std::byte*>(std::malloc(total));
    if (!block)
        return nullptr;
    const DWORD length = bytes;
    std::memcpy(block + kLengthAt, &length, sizeof length);
    std::byte* text = block + kHeader;
    if (source)
        std::memcpy(text, source, bytes);
    else
        std::memset(text, 0, bytes);
    std::memset(text + bytes, 0, 3);
    return reinterpret_cast<BSTR>(text);
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    const std::size_t length = StrLenW(text);
    if (length > kMaxBytes / 2)
        return nullptr;
    return Allocate(text, static_cast<UINT>(length * 2));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    if (length > kMaxBytes / 2)
        return nullptr;
    return Allocate(text, length * 2);
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) {
    return Allocate(bytes, length);
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
    if (!bstr)
        return FALSE;
    // The new string is made before the old one goes: text may point into it.
    BSTR copy = SysAllocString(text);
    if (text && !copy)
        return FALSE;
    SysFreeString(*bstr);
    *bstr = copy;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (bstr)
        std::free(BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
    if (!bstr)
        return 0;
    DWORD length;
    std::memcpy(&length, BlockOf(bstr) + kLengthAt, sizeof length);
    return length;
}

UINT SysStringLen(BSTR bstr) {
    return SysStringByteLen(bstr) / 2;
}

namespace com {

Bstr::Bstr(std::u16string_view text)
    : m_value(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    if (this != &other)
        Attach(other.Detach());
    return *this;
}

void Bstr::Reset() {
    SysFreeString(std::exchange(m_value, nullptr));
}

void Bstr::Attach(BSTR value) {
    if (value != m_value)
        Reset();
    m_value = value;
}

BSTR Bstr::Detach() {
    return std::exchange(m_value, nullptr);
}

BSTR* Bstr::Put() {
    Reset();
    return &m_value;
}

BSTR Bstr::Copy() const {
    if (!m_value)
        return nullptr;
    return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_value), SysStringByteLen(m_value));
}

}  // namespace com
