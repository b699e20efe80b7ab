#include "codecs/DecoderThreads.h"

#include "base/UsableCores.h"

#include <algorithm>
#include <atomic>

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
    return std::max(1, UsableCores() / std::max(1, g_openDecoders.load()));
}

}  // namespace codecs
