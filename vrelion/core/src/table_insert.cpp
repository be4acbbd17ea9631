// Adding table entries to a document: CopyTableEntries into the document's drawing as one
// database change, and a line saying what came and what stayed.
#include "vrelion/table_insert.h"

#include <algorithm>
#include <string>

#include "drawing/block_copy.h"
#include "host_state.h"
#include "source_drawing.h"

namespace vrelion {
namespace {

// Adds named table entries from one drawing to an open document in a single database change and
// reports the outcome on the command line. The file route reads its source first and then hands
// over to the drawing route, which does the checking and copying. Every check comes before the
// change, so a refused request leaves the document untouched. Entries the document already has are
// kept and reported, not replaced.
constexpr auto Fail = FailWithMessage;

// "layer Walls, linetype DASHED"
std::u16string List(const std::vector<drawing::TableEntryName>& entries) {
    std::u16string text;
    for (const drawing::TableEntryName& entry : entries) {
        if (!text.empty())
            text += u", ";
        text += std::u16string(TableKindName(entry.kind)) + u" " + entry.name;
    }
    return text;
}

// Start of the failure messages: a single entry is named, as in "Cannot add layer Walls", while
// several or none give the general wording, to which callers append the reason.
std::u16string Refusal(const std::vector<drawing::TableEntryName>& entries) {
    return entries.size() == 1 ? u"Cannot add " + List(entries) : u"Cannot add the entries";
}

}  // namespace

// The views point at string literals, so they stay valid after the call. A value outside the
// listed kinds falls through to "entry".
std::u16string_view TableKindName(drawing::TableKind kind) {
    switch (kind) {
        case drawing::TableKind::kLayer:
            return u"layer";
        case drawing::TableKind::kLinetype:
            return u"linetype";
        case drawing::TableKind::kTextStyle:
            return u"text style";
        case drawing::TableKind::kDimStyle:
            return u"dimension style";
        case drawing::TableKind::kTableStyle:
            return u"table style";
    }
    return u"entry";
}

Vr::ErrorStatus AddTableEntriesFromDrawing(VrApDocument* target, const drawing::Drawing& source,
                                           const WCHAR* source_name,
                                           const std::vector<drawing::TableEntryName>& entries,
                                           TableEntriesAdded* result) {
    // Cleared before any check, so a failed call leaves empty lists instead of the caller's
    // earlier contents.
    if (result)
        *result = {};
    if (!CurrentState() || !target || entries.empty())
        return Fail(Vr::eInvalidInput, u"Cannot add: no document or no entries were given.");
    // An empty name is refused before the lookups, which would otherwise have to report a missing
    // entry with nothing to call it by.
    for (const drawing::TableEntryName& entry : entries) {
        if (entry.name.empty())
            return Fail(
                Vr::eInvalidInput,
                u"Cannot add a " + std::u16string(TableKindName(entry.kind)) + u" without a name.");
    }
    const std::u16string from = source_name && *source_name ? source_name : u"the drawing";
    if (const Vr::ErrorStatus status = CheckTargetDocument(target, Refusal(entries));
        status != Vr::eOk)
        return status;
    // A reference to the document's live drawing, not a copy, taken only after the document has
    // been accepted.
    const drawing::Drawing& current = target->database()->drawing();
    const bool table_style = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.kind == drawing::TableKind::kTableStyle;
    });
    // One table style is enough to refuse the whole request: a layer asked for along with it is
    // not added either.
    if (table_style && current.header.version < drawing::DxfVersion::R2004)
        return Fail(Vr::eNotApplicable,
                    Refusal(entries) + u": " + target->docTitle() + u" is an " +
                        std::u16string(drawing::VersionName(current.header.version)) +
                        u" drawing, and drawings before R2004 hold no table styles.");
    // All or nothing: each name must exist in the source before anything is copied, so one unknown
    // name adds none of the others.
    for (const drawing::TableEntryName& entry : entries) {
        if (!drawing::HasTableEntry(source, entry.kind, entry.name))
            return Fail(Vr::eKeyNotFound, from + u" has no " +
                                              std::u16string(TableKindName(entry.kind)) +
                                              u" named " + entry.name + u".");
    }

    // What the document has already stays; when that is everything, nothing changes (which
    // also covers a source that is the document's own drawing).
    bool anything_new = false;
    for (const drawing::TableEntryName& entry : entries)
        anything_new = anything_new || !drawing::HasTableEntry(current, entry.kind, entry.name);
    drawing::TableCopyResult copied;
    if (anything_new) {
        // Converts lengths from source units to document units: from millimetres (4) to inches (1)
        // a dash of 12.7 becomes 0.5.
        const double factor = drawing::UnitsFactor(source.header.insunits, current.header.insunits);
        // Captures by reference: copied is filled while modify runs the change and is read after
        // it returns.
        auto add = [&](drawing::Drawing& d) {
            copied = drawing::CopyTableEntries(source, entries, d, factor);
        };
        const std::u16string description =
            entries.size() == 1 ? u"ADD " + List(entries) : u"ADD table entries";
        if (const Vr::ErrorStatus status = target->database()->modify(description.c_str(), add);
            status != Vr::eOk)
            return Fail(status, Refusal(entries) + u" from " + from + u".");
    } else {
        // Without a call to modify there is no undo step and no reactor event. The search keeps an
        // entry that was requested twice from being listed twice.
        for (const drawing::TableEntryName& entry : entries) {
            if (std::find(copied.kept.begin(), copied.kept.end(), entry) == copied.kept.end())
                copied.kept.push_back(entry);
        }
    }

    std::u16string line;
    if (!copied.copied.empty())
        line = u"Added " + List(copied.copied) + u" from " + from + u".";
    if (!copied.kept.empty()) {
        if (!line.empty())
            line += u" ";
        line += std::u16string(target->docTitle()) + u" has " + List(copied.kept) +
                u" already; kept as it is.";
    }
    // Looked up afresh because the change has notified reactors since the first check.
    if (Host::State* host = CurrentState())
        host->command_line.Print(line + u"\n");
    // Moved out last, since the printed line is built from these same lists.
    if (result)
        *result = {std::move(copied.copied), std::move(copied.kept)};
    return Vr::eOk;
}

// The full path that the reader returns becomes the source name in later messages. The target is
// checked only after the file has been read, so an unreadable file is reported ahead of a missing
// document.
Vr::ErrorStatus AddTableEntriesFromFile(VrApDocument* target, const WCHAR* source_path,
                                        const std::vector<drawing::TableEntryName>& entries,
                                        TableEntriesAdded* result) {
    // Needed here too: when reading fails, the function that does its own clearing is never
    // reached.
    if (result)
        *result = {};
    drawing::Drawing source;
    std::u16string full;
    if (const Vr::ErrorStatus status =
            ReadSourceDrawing(source_path, Refusal(entries), &source, &full);
        status != Vr::eOk)
        return status;
    return AddTableEntriesFromDrawing(target, source, full.c_str(), entries, result);
}

}  // namespace vrelion
