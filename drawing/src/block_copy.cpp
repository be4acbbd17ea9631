/*
 * Copies one block definition, with the blocks nested in it and the table entries they use, from a
 * source drawing into a target, converting lengths to the target's unit. CopyBlock works out one
 * factor from the units of both sides, lets Collector walk the source block to gather names and
 * blocks, brings the table entries over, then copies the blocks, nested ones first. ScaleEntity
 * applies the factor to the entities of each copy. The source is only read, and the checks that
 * can refuse the copy come before the first change to the target.
 */
#include "drawing/block_copy.h"

#include <array>
#include <set>

#include "base/text.h"
#include "drawing/table_copy.h"

namespace drawing {
namespace {

// Metres per unit of each $INSUNITS value 0-24 (0: unitless).
constexpr std::array<double, 25> kMetres{0,
                                         0.0254,
                                         0.3048,
                                         1609.344,
                                         0.001,
                                         0.01,
                                         1,
                                         1000,
                                         0.0254e-6,
                                         0.0254e-3,
                                         0.9144,
                                         1e-10,
                                         1e-9,
                                         1e-6,
                                         0.1,
                                         10,
                                         100,
                                         1e9,
                                         149597870700.0,
                                         9.4607304725808e15,
                                         3.0856775814914e16,
                                         1200.0 / 3937,
                                         1.0 / 39.37,
                                         3600.0 / 3937,
                                         6336000.0 / 3937};

void Scale(Point3& p, double f) {
    p.x *= f;
    p.y *= f;
    p.z *= f;
}

void ScaleSpline(Spline& s, double f) {
    for (Point3& p : s.control_points) {
        Scale(p, f);
    }
    for (Point3& p : s.fit_points) {
        Scale(p, f);
    }
}

void ScaleText(Text& t, double f) {
    Scale(t.insert, f);
    Scale(t.align, f);
    t.height *= f;
}

// Multiplies the entity's positions and lengths and leaves its other values alone. The branch is
// chosen at compile time from the type the variant holds; a type without a branch passes through
// unchanged, so a new entity type with lengths needs a branch here.
void ScaleEntity(Entity& e, double f) {
    std::visit(
        [f](auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, Line>) {
                Scale(d.start, f);
                Scale(d.end, f);
            } else if constexpr (std::is_same_v<T, Circle>) {
                Scale(d.center, f);
                d.radius *= f;
            } else if constexpr (std::is_same_v<T, Arc>) {
                Scale(d.center, f);
                d.radius *= f;
            } else if constexpr (std::is_same_v<T, Ellipse>) {
                Scale(d.center, f);
                Scale(d.major_axis, f);
            } else if constexpr (std::is_same_v<T, Polyline>) {
                d.constant_width *= f;
                for (Vertex& v : d.vertices) {
                    Scale(v.point, f);
                    v.start_width *= f;
                    v.end_width *= f;
                }
            } else if constexpr (std::is_same_v<T, Spline>) {
                ScaleSpline(d, f);
            } else if constexpr (std::is_same_v<T, PointEntity>) {
                Scale(d.point, f);
            } else if constexpr (std::is_same_v<T, Solid> || std::is_same_v<T, Face3D>) {
                for (Point3& p : d.corners) {
                    Scale(p, f);
                }
            } else if constexpr (std::is_same_v<T, Hatch>) {
                d.pattern_scale *= f;
                for (HatchPath& path : d.paths) {
                    for (Vertex& v : path.vertices) {
                        Scale(v.point, f);
                    }
                    for (HatchEdge& edge : path.edges) {
                        Scale(edge.start, f);
                        Scale(edge.end, f);
                        Scale(edge.center, f);
                        // An ellipse edge has its size in major_axis, so its radius is left as it
                        // is. The other kinds of edge scale radius.
                        if (edge.type == HatchEdge::Type::Ellipse) {
                            Scale(edge.major_axis, f);
                        } else {
                            edge.radius *= f;
                        }
                        ScaleSpline(edge.spline, f);
                    }
                }
                for (HatchPatternLine& line : d.pattern) {
                    Scale(line.base, f);
                    Scale(line.offset, f);
                    for (double& dash : line.dashes) {
                        dash *= f;
                    }
                }
            } else if constexpr (std::is_same_v<T, Text>) {
                ScaleText(d, f);
            } else if constexpr (std::is_same_v<T, MText>) {
                Scale(d.insert, f);
                d.height *= f;
                d.width *= f;
            } else if constexpr (std::is_same_v<T, Insert>) {
                // The nested block is converted too: only where it goes and the spacing of
                // its array change.
                Scale(d.insert, f);
                d.column_spacing *= f;
                d.row_spacing *= f;
                for (Text& a : d.attributes) {
                    ScaleText(a, f);
                }
            } else if constexpr (std::is_same_v<T, Dimension>) {
                for (Point3* p : {&d.definition, &d.text_midpoint, &d.first_point, &d.second_point,
                                  &d.arc_point}) {
                    Scale(*p, f);
                }
                d.measurement *= f;
            }
        },
        e.data);
}

// What the copied blocks refer to. The block pointers point into the source drawing, so its blocks
// must not move while they are in use. The name sets ignore letter case, so Walls and WALLS are
// asked for once.
struct Needs {
    std::vector<const Block*> blocks;  // in dependency order: nested blocks first
    std::set<std::u16string, base::NoCaseLess> layers, linetypes, text_styles, dim_styles;
};

class Collector {
public:
    Collector(const Drawing& source) : m_src(source) {}

    // Depth-first walk: a block is added to the list after the blocks it inserts, so in the target
    // a nested block is in place before the one that uses it. For an Outer that inserts Chair,
    // which inserts Seat, the order is Seat, Chair, Outer.
    void Visit(const Block& b) {
        if (m_seen.count(b.name)) {
            return;
        }
        // Marked before its entities are walked: a block that inserts itself, directly or through
        // others, then ends the recursion at the check above instead of running on forever.
        m_seen.insert(b.name);
        m_needs.layers.insert(b.layer);
        for (const Entity& e : b.entities) {
            m_needs.layers.insert(e.layer);
            if (!e.linetype.empty()) {
                m_needs.linetypes.insert(e.linetype);
            }
            auto style = [&](const std::u16string& s) { m_needs.text_styles.insert(s); };
            if (e.kind == EntityKind::Insert || e.kind == EntityKind::Dimension) {
                const std::u16string& nested =
                    e.kind == EntityKind::Insert ? e.As<Insert>().block : e.As<Dimension>().block;
                // A dimension's picture is a block of its own, so it is followed like an insert. A
                // name the source has no block for is passed over, and the copy goes on.
                if (const Block* n = m_src.FindBlock(nested)) {
                    Visit(*n);
                }
                if (e.kind == EntityKind::Insert) {
                    for (const Text& a : e.As<Insert>().attributes) {
                        style(a.style);
                    }
                } else {
                    m_needs.dim_styles.insert(e.As<Dimension>().style);
                }
            } else if (e.kind == EntityKind::Text || e.kind == EntityKind::AttributeDefinition) {
                style(e.As<Text>().style);
            } else if (e.kind == EntityKind::MText) {
                style(e.As<MText>().style);
            }
        }
        m_needs.blocks.push_back(&b);
    }

    // Moves the collected names out, so it is to be called once, after the last Visit.
    Needs Finish() { return std::move(m_needs); }

private:
    const Drawing& m_src;
    std::set<std::u16string, base::NoCaseLess> m_seen;
    Needs m_needs;
};

// The block's own unit when its record gives one other than 0, else the unit in the drawing's
// header.
int BlockUnits(const Drawing& d, std::u16string_view block) {
    for (const BlockRecord& br : d.block_records) {
        if (base::EqualsNoCase(br.name, block) && br.insunits != 0) {
            return br.insunits;
        }
    }
    return d.header.insunits;
}

}  // namespace

// A length in `from` units times the factor is the length in `to` units: feet (2) to centimetres
// (5) is 0.3048 / 0.01 = 30.48. Unitless, negative and out of range codes give 1, which also keeps
// the zero in kMetres[0] from being a divisor and the index inside the table.
double UnitsFactor(int from, int to) {
    if (from <= 0 || to <= 0 || from >= static_cast<int>(kMetres.size()) ||
        to >= static_cast<int>(kMetres.size()) || from == to) {
        return 1;
    }
    return kMetres[static_cast<size_t>(from)] / kMetres[static_cast<size_t>(to)];
}

CopyResult CopyBlock(const Drawing& source, std::u16string_view name, Drawing& target,
                     bool redefine) {
    CopyResult result;
    const Block* root = source.FindBlock(name);
    if (!root) {
        result.error = u"the drawing has no block " + std::u16string(name);
        return result;
    }
    if (IsLayoutBlockName(root->name)) {
        result.error = u"a layout's block cannot be copied: " + std::u16string(name);
        return result;
    }
    // The root block's unit decides for the nested blocks too: one factor for everything keeps the
    // inserted parts in proportion to each other.
    result.factor = UnitsFactor(BlockUnits(source, root->name), target.header.insunits);
    double f = result.factor;
    Collector collector(source);
    collector.Visit(*root);
    Needs needs = collector.Finish();

    // The tables the entities refer to, with their own dependencies.
    std::vector<TableEntryName> tables;
    auto want = [&](TableKind kind, const std::set<std::u16string, base::NoCaseLess>& names) {
        for (const std::u16string& n : names) {
            tables.push_back({kind, n});
        }
    };
    want(TableKind::kLayer, needs.layers);
    want(TableKind::kDimStyle, needs.dim_styles);
    want(TableKind::kTextStyle, needs.text_styles);
    want(TableKind::kLinetype, needs.linetypes);
    // Entries the target keeps or the source lacks do not stop the copy, so the result is not
    // looked at. The names come from every visited block, also from those the target keeps its own
    // definition of.
    CopyTableEntries(source, tables, target, f);
    for (const Block* b : needs.blocks) {
        // Looked up anew for each block, since the push_back below may move the target's blocks
        // and would leave an older pointer dangling.
        Block* own = target.FindBlock(b->name);
        if (own && !redefine) {
            continue;  // the target's own definition stays
        }
        Block copy = *b;
        if (f != 1) {
            Scale(copy.base, f);
            for (Entity& e : copy.entities) {
                ScaleEntity(e, f);
            }
        }
        if (own) {
            copy.name = own->name;  // as the target's INSERTs spell it
            *own = std::move(copy);
            ++result.blocks_redefined;
        } else {
            target.blocks.push_back(std::move(copy));
            ++result.blocks_copied;
        }
    }
    result.ok = true;
    return result;
}

}  // namespace drawing
