#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace benchkit {

// Console reporter that keeps each benchmark's time, so that a program can end with the
// figure that matters: its own code's time over the peer's, measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Cpu };

    explicit RatioReporter(Clock clock = Clock::Real);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Empty when a benchmark was filtered out or failed.
    std::optional<double> time(const std::string& name) const;
    // Also names peer as the peer of ours for bench/run, which prints every figure beside its
    // peer: one "ours<TAB>peer" line per pair in the file PELIDOR_BENCH_PEERS names.
    std::optional<double> ratio(const std::string& ours, const std::string& peer) const;

    // Prints "<what>: <names> = <ratio>" and the aim in brackets when one is given.
    void printRatio(const std::string& what, const std::string& names, const std::string& ours,
                    const std::string& peer, const std::string& aim = {}) const;

private:
    Clock m_clock;
    // Each repetition's time, in the order they ran.
    std::map<std::string, std::vector<double>> m_times;
};

} // namespace benchkit
