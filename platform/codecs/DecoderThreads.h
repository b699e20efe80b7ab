// The cores this thread may run on, shared among the decoders open at the same time: one
// image alone gets all of them (several workers on each), frames decoded side by side by
// several workers get one each instead of oversubscribing. Internal to this layer.
#pragma once

namespace codecs {

// Counts as an open decoder for as long as it lives.
class DecoderThreadShare {
public:
    DecoderThreadShare();
    ~DecoderThreadShare();
    DecoderThreadShare(const DecoderThreadShare&) = delete;
    DecoderThreadShare& operator=(const DecoderThreadShare&) = delete;

    // The workers this decoder may start: four a core (32 at most, one a core at least) when it
    // is alone on more than one core, else its share of the cores, at least 1.
    int Threads() const;
};

}  // namespace codecs
