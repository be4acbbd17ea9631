/*
 * Turns a Drawing into the contents of a DXF file for R2000 or R2018 and can put it on disk. A
 * planning pass first gives handles to tables, text styles, layouts and block records and adds the
 * entries a file must hold, so that sections can refer to objects written later. The sections then
 * go into one output buffer, and the remaining objects take their handles from the same counter.
 * The header is written after the rest, because it states the next free handle, and is then placed
 * in front. Writing to disk goes through a temporary file renamed over the target.
 */
#include "drawing/dxf_writer.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>

#include "base/text.h"
#include "dxf_output.h"
#include "entity_writer.h"

namespace drawing {
namespace detail {
namespace {

// Hexadecimal thumbnail data is written in lines of this many bytes.
constexpr size_t kThumbnailLine = 127;

// A block as the file will hold it. The name can differ from block->name, since a layout may be
// moved to another paper space block; names are therefore taken from here and contents from block.
struct PlannedBlock {
    const Block* block = nullptr;  // null: an empty block the writer adds
    std::u16string name;
    uint64_t record = 0;  // BLOCK_RECORD handle
    uint64_t layout = 0;  // LAYOUT handle when it is a layout's block
    int insunits = 0;
};

// Plan puts the model first and the paper layouts after it. When block and source differ, the
// entities are read from source and written under the name in block.
struct PlannedLayout {
    std::u16string name;
    std::u16string block;  // the block it gets in the file
    int tab_order = 0;
    uint64_t handle = 0;
    std::u16string source;  // the model's block whose entities it shows
};

// Good for one Run: Plan appends to the lists, and Run moves the output away. The Write methods
// look up handles and lists that Plan fills, so none of them can go before it.
class Writer {
public:
    // From R2007 on, DXF text is UTF-8, so the drawing's code page is handed to the output only
    // for older versions. The drawing is kept by reference and must outlive the Writer.
    Writer(const Drawing& d, DxfVersion version)
        : m_dwg(d),
          m_version(version),
          m_out(version >= DxfVersion::R2007 ? std::u16string() : d.header.codepage),
          m_entities{m_out, m_next, version} {}

    std::string Run() {
        Plan();
        WriteClasses();
        WriteTables();
        WriteBlocks();
        WriteEntities();
        WriteObjects();
        WriteThumbnail();
        m_out.Raw(0, "EOF");
        std::string body = std::move(m_out.Bytes());
        // A moved-from string has no specified content, so it is cleared before the header goes
        // into the same buffer.
        m_out.Bytes().clear();
        // Must come after all the other sections: a handle taken later would not be covered by
        // $HANDSEED.
        WriteHeader();
        return std::move(m_out.Bytes()) + body;
    }

private:
    // Counting starts at 0x20, so no object gets handle 0, which the planned fields and the file
    // use for "none".
    uint64_t Next() { return m_next++; }

    // Names are compared ignoring case, so a drawing's own "BYLAYER" keeps "ByLayer" from being
    // added a second time.
    template <class T>
    static bool Has(const std::vector<T>& items, std::u16string_view name) {
        for (const T& item : items) {
            if (base::EqualsNoCase(item.name, name)) {
                return true;
            }
        }
        return false;
    }

    // Fields other than the name keep the defaults of T.
    template <class T>
    static T Named(std::u16string_view name) {
        T item;
        item.name = std::u16string(name);
        return item;
    }

    // The drawing's own entries of a table after the defaults it lacks.
    template <class T>
    static void PlanEntries(std::vector<T>& planned, const std::vector<T>& own,
                            std::initializer_list<T> defaults) {
        // With own layers "Walls" and "Doors", the default "0" goes in front and gives "0",
        // "Walls", "Doors"; if the drawing has its own "0", nothing is added and its settings
        // stay.
        for (const T& item : defaults) {
            if (!Has(own, item.name)) {
                planned.push_back(item);
            }
        }
        planned.insert(planned.end(), own.begin(), own.end());
    }

    // Gives every table entry, block and layout its handle, and adds what a drawing of
    // R2000 and later must hold (layer 0, the standard linetypes and styles, model and paper
    // space with their layouts).
    void Plan() {
        // The order fixes the numbers: the root is 0x20, the three dictionaries are 0x21 to 0x23,
        // the nine tables 0x24 to 0x2C, and the text styles start at 0x2D. A handle is taken even
        // if its object is not written later, which just leaves a gap.
        m_root = Next();
        m_group_dict = Next();
        m_layout_dict = Next();
        m_tablestyle_dict = Next();
        for (const char* t : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID",
                              "DIMSTYLE", "BLOCK_RECORD"}) {
            // BeginTable and BeginEntry look names up with at(), which throws for a table not in
            // this list.
            m_tables[t] = Next();
        }
        PlanEntries(m_linetypes, m_dwg.linetypes,
                    {Named<Linetype>(u"ByBlock"), Named<Linetype>(u"ByLayer"),
                     Named<Linetype>(u"Continuous")});
        PlanEntries(m_layers, m_dwg.layers, {Named<Layer>(u"0")});
        TextStyle standard = Named<TextStyle>(u"Standard");
        standard.font = u"txt";
        PlanEntries(m_styles, m_dwg.text_styles, {standard});
        PlanEntries(m_dimstyles, m_dwg.dim_styles, {Named<DimStyle>(u"Standard")});
        // Text styles get their handles ahead of the other entries because dimension styles refer
        // to them. The key is in upper case to match the lookup in StyleHandle.
        for (const TextStyle& st : m_styles) {
            m_style_handles[base::ToUpper(st.name)] = Next();
        }

        // Layouts: the model, then the paper layouts in tab order; the first paper layout
        // uses *Paper_Space, the others *Paper_Space0, *Paper_Space1…
        std::vector<Layout> paper;
        // A layout that shows model space or is called Model is left out here, as a Model entry of
        // fixed form is added below.
        for (const Layout& l : m_dwg.layouts) {
            if (!base::EqualsNoCase(l.block, kModelSpace) &&
                !base::EqualsNoCase(l.name, u"Model")) {
                paper.push_back(l);
            }
        }
        // The sort is stable, so layouts with the same tab order stay in the drawing's order.
        std::stable_sort(paper.begin(), paper.end(), [](const Layout& a, const Layout& b) {
            return a.tab_order < b.tab_order;
        });
        if (paper.empty()) {
            paper.push_back({u"Layout1", std::u16string(kPaperSpace), 1});
        }
        m_layouts.push_back(
            {u"Model", std::u16string(kModelSpace), 0, Next(), std::u16string(kModelSpace)});
        std::set<std::u16string> used;
        for (size_t i = 0; i < paper.size(); ++i) {
            std::u16string block = paper[i].block;
            // A numbered name such as *Paper_Space3 is kept if no earlier layout has taken it. The
            // first layout gets plain *Paper_Space whatever it had before.
            bool numbered = base::StartsWithNoCase(block, kPaperSpace) &&
                            block.size() > kPaperSpace.size() && !used.count(base::ToUpper(block));
            if (i == 0) {
                block = std::u16string(kPaperSpace);
            } else if (!numbered) {
                // Names that belong to a block of the drawing are skipped too. If the first layout
                // shows *Paper_Space0 and the second *Paper_Space, the first is written as
                // *Paper_Space; for the second, n = 0 is refused because the drawing has that
                // block, and it becomes *Paper_Space1. Each still takes its entities from its old
                // block through source.
                for (int n = 0;; ++n) {
                    block = u"*Paper_Space" + base::Utf8ToUtf16(std::to_string(n));
                    if (!used.count(base::ToUpper(block)) && !m_dwg.FindBlock(block)) {
                        break;
                    }
                }
            }
            used.insert(base::ToUpper(block));
            // Tab orders are renumbered 1, 2, 3 without gaps, since 0 belongs to the model. A
            // layout that names no block uses its new block name as the source.
            m_layouts.push_back({paper[i].name, block, static_cast<int>(i) + 1, Next(),
                                 paper[i].block.empty() ? block : paper[i].block});
        }

        // Needs m_layouts complete, because the layout's handle is found by comparing block names.
        // A block that no layout uses keeps layout 0.
        auto add_block = [&](const Block* b, std::u16string name) {
            PlannedBlock pb;
            pb.block = b;
            pb.name = std::move(name);
            pb.record = Next();
            for (const BlockRecord& br : m_dwg.block_records) {
                if (base::EqualsNoCase(br.name, pb.name)) {
                    pb.insunits = br.insunits;
                }
            }
            for (const PlannedLayout& l : m_layouts) {
                if (base::EqualsNoCase(l.block, pb.name)) {
                    pb.layout = l.handle;
                }
            }
            m_blocks.push_back(pb);
        };
        // Model space comes first and *Paper_Space second, then further paper blocks and ordinary
        // ones. A source that is not in the drawing gives a null block, which is written empty.
        for (const PlannedLayout& l : m_layouts) {
            add_block(SourceBlockOf(l.source), l.block);
        }
        for (const Block& b : m_dwg.blocks) {
            // Layout blocks come in through their layouts above; adding them here as well would
            // give two records of the same name.
            if (IsLayoutBlockName(b.name)) {
                continue;
            }
            add_block(&b, b.name);
        }
        m_props = Next();
    }

    // The name itself is tried first and the spelling with $ only for the two plain space names,
    // so numbered paper blocks have no second spelling. Null means there are no contents to write.
    const Block* SourceBlockOf(std::u16string_view name) const {
        if (const Block* b = m_dwg.FindBlock(name)) {
            return b;
        }
        if (base::EqualsNoCase(name, kModelSpace)) {
            return m_dwg.FindBlock(u"$MODEL_SPACE");
        }
        if (base::EqualsNoCase(name, kPaperSpace)) {
            return m_dwg.FindBlock(u"$PAPER_SPACE");
        }
        return nullptr;
    }

    // An unknown or empty name falls back to Standard. The at() there finds its key because Plan
    // adds that style when the drawing lacks it, so this must not be called before Plan.
    uint64_t StyleHandle(std::u16string_view name) const {
        auto it = m_style_handles.find(base::ToUpper(name));
        if (it != m_style_handles.end()) {
            return it->second;
        }
        return m_style_handles.at(u"STANDARD");
    }

    void WriteHeader() {
        const Header& h = m_dwg.header;
        auto var = [&](const char* name) { m_out.Raw(9, name); };
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "HEADER");
        var("$ACADVER");
        m_out.Text(1, AcadVer(m_version));
        var("$ACADMAINTVER");
        m_out.Int(70, m_version >= DxfVersion::R2018 ? 4 : 20);
        var("$DWGCODEPAGE");
        m_out.Text(3, h.codepage.empty() ? u"ANSI_1252" : h.codepage);
        var("$INSBASE");
        m_out.Point(10, h.insbase);
        var("$EXTMIN");
        // A drawing without extents gets the origin for both corners.
        m_out.Point(10, h.extmin.value_or(Point3{}));
        var("$EXTMAX");
        m_out.Point(10, h.extmax.value_or(Point3{}));
        var("$LTSCALE");
        m_out.Real(40, h.ltscale);
        var("$INSUNITS");
        m_out.Int(70, h.insunits);
        var("$HANDSEED");
        // The counter now stands one past the highest handle given out by Next, which is what a
        // program that adds objects to the file needs.
        m_out.Handle(5, m_next);
        // With the versions WriteDxf accepts, this means R2018 only; for R2000 the custom
        // properties go out through the DWGPROPS record alone.
        if (m_version >= DxfVersion::R2004) {
            for (const auto& [name, value] : m_dwg.properties.custom) {
                var("$CUSTOMPROPERTYTAG");
                m_out.Text(1, name);
                var("$CUSTOMPROPERTY");
                m_out.Text(1, value);
            }
        }
        m_out.Raw(0, "ENDSEC");
    }

    void WriteClasses() {
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "CLASSES");
        m_out.Raw(0, "ENDSEC");
    }

    // Opens a table; the caller writes the entries and the closing ENDTAB. The count must equal
    // the entries that follow, so callers take it from the list they loop over. DIMSTYLE has a
    // second subclass marker of its own.
    void BeginTable(const char* name, size_t count) {
        m_out.Raw(0, "TABLE");
        m_out.Raw(2, name);
        m_out.Handle(5, m_tables.at(name));
        m_out.Handle(330, 0);
        m_out.Raw(100, "AcDbSymbolTable");
        m_out.Int(70, static_cast<long long>(count));
        if (std::string_view(name) == "DIMSTYLE") {
            m_out.Raw(100, "AcDbDimStyleTable");
            m_out.Int(71, 0);
        }
    }

    // flags: group 70, left out when negative.
    void BeginEntry(const char* type, const char* subclass, uint64_t handle, const char* table,
                    std::u16string_view name, int flags) {
        m_out.Raw(0, type);
        // In a DIMSTYLE entry group 5 already has another meaning, so its handle goes in group
        // 105.
        m_out.Handle(std::string_view(type) == "DIMSTYLE" ? 105 : 5, handle);
        m_out.Handle(330, m_tables.at(table));
        m_out.Raw(100, "AcDbSymbolTableRecord");
        m_out.Raw(100, subclass);
        m_out.Text(2, name);
        if (flags >= 0) {
            m_out.Int(70, flags);
        }
    }

    void WriteTables() {
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "TABLES");

        BeginTable("VPORT", 1);
        BeginEntry("VPORT", "AcDbViewportTableRecord", Next(), "VPORT", u"*Active", 0);
        Point3 lo = m_dwg.header.extmin.value_or(Point3{}),
               hi = m_dwg.header.extmax.value_or(Point3{});
        // The active view is fitted to the extents with a tenth to spare. For (0,0) to (420,297)
        // the height is 326.7, the aspect about 1.414 and the centre (210, 148.5). Without extents
        // the height is 1.1 and the aspect 1.5; the lower limit of 1 keeps a flat drawing from
        // getting a view of no height.
        double height = std::max(hi.y - lo.y, 1.0) * 1.1;
        double aspect = hi.y > lo.y && hi.x > lo.x ? (hi.x - lo.x) / (hi.y - lo.y) : 1.5;
        m_out.Point2(10, Point3{0, 0});
        m_out.Point2(11, Point3{1, 1});
        m_out.Point2(12, Point3{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
        m_out.Point2(13, Point3{});
        m_out.Point2(14, Point3{1, 1});
        m_out.Point2(15, Point3{1, 1});
        m_out.Point(16, Point3{0, 0, 1});
        m_out.Point(17, Point3{});
        m_out.Real(40, height);
        // A tall, narrow drawing of 1 by 100 would have an aspect of 0.01 and is held at 0.1.
        m_out.Real(41, std::max(aspect, 0.1));
        m_out.Real(42, 50);
        m_out.Int(71, 0);
        m_out.Int(72, 1000);
        m_out.Raw(0, "ENDTAB");

        BeginTable("LTYPE", m_linetypes.size());
        for (const Linetype& lt : m_linetypes) {
            BeginEntry("LTYPE", "AcDbLinetypeTableRecord", Next(), "LTYPE", lt.name, 0);
            m_out.Text(3, lt.description);
            m_out.Int(72, 65);
            m_out.Int(73, static_cast<long long>(lt.pattern.size()));
            double length = lt.pattern_length;
            // A length of 0 counts as not given and is summed from the pattern. Gaps are negative,
            // so absolute values are added: 0.5, -0.25 gives 0.75.
            if (length == 0) {
                for (double e : lt.pattern) {
                    length += std::fabs(e);
                }
            }
            m_out.Real(40, length);
            for (double e : lt.pattern) {
                m_out.Real(49, e);
                m_out.Int(74, 0);
            }
        }
        m_out.Raw(0, "ENDTAB");

        BeginTable("LAYER", m_layers.size());
        for (const Layer& l : m_layers) {
            // Bit 1 is frozen and bit 4 locked, so a layer that is both gets 5. Off is not a flag;
            // it is the sign of the colour below.
            int flags = (l.frozen ? 1 : 0) | (l.locked ? 4 : 0);
            BeginEntry("LAYER", "AcDbLayerTableRecord", Next(), "LAYER", l.name, flags);
            // Index 0 and those above 255 are not colours a layer can have itself, so 7 replaces
            // them. A 0 could not carry the minus sign for "off" either: colour 3 switched off is
            // written as -3.
            int color = l.color.index == 0 || l.color.index > 255 ? 7 : l.color.index;
            m_out.Int(62, l.on ? color : -color);
            if (l.color.rgb) {
                m_out.Int(420, static_cast<long long>(*l.color.rgb));
            }
            m_out.Text(6, l.linetype.empty() ? u"Continuous" : l.linetype);
            // Plotting is the default when group 290 is absent, so only layers that do not plot
            // write it.
            if (!l.plot) {
                m_out.Int(290, 0);
            }
            m_out.Int(370, l.lineweight);
        }
        m_out.Raw(0, "ENDTAB");

        BeginTable("STYLE", m_styles.size());
        for (const TextStyle& st : m_styles) {
            // Uses the handle planned for the style, not a new one, as DIMSTYLE entries point to
            // it in group 340.
            BeginEntry("STYLE", "AcDbTextStyleTableRecord", StyleHandle(st.name), "STYLE", st.name,
                       st.flags);
            m_out.Real(40, st.height);
            m_out.Real(41, st.width_factor);
            m_out.Real(50, st.oblique);
            m_out.Int(71, 0);
            // A height of 0 leaves the size to each text, and then 2.5 is written as the last
            // height used.
            m_out.Real(42, st.height > 0 ? st.height : 2.5);
            m_out.Text(3, st.font);
            m_out.Text(4, st.big_font);
        }
        m_out.Raw(0, "ENDTAB");

        BeginTable("VIEW", 0);
        m_out.Raw(0, "ENDTAB");
        BeginTable("UCS", 0);
        m_out.Raw(0, "ENDTAB");

        BeginTable("APPID", 1);
        BeginEntry("APPID", "AcDbRegAppTableRecord", Next(), "APPID", u"ACAD", 0);
        m_out.Raw(0, "ENDTAB");

        BeginTable("DIMSTYLE", m_dimstyles.size());
        for (const DimStyle& ds : m_dimstyles) {
            BeginEntry("DIMSTYLE", "AcDbDimStyleTableRecord", Next(), "DIMSTYLE", ds.name, 0);
            m_out.Real(40, ds.scale);
            m_out.Real(41, ds.arrow_size);
            m_out.Real(42, ds.extension_offset);
            m_out.Real(44, ds.extension_extend);
            m_out.Real(140, ds.text_height);
            m_out.Real(147, ds.text_gap);
            m_out.Int(271, ds.decimals);
            m_out.Handle(340, StyleHandle(ds.text_style));
        }
        m_out.Raw(0, "ENDTAB");

        BeginTable("BLOCK_RECORD", m_blocks.size());
        for (const PlannedBlock& b : m_blocks) {
            // The -1 leaves out the flags, because in a block record group 70 holds the insertion
            // units, written below when they are not 0.
            BeginEntry("BLOCK_RECORD", "AcDbBlockTableRecord", b.record, "BLOCK_RECORD", b.name,
                       -1);
            m_out.Handle(340, b.layout);
            if (b.insunits) {
                m_out.Int(70, b.insunits);
            }
            m_out.Int(280, 1);
            m_out.Int(281, 0);
        }
        m_out.Raw(0, "ENDTAB");
        m_out.Raw(0, "ENDSEC");
    }

    // True for *Paper_Space and the numbered ones alike. Comparing the whole name instead finds
    // only the active paper space, and WriteBlocks needs both tests.
    bool IsPaperSpaceBlock(std::u16string_view name) const {
        return base::StartsWithNoCase(name, kPaperSpace);
    }

    void WriteBlocks() {
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "BLOCKS");
        for (const PlannedBlock& pb : m_blocks) {
            bool model = base::EqualsNoCase(pb.name, kModelSpace);
            bool active_paper = base::EqualsNoCase(pb.name, kPaperSpace);
            bool paper = IsPaperSpaceBlock(pb.name);
            const Block* b = pb.block;
            std::u16string_view layer = b ? std::u16string_view(b->layer) : u"0";
            // BLOCK and ENDBLK are objects with handles of their own; both name the block record
            // as owner, as do the entities in between.
            m_out.EntityStart("BLOCK", Next(), pb.record, paper, layer);
            m_out.Raw(100, "AcDbBlockBegin");
            // The planned name is written, not b->name, so that it agrees with the block record
            // and the layout.
            m_out.Text(2, pb.name);
            m_out.Int(70, b ? b->flags : 0);
            m_out.Point(10, b ? b->base : Point3{});
            m_out.Text(3, pb.name);
            m_out.Text(1, b ? b->xref_path : u"");
            if (b && !b->description.empty()) {
                m_out.Text(4, b->description);
            }
            // The entities of model space and of the active paper space are in ENTITIES.
            if (b && !model && !active_paper) {
                // Reached by ordinary blocks and by numbered paper spaces such as *Paper_Space0;
                // for the latter the entities are also marked as paper space.
                for (const Entity& e : b->entities) {
                    m_entities.Write(e, pb.record, paper);
                }
            }
            m_out.EntityStart("ENDBLK", Next(), pb.record, paper, layer);
            m_out.Raw(100, "AcDbBlockEnd");
        }
        m_out.Raw(0, "ENDSEC");
    }

    // The counterpart of the condition in WriteBlocks: an entity of a planned block goes into one
    // of the two sections, not both. A change to one condition needs the same change in the other,
    // or entities would be doubled or lost.
    void WriteEntities() {
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "ENTITIES");
        for (const PlannedBlock& pb : m_blocks) {
            bool model = base::EqualsNoCase(pb.name, kModelSpace);
            bool paper = base::EqualsNoCase(pb.name, kPaperSpace);
            if ((model || paper) && pb.block) {
                for (const Entity& e : pb.block->entities) {
                    m_entities.Write(e, pb.record, paper);
                }
            }
        }
        m_out.Raw(0, "ENDSEC");
    }

    void Dictionary(uint64_t handle, uint64_t owner,
                    const std::vector<std::pair<std::u16string, uint64_t>>& entries) {
        m_out.ObjectStart("DICTIONARY", handle, owner, "AcDbDictionary");
        m_out.Int(281, 1);
        for (const auto& [name, h] : entries) {
            m_out.Text(3, name);
            m_out.Handle(350, h);
        }
    }

    // Plot settings come first, then the layout's own data. Codes such as 1, 70 and 76 occur in
    // both parts with different meanings, and the subclass marker before them decides, so groups
    // must not move across it.
    void WriteLayoutObject(const PlannedLayout& l, uint64_t record) {
        m_out.ObjectStart("LAYOUT", l.handle, m_layout_dict, "AcDbPlotSettings");
        m_out.Raw(1, "");
        m_out.Raw(2, "none_device");
        m_out.Raw(4, "ISO_A3_(420.00_x_297.00_MM)");
        m_out.Raw(6, "");
        for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) {
            // Codes 44 and 45 carry the paper size, 420 by 297 to match the A3 name above; 40 to
            // 43 get 7.5 and 46 to 49 get 0.
            double v = code == 44 ? 420 : code == 45 ? 297 : code >= 40 && code <= 43 ? 7.5 : 0;
            m_out.Real(code, v);
        }
        m_out.Real(140, 0);
        m_out.Real(141, 0);
        m_out.Real(142, 1);
        m_out.Real(143, 1);
        m_out.Int(70, l.tab_order == 0 ? 1712 : 688);
        m_out.Int(72, 1);
        m_out.Int(73, 0);
        m_out.Int(74, 5);
        m_out.Raw(7, "");
        m_out.Int(75, 16);
        m_out.Int(76, 0);
        m_out.Int(77, 2);
        m_out.Int(78, 300);
        m_out.Real(147, 1);
        m_out.Real(148, 0);
        m_out.Real(149, 0);
        m_out.Raw(100, "AcDbLayout");
        m_out.Text(1, l.name);
        m_out.Int(70, 1);
        m_out.Int(71, l.tab_order);
        m_out.Point2(10, Point3{});
        m_out.Point2(11, Point3{420, 297});
        m_out.Point(12, Point3{});
        m_out.Point(14, Point3{});
        m_out.Point(15, Point3{420, 297});
        m_out.Real(146, 0);
        m_out.Point(13, Point3{});
        m_out.Point(16, Point3{1, 0, 0});
        m_out.Point(17, Point3{0, 1, 0});
        m_out.Int(76, 0);
        // The link runs both ways: the layout names its block record here, and the record names
        // the layout in group 340.
        m_out.Handle(330, record);
    }

    void WriteObjects() {
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "OBJECTS");
        // The second line overrides the first below R2004, so R2000 gets no table styles even if
        // the drawing has some, while R2018 gets the dictionary even if it has none.
        bool tablestyles = m_version >= DxfVersion::R2007 || !m_dwg.table_styles.empty();
        tablestyles &= m_version >= DxfVersion::R2004;
        std::vector<std::pair<std::u16string, uint64_t>> root{{u"ACAD_GROUP", m_group_dict},
                                                              {u"ACAD_LAYOUT", m_layout_dict}};
        if (tablestyles) {
            root.emplace_back(u"ACAD_TABLESTYLE", m_tablestyle_dict);
        }
        if (!m_dwg.properties.Empty()) {
            root.emplace_back(u"DWGPROPS", m_props);
        }
        // The root dictionary has to be the first object of the section, since readers find the
        // other dictionaries through it.
        Dictionary(m_root, 0, root);
        Dictionary(m_group_dict, m_root, {});
        std::vector<std::pair<std::u16string, uint64_t>> layouts;
        for (const PlannedLayout& l : m_layouts) {
            layouts.emplace_back(l.name, l.handle);
        }
        Dictionary(m_layout_dict, m_root, layouts);
        for (const PlannedLayout& l : m_layouts) {
            uint64_t record = 0;
            for (const PlannedBlock& b : m_blocks) {
                if (base::EqualsNoCase(b.name, l.block)) {
                    record = b.record;
                }
            }
            WriteLayoutObject(l, record);
        }
        if (tablestyles) {
            std::vector<TableStyle> styles = m_dwg.table_styles;
            // Standard goes in front when missing, so the dictionary is never empty.
            if (!Has(styles, u"Standard")) {
                styles.insert(styles.begin(), TableStyle{u"Standard", u""});
            }
            std::vector<std::pair<std::u16string, uint64_t>> entries;
            for (const TableStyle& ts : styles) {
                // Handles are taken before the styles are written, as the dictionary lists them
                // first. Entry i belongs to style i in the loop below.
                entries.emplace_back(ts.name, Next());
            }
            Dictionary(m_tablestyle_dict, m_root, entries);
            for (size_t i = 0; i < styles.size(); ++i) {
                WriteTableStyle(styles[i], entries[i].second);
            }
        }
        // The same condition as for the DWGPROPS entry in the root dictionary; if they differed,
        // that entry would point to an object that is not there, or the record would have no
        // entry.
        if (!m_dwg.properties.Empty()) {
            WriteProperties();
        }
        m_out.Raw(0, "ENDSEC");
    }

    void WriteTableStyle(const TableStyle& ts, uint64_t handle) {
        m_out.ObjectStart("TABLESTYLE", handle, m_tablestyle_dict, "AcDbTableStyle");
        m_out.Int(280, 0);
        m_out.Text(3, ts.description);
        m_out.Int(70, 0);
        m_out.Int(71, 0);
        m_out.Real(40, 1.5);
        m_out.Real(41, 1.5);
        m_out.Int(280, 0);
        m_out.Int(281, 0);
        // Data, header and title rows.
        for (int row = 0; row < 3; ++row) {
            // This text style is sure to be in the STYLE table, as Plan adds it when the drawing
            // has none.
            m_out.Raw(7, "Standard");
            m_out.Real(140, row == 0 ? 4.5 : 6.0);
            m_out.Int(170, row == 0 ? 1 : 2);
            m_out.Int(62, 0);
            m_out.Int(63, 7);
            m_out.Int(283, 0);
            // The three loops write six groups each, one per border of the cell: 274 to 279, 284
            // to 289 for visibility and 64 to 69 for colour.
            for (int border = 274; border <= 279; ++border) {
                m_out.Int(border, -2);
            }
            for (int vis = 284; vis <= 289; ++vis) {
                m_out.Int(vis, 1);
            }
            for (int color = 64; color <= 69; ++color) {
                m_out.Int(color, 0);
            }
        }
    }

    // Group 1 occurs twice and is told apart by position: the cookie comes first, the hyperlink
    // base after the custom slots. The order of the groups must therefore stay as it is.
    void WriteProperties() {
        const DrawingProperties& p = m_dwg.properties;
        m_out.ObjectStart("XRECORD", m_props, m_root, "AcDbXrecord");
        m_out.Int(280, 1);
        m_out.Raw(1, "DWGPROPS COOKIE");
        m_out.Text(2, p.title);
        m_out.Text(3, p.subject);
        m_out.Text(4, p.author);
        m_out.Text(6, p.comments);
        m_out.Text(7, p.keywords);
        m_out.Text(8, p.last_saved_by);
        m_out.Text(9, p.revision);
        // Ten slots "name=value" for custom properties.
        for (int i = 0; i < 10; ++i) {
            // With two custom properties, 300 and 301 hold "name=value" and 302 to 309 a bare "=".
            // Entries past the tenth have no slot here.
            if (static_cast<size_t>(i) < p.custom.size()) {
                m_out.Text(300 + i, p.custom[static_cast<size_t>(i)].first + u"=" +
                                        p.custom[static_cast<size_t>(i)].second);
            } else {
                m_out.Raw(300 + i, "=");
            }
        }
        m_out.Real(40, 0);
        m_out.Real(41, 0);
        m_out.Real(42, 0);
        m_out.Text(1, p.hyperlink_base);
        m_out.Int(90, 0);
    }

    void WriteThumbnail() {
        if (m_dwg.thumbnail.empty()) {
            return;
        }
        m_out.Raw(0, "SECTION");
        m_out.Raw(2, "THUMBNAILIMAGE");
        // The size is in bytes, not hex digits. 300 bytes give lines of 127, 127 and 46 bytes,
        // that is 254, 254 and 92 digits.
        m_out.Int(90, static_cast<long long>(m_dwg.thumbnail.size()));
        static const char kHex[] = "0123456789ABCDEF";
        for (size_t i = 0; i < m_dwg.thumbnail.size(); i += kThumbnailLine) {
            std::string line;
            for (size_t k = i; k < std::min(m_dwg.thumbnail.size(), i + kThumbnailLine); ++k) {
                line += kHex[m_dwg.thumbnail[k] >> 4];
                line += kHex[m_dwg.thumbnail[k] & 15];
            }
            m_out.Raw(310, line);
        }
        m_out.Raw(0, "ENDSEC");
    }

    const Drawing& m_dwg;
    DxfVersion m_version;
    DxfOutput m_out;
    uint64_t m_next = 0x20;
    // Declared after m_out and m_next because its initialiser uses them, and members are
    // initialised in the order of declaration.
    EntityWriter m_entities;

    uint64_t m_root = 0, m_group_dict = 0, m_layout_dict = 0, m_tablestyle_dict = 0, m_props = 0;
    std::map<std::string, uint64_t> m_tables;
    std::vector<Linetype> m_linetypes;
    std::vector<Layer> m_layers;
    std::vector<TextStyle> m_styles;
    std::vector<DimStyle> m_dimstyles;
    std::map<std::u16string, uint64_t> m_style_handles;
    std::vector<PlannedLayout> m_layouts;
    std::vector<PlannedBlock> m_blocks;
};

}  // namespace
}  // namespace detail

// Returns nullopt for other versions, before anything is planned. The temporary Writer lives until
// Run has returned, so its reference to the drawing stays valid.
std::optional<std::string> WriteDxf(const Drawing& drawing, DxfVersion version) {
    if (version != DxfVersion::R2000 && version != DxfVersion::R2018) {
        return std::nullopt;
    }
    return detail::Writer(drawing, version).Run();
}

// Returns false on failure and sets error only then, and only if it is not null. Until the rename,
// an existing file at path is untouched.
bool WriteDxfFile(const Drawing& drawing, DxfVersion version, const std::string& path,
                  std::u16string* error) {
    auto fail = [&](const std::string& what) {
        if (error) {
            *error = base::Utf8ToUtf16(what);
        }
        return false;
    };
    std::optional<std::string> bytes = WriteDxf(drawing, version);
    if (!bytes) {
        return fail("DXF " + base::Utf16ToUtf8(VersionName(version)) + " cannot be written");
    }
    // The temporary file sits beside the target, because a rename cannot cross file systems. The
    // process id keeps two processes that write the same path from sharing it.
    std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return fail("cannot create " + temp);
        }
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        // Buffered bytes may fail only when they reach the disk, so they are flushed before the
        // stream is tested. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return fail("cannot write " + temp);
        }
    }
    // On POSIX systems rename replaces an existing target in one step, so other programs see
    // either the old file or the new one.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot replace " + path);
    }
    return true;
}

}  // namespace drawing
