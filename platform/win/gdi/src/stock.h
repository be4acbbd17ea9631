// Stock objects as the DC code needs them.
#pragma once

#include <memory>

#include "object_types.h"

namespace gdi {

std::shared_ptr<Pen> StockPen(int index);
std::shared_ptr<Brush> StockBrush(int index);
// The 1×1 monochrome bitmap a new memory DC holds.
std::shared_ptr<Bitmap> StockMonoBitmap();
// The stock brush of a system colour (GetSysColorBrush).
HBRUSH SysColorBrush(int index);
// Initial state of a DC (stock pen, brush and font).
struct DcState;
void InitDcState(DcState& state);
struct Dc;
std::shared_ptr<Dc> NewDc();

}  // namespace gdi
