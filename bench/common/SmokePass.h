#pragma once

#include <cstdlib>

namespace benchkit {

// The tests run every benchmark once (PELIDOR_BENCH_SMOKE is set for that pass) only to show
// that it still runs; a fixture sized for real figures would set the pace of the whole suite
// on a small machine, so the pass takes the small size.
inline int SmokeOr(int smokeSize, int fullSize)
{
    return std::getenv("PELIDOR_BENCH_SMOKE") != nullptr ? smokeSize : fullSize;
}

} // namespace benchkit
