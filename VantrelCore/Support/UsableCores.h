#pragma once
// How many processors this process may run on. A container, `taskset` or a
// desktop's resource limits often allow fewer than the machine has, and
// starting a thread per machine core there only makes threads take turns.

namespace vantrel {

// The processors the calling thread may run on (threads started from it
// inherit the same set); the machine's count when that can't be read; at least 1.
unsigned usableCores();

} // namespace vantrel
