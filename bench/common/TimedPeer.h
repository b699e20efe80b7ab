#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace benchkit {

// A peer process (a Python loop, mostly) that times its own work and prints the seconds on its
// first line, so that the start of the interpreter is not counted. Negative when the command did
// not run or printed nothing.
double PeerSeconds(const std::string& command);

// Runs the command once per iteration and takes its printed seconds as the manual time; the
// benchmark ends with `failure` when the peer does not run.
void RunTimedPeer(benchmark::State& state, const std::string& command, const char* failure);

// A peer's whole process (a command of the shell, its output dropped), in ms; negative when it
// failed.
double PeerProcessMs(const std::string& command);

// Runs the command once per iteration and takes its whole process as the manual time; the
// benchmark ends with `failure` when the command fails.
void RunPeerProcess(benchmark::State& state, const std::string& command, const char* failure);

// The text as one word of the shell, quoted.
std::string ShellQuoted(const std::string& text);

// The middle of the values (the upper one of an even count); 0 for none. Figures timed in turn
// with their peers on a loaded machine are quoted by their medians.
double Median(std::vector<double> values);

} // namespace benchkit
