// The peak resident memory of a peer's whole process and of a reader run in a process of its
// own, side by side in one run. A process forked from the benchmark program, or started by one
// forked from it, counts the program's own peak as its own: the processes are started by a
// launcher forked while the program is still small.
#pragma once

#include <string>

namespace benchkit {

// Forks the launcher; call first in main, before the benchmarks make their files.
void StartPeakLauncher();

// The peak resident memory in MB of the shell command's process (its output dropped); negative
// when it failed.
double PeakMegabytesOfCommand(const std::string& command);

// The same for this program run again with the arguments (each one word of the shell): a main
// that takes them runs one reader and ends, true with status 0.
double PeakMegabytesOfThisProgram(const std::string& arguments);

} // namespace benchkit
