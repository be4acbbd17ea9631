// Helpers shared by the drawing library's tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/text.h"
#include "testing/text.h"

namespace drawing::testing {

using contora::testing::U8;

}  // namespace drawing::testing
