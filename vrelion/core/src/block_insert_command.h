// The host command -INSERT: a block of a drawing file inserted at a point, all asked for at
// the command line, so that scripts and users insert without the palette.
#pragma once

namespace vrelion {

void InsertBlockCommand();

}  // namespace vrelion
