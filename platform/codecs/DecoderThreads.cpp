#include "codecs/DecoderThreads.h"

#include "base/UsableCores.h"

#include <algorithm>
#include <atomic>

namespace codecs {
namespace {

std::atomic<int> g_openDecoders{0};

// A frame decoded alone spreads over several workers a core. Each of the decoder's stages ends
// when its last worker does: with one worker a core, a core taken for a moment by another
// thread (the window being laid out, the X server) held the whole stage back, its share of the
// work waiting for it while the other cores stood idle; with more, that share goes to the
// others. A 2500 x 3000 frame's first picture on two cores came 15 % sooner with four a core.
// A machine of many cores has workers enough to spread over well before four a core.
constexpr int kWorkersPerCoreAlone = 4;
constexpr int kMostWorkersAlone = 32;

}  // namespace

DecoderThreadShare::DecoderThreadShare()
{
    ++g_openDecoders;
}

DecoderThreadShare::~DecoderThreadShare()
{
    --g_openDecoders;
}

int DecoderThreadShare::Threads() const
{
    const int cores = UsableCores();
    const int open = std::max(1, g_openDecoders.load());
    if (open == 1 && cores > 1)
        return std::max(cores, std::min(cores * kWorkersPerCoreAlone, kMostWorkersAlone));
    return std::max(1, cores / open);
}

}  // namespace codecs
