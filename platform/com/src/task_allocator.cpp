/*
 * Implements the COM task allocator on top of malloc, with a hidden header in front of each block.
 * Callers hold a pointer just past the header, and every function steps back over it before
 * touching the heap. The IMalloc object forwards to the same functions, so blocks may pass freely
 * between the two interfaces.
 */
#include "com/task_allocator.h"

#include <cstdlib>
#include <limits>

namespace {

// Each block starts with its requested size, so that IMalloc::GetSize answers exactly what
// was asked for. The header keeps the caller's part aligned as malloc aligns.
struct alignas(std::max_align_t) Header {
    SIZE_T size;
};

// Half the range leaves room for the header, so sizeof(Header) + size cannot wrap round to a small
// allocation.
constexpr SIZE_T kMaxSize = std::numeric_limits<SIZE_T>::max() / 2;

// The pointer must be non-null and come from this allocator; anything else yields a bogus header.
Header* HeaderOf(void* memory) {
    return static_cast<Header*>(memory) - 1;
}

// The allocator is process-wide and never goes away: counting references would change
// nothing.
class TaskAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IMalloc) {
            *object = static_cast<IMalloc*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    void* Alloc(SIZE_T size) override { return CoTaskMemAlloc(size); }
    void* Realloc(void* memory, SIZE_T size) override { return CoTaskMemRealloc(memory, size); }
    void Free(void* memory) override { CoTaskMemFree(memory); }
    SIZE_T GetSize(void* memory) override {
        return memory ? HeaderOf(memory)->size : static_cast<SIZE_T>(-1);
    }
    // Blocks are not tracked, so for a non-null pointer the answer is -1, meaning it cannot tell.
    int DidAlloc(void* memory) override { return memory ? -1 : 0; }
    void HeapMinimize() override {}
};

TaskAllocator g_allocator;

}  // namespace

// A size of 0 still allocates the header, so the result is a distinct non-null pointer that must
// be freed.
void* CoTaskMemAlloc(SIZE_T size) {
    if (size > kMaxSize)
        return nullptr;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->size = size;
    return header + 1;
}

// Null memory allocates and size 0 frees. On any failure the old block stays valid and still
// belongs to the caller.
void* CoTaskMemRealloc(void* memory, SIZE_T size) {
    if (!memory)
        return CoTaskMemAlloc(size);
    if (size == 0) {
        CoTaskMemFree(memory);
        return nullptr;
    }
    if (size > kMaxSize)
        return nullptr;
    // The header moves along with the contents, so only its size needs updating.
    auto* header = static_cast<Header*>(std::realloc(HeaderOf(memory), sizeof(Header) + size));
    if (!header)
        return nullptr;
    header->size = size;
    return header + 1;
}

void CoTaskMemFree(void* memory) {
    if (memory)
        std::free(HeaderOf(memory));
}

// The out pointer is nulled before the context is checked, so a wrong context leaves null behind.
HRESULT CoGetMalloc(DWORD memory_context, IMalloc** malloc) {
    if (!malloc)
        return E_INVALIDARG;
    *malloc = nullptr;
    if (memory_context != MEMCTX_TASK)
        return E_INVALIDARG;
    *malloc = &g_allocator;
    return S_OK;
}
