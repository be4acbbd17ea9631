/*
 * Allocates result buffers and strings, answering null when memory runs out, and frees them again.
 * Releasing a chain also frees the string of each RTSTR buffer, so that string must come from
 * vrutNewString.
 */
#include "vrelion/resbuf.h"

#include <new>

#include "base/types.h"

resbuf* vrutNewRb(int type) {
    auto* buffer = new (std::nothrow) resbuf{};
    if (buffer)
        buffer->restype = static_cast<short>(type);
    return buffer;
}

int vrutRelRb(resbuf* chain) {
    while (chain) {
        // The link is read before the buffer that holds it is deleted.
        resbuf* next = chain->rbnext;
        if (chain->restype == RTSTR)
            vrutDelString(chain->resval.rstring);
        delete chain;
        chain = next;
    }
    return RTNORM;
}

WCHAR* vrutNewString(const WCHAR* text) {
    if (!text)
        return nullptr;
    const std::size_t length = StrLenW(text);
    auto* copy = new (std::nothrow) WCHAR[length + 1];
    if (copy)
        std::char_traits<WCHAR>::copy(copy, text, length + 1);
    return copy;
}

void vrutDelString(WCHAR* text) {
    delete[] text;
}
