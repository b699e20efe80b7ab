#include "common/RatioReporter.h"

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
    // Repetitions of one benchmark are averaged: a program that lets them take turns with its
    // peer's compares the two means.
    for (const Run& run : runs)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            Times& times = m_times[run.benchmark_name()];
            times.sum += m_clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            ++times.count;
        }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::time(const std::string& name) const
{
    const auto found = m_times.find(name);
    if (found == m_times.end())
        return std::nullopt;
    return found->second.sum / found->second.count;
}

std::optional<double> RatioReporter::ratio(const std::string& ours, const std::string& peer) const
{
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
