/*
 * Builds small drawings that each show one table entry of a source drawing: a layer, linetype,
 * text style, dimension style or table style. Every public function looks its entry up by name and
 * returns nullopt when the source has none. Otherwise it starts from an empty drawing, copies the
 * entry, and adds plain lines, solids and texts to model space. Entries that the sample's entities
 * refer to, such as a layer's linetype, are copied along when the source has them, so the result
 * can be drawn without the source.
 */
#include "drawing/entry_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text.h"

namespace drawing {
namespace {

constexpr double kSampleLength = 4;  // the width of every sample, in its own units

// The kind is stored beside the data and not derived from it, so the caller must pass the one that
// matches the alternative it hands over.
Entity Make(EntityData data, EntityKind kind, std::u16string_view layer = u"0") {
    Entity e;
    e.kind = kind;
    e.layer = std::u16string(layer);
    e.data = std::move(data);
    return e;
}

Entity LineEntity(Point3 a, Point3 b, std::u16string_view layer = u"0") {
    return Make(Line{a, b}, EntityKind::Line, layer);
}

// A text centred (middle) on `at`.
Entity CentredText(std::u16string text, Point3 at, double height, std::u16string_view style) {
    Text t;
    // Halign 1 and valign 2 are DXF's centre and middle, which place the text by its align point;
    // insert gets the same point.
    t.insert = t.align = at;
    t.has_align = true;
    t.halign = 1;
    t.valign = 2;
    t.height = height;
    t.text = std::move(text);
    t.style = std::u16string(style);
    return Make(std::move(t), EntityKind::Text);
}

// A new drawing with the source's header (units, code page) and one empty model space.
Drawing Empty(const Drawing& source) {
    Drawing d;
    d.header = source.header;
    // The drawing's linetype scale multiplies the scale of each entity. With the source's value
    // kept, the repeats that ScaleForRepeats works out would come out wrong.
    d.header.ltscale = 1;
    d.EnsureModelSpace();
    return d;
}

void CopyLinetype(const Drawing& source, std::u16string_view name, Drawing& target) {
    // Nothing is added when the source lacks the linetype or the target already has it, so a name
    // is not entered twice.
    if (const Linetype* lt = source.FindLinetype(name); lt && !target.FindLinetype(name)) {
        target.linetypes.push_back(*lt);
    }
}

void CopyTextStyle(const Drawing& source, std::u16string_view name, Drawing& target) {
    if (const TextStyle* st = source.FindTextStyle(name); st && !target.FindTextStyle(name)) {
        target.text_styles.push_back(*st);
    }
}

// The reference leads into the drawing itself; callers keep it while they add entities, so the
// drawing must stay alive meanwhile.
std::vector<Entity>& Model(Drawing& d) {
    return d.EnsureModelSpace().entities;
}

// The length of one repeat of the pattern as drawn: its elements' lengths (a file's own total
// may disagree with them); 0 for a continuous line.
double PatternPeriod(const Linetype& lt) {
    double period = 0;
    for (double element : lt.pattern) {
        // Gaps are stored as negative lengths and dots as 0, so absolute values are summed: 0.5,
        // -0.25, 0, -0.25 repeats every 1.
        period += std::fabs(element);
    }
    // The stored total serves only when the elements add up to nothing, and a negative total
    // counts as 0.
    return period > 0 ? period : std::max(lt.pattern_length, 0.0);
}

// The linetype scale at which the pattern repeats `repeats` times along the sample's width.
double ScaleForRepeats(const Linetype* lt, int repeats) {
    const double period = lt ? PatternPeriod(*lt) : 0;
    // A period of 1.25 repeated 3 times gives 4 / 3.75, about 1.07. A missing or continuous
    // linetype gets 1, which avoids a division by zero, and repeats below 1 count as 1.
    return period > 0 ? kSampleLength / (std::max(repeats, 1) * period) : 1;
}

std::u16string FormatNumber(double value, int decimals) {
    char buffer[64];
    // Decimals are held to 0 to 8, and a number too long for the buffer is cut at 63 characters.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 8), value);
    return base::Utf8ToUtf16(buffer);
}

}  // namespace

std::optional<Drawing> LayerSample(const Drawing& source, std::u16string_view name) {
    const Layer* layer = source.FindLayer(name);
    if (!layer) {
        return std::nullopt;
    }
    Drawing d = Empty(source);
    Layer shown = *layer;
    // An off or frozen layer would leave the sample blank, so only the copy is switched on and
    // thawed.
    shown.on = true;
    shown.frozen = false;
    d.layers.push_back(shown);
    CopyLinetype(source, shown.linetype, d);
    Solid swatch;
    // A solid's corners run in a zigzag, with both lower ones before both upper ones; going round
    // the rectangle would draw a bow tie.
    swatch.corners = {Point3{0, 0.6}, Point3{kSampleLength, 0.6}, Point3{0, 2},
                      Point3{kSampleLength, 2}};
    Model(d).push_back(Make(swatch, EntityKind::Solid, shown.name));
    Entity line = LineEntity({0, 0}, {kSampleLength, 0}, shown.name);
    // The lookup is in the new drawing, so CopyLinetype has to run first; if it found nothing to
    // copy, the scale is 1.
    line.linetype_scale = ScaleForRepeats(d.FindLinetype(shown.linetype), 3);
    Model(d).push_back(line);
    return d;
}

std::optional<Drawing> LinetypeSample(const Drawing& source, std::u16string_view name,
                                      int repeats) {
    const Linetype* lt = source.FindLinetype(name);
    if (!lt) {
        return std::nullopt;
    }
    Drawing d = Empty(source);
    d.linetypes.push_back(*lt);
    Entity line = LineEntity({0, 0}, {kSampleLength, 0});
    // The name comes from the entry found, not from the argument, so it is spelled as in the
    // copied table.
    line.linetype = lt->name;
    line.lineweight = 50;
    line.linetype_scale = ScaleForRepeats(lt, repeats);
    Model(d).push_back(line);
    return d;
}

std::optional<Drawing> TextStyleSample(const Drawing& source, std::u16string_view name) {
    const TextStyle* style = source.FindTextStyle(name);
    if (!style) {
        return std::nullopt;
    }
    Drawing d = Empty(source);
    d.text_styles.push_back(*style);
    Text t;
    t.insert = {0, 0};
    t.height = 1;
    // A text entity carries its own width factor and obliquing angle, so naming the style would
    // not apply them. A width factor of 0 or less becomes 1.
    t.width_factor = style->width_factor > 0 ? style->width_factor : 1;
    t.oblique = style->oblique;
    t.text = u"AaBbCc 123";
    t.style = style->name;
    Model(d).push_back(Make(std::move(t), EntityKind::Text));
    return d;
}

std::optional<Drawing> DimStyleSample(const Drawing& source, std::u16string_view name) {
    const DimStyle* style = source.FindDimStyle(name);
    if (!style) {
        return std::nullopt;
    }
    Drawing d = Empty(source);
    d.dim_styles.push_back(*style);
    CopyTextStyle(source, style->text_style, d);
    const double scale = style->scale > 0 ? style->scale : 1;
    // The fallback replaces a size of 0 or less before scaling: an arrow of 0.25 at scale 2 gives
    // 0.5, an unset one 0.36.
    auto size = [&](double v, double fallback) { return (v > 0 ? v : fallback) * scale; };
    const double arrow = size(style->arrow_size, 0.18);
    const double text = size(style->text_height, 0.18);
    // A negative gap in a dimension style asks for a box round the text; only its size is used
    // here.
    const double gap = std::fabs(style->text_gap) * scale;
    const double offset = std::max(style->extension_offset, 0.0) * scale;
    const double extend = std::max(style->extension_extend, 0.0) * scale;
    // The measured edge is long enough for the text and both arrows with room between.
    const double length = std::max(10 * text, 8 * arrow);
    // With text 0.6 and arrows 0.5 the edge is max(6, 4) = 6 long and the dimension line lies at
    // 1.5 + 1 = 2.5.
    const double height = 2.5 * text + 2 * arrow;  // of the dimension line above the edge
    std::vector<Entity>& model = Model(d);
    // The edge being measured, drawn as the corner of an object.
    model.push_back(LineEntity({0, 0}, {length, 0}));
    model.push_back(LineEntity({0, 0}, {0, -height / 2}));
    model.push_back(LineEntity({length, 0}, {length, -height / 2}));
    for (double x : {0.0, length}) {
        model.push_back(LineEntity({x, offset}, {x, height + extend}));
    }
    model.push_back(LineEntity({0, height}, {length, height}));
    // Closed filled arrowheads pointing at the extension lines.
    for (auto [tip, dir] : {std::pair{0.0, 1.0}, std::pair{length, -1.0}}) {
        Solid head;
        // `dir` leads from the tip towards the middle of the line, so the right head has its base
        // at length - arrow. The last two corners coincide, which turns the solid into a triangle.
        Point3 base{tip + dir * arrow, height};
        head.corners = {Point3{tip, height}, Point3{base.x, height + arrow / 6},
                        Point3{base.x, height - arrow / 6}, Point3{base.x, height - arrow / 6}};
        model.push_back(Make(head, EntityKind::Solid));
    }
    // The length is divided by the scale again, so an edge of 6 units at scale 2 reads 3.
    Entity label = CentredText(FormatNumber(length / scale, style->decimals),
                               {length / 2, height + gap + text / 2}, text, style->text_style);
    model.push_back(std::move(label));
    return d;
}

std::optional<Drawing> TableStyleSample(const Drawing& source, std::u16string_view name) {
    auto it = std::find_if(source.table_styles.begin(), source.table_styles.end(),
                           [&](const TableStyle& s) { return base::EqualsNoCase(s.name, name); });
    if (it == source.table_styles.end()) {
        return std::nullopt;
    }
    Drawing d = Empty(source);
    d.table_styles.push_back(*it);
    CopyTextStyle(source, u"Standard", d);
    constexpr int kColumns = 3, kRows = 4;
    constexpr double kColumn = kSampleLength / kColumns, kRow = 0.4, kText = 0.18;
    // The grid is 4 wide and 1.6 high, with y counted upwards from its lower edge.
    const double width = kColumns * kColumn, top = kRows * kRow;
    std::vector<Entity>& model = Model(d);
    for (int r = 0; r <= kRows; ++r) {
        model.push_back(LineEntity({0, r * kRow}, {width, r * kRow}));
    }
    for (int c = 0; c <= kColumns; ++c) {
        // The title row spans the columns: inner column lines stop below it.
        const double to = c == 0 || c == kColumns ? top : top - kRow;
        model.push_back(LineEntity({c * kColumn, 0}, {c * kColumn, to}));
    }
    model.push_back(CentredText(u"Title", {width / 2, top - kRow / 2}, kText * 1.3, u"Standard"));
    const char16_t* headers[kColumns] = {u"Item", u"Size", u"Count"};
    const char16_t* rows[2][kColumns] = {{u"A", u"10", u"2"}, {u"B", u"25", u"4"}};
    for (int c = 0; c < kColumns; ++c) {
        const double x = (c + 0.5) * kColumn;
        model.push_back(CentredText(headers[c], {x, top - 1.5 * kRow}, kText, u"Standard"));
        for (int r = 0; r < 2; ++r) {
            // Row centres go down from the title at 1.4 and the headers at 1.0 to 0.6 and 0.2 for
            // the two data rows.
            model.push_back(CentredText(rows[r][c], {x, (1.5 - r) * kRow}, kText, u"Standard"));
        }
    }
    return d;
}

}  // namespace drawing
