// The workers a JPEG 2000 frame may start: several a core when it is decoded alone (within a
// bound), one share of the cores each when frames are decoded side by side, never none.
#include "codecs/DecoderThreads.h"

#include "base/UsableCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

TEST(DecoderThreads, AloneSeveralACoreSideBySideOneShareEach)
{
    const int cores = UsableCores();
    // Four a core, at most 32 unless there are more cores than that.
    const int alone = cores > 1 ? std::max(cores, std::min(4 * cores, 32)) : 1;
    {
        const codecs::DecoderThreadShare share;
        EXPECT_EQ(share.Threads(), alone);
    }
    for (const int open : {2, 3, 64}) {
        SCOPED_TRACE(open);
        std::vector<std::unique_ptr<codecs::DecoderThreadShare>> shares;
        for (int i = 0; i < open; ++i)
            shares.push_back(std::make_unique<codecs::DecoderThreadShare>());
        for (const auto& share : shares)
            EXPECT_EQ(share->Threads(), std::max(1, cores / open));
    }
    const codecs::DecoderThreadShare again;
    EXPECT_EQ(again.Threads(), alone);
}
