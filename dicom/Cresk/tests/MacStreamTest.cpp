// The stream into a MAC: preamble blocks, and the filter that keeps the length fields of
// encapsulated OB elements out, however the toolkit splits its blocks.
#include "Cresk/MacAlgorithm.h"
#include "Cresk/MacStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps what it is fed.
class Recorder : public CMacAlgorithm {
public:
    Recorder() : CMacAlgorithm(nullptr) {}
    // Bytes are appended in call order and not hashed, so a test can compare exactly what reached
    // the MAC, however the stream cut its updates.
    bool Update(const unsigned char* bytes, size_t count) override
    {
        fed.insert(fed.end(), bytes, bytes + count);
        return true;
    }
    int GetTypeId() const override { return 0; }
    int GetDigestSize() const override { return 0; }
    Bytes fed;
};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// (7FE0,0010) OB of undefined length: an empty offset table, two fragments, the delimiter.
const Bytes kHead = {0xE0, 0x7F, 0x10, 0x00, 'O', 'B', 0, 0};
// The length fields stand apart from tags and values, so that the expected stream can be written
// as the same pieces without them.
const Bytes kUndefined = {0xFF, 0xFF, 0xFF, 0xFF};
const Bytes kItem = {0xFE, 0xFF, 0x00, 0xE0};
const Bytes kDelimiter = {0xFE, 0xFF, 0xDD, 0xE0};
const Bytes kZero = {0, 0, 0, 0};
const Bytes kFour = {4, 0, 0, 0};
const Bytes kTwo = {2, 0, 0, 0};
const Bytes kFragment1 = {1, 2, 3, 4};
const Bytes kFragment2 = {5, 6};
// Built at start-up from the constants above, so it must stay below them: globals of one file are
// initialised in the order of their definition.
const Bytes kEncoded = Cat({kHead, kUndefined, kItem, kZero, kItem, kFour, kFragment1, kItem, kTwo, kFragment2,
                            kDelimiter, kZero});
// Of the 50 encoded bytes 30 remain. The five length fields of four bytes each are gone
// (undefined, 0, 4, 2 and the delimiter's 0); tags, the VR with its two reserved bytes and the
// fragment values stay.
const Bytes kExpected = Cat({kHead, kItem, kItem, kFragment1, kItem, kFragment2, kDelimiter});

// Feeds the bytes in blocks of the given size.
bool Stream(CMacStream& stream, const Bytes& bytes, size_t block)
{
    // The last block is cut to what is left: 50 bytes in blocks of 8 make six full blocks and one
    // of 2. A block size of 0 would never advance.
    for (size_t at = 0; at < bytes.size(); at += block)
        if (!stream.Write(bytes.data() + at, std::min(block, bytes.size() - at)))
            return false;
    return true;
}

TEST(MacStream, EncapsulatedElementGoesInWithoutLengthsForEveryBlockSize)
{
    // Size 1 splits inside each tag, length and fragment, size 50 passes the element in one call;
    // the filter has to carry its state from one Write to the next.
    for (size_t block = 1; block <= kEncoded.size(); ++block) {
        Recorder mac;
        CMacStream stream(mac, true);
        ASSERT_TRUE(Stream(stream, kEncoded, block)) << block;
        EXPECT_TRUE(stream.Finish()) << block;
        EXPECT_EQ(mac.fed, kExpected) << "block size " << block;
    }
}

TEST(MacStream, OtherElementsGoInWhole)
{
    // OB of defined length through the filter, and any element without it.
    const Bytes ob = {0x09, 0x00, 0x10, 0x10, 'O', 'B', 0, 0, 2, 0, 0, 0, 0xAA, 0xBB};
    const Bytes us = {0x28, 0x00, 0x10, 0x00, 'U', 'S', 2, 0, 8, 0};
    // The OB has a defined length of 2, so its length field must come through even with the filter
    // on. The US element runs with the filter off.
    for (const auto& [bytes, filter] : {std::pair{ob, true}, {us, false}}) {
        for (size_t block = 1; block <= bytes.size(); ++block) {
            Recorder mac;
            CMacStream stream(mac, filter);
            ASSERT_TRUE(Stream(stream, bytes, block));
            EXPECT_TRUE(stream.Finish());
            EXPECT_EQ(mac.fed, bytes);
        }
    }
}

TEST(MacStream, PreambleBlockIsLeftOutOnlyAsTheFirstBlock)
{
    // 128 zero bytes and the four letters make the 132 bytes that open a Part 10 file, written
    // below as a block of their own.
    Bytes preamble(128, 0);
    preamble.insert(preamble.end(), {'D', 'I', 'C', 'M'});
    const Bytes us = {0x28, 0x00, 0x10, 0x00, 'U', 'S', 2, 0, 8, 0};
    Recorder first;
    CMacStream leading(first, false);
    ASSERT_TRUE(leading.Write(preamble.data(), preamble.size()));
    ASSERT_TRUE(leading.Write(us.data(), us.size()));
    EXPECT_EQ(first.fed, us);
    Recorder later;
    CMacStream following(later, false);
    ASSERT_TRUE(following.Write(us.data(), us.size()));
    ASSERT_TRUE(following.Write(preamble.data(), preamble.size()));
    // After an element the same 132 bytes are ordinary content and must reach the MAC.
    EXPECT_EQ(later.fed, Cat({us, preamble}));
}

TEST(MacStream, UnexpectedContentEndsTheStreamWithoutFeedingLengths)
{
    const Bytes notAnItem = {0x08, 0x00, 0x16, 0x00, 4, 0, 0, 0};
    const Bytes undefinedItem = Cat({kItem, kUndefined});
    // `writes` tells where the error shows: content that cannot be right is refused by a Write,
    // whereas a stream that merely stops early is noticed only by Finish.
    const struct {
        const char* what;
        Bytes bytes;
        bool writes;
    } cases[] = {
        {"another tag where an item is expected", Cat({kHead, kUndefined, notAnItem, kFragment1}), false},
        {"an item of undefined length", Cat({kHead, kUndefined, undefinedItem, kFragment1}), false},
        {"bytes after the delimiter", Cat({kEncoded, kFragment1}), false},
        {"ends inside an item header", Cat({kHead, kUndefined, kItem, Bytes{4, 0}}), true},
        {"ends inside a fragment", Cat({kHead, kUndefined, kItem, kFour, Bytes{1, 2}}), true},
        {"ends inside the element header", Bytes(kHead.begin(), kHead.begin() + 6), true},
    };
    for (const auto& c : cases) {
        for (size_t block : {size_t{1}, size_t{3}, c.bytes.size()}) {
            Recorder mac;
            CMacStream stream(mac, true);
            EXPECT_EQ(Stream(stream, c.bytes, block), c.writes) << c.what;
            EXPECT_FALSE(stream.Finish()) << c.what;
            // No length field ever went in: at most tags, VR and values.
            for (const Bytes& length : {kUndefined, kFour})
                EXPECT_EQ(std::search(mac.fed.begin(), mac.fed.end(), length.begin(), length.end()),
                          mac.fed.end())
                    << c.what;
            // Once refused, nothing more is taken.
            const size_t before = mac.fed.size();
            // A refusal has to be lasting, or bytes after the bad spot would be hashed as if they
            // belonged to the element.
            if (!c.writes) {
                EXPECT_FALSE(stream.Write(kFragment1.data(), kFragment1.size()));
                EXPECT_EQ(mac.fed.size(), before);
            }
        }
    }
}

} // namespace
