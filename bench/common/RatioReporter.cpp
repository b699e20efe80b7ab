/*
 * Collects the times of finished runs by benchmark name while the console output goes on as usual,
 * then answers ratios from them. Ratios are thus asked for after RunSpecifiedBenchmarks has
 * returned. A name without a usable time yields an empty optional, and printRatio then prints
 * nothing.
 */
#include "common/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace benchkit {

RatioReporter::RatioReporter(Clock clock)
    : m_clock(clock)
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    // Aggregate rows such as a mean are skipped, or they would count as further repetitions. The
    // adjusted times are per iteration in the benchmark's own unit, so both sides of a ratio need
    // the same unit.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            m_times[run.benchmark_name()].push_back(m_clock == Clock::Cpu ? run.GetAdjustedCPUTime()
                                                                          : run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::time(const std::string& name) const
{
    const auto found = m_times.find(name);
    if (found == m_times.end() || found->second.empty())
        return std::nullopt;
    // Repetitions (a program's sides taking turns) count by their median: a stretch of a busy
    // machine that slows one of them moves neither side's figure.
    std::vector<double> times = found->second;
    std::sort(times.begin(), times.end());
    const size_t middle = times.size() / 2;
    // Times 3, 4, 9 give 4; times 3, 4, 9, 10 give (4 + 9) / 2 = 6.5.
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

std::optional<double> RatioReporter::ratio(const std::string& ours, const std::string& peer) const
{
    // Written before the times are looked up, so a pair is listed even when one side did not run.
    if (const char* peers = std::getenv("PELIDOR_BENCH_PEERS"); peers != nullptr && *peers != '\0')
        std::ofstream(peers, std::ios::app) << ours << '\t' << peer << '\n';
    const std::optional<double> a = time(ours);
    const std::optional<double> b = time(peer);
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

void RatioReporter::printRatio(const std::string& what, const std::string& names, const std::string& ours,
                               const std::string& peer, const std::string& aim) const
{
    const std::optional<double> value = ratio(ours, peer);
    if (!value)
        return;
    if (aim.empty())
        std::printf("%s: %s = %.3f\n", what.c_str(), names.c_str(), *value);
    else
        std::printf("%s: %s = %.3f (%s)\n", what.c_str(), names.c_str(), *value, aim.c_str());
}

} // namespace benchkit
