// The cores this thread may run on, shared among the decoders open at the same time: one
// image alone gets all of them, frames decoded side by side by several workers get one each
// instead of oversubscribing. Internal to this layer.
#pragma once

namespace codecs {

// Counts as an open decoder for as long as it lives.
class DecoderThreadShare {
public:
    DecoderThreadShare();
    ~DecoderThreadShare();
    DecoderThreadShare(const DecoderThreadShare&) = delete;
    DecoderThreadShare& operator=(const DecoderThreadShare&) = delete;

    // This decoder's share of the cores, at least 1.
    int Threads() const;
};

}  // namespace codecs
