#pragma once
// OpenTextViewer: puts a LineList into a text viewer window on a desktop;
// DesktopOf: the group a program's windows go into.
//
// The window (movable, resizable, zoomable, with a close icon) has the given
// bounds, title and number (0: no number); the viewer fills its inside, with
// the window's standard horizontal and vertical scroll bars, both handling
// the keyboard. The window is inserted into `desktop`, which owns it, and
// becomes the front window; it is modeless, so this returns at once.

#include <memory>
#include <string_view>

#include "shell/viewer/line_list.h"
#include "tv/screen/geometry.h"
#include "tv/views/group.h"
#include "tv/views/program.h"
#include "tv/views/window.h"

namespace kq::shell {

// Returns the window, owned by `desktop`.
tv::TWindow* OpenTextViewer(tv::TGroup& desktop, const tv::TRect& bounds, std::string_view title,
                            short number, std::unique_ptr<LineList> list);

// The desktop when the program has one, else the program.
tv::TGroup& DesktopOf(tv::TProgram& app);

}  // namespace kq::shell
