/*
 * Holds the sample's fixed content in constexpr arrays. Each folder points at its items through a
 * span and at its parent through an index; the arrays live as long as the program, so the spans
 * handed out stay valid.
 */
#include "sample_content.h"

#include <array>

namespace sample {
namespace {

constexpr std::array kDrawings = {
    Item{u"plan.dxf", u"148 KB", u"Drawing"},
    Item{u"site.dxf", u"1 204 KB", u"Drawing"},
    Item{u"section A-A.dxf", u"96 KB", u"Drawing"},
};
constexpr std::array kBlocks = {
    Item{u"Door 900", u"2 KB", u"Block"},        Item{u"Door 1200", u"2 KB", u"Block"},
    Item{u"Window 600", u"3 KB", u"Block"},      Item{u"North arrow", u"1 KB", u"Block"},
    Item{u"Title block A3", u"12 KB", u"Block"},
};
constexpr std::array kLayers = {
    Item{u"0", u"", u"Layer"},
    Item{u"Walls", u"", u"Layer"},
    Item{u"Dimensions", u"", u"Layer"},
    Item{u"Hatching", u"", u"Layer"},
};
constexpr std::array kTextStyles = {
    Item{u"Standard", u"", u"Text style"},
    Item{u"Annotative", u"", u"Text style"},
};
constexpr std::array kSymbols = {
    Item{u"Electrical.dxf", u"412 KB", u"Drawing"},
    Item{u"Plumbing.dxf", u"388 KB", u"Drawing"},
};

// A folder's position here is its index: "Blocks" is 2 and its parent 1 is "plan.dxf", whose
// parent 0 is "Drawings". A row put in between shifts the parent numbers of those after it.
constexpr std::array kFolders = {
    Folder{u"Drawings", -1, kDrawings},     Folder{u"plan.dxf", 0, {}},
    Folder{u"Blocks", 1, kBlocks},          Folder{u"Layers", 1, kLayers},
    Folder{u"Text styles", 1, kTextStyles}, Folder{u"Symbol libraries", -1, kSymbols},
};

}  // namespace

std::span<const Folder> Folders() {
    return kFolders;
}

}  // namespace sample
