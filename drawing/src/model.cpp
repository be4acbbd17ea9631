/*
 * Maps DXF version codes and entity kinds to their names and looks up a drawing's named items. The
 * Find methods share one linear search that ignores case and returns a pointer into the drawing's
 * own vectors, or null. Such a pointer lasts only until that vector reallocates or the item is
 * moved or erased.
 */
#include "drawing/model.h"

#include <array>

#include "base/text.h"

namespace drawing {
namespace {

struct VersionInfo {
    DxfVersion version;
    std::u16string_view acadver;
    std::u16string_view name;
};

// AcadVer and VersionName use the enum value as an index into this table, so the rows must stay in
// the order of DxfVersion, starting at 0 and without gaps.
constexpr std::array<VersionInfo, 9> kVersions{{
    {DxfVersion::R12, u"AC1009", u"R12"},
    {DxfVersion::R13, u"AC1012", u"R13"},
    {DxfVersion::R14, u"AC1014", u"R14"},
    {DxfVersion::R2000, u"AC1015", u"R2000"},
    {DxfVersion::R2004, u"AC1018", u"R2004"},
    {DxfVersion::R2007, u"AC1021", u"R2007"},
    {DxfVersion::R2010, u"AC1024", u"R2010"},
    {DxfVersion::R2013, u"AC1027", u"R2013"},
    {DxfVersion::R2018, u"AC1032", u"R2018"},
}};

// The first match wins, so of two items whose names differ only in case the later one is never
// found.
template <class T>
const T* FindByName(const std::vector<T>& items, std::u16string_view name) {
    for (const T& item : items) {
        if (base::EqualsNoCase(item.name, name)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

// The code must match exactly, including case and blanks: "AC1015" gives R2000, "ac1015" gives
// nullopt.
std::optional<DxfVersion> VersionFromAcadVer(std::u16string_view acadver) {
    for (const VersionInfo& v : kVersions) {
        if (v.acadver == acadver) {
            return v.version;
        }
    }
    // R10 and R11 files are read as R12: their structure is the same.
    if (acadver == u"AC1006" || acadver == u"AC1004") {
        return DxfVersion::R12;
    }
    return std::nullopt;
}

std::u16string_view AcadVer(DxfVersion version) {
    return kVersions[static_cast<size_t>(version)].acadver;
}

std::u16string_view VersionName(DxfVersion version) {
    return kVersions[static_cast<size_t>(version)].name;
}

const Layer* Drawing::FindLayer(std::u16string_view name) const {
    return FindByName(layers, name);
}
const Linetype* Drawing::FindLinetype(std::u16string_view name) const {
    return FindByName(linetypes, name);
}
const TextStyle* Drawing::FindTextStyle(std::u16string_view name) const {
    return FindByName(text_styles, name);
}
const DimStyle* Drawing::FindDimStyle(std::u16string_view name) const {
    return FindByName(dim_styles, name);
}
const Block* Drawing::FindBlock(std::u16string_view name) const {
    return FindByName(blocks, name);
}
Block* Drawing::FindBlock(std::u16string_view name) {
    // The cast only takes off the const that FindByName adds; this overload runs on a Drawing that
    // is not const.
    return const_cast<Block*>(FindByName(blocks, name));
}
const Layout* Drawing::FindLayout(std::u16string_view name) const {
    return FindByName(layouts, name);
}

// Looks for both spellings before adding a block, so repeated calls give the same one. Adding may
// reallocate blocks, which ends earlier Block pointers and references.
Block& Drawing::EnsureModelSpace() {
    if (Block* b = FindBlock(kModelSpace)) {
        return *b;
    }
    if (Block* b = FindBlock(u"$MODEL_SPACE")) {
        return *b;
    }
    Block b;
    b.name = std::u16string(kModelSpace);
    blocks.push_back(std::move(b));
    return blocks.back();
}

// The starred names match as prefixes, so numbered blocks such as "*Paper_Space0" count too. The
// dollar names must match whole.
bool IsLayoutBlockName(std::u16string_view name) {
    return base::StartsWithNoCase(name, u"*Model_Space") ||
           base::StartsWithNoCase(name, u"*Paper_Space") ||
           base::EqualsNoCase(name, u"$MODEL_SPACE") || base::EqualsNoCase(name, u"$PAPER_SPACE");
}

}  // namespace drawing

namespace drawing {

// The switch has no default: a kind without a case here gets the empty string at the end.
std::string_view DxfTypeName(EntityKind kind) {
    switch (kind) {
        case EntityKind::Line:
            return "LINE";
        case EntityKind::Circle:
            return "CIRCLE";
        case EntityKind::Arc:
            return "ARC";
        case EntityKind::Ellipse:
            return "ELLIPSE";
        case EntityKind::LwPolyline:
            return "LWPOLYLINE";
        case EntityKind::Polyline:
            return "POLYLINE";
        case EntityKind::Spline:
            return "SPLINE";
        case EntityKind::Point:
            return "POINT";
        case EntityKind::Solid:
            return "SOLID";
        case EntityKind::Trace:
            return "TRACE";
        case EntityKind::Hatch:
            return "HATCH";
        case EntityKind::Text:
            return "TEXT";
        case EntityKind::AttributeDefinition:
            return "ATTDEF";
        case EntityKind::MText:
            return "MTEXT";
        case EntityKind::Insert:
            return "INSERT";
        case EntityKind::Dimension:
            return "DIMENSION";
        case EntityKind::Face3D:
            return "3DFACE";
    }
    return "";
}

}  // namespace drawing
