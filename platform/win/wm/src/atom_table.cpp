// The atom table shared by window classes and registered window messages, as on Windows:
// names compare ignoring case and map to numbers from 0xC000 up.

#include <map>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "internal.h"
#include "win/message_queue.h"

namespace win::detail {
namespace {

constexpr ATOM kFirstAtom = 0xC000;

struct AtomTable {
    std::map<std::u16string, ATOM, base::NoCaseLess> by_name;
    std::map<ATOM, std::u16string> by_atom;
    ATOM next = kFirstAtom;
};

AtomTable& Table() {
    static AtomTable table;
    return table;
}

}  // namespace

ATOM AddAtom(std::u16string_view name) {
    auto& table = Table();
    if (name.empty()) {
        return 0;
    }
    if (auto found = table.by_name.find(name); found != table.by_name.end()) {
        return found->second;
    }
    if (table.next == 0) {  // wrapped past 0xFFFF: the table is full
        return 0;
    }
    ATOM atom = table.next++;
    table.by_name.emplace(std::u16string(name), atom);
    table.by_atom.emplace(atom, std::u16string(name));
    return atom;
}

ATOM FindAtom(std::u16string_view name) {
    auto& table = Table();
    auto found = table.by_name.find(name);
    return found == table.by_name.end() ? 0 : found->second;
}

bool AtomName(ATOM atom, std::u16string* name) {
    auto& table = Table();
    auto found = table.by_atom.find(atom);
    if (found == table.by_atom.end()) {
        return false;
    }
    *name = found->second;
    return true;
}

}  // namespace win::detail

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return win::detail::AddAtom(name);
}
