#pragma once
// The speaker: a 1000 Hz tone for 1000 ms on DOS.
//
// When standard output is a terminal: the bell (character 7), flushed, then a
// wait of 1000 ms, or KQ_BEEP_MS milliseconds (0: no bell and no wait).
// Not a terminal: nothing.

namespace kq::dos {

void Beep();

}  // namespace kq::dos
