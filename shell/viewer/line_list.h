#pragma once
// LineList: the lines of one text file, in file order, as a viewer window
// shows them.
//
// Each line holds up to 255 characters (bytes, stored unchanged: no tab
// expansion); an empty line is an empty entry. The list takes at most 16380
// lines of text; after that it may take one closing note ("The rest of this
// file is not shown ..."), so a reader can stop at the cap and say so. The
// lines are packed into blocks of 64 KiB that never move, so a full list
// costs little more than its text and filling it never copies it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/folders.h"

namespace kq::shell {

class LineList {
  public:
    static constexpr std::size_t kMaxLines = 16380;
    static constexpr std::size_t kMaxLineLength = 255;

    LineList() = default;
    LineList(LineList&&) noexcept = default;
    LineList& operator=(LineList&&) noexcept = default;
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // Adds a line, cut at kMaxLineLength. False (and nothing added) when
    // the list already holds kMaxLines lines or its closing note.
    bool Add(std::string_view line);
    // Adds the closing note once, beyond the cap. Nothing after it.
    void AddNote(std::string_view note);

    std::size_t Count() const { return lines_.size(); }
    bool Empty() const { return lines_.empty(); }
    bool Full() const { return Count() >= kMaxLines || noted_; }
    bool HasNote() const { return noted_; }
    // Line i (0-based); i below Count().
    std::string_view At(std::size_t i) const { return lines_[i]; }

  private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    void Push(std::string_view line);
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // bytes taken in the last block
    std::vector<std::string_view> lines_;
    bool noted_ = false;
};

// The note that ends a list cut at the cap.
inline constexpr std::string_view kRestNotShown =
    "... The rest of this file is not shown: a viewer holds 16380 lines at most.";

// The outcome of reading a file into a list.
enum class ReadResult {
    kRead,      // the file was read (up to the cap) and closed
    kNoAccess,  // it could not be opened: the list is untouched
};

// Opens `path` for reading and adds its lines to `list` until the end of the
// file or the cap; a file beyond the cap leaves the rest unread and adds
// kRestNotShown. A file that cannot be opened (missing, a folder, no
// permission) is kNoAccess, and so is anything but a plain file (a pipe, a
// device), which could keep the reader waiting or reading for ever. A read error after opening ends
// the program through the runtime-error path (kq::dos::RuntimeError, 100).
// A relative path is opened from `at`.
ReadResult ReadLines(LineList& list, const kq::dos::Folder& at, std::string_view path);
inline ReadResult ReadLines(LineList& list, std::string_view path) {
    return ReadLines(list, kq::dos::Folder(), path);
}

// ReadLines, and for a file that cannot be opened the single line
// "No access to " + shownName + " file".
LineList ReadLinesOrNoAccess(const kq::dos::Folder& at, std::string_view path,
                             std::string_view shownName);
inline LineList ReadLinesOrNoAccess(std::string_view path, std::string_view shownName) {
    return ReadLinesOrNoAccess(kq::dos::Folder(), path, shownName);
}

}  // namespace kq::shell
