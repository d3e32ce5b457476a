#pragma once
// Files a run writes, safe beside other runs on the same installation.
//
// Several programs may run at once on one installation (the engine over
// many files in parallel, two front ends, a front end beside a script), and
// they write to the same results folder. Two kinds of file are written:
//
// - An appended file (the daily result file): every run adds its block at
//   the end. A block is what is written between opening and Close. It
//   reaches the file whole, at the file's true end at that moment, never
//   mixed with another run's lines, and no run overwrites another's. The
//   lines are gathered privately (in memory, then in an unlinked file beside
//   the target when a block grows large) and appended under an exclusive
//   lock of the file at Close. When no other run holds the lock, a large
//   block instead takes it at once and goes straight to the file, so a run
//   alone writes no byte twice. The lock is never waited for while a block
//   is only being gathered: runs beside each other count and search in
//   parallel and meet only for the append.
//
// - A file of one run (protein result files, mistakes files): created or
//   emptied by name and written by that run alone. While it is open, it is
//   locked; another run that would create the same file ends with runtime
//   error 5, "file in use", before it empties it.
//
// - A replaced file (the options files, the counter's save file): written
//   whole to a temporary file beside it (".NAME.part-XXXXXX", same folder,
//   so the same file system) and renamed over the old file at Close, so
//   readers see the old file or the new one, never a part. A write or a
//   Close that fails removes the temporary file and leaves the old file as
//   it was (or none, where there was none). The counter's save file is also
//   locked as a run's own file while it is written.
//
// Both write CR LF lines, buffer their writes and report every failure
// through the runtime-error path (kq::dos::RuntimeError with the file's
// name): opening as kq::dos::TextFile does (2, 3, 5, ...), writing 101.
// Locks are advisory (flock): every KQ program takes them. Where the file
// system offers no lock, the files are written as without one.

#include <memory>
#include <string>
#include <string_view>

namespace kq {

class OutputFile {
  public:
    OutputFile();
    // Unclosed: the file is closed as by Close, but a failure is not
    // reported (an appended block still reaches the file whole); a replaced
    // file is abandoned instead, and the old file stays as it was.
    ~OutputFile();
    OutputFile(OutputFile&&) noexcept;
    OutputFile& operator=(OutputFile&&) noexcept;

    // The daily result file's opening rule, in the current folder: try to
    // open `name` for reading; when that fails because it is missing,
    // create it empty (a file another run creates at the same moment is
    // kept), otherwise open it for appending (a file that exists but cannot
    // be written: 5). What is written is one block, appended at Close: an
    // end-of-file mark among the file's last 128 bytes cuts the file at the
    // first such mark, and a file whose last line has no line end gets CR
    // LF, before the block's first line. A block of no lines leaves the
    // file as it is.
    static OutputFile AppendBlock(std::string_view name);

    // Creates or empties `name` as this run's own file. Another run holding
    // it: runtime error 5, reason "file in use", and the file is untouched.
    static OutputFile CreateOwn(std::string_view name);

    // Writes `name` anew as a replaced file (see above): a regular file of
    // that name keeps its permission bits, a new one gets 0666 less the
    // umask. A file that exists but cannot be written (a read-only file): 5,
    // and it is untouched; one that is not a regular file (a device, a
    // pipe) is written in place. An OutputFile of this kind destroyed
    // without Close leaves the old file whole.
    static OutputFile ReplaceWhole(std::string_view name);
    // The same, and the file is this run's own while it is written: another
    // run holding it gives runtime error 5, reason "file in use".
    static OutputFile ReplaceOwn(std::string_view name);

    bool IsOpen() const;
    const std::string& Name() const;

    void Write(std::string_view text);
    void WriteLine(std::string_view text = {});  // text + CR LF

    // Appends the block (AppendBlock) or writes what is buffered, and
    // closes. 101 when the lines cannot be written. No-op when not open.
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kq
