#include "tv/dialogs/file_dialog.h"

#include <algorithm>

#include "dos/folders.h"
#include "tv/controls/button.h"
#include "tv/controls/history.h"
#include "tv/controls/label.h"
#include "tv/controls/text_layout.h"
#include "tv/dialogs/message_box.h"
#include "tv/scrolling/scroll_bar.h"

namespace tv {

namespace {

// The longest name the box takes.
constexpr int kNameLength = 255;

std::string NameInBox(const TFileListEntry& entry, std::string_view wildCard) {
    if (!entry.isFolder)
        return entry.name;
    return entry.name + "/" + std::string(wildCard);
}

}  // namespace

// --- TFileInputLine ---

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {
    eventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
    TInputLine::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused &&
        !GetState(sfSelected) && event.message.infoPtr != nullptr) {
        const auto* dialog = dynamic_cast<const TFileDialog*>(Owner());
        const auto& entry = *static_cast<const TFileListEntry*>(event.message.infoPtr);
        SetText(NameInBox(entry, dialog != nullptr ? dialog->WildCard() : "*"));
    }
}

// --- TFileList ---

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar)
    : TListBox(bounds, 2, scrollBar, nullptr) {}

std::string TFileList::GetText(int item, int maxLen) {
    if (item < 0 || item >= static_cast<int>(entries_.size()))
        return {};
    // A name too long for its column ends with a mark where it is cut.
    const auto& e = entries_[static_cast<std::size_t>(item)];
    return ShortenText(e.isFolder ? e.name + "/" : e.name, maxLen);
}

void TFileList::FocusItem(int item) {
    TListBox::FocusItem(item);
    if (item >= 0 && item < static_cast<int>(entries_.size()))
        Message(Owner(), evBroadcast, cmFileFocused, &entries_[static_cast<std::size_t>(item)]);
}

void TFileList::SetState(std::uint16_t aState, bool enable) {
    TListBox::SetState(aState, enable);
    // The entry highlighted when the list takes the focus is the one Enter
    // chooses: the name box and the info pane show it at once, not only
    // after the first move.
    if (aState == sfSelected && enable && focused >= 0 &&
        focused < static_cast<int>(entries_.size()))
        Message(Owner(), evBroadcast, cmFileFocused, &entries_[static_cast<std::size_t>(focused)]);
}

void TFileList::SelectItem(int item) {
    if (item >= 0 && item < static_cast<int>(entries_.size()))
        Message(Owner(), evBroadcast, cmFileDoubleClicked,
                &entries_[static_cast<std::size_t>(item)]);
}

void TFileList::GetData(TDataRecord& record) {
    (void)record;
}
void TFileList::SetData(TDataReader& reader) {
    (void)reader;
}

void TFileList::ReadDirectory(std::string_view folder, std::string_view wildCard) {
    entries_ = ListFolder(folder, wildCard);
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.isFolder ? e.name + "/" : e.name);
    // The box follows the list once the list has the focus (SetState).
    items_ = std::move(names);
    focused = 0;
    topItem = 0;
    SetRange(static_cast<int>(items_.size()));
    DrawView();
}

// --- TFileInfoPane ---

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    eventMask |= evBroadcast;
}

const TPalette& TFileInfoPane::GetPalette() const {
    static const TPalette palette{dpInfoPane};
    return palette;
}

void TFileInfoPane::Draw() {
    const TAttr color = static_cast<TAttr>(GetColor(1) & 0xFF);
    const int width = std::max(size.x, 1);
    const int inside = std::max(size.x - 2, 0);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b(width);
        b.MoveChar(0, U' ', color, size.x);
        if (y == 0) {
            // A long path shows its end, marked where it is cut.
            b.MoveStr(1, ShortenText(path, inside, true), 0);
        } else if (y == 1 && hasEntry) {
            const std::string what = entry.isFolder ? "Directory" : std::to_string(entry.size);
            const int whatWidth = static_cast<int>(what.size());
            const int nameRoom = std::max(inside - whatWidth - 1, 0);
            b.MoveStr(1, ShortenText(entry.name, nameRoom), 0);
            b.MoveStr(1 + inside - whatWidth, what, color);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}

void TFileInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileFocused) {
        hasEntry = event.message.infoPtr != nullptr;
        if (hasEntry)
            entry = *static_cast<const TFileListEntry*>(event.message.infoPtr);
        DrawView();
    }
}

// --- TFileDialog ---

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view aTitle,
                         std::string_view inputName, std::uint16_t aOptions, std::uint8_t histId,
                         std::string_view startFolder)
    : TDialog(TRect(15, 1, 64, 20), std::string(aTitle)) {
    options |= ofCentered;

    fileName = Make<TFileInputLine>(TRect(3, 3, 31, 4), kNameLength);
    Make<TLabel>(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, fileName);
    Make<THistory>(TRect(31, 3, 34, 4), fileName, histId);

    TScrollBar* bar = Make<TScrollBar>(TRect(3, 14, 34, 15));
    // The list's bar stays right under the list, also while a small screen
    // cuts the dialog (the list keeps its bounds too).
    bar->growMode = 0;
    fileList = Make<TFileList>(TRect(3, 6, 34, 14), bar);
    Make<TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList);

    int y = 3;
    std::uint8_t flag = bfDefault;
    if ((aOptions & (fdOpenButton | fdOKButton)) == 0)
        aOptions |= fdOKButton;
    if (aOptions & fdOpenButton) {
        Make<TButton>(TRect(35, y, 46, y + 2), "~O~pen", cmFileOpen, flag);
        firstCommand_ = cmFileOpen;
        flag = bfNormal;
        y += 3;
    }
    if (aOptions & fdOKButton) {
        Make<TButton>(TRect(35, y, 46, y + 2), "O~K~", cmOK, flag);
        if (flag == bfDefault)
            firstCommand_ = cmOK;
        y += 3;
    }
    Make<TButton>(TRect(35, y, 46, y + 2), "Cancel", cmCancel, bfNormal);

    infoPane = Make<TFileInfoPane>(TRect(1, 16, 48, 18));

    std::string folder;
    std::string pattern;
    SplitWildcard(startFolder.empty() ? kq::dos::CurrentDir() : std::string(startFolder), wildCard,
                  folder, pattern);
    ChangeTo(std::move(folder), std::move(pattern));
    fileName->Select();
}

void TFileDialog::ChangeTo(std::string folder, std::string wildCard) {
    directory_ = std::move(folder);
    wildCard_ = std::move(wildCard);
    fileList->ReadDirectory(directory_, wildCard_);
    infoPane->path = JoinPath(directory_, wildCard_);
    infoPane->hasEntry = false;
    infoPane->DrawView();
    fileName->SetText(wildCard_);
}

std::string TFileDialog::GetFileName() const {
    const std::string typed = fileName->Text();
    const std::string joined = JoinPath(directory_, typed);
    if (kq::dos::FolderExists(joined))
        return joined;
    return CompleteFileName(directory_, typed, wildCard_);
}

void TFileDialog::HandleEvent(TEvent& event) {
    TDialog::HandleEvent(event);
    if (event.what == evCommand &&
        (event.message.command == cmFileOpen || event.message.command == cmOK)) {
        EndModal(event.message.command);
        ClearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
        // A double click (or Space) on an entry chooses it as the first
        // button would, the name box's text going into its history first.
        Message(this, evBroadcast, cmRecordHistory, nullptr);
        PutEvent(CommandEvent(firstCommand_, this));
        ClearEvent(event);
    }
}

bool TFileDialog::Valid(std::uint16_t command) {
    // Only the two ending commands look at the name; focus changes, closing
    // and cancelling go by the dialog's own rules.
    if (command != cmFileOpen && command != cmOK)
        return TDialog::Valid(command);
    if (!TDialog::Valid(command))
        return false;
    const std::string typed = fileName->Text();
    if (HasWildcard(typed)) {
        std::string folder;
        std::string pattern;
        SplitWildcard(directory_, typed, folder, pattern);
        if (!kq::dos::FolderExists(folder)) {
            MessageBox("Invalid drive or directory", mfError | mfOKButton);
            fileName->Select();
            return false;
        }
        ChangeTo(std::move(folder), std::move(pattern));
        fileName->Select();
        return false;
    }
    const std::string joined = JoinPath(directory_, typed);
    if (kq::dos::FolderExists(joined)) {
        ChangeTo(joined, wildCard_);
        fileName->Select();
        return false;
    }
    // A name ending with "/" asks for a folder: one that does not exist
    // gives no file name to make up.
    if (!typed.empty() && typed.back() == '/') {
        MessageBox("Invalid drive or directory", mfError | mfOKButton);
        fileName->Select();
        return false;
    }
    return true;
}

}  // namespace tv
