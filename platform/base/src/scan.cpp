/*
 * Reads whitespace-separated decimal integers from UTF-16 text until enough are stored or a field
 * fails. The result is the number stored, and array elements past it stay untouched.
 */
#include "base/scan.h"

#include <cstdint>
#include <limits>

namespace {

bool IsSpace(WCHAR c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

}  // namespace

namespace base {

int ScanIntegers(std::u16string_view text, int* values, int count) {
    std::size_t p = 0;
    int stored = 0;
    while (stored < count) {
        while (p < text.size() && IsSpace(text[p])) {
            ++p;
        }
        bool negative = false;
        if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
            negative = text[p] == u'-';
            ++p;
        }
        const std::size_t digits_start = p;
        // The magnitude may reach INT_MAX + 1 for a negative number; anything more fails.
        constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
        std::int64_t magnitude = 0;
        bool overflow = false;
        while (p < text.size() && text[p] >= u'0' && text[p] <= u'9') {
            magnitude = magnitude * 10 + (text[p] - u'0');
            if (magnitude > kLimit) {
                overflow = true;
                // Clamping keeps the next multiplication within 64 bits however many digits
                // follow, while the flag remembers the failure.
                magnitude = kLimit + 1;
            }
            ++p;
        }
        // 2147483648 equals kLimit, so it passes only after a minus sign.
        if (p == digits_start || overflow || (!negative && magnitude == kLimit)) {
            break;
        }
        // Negating in 64 bits lets -2147483648 through without overflow.
        values[stored++] = static_cast<int>(negative ? -magnitude : magnitude);
    }
    return stored;
}

}  // namespace base
