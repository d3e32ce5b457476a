#pragma once
// The speaker: a 1000 Hz tone for 1000 ms on DOS.
//
// When the console's output is a terminal: the bell (character 7), flushed,
// then a wait of 1000 ms, or KQ_BEEP_MS milliseconds (0: no bell and no
// wait; a value that is not a decimal number keeps 1000; at most 60000).
// Not a terminal: nothing, and no wait.

namespace kq::dos {

class Console;

// Beeps on the process console.
void Beep();
// Beeps on `console` (tests give a console on a pseudo-terminal).
void Beep(Console& console);

// The wait of one beep in milliseconds, from KQ_BEEP_MS.
int BeepMilliseconds();

}  // namespace kq::dos
