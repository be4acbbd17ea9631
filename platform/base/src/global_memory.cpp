// The table of live global memory blocks. Lookups go through the table, never through memory
// in front of the address, so that a bad handle is refused safely.

#include "base/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/error.h"

namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    UINT locks = 0;
};

struct Table {
    std::mutex mutex;
    // Keyed by handle: the address of a fixed block, the Block itself for a moveable one.
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

Table& Blocks() {
    static Table* table = new Table();  // outlives every static object that may free blocks
    return *table;
}

Block* Find(Table& table, HGLOBAL memory) {
    auto it = table.blocks.find(memory);
    return it == table.blocks.end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->size = bytes;
    block->moveable = (flags & GMEM_MOVEABLE) != 0;
    // One byte at least, so that an empty block still has an address of its own.
    block->data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1)
                                          : std::malloc(bytes ? bytes : 1);
    if (!block->data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get()) : block->data;
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    table.blocks.emplace(handle, std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->moveable)
        ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    std::unique_ptr<Block> block;
    {
        Table& table = Blocks();
        std::lock_guard lock(table.mutex);
        auto it = table.blocks.find(memory);
        if (it == table.blocks.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return memory;
        }
        block = std::move(it->second);
        table.blocks.erase(it);
    }
    std::free(block->data);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL memory) {
    Table& table = Blocks();
    std::lock_guard lock(table.mutex);
    Block* block = Find(table, memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}
