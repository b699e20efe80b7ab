#include "common/TimedPeer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace benchkit {

double PeerSeconds(const std::string& command)
{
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

} // namespace benchkit
