#include "shell/viewer/line_list.h"

#include <algorithm>
#include <system_error>

#include "dos/runtime_error.h"
#include "dos/text_file.h"

namespace kq::shell {

void LineList::Push(std::string_view line) {
    if (line.empty()) {
        lines_.emplace_back();
        return;
    }
    if (kBlockSize - used_ < line.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(line.begin(), line.end(), at);
    used_ += line.size();
    lines_.emplace_back(at, line.size());
}

bool LineList::Add(std::string_view line) {
    if (Full())
        return false;
    Push(line.substr(0, std::min(line.size(), kMaxLineLength)));
    return true;
}

void LineList::AddNote(std::string_view note) {
    if (noted_)
        return;
    Push(note.substr(0, std::min(note.size(), kMaxLineLength)));
    noted_ = true;
}

ReadResult ReadLines(LineList& list, const dos::Folder& at, std::string_view path) {
    // Only a plain file is shown: a pipe would wait for a writer and a
    // device such as /dev/zero would never end. Opening for reading refuses
    // both without waiting and without reading them.
    dos::TextFile file;
    try {
        file = dos::TextFile::OpenRead(at, path);
    } catch (const dos::RuntimeError&) {
        // A file that cannot be shown is said so in the window; the program
        // goes on.
        return ReadResult::kNoAccess;
    }
    while (!file.Eof()) {
        if (list.Full()) {
            list.AddNote(kRestNotShown);
            break;
        }
        list.Add(file.ReadLine(LineList::kMaxLineLength));
    }
    file.Close();
    return ReadResult::kRead;
}

LineList ReadLinesOrNoAccess(const dos::Folder& at, std::string_view path,
                             std::string_view shownName) {
    LineList list;
    if (ReadLines(list, at, path) == ReadResult::kNoAccess)
        list.Add("No access to " + std::string(shownName) + " file");
    return list;
}

}  // namespace kq::shell
