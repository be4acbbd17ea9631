/*
 * Carries out the commands on listed items: blocks are inserted into the host's current document,
 * layers, linetypes and styles are added to it, and xref drawings are opened. Activation enters
 * through ActivateItem and a menu choice through ItemCommands::InvokeCommand; both end in RunOn,
 * which picks the work by the items' kind. QueryContextMenu has to run before InvokeCommand,
 * because ids are looked up in the list its latest call left. Blocks and table entries come from
 * the open document of the source path where there is one, otherwise from the file. When such work
 * fails, a text for the user is left in the thread's COM error object.
 */
#include "item_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "com/error_info.h"
#include "drawing_source.h"
#include "fs/attributes.h"
#include "fs/paths.h"
#include "vrelion/ap_document.h"
#include "vrelion/block_insert.h"
#include "vrelion/ed_functions.h"
#include "vrelion/resbuf.h"
#include "vrelion/table_insert.h"
#include "win/focus.h"
#include "win/menu.h"
#include "win/window.h"

namespace drawings {
namespace {

// E_FAIL with an error object the palette shows in its status area (help context 4).
HRESULT FailWith(const std::u16string& text) {
    ICreateErrorInfo* creator = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&creator))) {
        // SetDescription takes a writable string, hence the copy of the constant text.
        std::u16string description = text;
        creator->SetDescription(description.data());
        creator->SetHelpContext(4);
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(creator->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo holds its own reference, so both references taken here are released. If
            // no error object can be made, the caller still gets E_FAIL, only without a text.
            SetErrorInfo(0, info);
            info->Release();
        }
        creator->Release();
    }
    return E_FAIL;
}

// RunOn also uses this as its test: a kind with a value here goes through AddTableEntries, while
// blocks, xrefs and layouts yield nothing and are handled by its switch.
std::optional<drawing::TableKind> TableKindOf(ContentKind kind) {
    switch (kind) {
        case ContentKind::kLayers:
            return drawing::TableKind::kLayer;
        case ContentKind::kLinetypes:
            return drawing::TableKind::kLinetype;
        case ContentKind::kTextStyles:
            return drawing::TableKind::kTextStyle;
        case ContentKind::kDimensionStyles:
            return drawing::TableKind::kDimStyle;
        case ContentKind::kTableStyles:
            return drawing::TableKind::kTableStyle;
        default:
            return std::nullopt;
    }
}

VrApDocument* CurrentDocument() {
    VrApDocManager* manager = vrDocManagerPtr();
    return manager ? manager->curDocument() : nullptr;
}

// Returns S_OK only for a finished insertion. A cancelled prompt gives S_FALSE, which SUCCEEDED
// would accept, so a caller that must stop on Esc has to compare with S_OK.
HRESULT InsertBlock(const ItemRef& item, bool redefine) {
    VrApDocument* target = CurrentDocument();
    if (!target)
        return FailWith(u"No drawing is open to insert the block " + item.name + u" into.");
    // A command that waits at a prompt in the drawing holds it: asking for a point in the
    // middle of that command's prompt would only lead to a refused insertion.
    if (target->lockMode(false) != VrAp::kNotLocked) {
        // The reason is printed on the command line; the error object below carries only the
        // outcome.
        vrutPrintf(u"Cannot insert %s: %s is in use by a command.\n", item.name.c_str(),
                   target->docTitle());
        return FailWith(u"The block " + item.name + u" was not inserted.");
    }
    // The answer is typed at the host's command line: the keys go there, not to the palette
    // that was double-clicked.
    if (HWND line = vredGetVrelDockCmdLine(); line && IsWindow(line))
        SetFocus(line);
    const std::u16string prompt = u"Insertion point for " + item.name + u": ";
    vrelion::BlockPlacement placement;
    placement.redefine = redefine;
    const int answer = vredGetPoint(nullptr, prompt.c_str(), placement.point);
    if (answer == RTCAN)
        return S_FALSE;
    if (answer != RTNORM)
        return FailWith(u"No insertion point for the block " + item.name + u".");
    Vr::ErrorStatus status;
    // Looked up after the prompt rather than before it: the pointer owns nothing, and the document
    // may change or close while the user picks a point.
    if (const auto open = OpenDocumentDrawing(item.drawing_path)) {
        // The open document's drawing, copied: the target may be that very document.
        const drawing::Drawing drawing = *open;
        status = vrelion::InsertBlockFromDrawing(target, drawing, item.drawing_path.c_str(),
                                                 item.name.c_str(), placement);
    } else {
        status = vrelion::InsertBlockFromFile(target, item.drawing_path.c_str(), item.name.c_str(),
                                              placement);
    }
    if (status != Vr::eOk)
        return FailWith(u"The block " + item.name + u" was not inserted.");
    return S_OK;
}

// All entries must come from the one drawing at drawing_path; a single status covers them
// together.
HRESULT AddTableEntries(const std::u16string& drawing_path,
                        const std::vector<drawing::TableEntryName>& entries) {
    VrApDocument* target = CurrentDocument();
    // One entry is named by its kind and name in the messages; several are just "entries", as in
    // "The entries were not added."
    const std::u16string what =
        entries.size() == 1
            ? std::u16string(vrelion::TableKindName(entries[0].kind)) + u" " + entries[0].name
            : u"entries";
    if (!target)
        return FailWith(u"No drawing is open to add the " + what + u" to.");
    Vr::ErrorStatus status;
    if (const auto open = OpenDocumentDrawing(drawing_path))
        status = vrelion::AddTableEntriesFromDrawing(target, *open, drawing_path.c_str(), entries);
    else
        status = vrelion::AddTableEntriesFromFile(target, drawing_path.c_str(), entries);
    if (status != Vr::eOk)
        return FailWith(entries.size() == 1 ? u"The " + what + u" was not added."
                                            : u"The " + what + u" were not added.");
    return S_OK;
}

// The folder of a Windows path, with its trailing backslash ("C:\a\" of "C:\a\b.dxf").
std::u16string FolderOf(const std::u16string& path) {
    // A bare "b.dxf" has no separator and gives an empty folder.
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

bool IsFile(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where an xref's drawing is: its path as stored (relative paths from the referring
// drawing's folder), else a file of its name in that folder.
std::u16string ResolveXref(const std::u16string& drawing_path, std::u16string stored) {
    // The path was passed by value, so OpenXref can still show the user the text as it is stored
    // in the drawing.
    for (char16_t& c : stored) {
        if (c == u'/')
            c = u'\\';
    }
    // "C:\refs\a.dxf" is absolute by its colon and "\\server\share\a.dxf" by its leading
    // backslash; "..\refs\a.dxf" is neither and gets the folder put in front.
    const bool absolute = (stored.size() > 1 && stored[1] == u':') || stored.starts_with(u"\\");
    const std::u16string folder = FolderOf(drawing_path);
    std::u16string candidate = absolute ? stored : folder + stored;
    WCHAR full[MAX_PATH];
    // From C:\p\plans\main.dxf, a stored "..\refs\a.dxf" becomes C:\p\refs\a.dxf. A result too
    // long for the buffer returns the size needed, at least MAX_PATH, and the unresolved candidate
    // is then tried as it is.
    const DWORD length = GetFullPathNameW(candidate.c_str(), MAX_PATH, full, nullptr);
    if (length > 0 && length < MAX_PATH)
        candidate = full;  // ".." resolved
    if (IsFile(candidate))
        return candidate;
    // In the same example the fallback is C:\p\plans\a.dxf. Without a backslash, find_last_of
    // gives npos, and adding 1 wraps it to 0, so the whole text is the name.
    const std::u16string by_name = folder + stored.substr(stored.find_last_of(u'\\') + 1);
    return IsFile(by_name) ? by_name : std::u16string();
}

HRESULT OpenXref(const ItemRef& item) {
    // The lookup must outlive the block pointer taken from its drawing below.
    const DrawingLookup lookup = DrawingSource::Instance().Get(item.drawing_path);
    if (!lookup.Ok())
        return FailWith(lookup.message);
    const drawing::Block* block = lookup.drawing->FindBlock(item.name);
    // A missing block and a block that is not an xref both give an empty path, and so the same
    // message.
    const std::u16string stored = block ? block->xref_path : std::u16string();
    if (stored.empty())
        return FailWith(item.drawing_path + u" has no xref named " + item.name + u".");
    const std::u16string path = ResolveXref(item.drawing_path, stored);
    if (path.empty())
        return FailWith(u"The drawing of the xref " + item.name + u" (" + stored +
                        u") was not found.");
    VrApDocManager* manager = vrDocManagerPtr();
    if (!manager || !manager->openDocument(path.c_str()))
        return FailWith(u"The drawing " + path + u" was not opened.");
    return S_OK;
}

struct MenuText {
    ContentKind kind;
    const char16_t* text;
    bool redefine = false;
};
// The order here is the order in the menu. Blocks have two entries, so a selected block offers
// both commands; layouts have none and add nothing.
constexpr MenuText kMenuTexts[] = {
    {ContentKind::kBlocks, u"Insert Block..."},
    {ContentKind::kBlocks, u"Insert and Redefine", true},
    {ContentKind::kLayers, u"Add Layer(s)"},
    {ContentKind::kLinetypes, u"Add Linetype(s)"},
    {ContentKind::kTextStyles, u"Add Text Style(s)"},
    {ContentKind::kDimensionStyles, u"Add Dimension Style(s)"},
    {ContentKind::kTableStyles, u"Add Table Style(s)"},
    {ContentKind::kXrefs, u"Open Xref"},
};

// The items' command: blocks inserted (redefined when asked), table entries added, xrefs
// opened.
HRESULT RunOn(const std::vector<ItemRef>& items, bool redefine) {
    if (items.empty())
        return E_INVALIDARG;
    // Mixed kinds are refused before any item is touched. Menu commands pass this check because
    // QueryContextMenu gives each one items of a single kind.
    const ContentKind kind = items.front().kind;
    for (const ItemRef& item : items) {
        if (item.kind != kind)
            return E_INVALIDARG;
    }
    if (const std::optional<drawing::TableKind> table = TableKindOf(kind)) {
        // One host call (one undo step) per drawing, in the order the drawings come.
        std::vector<std::pair<std::u16string, std::vector<drawing::TableEntryName>>> groups;
        // Layers A of a.dxf, B of b.dxf and C of A.DXF make two groups: a.dxf with A and C, then
        // b.dxf with B. The search ignores case and a vector keeps first-seen order, which a map
        // would not.
        for (const ItemRef& item : items) {
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
                return base::EqualsNoCase(g.first, item.drawing_path);
            });
            if (group == groups.end())
                group = groups.insert(groups.end(), {item.drawing_path, {}});
            group->second.push_back({*table, item.name});
        }
        HRESULT result = S_OK;
        // A failing drawing does not stop the others; the last failure is what the caller gets.
        for (const auto& [path, entries] : groups) {
            const HRESULT hr = AddTableEntries(path, entries);
            if (FAILED(hr))
                result = hr;
        }
        return result;
    }
    switch (kind) {
        case ContentKind::kBlocks:
            for (const ItemRef& item : items) {
                // Each block prompts for its own point, so three selected blocks ask up to three
                // times.
                const HRESULT hr = InsertBlock(item, redefine);
                if (hr != S_OK)
                    return hr;  // Esc or a failure stops the rest
            }
            return S_OK;
        case ContentKind::kXrefs: {
            HRESULT result = S_OK;
            // As with table entries, each xref is tried and the last failure is returned.
            for (const ItemRef& item : items) {
                const HRESULT hr = OpenXref(item);
                if (FAILED(hr))
                    result = hr;
            }
            return result;
        }
        // Layouts end up here, as they have no command.
        default:
            return E_NOTIMPL;
    }
}

}  // namespace

// Activation never redefines a block; that takes the menu's own entry.
HRESULT ActivateItems(const std::vector<ItemRef>& items) {
    return RunOn(items, false);
}

HRESULT ActivateItem(const ItemRef& item) {
    return ActivateItems({item});
}

// Ids run upwards from first without gaps, and the return value is how many were used. With first
// 1, a selection of one block and one layer gets ids 1 and 2 for the block and 3 for the layer,
// and returns 3.
int ItemCommands::QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last,
                                   const std::vector<ItemRef>& selection) {
    // Cleared before the checks, so that ids of an earlier menu cannot run even when this call
    // adds nothing.
    m_commands.clear();
    if (!IsMenu(menu) || first > last)
        return 0;
    UINT id = first;
    UINT position = index;
    for (const MenuText& entry : kMenuTexts) {
        std::vector<ItemRef> items;
        for (const ItemRef& item : selection) {
            if (item.kind == entry.kind)
                items.push_back(item);
        }
        if (items.empty())
            continue;
        // Running out of ids or a failed insertion ends the menu here; the entries already added
        // stay usable and are counted.
        if (id > last || !InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING, id, entry.text))
            break;
        // The command keeps its own copy of the items, so it can run after the selection passed in
        // is gone.
        m_commands.push_back({id, std::move(items), entry.redefine});
        ++id;
        ++position;
    }
    return static_cast<int>(id - first);
}

HRESULT ItemCommands::InvokeCommand(UINT command) {
    // An id that the latest menu did not hand out falls through to E_INVALIDARG.
    for (const Command& entry : m_commands) {
        if (entry.id == command)
            return RunOn(entry.items, entry.redefine);
    }
    return E_INVALIDARG;
}

}  // namespace drawings
