#pragma once
// "Restriction map" (command 220): the map of a sequence file's sites in a
// window over the desktop.
//
// The sequence file is chosen with the molar mass counter's file dialog
// ("*.prt" in the database folder); the sites are those of the site list
// (site_list_enzymes.h), found on both strands. The window shows what `kq
// map --width W` prints for the file, W being the window's inside width: a
// line with the name, length, topology and number of cuts, the map, and the
// fragment table under it, scrolled with the keys and the vertical bar. It
// is laid out again whenever its width changes (the window or the screen
// resized, zoomed). The molecule is linear unless the file's name holds
// "circ" (any case) or the key C, shown on the bottom frame as " C Circular
// [ ] ", turns it circular (and back). The close icon and Alt-F3 close it.
// Nothing is written; the database folder is left current.
//
// A sequence file that cannot be opened gets the counter's box "File not
// found!!!!!"; a site list or site file that cannot be read a warning box
// naming it. The file is read block by block: the map keeps per column and
// per enzyme what it draws and, up to 100,000 cuts, the cuts themselves
// for the next width (beyond that it reads the file again).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "restriction/enzyme.h"
#include "restriction/map/map_layout.h"
#include "shared/install_paths.h"
#include "tv/scrolling/reflow_viewer.h"
#include "tv/views/frame_hint.h"
#include "tv/views/program.h"
#include "tv/views/window.h"

namespace kq::shell {

// The map of one sequence file, laid out for any width.
class SequenceMap {
  public:
    // Throws kq::dos::RuntimeError when the file cannot be opened or read.
    SequenceMap(std::string path, std::vector<kq::restriction::Enzyme> enzymes, bool circular);

    // The lines `kq map` prints for the file at `width` (at least 10), and
    // which enzymes cut once.
    std::vector<kq::restriction::MapRow> Lines(std::size_t width, std::vector<bool>& unique);
    void SetCircular(bool circular);
    bool Circular() const { return circular_; }
    const std::string& Name() const { return name_; }
    std::uint64_t Length() const { return length_; }

  private:
    void Scan(kq::restriction::MapLayoutBuilder& builder);

    std::string path_;
    std::string name_;
    std::vector<kq::restriction::Enzyme> enzymes_;
    std::vector<kq::restriction::MapEnzyme> names_;
    bool circular_;
    std::uint64_t length_ = 0;
    bool cached_ = false;
    std::vector<kq::restriction::MapCut> cuts_;  // in the builder's order, when cached_
};

// True when a file's name says its molecule is circular.
bool NameSaysCircular(const std::string& path);

// The window's screen attribute for an enzyme's cells (0: normal text).
tv::TAttr MapCellAttr(int enzyme, bool unique);

class TRestrictionMapWindow : public tv::TWindow {
  public:
    TRestrictionMapWindow(const tv::TRect& bounds, std::unique_ptr<SequenceMap> map);

    void HandleEvent(tv::TEvent& event) override;
    void ToggleCircular();

    tv::TReflowViewer* Viewer() const { return viewer_; }

  private:
    std::vector<tv::TReflowRow> Layout(int width);

    std::unique_ptr<SequenceMap> map_;
    tv::TReflowViewer* viewer_ = nullptr;
    tv::TFrameHint* hint_ = nullptr;
};

// The command: file dialog, site list, window.
void RestrictionMap(tv::TProgram& app, const kq::InstallPaths& paths);

}  // namespace kq::shell
