#pragma once
// Shared helpers of the scrolling, help, controls and dialogs tests: a
// program on an in-memory screen, the rows of any rectangle of the screen as
// text, compared whole (all from app_screen.h), and temporary folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app_screen.h"
#include "dos/folders.h"
#include "views_rows.h"

namespace tv::testing {}  // namespace tv::testing
