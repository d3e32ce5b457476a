#pragma once
// A program on an in-memory screen for the viewer tests, and whole-row
// comparison of what it shows.

#include "tv/tests/app_screen.h"

namespace kq::shell::testing {

using tv::testing::Picture;
using tv::testing::Rows;
using tv::testing::SameRows;

// An application whose desktop covers a width x height screen.
using AppScreen = tv::testing::TAppScreen<>;

}  // namespace kq::shell::testing
