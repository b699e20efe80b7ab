/*
 * Checks the stream of tagged elements that CVPresentationStateAgent writes to a CMemFile and
 * reads back. An element is a two-byte tag, a four-byte length and the data, all low byte first;
 * one saved with size 0 is a marker and consists of the tag alone. SetTarget records the file's
 * length and returns to its start, so a test calls it again between writing and reading. Reading
 * alternates GetNextTag with a load or a skip, except after a marker, which has nothing to load.
 * Expected bytes are spelled out or parsed by a separate reader, so that an error shared by the
 * agent's writer and loader still shows.
 */
#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A reader written from the element layout alone: it knows which tags are markers.
struct Element {
    // The data is empty for a marker.
    unsigned tag;
    Bytes data;
};

// The stream does not say which tags are markers, so the caller lists them. Returns nullopt when a
// tag, length or data is cut short; an empty stream gives an empty list.
std::optional<std::vector<Element>> ReadIndependently(const Bytes& bytes, const std::vector<unsigned>& markers)
{
    std::vector<Element> elements;
    size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 2)
            return std::nullopt;
        // Low byte first: C7 16 becomes 0x16C7, which is 5831.
        Element e{static_cast<unsigned>(bytes[pos] | (bytes[pos + 1] << 8)), {}};
        pos += 2;
        bool marker = false;
        for (unsigned m : markers)
            marker = marker || m == e.tag;
        if (!marker) {
            if (bytes.size() - pos < 4)
                return std::nullopt;
            // The top byte is widened to unsigned before the shift, because a value of 0x80 or
            // more shifted by 24 would not fit a signed int.
            const std::uint32_t length = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) |
                                         (static_cast<std::uint32_t>(bytes[pos + 3]) << 24);
            pos += 4;
            // Compares the length with the bytes left rather than adding it to pos, so a huge
            // length cannot wrap around.
            if (bytes.size() - pos < length)
                return std::nullopt;
            e.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                          bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
            pos += length;
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

// Copies the whole file whatever its current position is.
Bytes Content(const CMemFile& file)
{
    return Bytes(file.Data().begin(), file.Data().end());
}

TEST(PresentationStateAgentTest, OneObjectIsExactlyFourteenBytes)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(agent.GetTarget(), &file);
    agent.SaveElement(5831, 0, nullptr);
    const std::int32_t value = 300;
    // The value's bytes go out as they lie in memory, so the expected array assumes a
    // little-endian machine.
    agent.SaveElement(10701, sizeof(value), reinterpret_cast<const unsigned char*>(&value));
    agent.SaveElement(5832, 0, nullptr);

    // Opening marker 2 bytes, then tag 2, length 4 and value 4, then closing marker 2: 14 in all.
    // The value 300 is 0x012C and appears as 2C 01 00 00.
    const Bytes expected = {0xC7, 0x16, 0xCD, 0x29, 0x04, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0xC8, 0x16};
    EXPECT_EQ(Content(file), expected);

    const auto elements = ReadIndependently(Content(file), {5831, 5832});
    ASSERT_TRUE(elements.has_value());
    ASSERT_EQ(elements->size(), 3u);
    EXPECT_EQ((*elements)[0].tag, 5831u);
    EXPECT_EQ((*elements)[1].tag, 10701u);
    EXPECT_EQ((*elements)[1].data, (Bytes{0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ((*elements)[2].tag, 5832u);
}

TEST(PresentationStateAgentTest, TextsAreUtf16WithOneNul)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    agent.SaveText(20, L"ab");
    agent.SaveText(21, L"");
    agent.SaveText(22, L"\u00e9\u4e2d");
    // The length counts bytes and includes the closing NUL: "ab" is three units, so 6. An empty
    // text still has length 2, which keeps it distinct from a marker.
    const Bytes expected = {0x14, 0x00, 0x06, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00, 0x00, 0x00,
                            0x15, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x16, 0x00, 0x06, 0x00, 0x00, 0x00, 0xE9, 0x00, 0x2D, 0x4E, 0x00, 0x00};
    EXPECT_EQ(Content(file), expected);

    // Reading uses a second file built from the written bytes, so only the content carries over.
    CMemFile input(file.Data().data(), static_cast<UINT>(file.Data().size()));
    agent.SetTarget(&input);
    CString text;
    EXPECT_EQ(agent.GetNextTag(), 20);
    EXPECT_TRUE(agent.LoadText(text));
    EXPECT_EQ(text, L"ab");
    EXPECT_EQ(agent.GetNextTag(), 21);
    EXPECT_TRUE(agent.LoadText(text));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(agent.GetNextTag(), 22);
    EXPECT_TRUE(agent.LoadText(text));
    EXPECT_EQ(text, L"\u00e9\u4e2d");
    EXPECT_EQ(agent.GetNextTag(), -1);
}

TEST(PresentationStateAgentTest, ReadsBackWhatItWrote)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    const double zoom = 1.75;
    const std::int32_t rect[4] = {1, -2, 300, 400};
    // Tag 250 is a marker at both ends of the block, so the reader goes straight on to the next
    // tag after it.
    agent.SaveElement(250, 0, nullptr);
    agent.SaveElement(1, sizeof(zoom), reinterpret_cast<const unsigned char*>(&zoom));
    agent.SaveElement(2, sizeof(rect), reinterpret_cast<const unsigned char*>(rect));
    agent.SaveElement(250, 0, nullptr);

    agent.SetTarget(&file); // records the length, back to the start
    double zoomRead = 0;
    std::int32_t rectRead[4] = {};
    EXPECT_EQ(agent.GetNextTag(), 250);
    EXPECT_EQ(agent.GetNextTag(), 1);
    EXPECT_TRUE(agent.LoadElement(zoomRead));
    EXPECT_EQ(agent.GetNextTag(), 2);
    // The whole array is loaded as one element of 16 bytes, matching the sizeof used when it was
    // saved.
    EXPECT_TRUE(agent.LoadElement(rectRead));
    EXPECT_EQ(agent.GetNextTag(), 250);
    EXPECT_EQ(agent.GetNextTag(), -1);
    // The end can be asked for repeatedly and stays -1.
    EXPECT_EQ(agent.GetNextTag(), -1);
    EXPECT_DOUBLE_EQ(zoomRead, 1.75);
    EXPECT_EQ(std::memcmp(rect, rectRead, sizeof(rect)), 0);
}

TEST(PresentationStateAgentTest, EmptyFileAndOverwriteFromTheStart)
{
    CMemFile empty;
    CVPresentationStateAgent agent;
    agent.SetTarget(&empty);
    EXPECT_EQ(agent.GetNextTag(), -1);
    EXPECT_EQ(agent.GetDataLength(), 0u);

    const unsigned char old[] = {1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile file(old, sizeof(old));
    // Leaves the position at the end, so the check shows that attaching moves it back to the
    // start.
    file.SeekToEnd();
    agent.SetTarget(&file);
    agent.SaveElement(0x0201, 0, nullptr);
    // Only the two tag bytes are replaced; the remaining six stay, as writing does not shorten the
    // file.
    EXPECT_EQ(Content(file), (Bytes{0x01, 0x02, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(PresentationStateAgentTest, ReadingStopsAtTheRecordedLength)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    agent.SaveElement(7, 0, nullptr);
    agent.SetTarget(&file); // two bytes recorded
    file.SeekToEnd();
    const unsigned char more[] = {9, 0};
    file.Write(more, 2); // written after attaching: not part of the stream
    // Rewinds the file directly, because another SetTarget would record four bytes and let 09 00
    // be read as tag 9.
    file.SeekToBegin();
    EXPECT_EQ(agent.GetNextTag(), 7);
    EXPECT_EQ(agent.GetNextTag(), -1);
}

struct BadStreamCase {
    const char* name;
    Bytes bytes;
};

class AgentBadStreamTest : public ::testing::TestWithParam<BadStreamCase> {};

// Truncated and oversized streams: the loader reports failure, keeps the caller's storage
// intact and ends at -1 instead of reading beyond the stream.
TEST_P(AgentBadStreamTest, FailsCleanly)
{
    const Bytes& bytes = GetParam().bytes;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    int tags = 0;
    int loaded = 0;
    for (int tag = agent.GetNextTag(); tag >= 0; tag = agent.GetNextTag()) {
        // Bounds the loop, so a reader that never reaches -1 fails the test instead of running
        // forever.
        ASSERT_LT(++tags, 10);
        // The middle element is the storage offered to the loader; the outer two must keep -1, or
        // the loader wrote outside its four bytes.
        std::int32_t guard[3] = {-1, -1, -1};
        if (agent.LoadElement(reinterpret_cast<unsigned char*>(&guard[1]), sizeof(std::int32_t)))
            ++loaded;
        EXPECT_EQ(guard[0], -1);
        EXPECT_EQ(guard[2], -1);
    }
    EXPECT_EQ(loaded, 0);
    // Even a failed load ends with the whole stream consumed: the last table case claims 8 bytes
    // for 4 of storage, fails, and still ends at position 14.
    EXPECT_EQ(file.GetPosition(), bytes.size());
}

// The first five streams break off inside the tag, the length or the data; the last is complete
// but larger than the storage.
INSTANTIATE_TEST_SUITE_P(
    Table, AgentBadStreamTest,
    ::testing::Values(BadStreamCase{"half_tag", {0xCD}},
                      BadStreamCase{"tag_without_length", {0xCD, 0x29}},
                      BadStreamCase{"short_length", {0xCD, 0x29, 0x04, 0x00}},
                      BadStreamCase{"short_data", {0xCD, 0x29, 0x04, 0x00, 0x00, 0x00, 0x2C, 0x01}},
                      BadStreamCase{"huge_length", {0xCD, 0x29, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x00}},
                      BadStreamCase{"longer_than_storage", {0xCD, 0x29, 0x08, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const ::testing::TestParamInfo<BadStreamCase>& info) { return std::string(info.param.name); });

TEST(PresentationStateAgentTest, LongerValueIsSteppedOverAndTheNextIsRead)
{
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    const std::int64_t wide = 0x1122334455667788;
    const std::int32_t narrow = 5;
    agent.SaveElement(1, sizeof(wide), reinterpret_cast<const unsigned char*>(&wide));
    agent.SaveElement(2, sizeof(narrow), reinterpret_cast<const unsigned char*>(&narrow));
    agent.SaveElement(3, sizeof(narrow), reinterpret_cast<const unsigned char*>(&narrow));
    agent.SetTarget(&file);

    std::int32_t value = -1;
    EXPECT_EQ(agent.GetNextTag(), 1);
    // Eight stored bytes do not fit a four-byte value: the load fails and leaves the value alone,
    // but the data is passed over, so the next tag is found.
    EXPECT_FALSE(agent.LoadElement(value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(agent.GetNextTag(), 2); // still in step with the stream
    EXPECT_TRUE(agent.LoadElement(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(agent.GetNextTag(), 3); // an element the reader does not keep
    EXPECT_TRUE(agent.SkipElement());
    EXPECT_EQ(agent.GetNextTag(), -1);
    // With no element left there is nothing to skip, and the answer is false.
    EXPECT_FALSE(agent.SkipElement());
}

TEST(PresentationStateAgentTest, TruncatedTextFails)
{
    const Bytes bytes = {0x14, 0x00, 0x06, 0x00, 0x00, 0x00, 0x61, 0x00};
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    CString text = L"old";
    EXPECT_EQ(agent.GetNextTag(), 0x14);
    EXPECT_FALSE(agent.LoadText(text));
    // The length claims 6 bytes and 2 are present. Unlike LoadElement, a failed LoadText does not
    // keep the old value but empties the text.
    EXPECT_EQ(text, L"");
    EXPECT_EQ(agent.GetNextTag(), -1);
}

// Each call has to cope with a missing target: saving does nothing, and reading reports the end,
// zero bytes or false.
TEST(PresentationStateAgentTest, WithoutTargetNothingHappens)
{
    CVPresentationStateAgent agent;
    agent.SaveElement(1, 0, nullptr);
    EXPECT_EQ(agent.GetNextTag(), -1);
    EXPECT_EQ(agent.GetDataLength(), 0u);
    unsigned char buffer[2];
    EXPECT_EQ(agent.GetData(2, buffer), 0u);
    EXPECT_FALSE(agent.LoadElement(buffer, 2));
}

} // namespace
