#include "codecs/DecoderThreads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace codecs {
namespace {

std::atomic<int> g_openDecoders{0};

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
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return std::max(1, cores / std::max(1, g_openDecoders.load()));
}

}  // namespace codecs
