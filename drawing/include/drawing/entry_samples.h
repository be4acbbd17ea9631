// Small drawings that show one table entry of a drawing the way it looks in use: each holds
// the entry (and the entries it refers to) copied from the source, and a model space whose
// entities use it. The content extension's previews render them like any drawing.
//
// Each answers nullopt when the source has no entry of that name.
#pragma once

#include <optional>
#include <string_view>

#include "drawing/model.h"

namespace drawing {

// A wide swatch filled in the layer's colour above a line in its linetype and lineweight. The
// copied layer is on and thawed, so that the sample draws whatever the layer's state.
std::optional<Drawing> LayerSample(const Drawing& source, std::u16string_view layer);

// One line whose pattern repeats `repeats` times along it (a continuous linetype draws solid).
std::optional<Drawing> LinetypeSample(const Drawing& source, std::u16string_view linetype,
                                      int repeats = 3);

// "AaBbCc 123" in the style, with its width factor and obliquing angle.
std::optional<Drawing> TextStyleSample(const Drawing& source, std::u16string_view style);

// A linear dimension of an edge, drawn with the style's arrow size, text height and gap,
// extension line offset and extension, all times its overall scale, and its measurement
// written with the style's decimals in the style's text style.
std::optional<Drawing> DimStyleSample(const Drawing& source, std::u16string_view style);

// A table of three columns: a title row across them, a header row and two data rows.
std::optional<Drawing> TableStyleSample(const Drawing& source, std::u16string_view style);

}  // namespace drawing
