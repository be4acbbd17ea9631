// Everything the gdi part offers, in one include.
#pragma once

#include "win/bitmap.h"
#include "win/cursor.h"
#include "win/dc.h"
#include "win/draw.h"
#include "win/draw_text.h"
#include "win/font.h"
#include "win/gdi_objects.h"
#include "win/icon.h"
#include "win/image_data.h"
#include "win/image_list.h"
#include "win/surface_dc.h"
#include "win/sys_color.h"
#include "win/sys_metrics.h"
#include "win/types.h"
