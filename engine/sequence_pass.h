#pragma once
// The end of one pass over the sequence file.
//
// Every analysis reads the sequence file whole, from its first byte to its
// end, once or several times. A file that shrinks or grows while the run
// reads it (another program writing it) would give results of two different
// files, so each pass checks that it read exactly the size the file had when
// it was opened.

#include <cstdint>

namespace kq::dos {
class RecordFile;
}

namespace kq::engine {

// A pass that read `bytesRead` bytes of `sequence` ends here: any other
// count than the file's size at opening throws runtime error 100 (disk read
// error) naming the sequence file. The lines the pass wrote stay written.
void EndSequencePass(const kq::dos::RecordFile& sequence, std::uint64_t bytesRead);

}  // namespace kq::engine
