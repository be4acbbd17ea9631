/*
 * Parses dialog resources and keeps each parsed template in its module's cache. Loading finds the
 * resource entry first, then looks that entry up inside WithModuleCache and parses its bytes only
 * when no template is stored yet. Callers get a pointer to the cached object, not a copy, so
 * repeated loads of one dialog share it.
 */
#include "win/dialog_template.h"

#include <algorithm>

#include "base/error.h"
#include "blob_reader.h"
#include "module_resources.h"
#include "win/resource.h"

namespace win {

// When an id occurs more than once, as -1 may on labels, the first control in template order wins.
// The pointer leads into the controls vector and lasts only as long as that vector is left
// unchanged.
const DialogControl* DialogTemplate::FindControl(int id) const {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const DialogControl& c) { return c.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

bool DialogTemplate::HasResizeRules() const {
    return std::any_of(controls.begin(), controls.end(),
                       [](const DialogControl& c) { return !c.resize.IsFixed(); });
}

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data) {
    BlobReader in(data);
    DialogTemplate dialog;
    dialog.style = in.U32();
    dialog.ex_style = in.U32();
    dialog.x = in.I32();
    dialog.y = in.I32();
    dialog.cx = in.I32();
    dialog.cy = in.I32();
    dialog.title = in.Counted();
    dialog.font_name = in.Counted();
    const DWORD font_size = in.U32();
    const DWORD count = in.U32();
    // Each control takes at least 56 bytes: a bound on the count before reserving for it.
    if (in.Failed() || font_size > 0xFFFF || count > in.Remaining() / 56) {
        return std::nullopt;
    }
    dialog.font_size = static_cast<WORD>(font_size);
    dialog.controls.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        DialogControl c;
        c.class_name = in.Counted();
        const DWORD text_id = in.U32();
        c.text = in.Counted();
        c.id = static_cast<int>(in.I32());
        c.style = in.U32();
        c.ex_style = in.U32();
        c.help_id = in.U32();
        c.x = in.I32();
        c.y = in.I32();
        c.cx = in.I32();
        c.cy = in.I32();
        // A braced list is evaluated left to right, which is what puts the four bytes in the order
        // left, top, right, bottom. Plain function arguments would not promise that order.
        c.resize = {in.U8(), in.U8(), in.U8(), in.U8()};
        const auto over = [](BYTE share) { return share > 100; };
        // One check covers the whole record because failed reads yield zeros. A single bad control
        // refuses the entire dialog.
        if (in.Failed() || c.class_name.empty() || text_id > 0xFFFF || over(c.resize.left) ||
            over(c.resize.top) || over(c.resize.right) || over(c.resize.bottom)) {
            return std::nullopt;
        }
        c.text_id = static_cast<WORD>(text_id);
        dialog.controls.push_back(std::move(c));
    }
    return dialog;
}

const DialogTemplate* LoadDialogTemplate(HINSTANCE instance, LPCWSTR id) {
    const ResourceEntry* entry = FindModuleResource(instance, RT_DIALOG, id);
    if (!entry) {
        return nullptr;
    }
    const DialogTemplate* result = nullptr;
    DWORD error = NO_ERROR;
    WithModuleCache(instance, [&](ModuleCache& cache) {
        // The subscript creates an empty slot for a new entry, so a failed parse has to erase it
        // again. The reference dangles after that, hence the immediate return.
        auto& parsed = cache.dialogs[entry];
        if (!parsed) {
            auto dialog = ParseDialogTemplate(entry->data);
            if (!dialog) {
                cache.dialogs.erase(entry);
                error = ERROR_INVALID_DATA;
                return;
            }
            parsed = std::make_unique<DialogTemplate>(std::move(*dialog));
        }
        result = parsed.get();
    });
    // The code is carried out of the callback and set last, so nothing done while leaving
    // WithModuleCache can overwrite it.
    if (error != NO_ERROR) {
        SetLastError(error);
    }
    return result;
}

const DialogTemplate* LoadDialogTemplate(HINSTANCE instance, int id) {
    // MAKEINTRESOURCEW keeps only the low 16 bits: without this check 70000 would look up dialog
    // 4464.
    if (id <= 0 || id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadDialogTemplate(instance, MAKEINTRESOURCEW(id));
}

}  // namespace win
