// The drawing model: the header variables, tables, blocks, layouts and objects that the host
// and the drawing content extension use. Text is UTF-16; names compare ignoring case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/color.h"
#include "drawing/entity.h"
#include "drawing/geometry.h"

namespace drawing {

// The releases by their $ACADVER.
enum class DxfVersion { R12, R13, R14, R2000, R2004, R2007, R2010, R2013, R2018 };

// "AC1015" for R2000 and so on; nullopt for an unknown string.
std::optional<DxfVersion> VersionFromAcadVer(std::u16string_view acadver);
std::u16string_view AcadVer(DxfVersion version);
std::u16string_view VersionName(DxfVersion version);  // "R2000"

struct Header {
    DxfVersion version = DxfVersion::R12;
    std::u16string acadver = u"AC1009";
    std::u16string codepage = u"ANSI_1252";  // $DWGCODEPAGE
    int insunits = 0;                        // $INSUNITS: 0 unitless, 1 inches, 4 mm, 6 m…
    std::optional<Point3> extmin, extmax;    // $EXTMIN/$EXTMAX when the file has them
    Point3 insbase;
    double ltscale = 1;
    friend bool operator==(const Header&, const Header&) = default;
};

struct Layer {
    std::u16string name;
    Color color{7, {}};
    std::u16string linetype = u"Continuous";
    int lineweight = kLineweightDefault;
    bool on = true;
    bool frozen = false;
    bool locked = false;
    bool plot = true;
    friend bool operator==(const Layer&, const Layer&) = default;
};

// Pattern elements in drawing units: positive dash, negative gap, zero dot.
struct Linetype {
    std::u16string name;
    std::u16string description;
    double pattern_length = 0;
    std::vector<double> pattern;
    friend bool operator==(const Linetype&, const Linetype&) = default;
};

struct TextStyle {
    std::u16string name;
    std::u16string font;  // the font file name, e.g. "txt", "romans.shx", "arial.ttf"
    std::u16string big_font;
    double height = 0;  // 0: the height is given by each text
    double width_factor = 1;
    double oblique = 0;  // degrees
    int flags = 0;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct DimStyle {
    std::u16string name;
    std::u16string text_style = u"Standard";  // DIMTXSTY
    double scale = 1;                         // DIMSCALE
    double arrow_size = 0.18;                 // DIMASZ
    double text_height = 0.18;                // DIMTXT
    double extension_extend = 0.18;           // DIMEXE
    double extension_offset = 0.0625;         // DIMEXO
    double text_gap = 0.09;                   // DIMGAP
    int decimals = 4;                         // DIMDEC
    friend bool operator==(const DimStyle&, const DimStyle&) = default;
};

struct BlockRecord {
    std::u16string name;
    int insunits = 0;
    std::u16string layout;  // the layout whose block this is, empty for other blocks
    friend bool operator==(const BlockRecord&, const BlockRecord&) = default;
};

// Block flags (group 70).
inline constexpr int kBlockAnonymous = 1;
inline constexpr int kBlockHasAttributes = 2;
inline constexpr int kBlockXref = 4;
inline constexpr int kBlockXrefOverlay = 8;
inline constexpr int kBlockExternallyDependent = 16;

struct Block {
    std::u16string name;
    std::u16string description;
    std::u16string layer = u"0";
    Point3 base;
    std::u16string xref_path;
    int flags = 0;
    std::vector<Entity> entities;
    friend bool operator==(const Block&, const Block&) = default;
};

struct Layout {
    std::u16string name;
    std::u16string block;  // "*Model_Space", "*Paper_Space", "*Paper_Space0"…
    int tab_order = 0;
    friend bool operator==(const Layout&, const Layout&) = default;
};

struct TableStyle {
    std::u16string name;
    std::u16string description;
    friend bool operator==(const TableStyle&, const TableStyle&) = default;
};

// The drawing properties (the DWGPROPS record of the named-object dictionary and, from R2004,
// the $CUSTOMPROPERTY header variables).
struct DrawingProperties {
    std::u16string title, subject, author, keywords, comments, last_saved_by, revision;
    std::u16string hyperlink_base;
    std::vector<std::pair<std::u16string, std::u16string>> custom;
    bool Empty() const {
        return title.empty() && subject.empty() && author.empty() && keywords.empty() &&
               comments.empty() && last_saved_by.empty() && revision.empty() &&
               hyperlink_base.empty() && custom.empty();
    }
    friend bool operator==(const DrawingProperties&, const DrawingProperties&) = default;
};

inline constexpr std::u16string_view kModelSpace = u"*Model_Space";
inline constexpr std::u16string_view kPaperSpace = u"*Paper_Space";

struct Drawing {
    Header header;
    std::vector<Layer> layers;
    std::vector<Linetype> linetypes;
    std::vector<TextStyle> text_styles;
    std::vector<DimStyle> dim_styles;
    std::vector<BlockRecord> block_records;
    // Every block of the file, the model and paper space blocks included (the entities of
    // the ENTITIES section are in them).
    std::vector<Block> blocks;
    std::vector<Layout> layouts;
    std::vector<TableStyle> table_styles;
    DrawingProperties properties;
    // The preview image as the file stores it: a device-independent bitmap (BITMAPINFOHEADER,
    // palette, pixels), empty when the file has none.
    std::vector<uint8_t> thumbnail;

    const Layer* FindLayer(std::u16string_view name) const;
    const Linetype* FindLinetype(std::u16string_view name) const;
    const TextStyle* FindTextStyle(std::u16string_view name) const;
    const DimStyle* FindDimStyle(std::u16string_view name) const;
    const Block* FindBlock(std::u16string_view name) const;
    Block* FindBlock(std::u16string_view name);
    const Layout* FindLayout(std::u16string_view name) const;

    // The model space block, created when missing.
    Block& EnsureModelSpace();
    friend bool operator==(const Drawing&, const Drawing&) = default;
};

// True for "*Model_Space", "*Paper_Space…" and R12's "$MODEL_SPACE"/"$PAPER_SPACE".
bool IsLayoutBlockName(std::u16string_view name);

}  // namespace drawing
