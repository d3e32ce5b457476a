/*
 * Asks for a sequence file, reads the site list's enzymes and puts a window with the drawn map on
 * the desktop. The window owns a SequenceMap; its viewer calls Layout with a width, Layout calls
 * Lines, and Lines feeds the cuts to a layout builder, from memory if they are kept or else by
 * scanning the file. The kept cuts depend on the topology but not on the width, so a resize reuses
 * them and SetCircular discards them.
 */
#include "shell/map/restriction_map.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dos/folders.h"
#include "dos/record_file.h"
#include "dos/runtime_error.h"
#include "restriction/map/map_cuts.h"
#include "shell/children/current_folder.h"
#include "shell/map/site_list_enzymes.h"
#include "shell/viewer/open_text_viewer.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"

namespace kq::shell {

namespace {

constexpr char kCentre = '\x03';
constexpr std::uint8_t kHistory = 0;         // the counter's file dialog history
constexpr std::size_t kCachedCuts = 100000;  // 1.6 MB

std::string NamePart(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken.
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A dot in first place is kept: ".prt" stays whole, while "lambda.prt" gives "lambda".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

// The tildes set off the key letter and are not drawn. Both texts have the same length, so one
// covers the other exactly.
std::string HintText(bool circular) {
    return circular ? " ~C~ Circular [X] " : " ~C~ Circular [ ] ";
}

void WarningBox(const std::string& text) {
    tv::MessageBox(std::string(1, kCentre) + text, tv::mfWarning);
}

}  // namespace

// Folders and extension do not count: "/circ/lambda.prt" is linear, "pCIRC1.prt" circular.
bool NameSaysCircular(const std::string& path) {
    std::string name = NamePart(path);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char beyond ASCII may have.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("circ") != std::string::npos;
}

tv::TAttr MapCellAttr(int enzyme, bool unique) {
    if (enzyme == kq::restriction::kNoEnzyme)
        return 0;
    // Bright red, green, yellow, magenta, cyan and white on the window's
    // blue; a unique cutter white on its colour.
    static constexpr tv::TAttr kHues[] = {0x4, 0x2, 0x6, 0x5, 0x3, 0x7};
    // The hues repeat after six, so enzymes 1 and 7 are both green. The index must not be
    // negative, as the remainder would then be negative too.
    const tv::TAttr hue = kHues[enzyme % 6];
    // For enzyme 0 (hue 4) a unique cutter gives 0x4F, white on red; otherwise 0x10 | 0x04 | 0x08
    // gives 0x1C, bright red on blue.
    return unique ? static_cast<tv::TAttr>((hue << 4) | 0x0F)
                  : static_cast<tv::TAttr>(0x10 | hue | 0x08);
}

// name_ is made from path_, not from the parameter, which has been moved from by then. This relies
// on path_ being declared before name_ in the class.
SequenceMap::SequenceMap(std::string path, std::vector<kq::restriction::Enzyme> enzymes,
                         bool circular)
    : path_(std::move(path)),
      name_(NamePart(path_)),
      enzymes_(std::move(enzymes)),
      circular_(circular) {
    // names_ runs parallel to enzymes_, so one enzyme index serves both the cut stream and the
    // builder.
    for (const kq::restriction::Enzyme& enzyme : enzymes_) names_.push_back({enzyme.name});
    // Opened here, so that a file that cannot be read is told at once; it is
    // read by the first layout.
    kq::dos::RecordFile file = kq::dos::RecordFile::OpenRead(path_);
    // The size in bytes is taken as the sequence length, one base per byte.
    length_ = static_cast<std::uint64_t>(file.Size());
    file.Close();
}

void SequenceMap::SetCircular(bool circular) {
    // Setting the same topology again keeps the stored cuts.
    if (circular == circular_)
        return;
    circular_ = circular;
    // The sites across the origin and the order of the cuts differ.
    cached_ = false;
    cuts_.clear();
}

// Reads the file once from start to end, giving each cut to the builder and, while they fit, to
// cuts_ as well.
void SequenceMap::Scan(kq::restriction::MapLayoutBuilder& builder) {
    kq::dos::RecordFile file = kq::dos::RecordFile::OpenRead(path_);
    // The builder and the stream both work from length_, so a file of another size would not match
    // the layout.
    if (static_cast<std::uint64_t>(file.Size()) != length_)
        kq::dos::Fail(100, path_);  // changed since it was chosen
    cuts_.clear();
    bool keep = true;
    kq::restriction::MapCutStream stream(enzymes_, length_, circular_,
                                         [&](std::uint64_t position, int enzyme) {
                                             // The builder gets each cut, whether or not it is
                                             // stored.
                                             builder.AddCut(position, enzyme);
                                             if (keep && cuts_.size() < kCachedCuts) {
                                                 cuts_.push_back({position, enzyme});
                                             } else if (keep) {
                                                 // Cut 100,001 gives up storing: a partial list is of
                                                 // no use for a later layout. Further cuts then take
                                                 // neither branch.
                                                 keep = false;
                                                 // Swapping with an empty vector releases the memory,
                                                 // which clear() would keep allocated.
                                                 std::vector<kq::restriction::MapCut>().swap(cuts_);
                                             }
                                         });
    for (std::span<const std::uint8_t> block = file.ReadBlock(); !block.empty();
         block = file.ReadBlock())
        stream.Add(block);
    stream.Finish();
    file.Close();
    // Set last, so a read error on the way leaves cached_ false and a half-filled list is never
    // replayed.
    cached_ = keep;
}

std::vector<kq::restriction::MapRow> SequenceMap::Lines(std::size_t width,
                                                        std::vector<bool>& unique) {
    kq::restriction::MapLayoutBuilder builder(length_, circular_, names_,
                                              std::max<std::size_t>(width, 10));
    if (cached_) {
        // Replayed in the order the scan gave them, so the builder sees the same input as from the
        // file.
        for (const kq::restriction::MapCut& cut : cuts_) builder.AddCut(cut.position, cut.enzyme);
    } else {
        Scan(builder);
    }
    const kq::restriction::MapPicture picture = builder.Finish();
    unique = picture.unique;
    return kq::restriction::MapLines(name_, picture);
}

// The title reads map->Name() in the base initialiser, which runs before map_ takes the pointer
// over.
TRestrictionMapWindow::TRestrictionMapWindow(const tv::TRect& bounds,
                                             std::unique_ptr<SequenceMap> map)
    : TWindow(bounds, "Restriction map: " + map->Name(), tv::wnNoNumber), map_(std::move(map)) {
    tv::TScrollBar* v = StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
    tv::TRect inside = GetExtent();
    inside.Grow(-1, -1);
    // Insert takes ownership and returns a plain pointer, valid as long as the window holds the
    // view. The callback uses map_, which is already set when the viewer is made. There is no
    // horizontal bar, since the lines are laid out to the width.
    viewer_ = Insert(std::make_unique<tv::TReflowViewer>(
        inside, nullptr, v, [this](int width) { return Layout(width); }));
    hint_ = Insert(
        std::make_unique<tv::TFrameHint>(tv::TPoint{2, size.y - 1}, HintText(map_->Circular())));
}

std::vector<tv::TReflowRow> TRestrictionMapWindow::Layout(int width) {
    std::vector<tv::TReflowRow> rows;
    std::vector<bool> unique;
    // Raised to 1 before the cast, because a negative width would turn into a huge unsigned one.
    const std::vector<kq::restriction::MapRow> lines =
        map_->Lines(static_cast<std::size_t>(std::max(width, 1)), unique);
    for (const kq::restriction::MapRow& line : lines) {
        tv::TReflowRow row{line.text, {}};
        // One attribute per cell. The index is checked before unique is read, as cells without an
        // enzyme carry kNoEnzyme.
        for (int e : line.enzyme)
            row.attrs.push_back(MapCellAttr(e, e >= 0 &&
                                                   static_cast<std::size_t>(e) < unique.size() &&
                                                   unique[static_cast<std::size_t>(e)]));
        rows.push_back(std::move(row));
    }
    return rows;
}

void TRestrictionMapWindow::ToggleCircular() {
    // The topology changes first, because Reflow lays the map out with it.
    map_->SetCircular(!map_->Circular());
    hint_->SetText(HintText(map_->Circular()));
    viewer_->Reflow();
}

void TRestrictionMapWindow::HandleEvent(tv::TEvent& event) {
    if (event.what == tv::evKeyDown) {
        if (event.keyDown.keyCode == tv::kbAltF3) {
            Close();
            ClearEvent(event);
            return;
        }
        // Ctrl-C and Alt-C are left to the base class; Shift is allowed, so both cases of the
        // letter work.
        if ((event.keyDown.charCode == U'c' || event.keyDown.charCode == U'C') &&
            (event.keyDown.controlKeyState & (tv::kbCtrlShift | tv::kbAltShift)) == 0) {
            ToggleCircular();
            ClearEvent(event);
            return;
        }
    }
    TWindow::HandleEvent(event);
}

void RestrictionMap(tv::TProgram& app, const kq::InstallPaths& paths) {
    // The database folder is the one this command leaves current.
    const kq::dos::Folder database = paths.Database();
    LeaveCurrent(database);
    std::string path;
    {
        // The dialog lives only in this block, so it is gone before any warning box or the map
        // window appears; path carries the choice out.
        tv::TFileDialog dialog("*.prt", "Choose protein file:", "Name of file:", tv::fdOpenButton,
                               kHistory, database.FullPath());
        const std::uint16_t result = app.ExecuteDialog(dialog, nullptr);
        // Cancelling ends the command without a message, with the database folder already current.
        if (result != tv::cmFileOpen && result != tv::cmOK)
            return;
        path = dialog.GetFileName();
    }
    SiteListEnzymes sites = ReadSiteListEnzymes(database);
    if (!sites.problem.empty()) {
        WarningBox(sites.problem);
        return;
    }
    std::unique_ptr<SequenceMap> map;
    try {
        // The constructor opens the file, so an unreadable one is caught here, before a window
        // exists. path is copied, not moved, as NameSaysCircular reads it in the same call and the
        // order of arguments is not fixed.
        map = std::make_unique<SequenceMap>(path, std::move(sites.enzymes), NameSaysCircular(path));
    } catch (const kq::dos::RuntimeError&) {
        WarningBox("File not found!!!!!");
        return;
    }
    tv::TGroup& desktop = DesktopOf(app);
    // The desktop takes the window over and the command returns with it open.
    desktop.Insert(std::make_unique<TRestrictionMapWindow>(desktop.GetExtent(), std::move(map)));
}

}  // namespace kq::shell
