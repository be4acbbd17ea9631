/*
 * Parses the groups of a DXF file into a Drawing. ReadDxf runs a Parser over the bytes;
 * ReadDxfFile maps a file and hands it on. Parser::Run gives each section to a reader, which
 * mostly gathers the groups of one item in m_groups with Collect and then stores them by a field
 * table or an entity parser. References by handle may point forward, so they are noted while
 * reading and turned into names by Resolve at the end. An error is recorded in m_in and stops the
 * reading; what was read until then stays in the result.
 */
#include "drawing/dxf_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "entity_parser.h"
#include "group_fields.h"
#include "group_reader.h"
#include "text_codec.h"
#include "thumbnail_section.h"

namespace drawing {
namespace detail {
namespace {

// Reads a hexadecimal handle, or gives 0 for text that is not wholly one: 1F gives 31, while 1G,
// an empty value and a number beyond 64 bits give 0. The callers take 0 as no handle.
uint64_t ParseHandle(std::string_view s) {
    s = TrimValue(s);
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

std::u16string Widen(std::string_view s) {
    return base::Utf8ToUtf16(s);
}

struct LayoutObject {
    uint64_t handle = 0;
    std::u16string name;
    int tab_order = 0;
    uint64_t block_record = 0;
};

using DictionaryEntries = std::vector<std::pair<std::u16string, uint64_t>>;

// These tables list the groups that go straight into a member. Colours, flags, handles and other
// groups that need work are absent and reach the `other` function given to StoreGroups.
constexpr GroupField<Layer> kLayerFields[] = {
    {2, &Layer::name}, {6, &Layer::linetype}, {370, &Layer::lineweight}};
constexpr GroupField<Linetype> kLinetypeFields[] = {
    {2, &Linetype::name}, {3, &Linetype::description}, {40, &Linetype::pattern_length}};
constexpr GroupField<TextStyle> kTextStyleFields[] = {
    {2, &TextStyle::name},    {3, &TextStyle::font},          {4, &TextStyle::big_font},
    {40, &TextStyle::height}, {41, &TextStyle::width_factor}, {50, &TextStyle::oblique},
    {70, &TextStyle::flags}};
constexpr GroupField<DimStyle> kDimStyleFields[] = {{2, &DimStyle::name},
                                                    {40, &DimStyle::scale},
                                                    {41, &DimStyle::arrow_size},
                                                    {140, &DimStyle::text_height},
                                                    {44, &DimStyle::extension_extend},
                                                    {42, &DimStyle::extension_offset},
                                                    {147, &DimStyle::text_gap},
                                                    {271, &DimStyle::decimals}};
constexpr GroupField<BlockRecord> kBlockRecordFields[] = {{2, &BlockRecord::name},
                                                          {70, &BlockRecord::insunits}};
constexpr GroupField<Block> kBlockFields[] = {{2, &Block::name},
                                              {1, &Block::xref_path},
                                              {4, &Block::description},
                                              {8, &Block::layer},
                                              {70, &Block::flags}};
// The DWGPROPS XRECORD after its cookie; 300-309 hold the custom properties.
constexpr GroupField<DrawingProperties> kPropertyFields[] = {
    {2, &DrawingProperties::title},    {3, &DrawingProperties::subject},
    {4, &DrawingProperties::author},   {6, &DrawingProperties::comments},
    {7, &DrawingProperties::keywords}, {8, &DrawingProperties::last_saved_by},
    {9, &DrawingProperties::revision}, {1, &DrawingProperties::hyperlink_base}};

// One-shot parser: Run is called once, and the caller then takes the error from m_in. The section
// readers return false to stop the run, with the reason recorded in m_in.
class Parser {
public:
    Parser(std::string_view bytes, const ReadOptions& options, Drawing& drawing)
        : m_in(bytes), m_ctx{m_in, m_text}, m_dwg(drawing), m_options(options) {
        // Text is decoded as ANSI_1252 until the header names a version or a code page that says
        // otherwise.
        m_text.UseCodePage(u"ANSI_1252");
    }

    // Sections are taken in whatever order they come, up to EOF; what follows EOF is not read.
    // Comment groups (999) between sections are passed over.
    void Run() {
        Group g;
        bool saw_eof = false;
        while (m_in.Next(g)) {
            if (g.code == 999) {
                continue;
            }
            std::string_view word = TrimValue(g.text);
            if (g.code != 0) {
                m_in.Fail(g.line, u"expected the start of a section, found group " +
                                      Widen(std::to_string(g.code)));
                break;
            }
            if (word == "EOF") {
                saw_eof = true;
                break;
            }
            if (word != "SECTION") {
                m_in.Fail(g.line, u"expected SECTION, found '" + Widen(word) + u"'");
                break;
            }
            Group name;
            if (!m_in.Next(name)) {
                m_in.FailTruncated(u"a section");
                break;
            }
            if (name.code != 2) {
                m_in.Fail(name.line, u"a section without a name");
                break;
            }
            std::string_view section = TrimValue(name.text);
            bool ok = false;
            if (section == "HEADER") {
                ok = ReadHeader();
            } else if (section == "TABLES") {
                ok = ReadTables();
            } else if (section == "BLOCKS") {
                ok = ReadBlocks();
            } else if (section == "ENTITIES") {
                ok = ReadEntitiesSection();
            } else if (section == "OBJECTS") {
                ok = ReadObjects();
            } else if (section == "THUMBNAILIMAGE") {
                ok = ReadThumbnail();
            } else {
                // A section with an unknown name is skipped rather than refused, so files with
                // further sections still open.
                ok = SkipSection(section);
            }
            if (!ok) {
                break;
            }
        }
        // Only when nothing failed before: the missing EOF would otherwise hide the real cause of
        // the stop.
        if (!m_in.Failed() && !saw_eof) {
            m_in.Fail(m_in.Position(), u"the file ends without EOF: it is truncated");
        }
        // Runs after an error too, so that a partly read drawing has names for the handles read so
        // far.
        Resolve();
    }

private:
    // Collects the groups that follow `first` up to the next group 0, which stays unread.
    bool Collect(const Group& first, std::u16string_view where) {
        // m_groups is reused by each call, so what an item needs of it has to be copied out before
        // the next Collect. Element 0 is the starting group itself, which is why the loops over
        // m_groups start at 1.
        m_groups.clear();
        m_groups.push_back(first);
        Group g;
        while (m_in.Next(g)) {
            if (g.code == 0) {
                m_in.Unread(g);
                return true;
            }
            m_groups.push_back(g);
        }
        return Truncated(where);
    }

    // Records that the file ends inside `where`, unless an error came first; always false.
    bool Truncated(std::u16string_view where) {
        if (!m_in.Failed()) {
            m_in.FailTruncated(where);
        }
        return false;
    }

    std::u16string Text(const Group& g) const { return m_text.Decode(g.text); }
    // The reader's own answer is dropped here; a bad number shows in m_in.Failed(), which the
    // section readers ask afterwards.
    double Real(const Group& g) {
        double v = 0;
        m_in.Real(g, v);
        return v;
    }
    int Int(const Group& g) {
        int v = 0;
        m_in.Int(g, v);
        return v;
    }

    // The checked values of one group, for the tables of fields.
    struct GroupValues {
        Parser& parser;
        const Group& group;
        std::u16string Text() const { return parser.Text(group); }
        double Real() { return parser.Real(group); }
        int Int() { return parser.Int(group); }
    };

    // Stores the collected groups from `first` on by the table; `other` takes the rest.
    template <class T, size_t N, class Other>
    void StoreGroups(size_t first, const GroupField<T> (&table)[N], T& target, Other&& other) {
        for (size_t i = first; i < m_groups.size(); ++i) {
            const Group& g = m_groups[i];
            GroupValues values{*this, g};
            if (!StoreField(table, g.code, target, values)) {
                other(g);
            }
        }
    }

    bool SkipSection(std::string_view name) {
        std::u16string where = u"section " + Widen(name);
        Group g;
        // Jumps from one group 0 to the next and looks only there for ENDSEC, so the groups in
        // between are not interpreted.
        while (m_in.Next(g)) {
            if (g.code == 0 && TrimValue(g.text) == "ENDSEC") {
                return true;
            }
            if (!m_in.SkipToNextZero()) {
                break;
            }
        }
        return Truncated(where);
    }

    // ---- HEADER ----
    bool ReadHeader() {
        Group g;
        std::string variable;
        std::u16string custom_tag;
        Header& h = m_dwg.header;
        while (m_in.Next(g)) {
            if (g.code == 0) {
                if (TrimValue(g.text) == "ENDSEC") {
                    return true;
                }
                m_in.Fail(g.line, u"unexpected '" + Widen(TrimValue(g.text)) + u"' in the header");
                return false;
            }
            if (g.code == 9) {
                variable = std::string(TrimValue(g.text));
                continue;
            }
            if (variable == "$ACADVER" && g.code == 1) {
                h.acadver = Widen(TrimValue(g.text));
                // A release later than the newest known one is read as R2018; the strings compare
                // character by character, so AC1035 is greater than AC1032. Any other unknown code
                // leaves the version as it was.
                if (auto v = VersionFromAcadVer(h.acadver)) {
                    h.version = *v;
                } else if (h.acadver > u"AC1032") {
                    h.version = DxfVersion::R2018;
                }
                // From R2007 on text is UTF-8, and a $DWGCODEPAGE that follows is then stored
                // without changing the decoding.
                if (h.version >= DxfVersion::R2007) {
                    m_text.UseUtf8();
                }
            } else if (variable == "$DWGCODEPAGE" && g.code == 3) {
                h.codepage = Widen(TrimValue(g.text));
                if (h.version < DxfVersion::R2007) {
                    m_text.UseCodePage(h.codepage);
                }
            } else if (variable == "$INSUNITS" && g.code == 70) {
                h.insunits = Int(g);
            } else if (variable == "$LTSCALE" && g.code == 40) {
                h.ltscale = Real(g);
            } else if (variable == "$EXTMIN" || variable == "$EXTMAX" || variable == "$INSBASE") {
                // The extents are optional and come into being with the first group of the
                // variable, so a header without $EXTMIN leaves extmin unset. The x, y and z groups
                // that follow fill the same point.
                Point3* p = variable == "$INSBASE"  ? &h.insbase
                            : variable == "$EXTMIN" ? &(h.extmin ? *h.extmin : h.extmin.emplace())
                                                    : &(h.extmax ? *h.extmax : h.extmax.emplace());
                double v = Real(g);
                if (g.code == 10) {
                    p->x = v;
                } else if (g.code == 20) {
                    p->y = v;
                } else if (g.code == 30) {
                    p->z = v;
                }
            } else if (variable == "$CUSTOMPROPERTYTAG" && g.code == 1) {
                // A custom property comes as two variables, first the tag and then the value; the
                // tag is held until its value arrives. The pairs wait in m_header_custom because
                // properties from the XRECORD take precedence in Resolve.
                custom_tag = Text(g);
            } else if (variable == "$CUSTOMPROPERTY" && g.code == 1) {
                m_header_custom.emplace_back(custom_tag, Text(g));
            }
            if (m_in.Failed()) {
                return false;
            }
        }
        return Truncated(u"section HEADER");
    }

    // ---- TABLES ----
    // The TABLE or BLOCK items of a section, each read by read_item, up to its ENDSEC.
    template <class ReadItem>
    bool ReadItems(std::string_view item, std::u16string_view section, ReadItem&& read_item) {
        Group g;
        while (m_in.Next(g)) {
            if (g.code == 999) {
                continue;
            }
            std::string_view word = TrimValue(g.text);
            if (g.code == 0 && word == "ENDSEC") {
                return true;
            }
            if (g.code != 0 || word != item) {
                m_in.Fail(g.line, u"expected " + Widen(item) + u", found '" + Widen(word) + u"'");
                return false;
            }
            if (!read_item(g)) {
                return false;
            }
        }
        return Truncated(section);
    }

    bool ReadTables() {
        return ReadItems("TABLE", u"section TABLES", [&](const Group&) { return ReadTable(); });
    }

    bool ReadTable() {
        Group g;
        if (!m_in.Next(g) || g.code != 2) {
            if (!m_in.Failed()) {
                m_in.Fail(g.line, u"a table without a name");
            }
            return false;
        }
        // Copied, since g is read anew in the loop below while the name is still needed for each
        // entry.
        std::string table(TrimValue(g.text));
        std::u16string where = u"table " + Widen(table);
        // The table's own groups (handle, owner, count) up to the first entry.
        if (!Collect(g, where)) {
            return false;
        }
        // Collect leaves off before a group 0, so each round starts with the type of an entry or
        // with ENDTAB. Entries of tables not named below are collected and dropped.
        while (m_in.Next(g)) {
            std::string_view word = TrimValue(g.text);
            if (word == "ENDTAB") {
                return Collect(g, where);
            }
            if (!Collect(g, where)) {
                return false;
            }
            if (table == "LAYER") {
                ReadLayer();
            } else if (table == "LTYPE") {
                ReadLinetype();
            } else if (table == "STYLE") {
                ReadStyle();
            } else if (table == "DIMSTYLE") {
                ReadDimStyle();
            } else if (table == "BLOCK_RECORD") {
                ReadBlockRecord();
            }
            if (m_in.Failed()) {
                return false;
            }
        }
        return Truncated(where);
    }

    void ReadLayer() {
        Layer layer;
        int color = 7;
        StoreGroups(1, kLayerFields, layer, [&](const Group& g) {
            switch (g.code) {
                case 62:
                    color = Int(g);
                    break;
                case 420:
                    layer.color.rgb = static_cast<uint32_t>(Int(g)) & 0xFFFFFF;
                    break;
                case 290:
                    layer.plot = Int(g) != 0;
                    break;
                case 70: {
                    // Bits of the flags: 1 is frozen and 4 is locked, so 5 means both.
                    int flags = Int(g);
                    layer.frozen = (flags & 1) != 0;
                    layer.locked = (flags & 4) != 0;
                    break;
                }
                default:
                    break;
            }
        });
        // The sign of group 62 is the layer's on state: -3 is a layer that is off and has colour
        // 3. A layer without the group is on with colour 7.
        layer.on = color >= 0;
        layer.color.index = color < 0 ? -color : color;
        m_dwg.layers.push_back(std::move(layer));
    }

    void ReadLinetype() {
        Linetype lt;
        StoreGroups(1, kLinetypeFields, lt, [&](const Group& g) {
            // Group 49 comes once for each dash, so it adds to a list rather than filling one
            // member.
            if (g.code == 49) {
                lt.pattern.push_back(Real(g));
            }
        });
        m_dwg.linetypes.push_back(std::move(lt));
    }

    void ReadStyle() {
        TextStyle st;
        uint64_t handle = 0;
        StoreGroups(1, kTextStyleFields, st, [&](const Group& g) {
            if (g.code == 5) {
                handle = ParseHandle(g.text);
            }
        });
        // DIMSTYLE entries refer to text styles by handle; the name is kept under it for Resolve.
        if (handle) {
            m_style_by_handle[handle] = st.name;
        }
        m_dwg.text_styles.push_back(std::move(st));
    }

    void ReadDimStyle() {
        DimStyle ds;
        uint64_t text_style = 0;
        StoreGroups(1, kDimStyleFields, ds, [&](const Group& g) {
            if (g.code == 340) {
                text_style = ParseHandle(g.text);
            }
        });
        if (text_style) {
            // The size before the push_back is the index this style is about to get. An index
            // stays right when the vector grows, and the text style may come later in the file, so
            // Resolve looks it up.
            m_dimstyle_text_style.emplace_back(m_dwg.dim_styles.size(), text_style);
        }
        m_dwg.dim_styles.push_back(std::move(ds));
    }

    void ReadBlockRecord() {
        BlockRecord br;
        uint64_t handle = 0, layout = 0;
        StoreGroups(1, kBlockRecordFields, br, [&](const Group& g) {
            if (g.code == 5) {
                handle = ParseHandle(g.text);
            } else if (g.code == 340) {
                layout = ParseHandle(g.text);
            }
        });
        if (handle) {
            m_block_record_by_handle[handle] = br.name;
        }
        if (layout) {
            m_block_record_layout.emplace_back(m_dwg.block_records.size(), layout);
        }
        m_dwg.block_records.push_back(std::move(br));
    }

    // ---- BLOCKS and ENTITIES ----
    bool ReadBlocks() {
        return ReadItems("BLOCK", u"section BLOCKS", [&](const Group& g) { return ReadBlock(g); });
    }

    bool ReadBlock(const Group& start) {
        if (!Collect(start, u"a block definition")) {
            return false;
        }
        Block block;
        std::u16string second_name;
        StoreGroups(1, kBlockFields, block, [&](const Group& g) {
            if (g.code == 3) {
                second_name = Text(g);
            } else if (g.code == 10 || g.code == 20 || g.code == 30) {
                double v = Real(g);
                (g.code == 10 ? block.base.x : g.code == 20 ? block.base.y : block.base.z) = v;
            }
        });
        // Group 2 is the block's name; group 3 repeats it and serves when 2 is absent or empty.
        if (block.name.empty()) {
            block.name = second_name;
        }
        if (m_in.Failed()) {
            return false;
        }
        std::u16string where = u"block " + block.name;
        Group g;
        // Forgets the entity read before this block, so that a stray VERTEX or ATTRIB at its start
        // is not added to it.
        m_last = nullptr;
        while (m_in.Next(g)) {
            if (g.code != 0) {
                m_in.Fail(g.line,
                          u"expected an entity, found group " + Widen(std::to_string(g.code)));
                return false;
            }
            if (TrimValue(g.text) == "ENDBLK") {
                if (!Collect(g, where)) {
                    return false;
                }
                // The block joins the drawing only here, so one cut off before ENDBLK is left out.
                // m_last pointed into its entity list and is cleared now that the list has moved.
                m_dwg.blocks.push_back(std::move(block));
                m_last = nullptr;
                return true;
            }
            if (!ReadEntity(g, block.entities, block.entities, where)) {
                return false;
            }
        }
        return Truncated(where);
    }

    // Index of the block of that name, letter case ignored; an empty block is added when there is
    // none. It gives an index and not a reference, as a later call may move the blocks.
    size_t EnsureBlock(std::u16string_view name) {
        for (size_t i = 0; i < m_dwg.blocks.size(); ++i) {
            if (base::EqualsNoCase(m_dwg.blocks[i].name, name)) {
                return i;
            }
        }
        Block b;
        b.name = std::u16string(name);
        m_dwg.blocks.push_back(std::move(b));
        return m_dwg.blocks.size() - 1;
    }

    bool ReadEntitiesSection() {
        size_t model = EnsureBlock(kModelSpace);
        size_t paper = EnsureBlock(kPaperSpace);
        // The references are taken after both calls to EnsureBlock, since the second may
        // reallocate m_dwg.blocks. No block is added while this section is read, so they hold to
        // its end. Entities are added after those the BLOCKS section already gave these two
        // blocks.
        std::vector<Entity>& model_list = m_dwg.blocks[model].entities;
        std::vector<Entity>& paper_list = m_dwg.blocks[paper].entities;
        Group g;
        m_last = nullptr;
        while (m_in.Next(g)) {
            if (g.code != 0) {
                m_in.Fail(g.line,
                          u"expected an entity, found group " + Widen(std::to_string(g.code)));
                return false;
            }
            if (TrimValue(g.text) == "ENDSEC") {
                return true;
            }
            if (!ReadEntity(g, model_list, paper_list, u"section ENTITIES")) {
                return false;
            }
        }
        return Truncated(u"section ENTITIES");
    }

    // Reads one entity and adds it to a list. VERTEX and ATTRIB are not entities of their own
    // here: they follow their POLYLINE or INSERT and go into the one m_last points to.
    bool ReadEntity(const Group& start, std::vector<Entity>& model, std::vector<Entity>& paper,
                    std::u16string_view where) {
        // Without entities the blocks are still read, only empty, and the groups are neither
        // collected nor parsed.
        if (!m_options.entities) {
            if (m_in.SkipToNextZero()) {
                return true;
            }
            return Truncated(where);
        }
        if (!Collect(start, where)) {
            return false;
        }
        std::string_view type = TrimValue(start.text);
        if (type == "VERTEX") {
            if (m_last && m_last->kind == EntityKind::Polyline) {
                Vertex v;
                int flags = 0;
                if (!ParseVertex(m_groups, m_ctx, v, flags)) {
                    return false;
                }
                // Polyface mesh face records carry vertex numbers, not positions.
                if (!(flags & 128) || (flags & 64)) {
                    // Flags 0 and 192 (128 + 64, a vertex of the mesh) arrive here; 128 alone is a
                    // face record and is dropped.
                    m_last->As<Polyline>().vertices.push_back(v);
                }
            }
            return true;
        }
        if (type == "ATTRIB") {
            if (m_last && m_last->kind == EntityKind::Insert) {
                drawing::Text t;
                if (!ParseAttribute(m_groups, m_ctx, t)) {
                    return false;
                }
                m_last->As<Insert>().attributes.push_back(std::move(t));
            }
            return true;
        }
        if (type == "SEQEND") {
            return true;
        }
        bool paper_space = false;
        std::optional<Entity> e = ParseEntity(type, m_groups, m_ctx, &paper_space);
        if (m_in.Failed()) {
            return false;
        }
        if (e) {
            std::vector<Entity>& list = paper_space ? paper : model;
            list.push_back(std::move(*e));
            // Points into the vector and holds until its next push_back, which happens only here
            // and then sets m_last anew.
            m_last = &list.back();
        } else {
            // Vertices or attributes after an unsupported type must not land in an earlier entity.
            m_last = nullptr;
        }
        return true;
    }

    // ---- OBJECTS ----
    bool ReadObjects() {
        Group g;
        while (m_in.Next(g)) {
            if (g.code != 0) {
                m_in.Fail(g.line,
                          u"expected an object, found group " + Widen(std::to_string(g.code)));
                return false;
            }
            std::string_view type = TrimValue(g.text);
            if (type == "ENDSEC") {
                return true;
            }
            if (!Collect(g, u"section OBJECTS")) {
                return false;
            }
            if (type == "DICTIONARY") {
                ReadDictionary();
            } else if (type == "LAYOUT") {
                ReadLayoutObject();
            } else if (type == "TABLESTYLE") {
                ReadTableStyle();
            } else if (type == "XRECORD") {
                ReadXrecord();
            }
            if (m_in.Failed()) {
                return false;
            }
        }
        return Truncated(u"section OBJECTS");
    }

    uint64_t ObjectHandle() const {
        for (size_t i = 1; i < m_groups.size(); ++i) {
            if (m_groups[i].code == 5) {
                return ParseHandle(m_groups[i].text);
            }
        }
        return 0;
    }

    // A dictionary is a run of pairs, a name in group 3 and then the object's handle in 350 or
    // 360. A handle counts only for the name just read and only while that has none, so a second
    // one in a row is ignored.
    void ReadDictionary() {
        uint64_t handle = ObjectHandle();
        DictionaryEntries entries;
        for (size_t i = 1; i < m_groups.size(); ++i) {
            const Group& g = m_groups[i];
            if (g.code == 3) {
                entries.emplace_back(Text(g), 0);
            } else if ((g.code == 350 || g.code == 360) && !entries.empty() &&
                       entries.back().second == 0) {
                entries.back().second = ParseHandle(g.text);
            }
        }
        // The first dictionary with a handle is taken as the root, through which Resolve finds
        // ACAD_LAYOUT and ACAD_TABLESTYLE by name.
        if (!m_root_dictionary) {
            m_root_dictionary = handle;
        }
        m_dictionaries[handle] = std::move(entries);
    }

    void ReadLayoutObject() {
        LayoutObject lo;
        lo.handle = ObjectHandle();
        std::string_view subclass;
        for (size_t i = 1; i < m_groups.size(); ++i) {
            const Group& g = m_groups[i];
            // Group codes repeat between the subclasses of a LAYOUT: 330 before the first marker
            // is its owner, and group 1 of the plot settings is not the tab's name. So codes count
            // only under AcDbLayout.
            if (g.code == 100) {
                subclass = TrimValue(g.text);
            } else if (subclass == "AcDbLayout") {
                if (g.code == 1) {
                    lo.name = Text(g);
                } else if (g.code == 71) {
                    lo.tab_order = Int(g);
                } else if (g.code == 330) {
                    lo.block_record = ParseHandle(g.text);
                }
            }
        }
        m_layout_objects.push_back(std::move(lo));
    }

    // Keeps only the description, by handle: the name of a table style is the key of its entry in
    // ACAD_TABLESTYLE.
    void ReadTableStyle() {
        uint64_t handle = ObjectHandle();
        std::string_view subclass;
        for (size_t i = 1; i < m_groups.size(); ++i) {
            const Group& g = m_groups[i];
            if (g.code == 100) {
                subclass = TrimValue(g.text);
            } else if (subclass == "AcDbTableStyle" && g.code == 3) {
                m_table_style_descriptions.emplace(handle, Text(g));
                break;
            }
        }
    }

    // The drawing properties are in an XRECORD that is known by its first group 1, the DWGPROPS
    // COOKIE text; others are passed over. Storing starts after that group, as 1 is also the code
    // of the hyperlink base and the cookie would be taken for it.
    void ReadXrecord() {
        size_t i = 1;
        while (i < m_groups.size() && m_groups[i].code != 1) {
            if (m_groups[i].code == 0) {
                return;
            }
            ++i;
        }
        if (i >= m_groups.size() || TrimValue(m_groups[i].text) != "DWGPROPS COOKIE") {
            return;
        }
        DrawingProperties& p = m_dwg.properties;
        StoreGroups(i + 1, kPropertyFields, p, [&](const Group& g) {
            if (g.code >= 300 && g.code <= 309) {
                std::u16string entry = Text(g);
                // Split at the first equals sign: Client=A=B gives the name Client and the value
                // A=B. An entry without the sign, or with nothing before it, is dropped.
                size_t eq = entry.find(u'=');
                if (eq != std::u16string::npos && eq > 0) {
                    p.custom.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
                }
            }
        });
    }

    // ---- THUMBNAILIMAGE ----
    bool ReadThumbnail() { return ReadThumbnailSection(m_in, m_dwg.thumbnail); }

    // ---- handles to names ----
    void Resolve() {
        for (auto [index, handle] : m_dimstyle_text_style) {
            auto it = m_style_by_handle.find(handle);
            if (it != m_style_by_handle.end()) {
                m_dwg.dim_styles[index].text_style = it->second;
            }
        }
        std::unordered_map<uint64_t, const LayoutObject*> layouts;
        // The pointers stay valid, as m_layout_objects no longer grows.
        for (const LayoutObject& lo : m_layout_objects) {
            layouts[lo.handle] = &lo;
        }
        for (auto [index, handle] : m_block_record_layout) {
            auto it = layouts.find(handle);
            if (it != layouts.end()) {
                m_dwg.block_records[index].layout = it->second->name;
            }
        }
        const DictionaryEntries* root = Dictionary(m_root_dictionary);
        auto named = [&](std::u16string_view key) -> const DictionaryEntries* {
            if (!root) {
                return nullptr;
            }
            for (const auto& [name, handle] : *root) {
                if (name == key) {
                    return Dictionary(handle);
                }
            }
            return nullptr;
        };
        auto add_layout = [&](const LayoutObject& lo, const std::u16string& key) {
            Layout l;
            l.name = lo.name.empty() ? key : lo.name;
            l.tab_order = lo.tab_order;
            auto br = m_block_record_by_handle.find(lo.block_record);
            if (br != m_block_record_by_handle.end()) {
                l.block = br->second;
            }
            m_dwg.layouts.push_back(std::move(l));
        };
        // The ACAD_LAYOUT dictionary sets which layouts there are and their order; entries whose
        // object was not read are left out. Without the dictionary all LAYOUT objects count, in
        // file order.
        if (const DictionaryEntries* dict = named(u"ACAD_LAYOUT")) {
            for (const auto& [key, handle] : *dict) {
                auto it = layouts.find(handle);
                if (it != layouts.end()) {
                    add_layout(*it->second, key);
                }
            }
        } else {
            for (const LayoutObject& lo : m_layout_objects) {
                add_layout(lo, lo.name);
            }
        }
        if (const DictionaryEntries* dict = named(u"ACAD_TABLESTYLE")) {
            for (const auto& [key, handle] : *dict) {
                // A style counts when the dictionary lists it, even if its TABLESTYLE object was
                // not read; the description is then not filled in.
                TableStyle ts;
                ts.name = key;
                auto it = m_table_style_descriptions.find(handle);
                if (it != m_table_style_descriptions.end()) {
                    ts.description = it->second;
                }
                m_dwg.table_styles.push_back(std::move(ts));
            }
        }
        // The header's custom properties fill in what the XRECORD did not give. As the list is
        // searched again for each one, the first of two header properties with the same name
        // stays, letter case ignored.
        for (auto& [name, value] : m_header_custom) {
            bool known = false;
            for (const auto& [n, v] : m_dwg.properties.custom) {
                known |= base::EqualsNoCase(n, name);
            }
            if (!known && !name.empty()) {
                m_dwg.properties.custom.emplace_back(name, value);
            }
        }
    }

    const DictionaryEntries* Dictionary(uint64_t handle) const {
        auto it = m_dictionaries.find(handle);
        return it == m_dictionaries.end() ? nullptr : &it->second;
    }

public:
    GroupReader m_in;

private:
    TextDecoder m_text;
    // Built from m_in and m_text, so it has to stay declared after both: members are initialised
    // in the order of declaration.
    ParseContext m_ctx;
    Drawing& m_dwg;
    ReadOptions m_options;
    std::vector<Group> m_groups;
    // The entity that a following VERTEX or ATTRIB belongs to; null when there is none.
    Entity* m_last = nullptr;

    std::unordered_map<uint64_t, std::u16string> m_style_by_handle;
    std::unordered_map<uint64_t, std::u16string> m_block_record_by_handle;
    std::vector<std::pair<size_t, uint64_t>> m_dimstyle_text_style;
    std::vector<std::pair<size_t, uint64_t>> m_block_record_layout;
    std::vector<LayoutObject> m_layout_objects;
    std::unordered_map<uint64_t, DictionaryEntries> m_dictionaries;
    uint64_t m_root_dictionary = 0;
    std::unordered_map<uint64_t, std::u16string> m_table_style_descriptions;
    std::vector<std::pair<std::u16string, std::u16string>> m_header_custom;
};

}  // namespace
}  // namespace detail

ReadResult ReadDxf(std::string_view bytes, const ReadOptions& options) {
    ReadResult result;
    detail::Parser parser(bytes, options, result.drawing);
    parser.Run();
    result.error = parser.m_in.Error();
    return result;
}

ReadResult ReadDxfFile(const std::string& path, const ReadOptions& options) {
    auto fail = [&](const char* what) {
        ReadResult r;
        r.error = DxfError{
            0, base::Utf8ToUtf16(std::string(what) + " " + path + ": " + std::strerror(errno))};
        return r;
    };
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail("cannot open");
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = errno ? errno : EISDIR;
        return fail("cannot read");
    }
    // mmap refuses a length of 0, so an empty file takes this path and ends in the usual error for
    // a missing EOF.
    if (st.st_size == 0) {
        close(fd);
        return ReadDxf({}, options);
    }
    // The file is mapped, not copied: the reader looks at each byte once.
    size_t size = static_cast<size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) {
        return fail("cannot read");
    }
    madvise(map, size, MADV_SEQUENTIAL);
    ReadResult r = ReadDxf(std::string_view(static_cast<const char*>(map), size), options);
    // Unmapped only after parsing, as the parser reads straight from these pages. The result must
    // hold copies of its text, not views into the bytes.
    munmap(map, size);
    return r;
}

}  // namespace drawing
