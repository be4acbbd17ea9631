/*
 * Copies named table entries, such as layers and text styles, from one drawing to another,
 * together with the linetypes and text styles they refer to. CopyTableEntries sorts the requests
 * into one name map per table, then runs CopyTable over the maps; copying an entry can add
 * dependency names to a map whose pass comes later, so the order of the passes matters. Entries
 * the target already has are left as they are. Lengths are multiplied by the factor f on the way,
 * and the result lists what was copied, kept or missing.
 */
#include "drawing/table_copy.h"

#include <array>
#include <map>

#include "base/text.h"

namespace drawing {
namespace {

// The names wanted of one table, each marked whether it was asked for (true) or is only a
// dependency (false). Sorted without regard to letter case, so a name comes once.
using Wanted = std::map<std::u16string, bool, base::NoCaseLess>;

// A request turns a dependency into a request, never the other way round. The first spelling stays
// as the key: Titles followed by TITLES leaves one entry, Titles, and that is what the result
// reports.
void Want(Wanted& wanted, const std::u16string& name, bool requested) {
    auto [it, inserted] = wanted.emplace(name, requested);
    if (!inserted && requested)
        it->second = true;
}

// One table's pass: each wanted name the source has and the target has not is added with
// `add` (which may want more of the tables copied after this one).
template <typename Entry, typename Add>
void CopyTable(TableKind kind, const Wanted& wanted,
               const Entry* (Drawing::*find)(std::u16string_view) const, const Drawing& source,
               const Drawing& target, TableCopyResult& result, Add add) {
    for (const auto& [name, requested] : wanted) {
        const Entry* entry = (source.*find)(name);
        // A dependency the source lacks is dropped without a report, since the caller never named
        // it.
        if (!entry) {
            if (requested)
                result.missing.push_back({kind, name});
            continue;
        }
        // The target's own entry wins. As `add` is not called, its source namesake's dependencies
        // are not wanted either.
        if ((target.*find)(name)) {
            if (requested)
                result.kept.push_back({kind, name});
            continue;
        }
        // Reports the source's spelling, while missing and kept entries carry the spelling that
        // was asked for.
        result.copied.push_back({kind, entry->name});
        add(*entry);
    }
}

const TableStyle* FindTableStyle(const Drawing& drawing, std::u16string_view name) {
    for (const TableStyle& style : drawing.table_styles) {
        if (base::EqualsNoCase(style.name, name))
            return &style;
    }
    return nullptr;
}

}  // namespace

bool HasTableEntry(const Drawing& drawing, TableKind kind, std::u16string_view name) {
    switch (kind) {
        case TableKind::kLayer:
            return drawing.FindLayer(name) != nullptr;
        case TableKind::kLinetype:
            return drawing.FindLinetype(name) != nullptr;
        case TableKind::kTextStyle:
            return drawing.FindTextStyle(name) != nullptr;
        case TableKind::kDimStyle:
            return drawing.FindDimStyle(name) != nullptr;
        case TableKind::kTableStyle:
            return FindTableStyle(drawing, name) != nullptr;
    }
    // Reached only when kind holds a value outside the cases above.
    return false;
}

TableCopyResult CopyTableEntries(const Drawing& source, const std::vector<TableEntryName>& entries,
                                 Drawing& target, double f) {
    // Indexed by the value of TableKind, so a new kind needs a larger array here as well as its
    // own pass below.
    std::array<Wanted, 5> wanted;
    auto of = [&](TableKind kind) -> Wanted& { return wanted[static_cast<size_t>(kind)]; };
    for (const TableEntryName& entry : entries)
        Want(of(entry.kind), entry.name, true);

    TableCopyResult result;
    // Dependencies run one way (layers and dimension styles want linetypes and text styles),
    // so one pass in this order copies everything.
    CopyTable<Layer>(TableKind::kLayer, of(TableKind::kLayer), &Drawing::FindLayer, source, target,
                     result, [&](const Layer& layer) {
                         target.layers.push_back(layer);
                         // Adds to the linetype map, not the one being iterated, and must happen
                         // before the linetype pass reads it.
                         Want(of(TableKind::kLinetype), layer.linetype, false);
                     });
    CopyTable<DimStyle>(
        TableKind::kDimStyle, of(TableKind::kDimStyle), &Drawing::FindDimStyle, source, target,
        result, [&](const DimStyle& style) {
            DimStyle copy = style;
            // Only lengths are scaled; the style's scale is a factor and its decimals a count, so
            // both are copied unchanged.
            for (double* v : {&copy.arrow_size, &copy.text_height, &copy.extension_extend,
                              &copy.extension_offset, &copy.text_gap}) {
                *v *= f;
            }
            target.dim_styles.push_back(std::move(copy));
            Want(of(TableKind::kTextStyle), style.text_style, false);
        });
    CopyTable<TextStyle>(TableKind::kTextStyle, of(TableKind::kTextStyle), &Drawing::FindTextStyle,
                         source, target, result, [&](const TextStyle& style) {
                             TextStyle copy = style;
                             // A height of 0 stays 0 whatever the factor.
                             copy.height *= f;
                             target.text_styles.push_back(std::move(copy));
                         });
    CopyTable<Linetype>(TableKind::kLinetype, of(TableKind::kLinetype), &Drawing::FindLinetype,
                        source, target, result, [&](const Linetype& linetype) {
                            Linetype copy = linetype;
                            copy.pattern_length *= f;
                            // Gaps are negative and keep their sign under a positive factor: -0.25
                            // · 0.1 = -0.025.
                            for (double& element : copy.pattern) {
                                element *= f;
                            }
                            target.linetypes.push_back(std::move(copy));
                        });
    // No entry copied above wants a table style, so each name here was requested and the flag
    // needs no check. The styles are copied without scaling.
    for (const auto& [name, requested] : of(TableKind::kTableStyle)) {
        const TableStyle* style = FindTableStyle(source, name);
        if (!style)
            result.missing.push_back({TableKind::kTableStyle, name});
        else if (FindTableStyle(target, name))
            result.kept.push_back({TableKind::kTableStyle, name});
        else {
            result.copied.push_back({TableKind::kTableStyle, style->name});
            target.table_styles.push_back(*style);
        }
    }
    return result;
}

}  // namespace drawing
