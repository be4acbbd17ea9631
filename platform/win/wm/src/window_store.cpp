/*
 * Owns the window objects, resolves handles to them and keeps the tree of parents and z-ordered
 * children. AllocateWindow fills a slot, FindWindowObject looks it up, and RetireWindow moves the
 * object to a retired list that is emptied once no CallScope is open. The tree holds plain
 * pointers and RetireWindow does not touch them, so a window has to be unlinked separately. All of
 * this state sits in one static Store.
 */
#include "window_store.h"

#include <algorithm>

#include "base/error.h"
#include "internal.h"
#include "win/styles.h"

namespace win::detail {
namespace {

// A handle is (slot << 16) | generation: a slot is reused with a new generation, so an old
// handle never finds the new window. Slot 0 is unused, which keeps every handle above 0xFFFF
// and clear of the HWND_* constants.
constexpr std::size_t kMaxSlots = 0x7FFF;

// The generation outlives the window, so the slot's next window can be given a different handle.
struct Slot {
    std::unique_ptr<Window> window;
    WORD generation = 0;
};

// The vector starts with one entry to take up slot 0. The depth counts the CallScopes now open.
struct Store {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<std::size_t> free_slots;
    std::vector<std::unique_ptr<Window>> retired;
    int depth = 0;
    Window* desktop = nullptr;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::size_t SlotOf(HWND hwnd) {
    return (reinterpret_cast<ULONG_PTR>(hwnd) >> 16) & 0xFFFF;
}

WORD GenerationOf(HWND hwnd) {
    return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(hwnd) & 0xFFFF);
}

}  // namespace

Window* FindWindowObject(HWND hwnd) {
    auto& store = TheStore();
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(hwnd);
    // SlotOf keeps only 16 bits, so without this test 0x100010001 would find the window of
    // 0x00010001.
    if (value > 0xFFFFFFFFu) {
        return nullptr;
    }
    std::size_t slot = SlotOf(hwnd);
    if (slot == 0 || slot >= store.slots.size()) {
        return nullptr;
    }
    Slot& s = store.slots[slot];
    if (!s.window || s.generation != GenerationOf(hwnd) || s.window->dead) {
        return nullptr;
    }
    return s.window.get();
}

Window* GetWindowObject(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return w;
}

Window* AllocateWindow() {
    auto& store = TheStore();
    std::size_t slot;
    if (!store.free_slots.empty()) {
        slot = store.free_slots.back();
        store.free_slots.pop_back();
    } else {
        // The size includes slot 0, so the last slot given out is 0x7FFF and handles stay below
        // 0x80000000.
        if (store.slots.size() > kMaxSlots) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        slot = store.slots.size();
        store.slots.emplace_back();
    }
    Slot& s = store.slots[slot];
    // Starts at 1 and goes from 0xFFFF back to 1, skipping 0. The first window in slot 1 gets the
    // handle 0x00010001.
    s.generation = static_cast<WORD>(s.generation + 1);
    if (s.generation == 0) {
        s.generation = 1;
    }
    s.window = std::make_unique<Window>();
    s.window->handle = reinterpret_cast<HWND>((static_cast<ULONG_PTR>(slot) << 16) | s.generation);
    return s.window.get();
}

void RetireWindow(Window* window) {
    auto& store = TheStore();
    window->dead = true;
    std::size_t slot = SlotOf(window->handle);
    Slot& s = store.slots[slot];
    store.retired.push_back(std::move(s.window));
    store.free_slots.push_back(slot);
    // With no scope open the object is freed before this returns, and the caller must not use the
    // pointer again.
    if (store.depth == 0) {
        store.retired.clear();
    }
}

CallScope::CallScope() {
    ++TheStore().depth;
}

CallScope::~CallScope() {
    auto& store = TheStore();
    if (--store.depth == 0 && !store.retired.empty()) {
        store.retired.clear();
    }
}

Window* Desktop() {
    auto& store = TheStore();
    if (!store.desktop) {
        store.desktop = CreateDesktopWindow();
    }
    return store.desktop;
}

HWND DesktopHandle() {
    return Desktop()->handle;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> all;
    for (auto& slot : TheStore().slots) {
        if (slot.window && !slot.window->dead && slot.window.get() != TheStore().desktop) {
            all.push_back(slot.window.get());
        }
    }
    return all;
}

bool IsTopLevel(const Window* w) {
    return w->parent == TheStore().desktop;
}

bool IsChildWindow(const Window* w) {
    return (w->style & WS_CHILD) != 0 && !IsTopLevel(w);
}

// A window without a parent is returned as it is.
Window* TopLevelOf(Window* w) {
    while (w->parent && w->parent != TheStore().desktop) {
        w = w->parent;
    }
    return w;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
    for (const Window* p = w ? w->parent : nullptr; p; p = p->parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// The desktop's own style is not looked at. A chain that ends without reaching the desktop counts
// as not visible.
bool IsReallyVisible(const Window* w) {
    for (; w && w != TheStore().desktop; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
    }
    return w != nullptr;
}

// Leaves w->parent set, which ChangeZOrder relies on when it links the window back into the same
// parent.
void Unlink(Window* w) {
    if (!w->parent) {
        return;
    }
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

// Does not remove an earlier entry: a window that is already linked must go through Unlink first,
// or it would be listed twice.
void LinkInto(Window* parent, Window* w, ZPlace place, Window* after) {
    w->parent = parent;
    auto& siblings = parent->children;
    bool topmost = (w->ex_style & WS_EX_TOPMOST) != 0 && parent == TheStore().desktop;
    // Top-levels form two bands: the topmost ones first, then the others.
    auto band_begin = siblings.begin();
    auto band_end = siblings.end();
    if (parent == TheStore().desktop) {
        auto first_normal = std::find_if(siblings.begin(), siblings.end(),
                                         [](Window* s) { return !(s->ex_style & WS_EX_TOPMOST); });
        if (topmost) {
            band_end = first_normal;
        } else {
            band_begin = first_normal;
        }
    }
    auto at = place == ZPlace::kTop ? band_begin : band_end;
    if (place == ZPlace::kAfter && after) {
        auto found = std::find(siblings.begin(), siblings.end(), after);
        if (found != siblings.end()) {
            // The clamp keeps the window inside its band. With topmost A, B and normal C, D, a
            // normal window placed after A would go to index 1, but is moved to index 2, just
            // above C.
            at = std::clamp(found + 1, band_begin, band_end);
        }
    }
    siblings.insert(at, w);
}

LRESULT CallProc(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (w->dead || !w->proc) {
        return 0;
    }
    // The procedure may destroy its own window; the scope keeps the object in memory until the
    // procedure has returned.
    CallScope scope;
    return w->proc(w->handle, msg, wp, lp);
}

}  // namespace win::detail
