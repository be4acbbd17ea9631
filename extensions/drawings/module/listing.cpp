/*
 * Turns the tables of a drawing into the texts of the palette: column headings, rows of cells and
 * a description of one item. Four functions switch over the content kind, and a new kind needs a
 * case in each of them. ColumnsOf and RowsOf are tied by position, since a cell belongs to the
 * heading with the same index. Blocks and external references come from the same block table and
 * are told apart by their flags, with the same tests for listing, looking up and describing.
 * Nothing is stored between calls; the drawing is only read.
 */
#include "listing.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "base/text.h"
#include "drawing/renderer.h"

namespace drawings {
namespace {

constexpr ULONG kLeft = 0;
constexpr ULONG kRight = 1;

// Six significant digits without trailing zeros: 2.50 gives "2.5", 1234.5678 gives "1234.57", and
// 1234567 gives "1.23457e+06". Even the longest such text fits the buffer easily.
std::u16string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return base::Utf8ToUtf16(text);
}

ListCell Text(std::u16string text) {
    return {std::move(text), std::nullopt};
}
// Keeps the unrounded value beside its text, so 1234.5678 and 1234.5679 still differ in number
// although both read "1234.57".
ListCell Value(double value) {
    return {Number(value), value};
}
ListCell YesNo(bool value) {
    return {value ? u"Yes" : u"No", std::nullopt};
}

// Either flag is enough: a block with only the overlay flag counts too. IsListedBlock ends with
// the opposite of this test, so no block is listed under both kinds.
bool IsXref(const drawing::Block& block) {
    return (block.flags & (drawing::kBlockXref | drawing::kBlockXrefOverlay)) != 0;
}

// Blocks a user inserts: named, not a layout's, not an external reference or part of one.
bool IsListedBlock(const drawing::Block& block) {
    // The empty test comes first so that name[0] is a real character. The asterisk rules out names
    // such as "*U2" even when the anonymous flag is not set; the flag test below rules out flagged
    // blocks whose names look ordinary.
    if (block.name.empty() || block.name[0] == u'*' || drawing::IsLayoutBlockName(block.name))
        return false;
    if (block.flags & (drawing::kBlockAnonymous | drawing::kBlockExternallyDependent))
        return false;
    return !IsXref(block);
}

// Walks the records and takes the first whose name matches, ignoring case. A block without a
// record gets 0, which UnitsText shows as "Unitless", so the two cases look the same to the user.
int BlockUnits(const drawing::Drawing& drawing, const drawing::Block& block) {
    for (const drawing::BlockRecord& record : drawing.block_records)
        if (base::EqualsNoCase(record.name, block.name))
            return record.insunits;
    return 0;
}

// Expects a block that passed IsXref, because everything without the overlay flag is called
// "Attach". With both flags set, overlay wins.
std::u16string XrefType(const drawing::Block& block) {
    return (block.flags & drawing::kBlockXrefOverlay) ? u"Overlay" : u"Attach";
}

// Width by height, not the corners: from (10, 5) to (110, 55) gives "100 x 50". Without extents
// the text is empty, and DescribeItem relies on that to recognise an empty layout.
std::u16string SizeText(const std::optional<drawing::Extents>& extents) {
    if (!extents)
        return u"";
    return Number(extents->max.x - extents->min.x) + u" x " +
           Number(extents->max.y - extents->min.y);
}

// The first match wins, ignoring case. The pointer leads into the drawing's own list, so it holds
// only as long as the drawing lives and that list is not changed.
const drawing::TableStyle* FindTableStyle(const drawing::Drawing& drawing,
                                          std::u16string_view name) {
    for (const drawing::TableStyle& style : drawing.table_styles)
        if (base::EqualsNoCase(style.name, name))
            return &style;
    return nullptr;
}

}  // namespace

std::u16string ColorText(const drawing::Color& color) {
    // A true colour takes precedence over the index, which is then not looked at. 0x0A78C8 splits
    // into 10, 120 and 200 and gives "10,120,200".
    if (color.rgb) {
        const uint32_t rgb = *color.rgb;
        return Number((rgb >> 16) & 0xff) + u"," + Number((rgb >> 8) & 0xff) + u"," +
               Number(rgb & 0xff);
    }
    static const char16_t* const kNames[] = {u"Red",  u"Yellow",  u"Green", u"Cyan",
                                             u"Blue", u"Magenta", u"White"};
    // The names start at index 1, hence the minus one: index 6 reads kNames[5], "Magenta".
    if (color.index >= 1 && color.index <= 7)
        return kNames[color.index - 1];
    if (color.index == drawing::kColorByBlock)
        return u"ByBlock";
    if (color.index == drawing::kColorByLayer)
        return u"ByLayer";
    return u"Color " + Number(color.index);
}

std::u16string UnitsText(int insunits) {
    // The position in this table is the unit code itself, so entries must not be reordered or left
    // out: 0 is "Unitless", 4 "Millimeters" and 20 "Parsecs".
    static const char16_t* const kUnits[] = {u"Unitless",
                                             u"Inches",
                                             u"Feet",
                                             u"Miles",
                                             u"Millimeters",
                                             u"Centimeters",
                                             u"Meters",
                                             u"Kilometers",
                                             u"Microinches",
                                             u"Mils",
                                             u"Yards",
                                             u"Angstroms",
                                             u"Nanometers",
                                             u"Microns",
                                             u"Decimeters",
                                             u"Decameters",
                                             u"Hectometers",
                                             u"Gigameters",
                                             u"Astronomical units",
                                             u"Light years",
                                             u"Parsecs"};
    // Codes outside the table, negative ones included, stay visible as numbers: 21 gives "Units
    // 21".
    if (insunits < 0 || insunits >= static_cast<int>(std::size(kUnits)))
        return u"Units " + Number(insunits);
    return kUnits[insunits];
}

// The order here must be the order of the cells in RowsOf; moving a heading alone would put it
// over another column's values. The right-aligned columns are exactly those that RowsOf fills with
// Value.
std::vector<ListColumn> ColumnsOf(ContentKind kind) {
    switch (kind) {
        case ContentKind::kBlocks:
            return {{u"Entities", kRight},
                    {u"Description", kLeft},
                    {u"Units", kLeft},
                    {u"Attributes", kLeft}};
        case ContentKind::kXrefs:
            return {{u"Path", kLeft}, {u"Type", kLeft}};
        case ContentKind::kLayers:
            return {{u"Color", kLeft},  {u"Linetype", kLeft}, {u"On", kLeft},
                    {u"Frozen", kLeft}, {u"Locked", kLeft},   {u"Plot", kLeft}};
        case ContentKind::kLinetypes:
            return {{u"Description", kLeft}, {u"Segments", kRight}, {u"Pattern length", kRight}};
        case ContentKind::kTextStyles:
            return {{u"Font", kLeft}, {u"Height", kRight}, {u"Width factor", kRight}};
        case ContentKind::kDimensionStyles:
            return {{u"Text height", kRight},
                    {u"Arrow size", kRight},
                    {u"Scale", kRight},
                    {u"Text style", kLeft}};
        case ContentKind::kLayouts:
            return {{u"Tab order", kRight}, {u"Extents", kLeft}};
        case ContentKind::kTableStyles:
            return {{u"Description", kLeft}};
    }
    // Reached only by a value that is none of the cases above. Leaving out a default lets the
    // compiler warn when a new kind has no case.
    return {};
}

std::vector<ListRow> RowsOf(const drawing::Drawing& drawing, ContentKind kind) {
    std::vector<ListRow> rows;
    switch (kind) {
        case ContentKind::kBlocks: {
            // The units are the block records': look them up by name once, not per block, and
            // by the exact name (a block's record has the block's own spelling); only a name
            // without an exact record is looked for ignoring case.
            std::unordered_map<std::u16string_view, int> units;
            // When two records have the same name, emplace keeps the first, as BlockUnits does.
            // The keys are views of the records' own names and stay valid because the drawing does
            // not change during the call.
            for (const drawing::BlockRecord& record : drawing.block_records)
                units.emplace(record.name, record.insunits);
            for (const drawing::Block& block : drawing.blocks) {
                if (!IsListedBlock(block))
                    continue;
                // A block "Door" whose record is spelled "DOOR" is not found in the map, and
                // BlockUnits then walks the records for it. A block without any record takes that
                // walk too and ends with 0.
                const auto found = units.find(block.name);
                const int insunits =
                    found != units.end() ? found->second : BlockUnits(drawing, block);
                rows.push_back({block.name,
                                {Value(static_cast<double>(block.entities.size())),
                                 Text(block.description), Text(UnitsText(insunits)),
                                 YesNo(block.flags & drawing::kBlockHasAttributes)}});
            }
            break;
        }
        case ContentKind::kXrefs:
            // An external reference without a name is left out, since items are looked up by name.
            for (const drawing::Block& block : drawing.blocks)
                if (IsXref(block) && !block.name.empty())
                    rows.push_back({block.name, {Text(block.xref_path), Text(XrefType(block))}});
            break;
        case ContentKind::kLayers:
            for (const drawing::Layer& layer : drawing.layers)
                rows.push_back(
                    {layer.name,
                     {Text(ColorText(layer.color)), Text(layer.linetype), YesNo(layer.on),
                      YesNo(layer.frozen), YesNo(layer.locked), YesNo(layer.plot)}});
            break;
        case ContentKind::kLinetypes:
            for (const drawing::Linetype& linetype : drawing.linetypes)
                rows.push_back({linetype.name,
                                {Text(linetype.description),
                                 Value(static_cast<double>(linetype.pattern.size())),
                                 Value(linetype.pattern_length)}});
            break;
        case ContentKind::kTextStyles:
            for (const drawing::TextStyle& style : drawing.text_styles)
                if (!style.name.empty())  // shape files have a style without a name
                    rows.push_back(
                        {style.name,
                         {Text(style.font), Value(style.height), Value(style.width_factor)}});
            break;
        case ContentKind::kDimensionStyles:
            for (const drawing::DimStyle& style : drawing.dim_styles)
                rows.push_back({style.name,
                                {Value(style.text_height), Value(style.arrow_size),
                                 Value(style.scale), Text(style.text_style)}});
            break;
        case ContentKind::kLayouts:
            // The extents are worked out from the entities' block of the layout on each call, not
            // read from a stored size. A layout without extents gets an empty cell here, where
            // DescribeItem writes "empty".
            for (const drawing::Layout& layout : drawing.layouts)
                rows.push_back({layout.name,
                                {Value(layout.tab_order),
                                 Text(SizeText(drawing::BlockExtents(drawing, layout.block)))}});
            break;
        case ContentKind::kTableStyles:
            for (const drawing::TableStyle& style : drawing.table_styles)
                rows.push_back({style.name, {Text(style.description)}});
            break;
    }
    return rows;
}

// For blocks and external references, finding the name is not enough: the block must also pass the
// filter of its kind. A reference named "Site" is therefore an item of kXrefs but not of kBlocks.
// The other kinds have tables of their own, where the name decides.
bool HasItem(const drawing::Drawing& drawing, ContentKind kind, std::u16string_view name) {
    switch (kind) {
        case ContentKind::kBlocks: {
            const drawing::Block* block = drawing.FindBlock(name);
            return block && IsListedBlock(*block);
        }
        case ContentKind::kXrefs: {
            const drawing::Block* block = drawing.FindBlock(name);
            return block && IsXref(*block);
        }
        case ContentKind::kLayers:
            return drawing.FindLayer(name) != nullptr;
        case ContentKind::kLinetypes:
            return drawing.FindLinetype(name) != nullptr;
        case ContentKind::kTextStyles:
            return drawing.FindTextStyle(name) != nullptr;
        case ContentKind::kDimensionStyles:
            return drawing.FindDimStyle(name) != nullptr;
        case ContentKind::kLayouts:
            return drawing.FindLayout(name) != nullptr;
        case ContentKind::kTableStyles:
            return FindTableStyle(drawing, name) != nullptr;
    }
    return false;
}

std::optional<std::u16string> DescribeItem(const drawing::Drawing& drawing, const ItemRef& item) {
    // The description has several lines, separated by CR LF as Windows text controls expect. The
    // constant is a view, which operator+ does not join to a string, hence the conversions to
    // std::u16string below.
    constexpr std::u16string_view kBreak = u"\r\n";
    std::u16string text;
    switch (item.kind) {
        case ContentKind::kBlocks:
        case ContentKind::kXrefs: {
            const drawing::Block* block = drawing.FindBlock(item.name);
            // HasItem applies the filter of the kind, so asking for an external reference as a
            // block gives nothing, although the name is found. The null test protects the uses of
            // the pointer below.
            if (!block || !HasItem(drawing, item.kind, item.name))
                return std::nullopt;
            // An external reference is described by its type and path alone; the entity count,
            // base point and units below are for ordinary blocks.
            if (item.kind == ContentKind::kXrefs) {
                text = u"External reference " + block->name + std::u16string(kBreak) +
                       XrefType(*block) + u": " + block->xref_path;
                break;
            }
            text = u"Block " + block->name;
            if (!block->description.empty())
                text += std::u16string(kBreak) + block->description;
            // For example "12 entities, base point 0,0, Millimeters", followed by ", with
            // attributes" when the flag is set. The units are looked up for a single block here,
            // so no map is built as in RowsOf.
            text += std::u16string(kBreak) + Number(static_cast<double>(block->entities.size())) +
                    u" entities, base point " + Number(block->base.x) + u"," +
                    Number(block->base.y) + u", " + UnitsText(BlockUnits(drawing, *block));
            if (block->flags & drawing::kBlockHasAttributes)
                text += u", with attributes";
            break;
        }
        case ContentKind::kLayers: {
            const drawing::Layer* layer = drawing.FindLayer(item.name);
            if (!layer)
                return std::nullopt;
            text = u"Layer " + layer->name + std::u16string(kBreak) + u"Color " +
                   ColorText(layer->color) + u", linetype " + layer->linetype;
            // Each flag is spelled out in both states, so the line always has four parts, such as
            // "On, thawed, unlocked, plotted".
            text += std::u16string(kBreak) + (layer->on ? u"On" : u"Off") +
                    (layer->frozen ? u", frozen" : u", thawed") +
                    (layer->locked ? u", locked" : u", unlocked") +
                    (layer->plot ? u", plotted" : u", not plotted");
            break;
        }
        case ContentKind::kLinetypes: {
            const drawing::Linetype* linetype = drawing.FindLinetype(item.name);
            if (!linetype)
                return std::nullopt;
            text = u"Linetype " + linetype->name;
            // An empty description adds no line break either, so no blank line appears in the
            // pane.
            if (!linetype->description.empty())
                text += std::u16string(kBreak) + linetype->description;
            text += std::u16string(kBreak) + Number(static_cast<double>(linetype->pattern.size())) +
                    u" segments, pattern length " + Number(linetype->pattern_length);
            break;
        }
        case ContentKind::kTextStyles: {
            const drawing::TextStyle* style = drawing.FindTextStyle(item.name);
            if (!style)
                return std::nullopt;
            text = u"Text style " + style->name + std::u16string(kBreak) + u"Font " + style->font;
            // The oblique angle appears only here; the list has no column for it.
            text += std::u16string(kBreak) + u"Height " + Number(style->height) +
                    u", width factor " + Number(style->width_factor) + u", oblique " +
                    Number(style->oblique);
            break;
        }
        case ContentKind::kDimensionStyles: {
            const drawing::DimStyle* style = drawing.FindDimStyle(item.name);
            if (!style)
                return std::nullopt;
            text = u"Dimension style " + style->name + std::u16string(kBreak) + u"Text height " +
                   Number(style->text_height) + u", arrow size " + Number(style->arrow_size) +
                   u", scale " + Number(style->scale) + std::u16string(kBreak) + u"Text style " +
                   style->text_style;
            break;
        }
        case ContentKind::kLayouts: {
            const drawing::Layout* layout = drawing.FindLayout(item.name);
            if (!layout)
                return std::nullopt;
            text = u"Layout " + layout->name + std::u16string(kBreak) + u"Tab " +
                   Number(layout->tab_order);
            // Kept in a variable so that the extents are computed once for both the test and the
            // text. The line then reads "Tab 1, extents 100 x 50" or "Tab 1, empty".
            const std::u16string size = SizeText(drawing::BlockExtents(drawing, layout->block));
            text += size.empty() ? u", empty" : u", extents " + size;
            break;
        }
        case ContentKind::kTableStyles: {
            const drawing::TableStyle* style = FindTableStyle(drawing, item.name);
            if (!style)
                return std::nullopt;
            text = u"Table style " + style->name;
            if (!style->description.empty())
                text += std::u16string(kBreak) + style->description;
            break;
        }
    }
    return text;
}

}  // namespace drawings
