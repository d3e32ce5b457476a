#pragma once
// TFileDialog: choosing a file by name.
//
// The dialog lists the folder that is current when it is built (or the
// folder part of the wildcard, "db/*.prt"): first the files matching the
// wildcard, then ".." and the sub-folders to move through (file_names.h). It
// holds, top to bottom: the name box (its label is `inputName`, with the
// history list `histId` beside it), the list of files in two columns with
// its scroll bar, the buttons ("~O~pen" with fdOpenButton, "O~K~" with
// fdOKButton, then "Cancel"; the first of them is the default), and a pane
// with the folder and wildcard and the focused entry's name and size. A name
// too long for its list column or the pane is cut with "…" as its last cell;
// a path too long for the pane shows its end after a "…".
//
// The name box starts with the wildcard. From the moment the list takes the
// focus, its focused entry shows in the name box (a folder as "name/" +
// wildcard) and in the info pane, and follows the focus through the list
// while the box does not have the focus. Open and OK (also Enter, and a
// double click on a file) end the dialog with cmFileOpen or cmOK, unless the
// name box holds a wildcard (the list shows that wildcard, in its folder if
// it names one) or names a folder (the list moves into it): then the dialog
// stays. A wildcard in a folder that does not exist, and a name ending with
// "/" that is no folder, show "Invalid drive or directory" and the dialog
// stays. Esc and Cancel end it with cmCancel.
//
// GetFileName gives the full path of the name in the box, relative to the
// listed folder, completed with the wildcard's extension when the name has
// none ("run1" with "*.res" gives ".../run1.res").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tv/controls/input_line.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/file_names.h"
#include "tv/views/dialog.h"

namespace tv {

// File dialog options.
enum : std::uint16_t {
    fdOKButton = 0x0001,
    fdOpenButton = 0x0002,
};

// Broadcasts of the file dialog's views.
enum : std::uint16_t {
    cmFileFocused = 102,        // infoPtr: the TFileListEntry focused
    cmFileDoubleClicked = 103,  // infoPtr: the TFileListEntry chosen
};

// The name box: follows the list's focus while it does not have the focus.
class TFileInputLine : public TInputLine {
  public:
    TFileInputLine(const TRect& bounds, int maxLen);
    void HandleEvent(TEvent& event) override;
};

// The list of entries of one folder (folders shown with a "/").
class TFileList : public TListBox {
  public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);
    std::string GetText(int item, int maxLen) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    // Taking the focus tells the dialog which entry is focused.
    void SetState(std::uint16_t aState, bool enable) override;
    // No data of its own in the dialog's record.
    void GetData(TDataRecord& record) override;
    void SetData(TDataReader& reader) override;

    // Lists `folder` with `wildCard` (ListFolder), focused on the first
    // entry; a folder that cannot be read lists only "..".
    void ReadDirectory(std::string_view folder, std::string_view wildCard);
    const std::vector<TFileListEntry>& Entries() const { return entries_; }

  private:
    std::vector<TFileListEntry> entries_;
};

// The folder and wildcard, and the focused entry.
class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;

    std::string path;  // folder joined with the wildcard
    TFileListEntry entry;
    bool hasEntry = false;
};

class TFileDialog : public TDialog {
  public:
    // `folder` is the folder listed first, by its full path; empty: the
    // current folder.
    TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
                std::uint16_t options, std::uint8_t histId, std::string_view folder = {});

    // The full path of the name in the box (see above).
    std::string GetFileName() const;
    const std::string& Directory() const { return directory_; }
    const std::string& WildCard() const { return wildCard_; }

    void HandleEvent(TEvent& event) override;
    bool Valid(std::uint16_t command) override;

    TFileInputLine* fileName = nullptr;
    TFileList* fileList = nullptr;
    TFileInfoPane* infoPane = nullptr;

  private:
    // Lists `folder` with `wildCard` and puts the wildcard into the box.
    void ChangeTo(std::string folder, std::string wildCard);
    std::string directory_;
    std::string wildCard_;
    std::uint16_t firstCommand_ = cmOK;
};

}  // namespace tv
