#pragma once
// The installer's copies, made by its own code (no command interpreter).
//
// CopyFolderFiles copies every regular file of one folder into another,
// in name order: the bytes and the permission bits are kept; a symbolic
// link is copied as the file it names; folders and other entries are left
// out. Each copy is written under a hidden temporary name in the target
// folder and renamed to its own name only once it is complete, so a copy
// that fails leaves nothing half-written under the final name (the
// temporary file is removed, also when a signal such as SIGTERM or a
// file-size limit's SIGXFSZ ends the program while the terminal back end
// holds the screen: see dos/ending_signals.h).
//
// Failures throw kq::dos::RuntimeError: a source folder that is missing or
// cannot be read 3 or 5; a source file that cannot be opened 2 (a link to
// nothing) or 5; a read error 100 naming the source; a target folder that
// is missing 3, not writable 5; a write error (a full disk) 101 naming the
// target file.

#include <string_view>

namespace kq::installer {

void CopyFolderFiles(std::string_view from, std::string_view to);

// Copies one file (followed if it is a link) to `target` as above, with
// the permission bits of the source.
void CopyOneFile(std::string_view source, std::string_view target);

// The loop under CopyOneFile: everything readable from `in` is written to
// `out`; failures name `source` (reading, 100) or `target` (writing, 101).
void CopyContents(int in, int out, std::string_view source, std::string_view target);

}  // namespace kq::installer
