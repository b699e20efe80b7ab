/*
 * Runs peer programs through the shell and feeds their time to the benchmark library as manual
 * time. One pair of functions trusts the seconds that the peer prints, the other clocks the whole
 * process from outside. Benchmarks that use either runner must be registered with UseManualTime,
 * or the times set here are not the ones reported.
 */
#include "common/TimedPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace benchkit {

double PeerSeconds(const std::string& command)
{
    // The deleter closes the pipe on every return path and waits for the peer to end; it is not
    // called when popen gave null.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char line[64] = {};
    if (!pipe || std::fgets(line, sizeof(line), pipe.get()) == nullptr)
        return -1.0;
    return std::atof(line);
}

void RunTimedPeer(benchmark::State& state, const std::string& command, const char* failure)
{
    for (auto _ : state) {
        const double seconds = PeerSeconds(command);
        if (seconds < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

double PeerProcessMs(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RunPeerProcess(benchmark::State& state, const std::string& command, const char* failure)
{
    for (auto _ : state) {
        const double ms = PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError(failure);
            return;
        }
        // SetIterationTime takes seconds: 1500 ms is passed as 1.5.
        state.SetIterationTime(ms / 1000.0);
    }
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word opened again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace benchkit
