/*
 * Hands out handle values from an atomic counter, starting at 0x1000.
 */
#include "handle_table.h"

namespace fs::detail {

HANDLE NextHandleValue() {
    static std::atomic<std::uintptr_t> next{0x1000};
    return reinterpret_cast<HANDLE>(next.fetch_add(4));
}

}  // namespace fs::detail
