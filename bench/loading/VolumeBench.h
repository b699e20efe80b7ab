// The volume benchmarks' closing figures and the end of their fixture, called by the
// program's main after the runs.
#pragma once

namespace benchkit {
class RatioReporter;
}

namespace volumebench {

void PrintVolumeRatios(const benchkit::RatioReporter& reporter);
// Stops the servers and removes the series; nothing when no volume benchmark ran.
void Teardown();

} // namespace volumebench
