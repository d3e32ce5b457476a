#pragma once
// The three standard descriptors at start-up.
//
// A program started with standard input, output or error closed would have
// its first opened file take that descriptor, and the screen text or the
// runtime's report would then be written into the file. Every program calls
// EnsureStandardDescriptors first in main, before anything else is opened.

namespace kq::dos {

// Makes sure descriptors 0, 1 and 2 are open: each one that is closed is
// opened on /dev/null (0 for reading, 1 and 2 for writing); open ones are
// left as they are. When /dev/null cannot be opened the program cannot run
// safely: RuntimeError with the number of the failure, naming /dev/null.
void EnsureStandardDescriptors();

}  // namespace kq::dos
