// The decoded pixel store: image kinds from dump2dcm headers, frames normalised in place against
// numpy and pydicom, the copy through the modality table against pydicom's apply_modality_lut,
// the process-wide table manager, frame locks and the release of the records.
#include "InstanceTestKit.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVMemoryManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/LMlutManager.h"
#include "api/instance/LMlutTable.h"
#include "base/Exception.h"
#include "base/VirtualMemory.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace pixelstoretest {

namespace fs = std::filesystem;
using instancetest::MakeObject;
using instancetest::Scratch;

// A file that cannot be opened gives an empty vector, so callers compare sizes before they compare
// bytes.
std::vector<BYTE> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block as the memory manager hands it out; the store releases it with the record.
BYTE* Block(const std::vector<BYTE>& bytes, size_t size = 0)
{
    // With a size of 0 the block is as long as the bytes. A given size wins, so Block({}, 64) is a
    // 64-byte block with nothing copied into it.
    const size_t length = size != 0 ? size : bytes.size();
    auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    // The copy takes the smaller of the two lengths, so it neither reads past the bytes nor writes
    // past the block.
    if (block != nullptr && !bytes.empty())
        std::memcpy(block, bytes.data(), std::min(length, bytes.size()));
    return block;
}

// The record takes over the object. The constructor with a plain pointer, used further down, only
// borrows it.
std::unique_ptr<CLHeaderData> Header(std::unique_ptr<CDcmObject> object)
{
    return std::make_unique<CLHeaderData>(L"CVLOADER", std::move(object));
}

// Checks how the kind is chosen, and that it survives the header it was derived from.
TEST(PixelStoreTest, ImageKindsFromTheHeader)
{
    instancetest::Session session;
    ASSERT_TRUE(session.Started());
    const fs::path folder = Scratch("store_kinds");
    // PALETTE COLOR gives 4 with the SOP class ending in 11.1 and 2 with the other one. MONOCHROME
    // with COLOR or MIXED in (0008,9205) gives 3, but only together with the palette descriptor
    // (0028,1101); with one of the two missing it is 1. A complete overlay group gives 5, also in
    // group 6002.
    const struct {
        std::vector<std::string> lines;
        unsigned int kind;
    } cases[] = {
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.11.1]", "(0028,0004) CS [PALETTE COLOR]"}, 4},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [PALETTE COLOR]"}, 2},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [RGB]"}, 1},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME2]", "(0008,9205) CS [COLOR]",
          "(0028,1101) US 256\\0\\16"},
         3},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME1]", "(0008,9205) CS [MIXED]",
          "(0028,1101) US 256\\0\\16"},
         3},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME2]", "(0008,9205) CS [COLOR]"}, 1},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME2]", "(0028,1101) US 256\\0\\16"},
         1},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME2]", "(6002,0010) US 4",
          "(6002,0011) US 4", "(6002,0100) US 1"},
         5},
        // Overlays win over every other kind; an incomplete group is no overlay.
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.11.1]", "(6000,0010) US 4", "(6000,0011) US 4",
          "(6000,0100) US 1"},
         5},
        {{"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]", "(0028,0004) CS [MONOCHROME2]", "(6000,0010) US 4",
          "(6000,0011) US 4", "(6000,0100) US 0"},
         1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counter goes up here, so the files of the first case are K0, U1 and V1. The prefixes
        // keep the three files of a case apart.
        std::unique_ptr<CDcmObject> object = MakeObject(folder / ("K" + std::to_string(n++)), c.lines);
        ASSERT_NE(object, nullptr);
        CLImage store;
        // Taken before the move, to check that the store hands out the very object it was given.
        CDcmObject* raw = object.get();
        store.SetHeaderData(Header(std::move(object)));
        EXPECT_EQ(store.GetImageKind(), c.kind) << c.lines[1];
        EXPECT_EQ(store.GetDcmObject(), raw);
        store.SetHeaderData(nullptr);
        EXPECT_EQ(store.GetDcmObject(), nullptr);
        // The header is gone, yet the kind is still that of the last header.
        EXPECT_EQ(store.GetImageKind(), c.kind);
        // A header record without an object is plain.
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::unique_ptr<CDcmObject>()));
        EXPECT_EQ(store.GetImageKind(), CLImage::kKindPlain);

        // Headers that nobody asked the kind of before they went: the kind is the last one's.
        CLImage unasked;
        // The same removal, but with no question before it: the kind has to be settled when the
        // header goes, because afterwards there is nothing left to derive it from.
        unasked.SetHeaderData(Header(MakeObject(folder / ("U" + std::to_string(n)), c.lines)));
        unasked.SetHeaderData(nullptr);
        EXPECT_EQ(unasked.GetImageKind(), c.kind) << c.lines[1];
        unasked.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::unique_ptr<CDcmObject>()));
        // The empty record in between counts as plain. The header set after it must decide again
        // and not inherit that answer.
        unasked.SetHeaderData(Header(MakeObject(folder / ("V" + std::to_string(n)), c.lines)));
        EXPECT_EQ(unasked.GetImageKind(), c.kind) << c.lines[1];
    }
}

// One line of the script's output: first the layout and transform of the frames, then the results
// expected of the store. Fields are separated by white space, so no text field may contain any.
struct NormalisationCase {
    std::string name;
    int frames = 0, rows = 0, columns = 0, allocated = 0, stored = 0, highBit = 0, representation = 0;
    double slope = 1.0, intercept = 0.0;
    std::string photometric;
    int overlay = 0, minimum = 0, maximum = 0, padding = 0;
};

// The script writes the files of each case into the folder and prints one line of 15 fields per
// case. Reading ends at the first line that does not parse, which is why the caller checks the
// number of cases.
std::vector<NormalisationCase> NormalisationCases(const fs::path& folder)
{
    std::string output;
    EXPECT_EQ(instancetest::RunOracle("pixels.py", testkit::Quote(folder), &output), 0) << output;
    std::vector<NormalisationCase> cases;
    std::istringstream lines(output);
    NormalisationCase c;
    while (lines >> c.name >> c.frames >> c.rows >> c.columns >> c.allocated >> c.stored >> c.highBit >>
           c.representation >> c.slope >> c.intercept >> c.photometric >> c.overlay >> c.minimum >> c.maximum >>
           c.padding)
        cases.push_back(c);
    return cases;
}

// The record of a decoded frame as the loader fills it.
void Fill(CLData& record, const NormalisationCase& c, const std::vector<BYTE>& pixels)
{
    // The record must not hold pixels yet, since the old pointer is overwritten without being
    // freed.
    record.m_pPixels = Block(pixels);
    record.m_nPixelLength = static_cast<DWORD>(pixels.size());
    record.m_nColumns = c.columns;
    record.m_nRows = c.rows;
    record.m_nSamplesPerPixel = 1;
    record.m_nBitsAllocated = static_cast<WORD>(c.allocated);
    record.m_nBitsStored = static_cast<WORD>(c.stored);
    record.m_nHighBit = static_cast<WORD>(c.highBit);
    record.m_nPixelRepresentation = static_cast<WORD>(c.representation);
    record.m_strPhotometric = CString(c.photometric.c_str());
    record.m_dRescaleSlope = c.slope;
    record.m_dRescaleIntercept = c.intercept;
    if (c.overlay != 0) {
        // One bit per pixel, rounded up to whole bytes: 4 by 4 pixels give (16 + 7) / 8 = 2 bytes.
        const size_t plane = (static_cast<size_t>(c.rows) * c.columns + 7) / 8;
        // The pattern is neither all zeros nor all ones, so a byte that the pass did not write can
        // be recognised.
        record.m_pOverlayBits = Block(std::vector<BYTE>(plane, 0xA5));
        record.m_nOverlayBitsLength = static_cast<DWORD>(plane);
    }
}

TEST(PixelStoreTest, NormalisedFramesEqualNumpyAndPydicom)
{
    instancetest::Session session;
    const fs::path folder = Scratch("store_normalised");
    const std::vector<NormalisationCase> cases = NormalisationCases(folder);
    ASSERT_EQ(cases.size(), 25u);
    for (const NormalisationCase& c : cases) {
        const fs::path where = folder / c.name;
        std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(where / "header.dcm");
        ASSERT_NE(header, nullptr) << c.name;
        CLImage store;
        store.SetHeaderData(Header(std::move(header)));
        // The records go in empty and with a last argument of 0, so adding them does not
        // normalise. The loop below fills each one and calls NormalizeFrame itself; other tests
        // pass 1 and get the frame normalised while it is added.
        for (int i = 0; i < c.frames; ++i)
            store.AddFrameData(std::make_unique<CLData>(L"CVDataInstanceInfo"), 0);
        for (int i = 0; i < c.frames; ++i) {
            const std::string index = std::to_string(i);
            // The record is filled, normalised and compared under the frame's lock, and unlocked
            // only after the last look at its buffers.
            CLData* record = store.LockFrameData(i);
            Fill(*record, c, ReadBytes(where / ("frame" + index + ".raw")));
            store.NormalizeFrame(record);
            const std::vector<BYTE> expected = ReadBytes(where / ("stored" + index + ".raw"));
            // Equal lengths come first; the loop below walks both buffers by the expected size.
            ASSERT_EQ(record->m_nPixelLength, expected.size());
            // Comparing pixel by pixel lets a failure name the pixel: at 16 bits the width is 2,
            // and byte offset 10 is pixel 5.
            const size_t width = static_cast<size_t>(c.allocated / 8);
            for (size_t p = 0; p < expected.size(); p += width)
                ASSERT_EQ(std::memcmp(record->m_pPixels + p, expected.data() + p, width), 0)
                    << c.name << " frame " << i << " pixel " << p / width;
            if (c.overlay != 0) {
                const std::vector<BYTE> plane = ReadBytes(where / ("plane" + index + ".raw"));
                ASSERT_EQ(record->m_nOverlayBitsLength, plane.size());
                // Bits past the last pixel are not the pass's.
                const size_t pixels = static_cast<size_t>(c.rows) * c.columns;
                // The lowest bit comes first: pixel 10 is bit 2 of byte 1.
                for (size_t p = 0; p < pixels; ++p)
                    ASSERT_EQ(record->m_pOverlayBits[p / 8] >> (p % 8) & 1, plane[p / 8] >> (p % 8) & 1)
                        << c.name << " overlay bit " << p;
            }
            store.UnlockFrameData(i);
        }
        // The range covers the frames of the store together, so it is compared after the last one
        // has been normalised.
        EXPECT_EQ(store.GetMinValue(), c.minimum) << c.name;
        EXPECT_EQ(store.GetMaxValue(), c.maximum) << c.name;
        int padding = -1;
        // Outputs that are not wanted may be null.
        store.GetPixelPadding(&padding, nullptr, nullptr);
        EXPECT_EQ(padding, c.padding) << c.name;
    }
}

// The padding value goes through the same transform as the pixels, -2000 * 2 - 1024 = -5024.
// Mapped again with the second frame it would be -5024 * 2 - 1024 = -11072, so the check is
// repeated after every added frame.
TEST(PixelStoreTest, PaddingOfEveryFrameIsMappedFromTheHeaderOnce)
{
    instancetest::Session session;
    std::unique_ptr<CDcmObject> header =
        MakeObject(Scratch("store_padding") / "P", {"(0028,0103) US 1", "(0028,0120) SS -2000"});
    ASSERT_NE(header, nullptr);
    CLImage store;
    store.SetHeaderData(Header(std::move(header)));
    NormalisationCase c;
    c.rows = 1;
    c.columns = 2;
    c.allocated = c.stored = 16;
    c.highBit = 15;
    c.representation = 1;
    c.slope = 2.0;
    c.intercept = -1024.0;
    c.photometric = "MONOCHROME2";
    const short values[] = {-2000, 100};
    // The two signed values as their four bytes, the form in which Fill takes pixels.
    const std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(values), reinterpret_cast<const BYTE*>(values) + 4);
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
        Fill(*record, c, bytes);
        // The last argument of 1 has the store normalise the frame while adding it, so the results
        // can be read at once.
        store.AddFrameData(std::move(record), 1);
        int flag = 0;
        unsigned short value = 0;
        unsigned short limit = 0;
        store.GetPixelPadding(&flag, &value, &limit);
        EXPECT_EQ(flag, 1) << i;
        // The value is handed out as an unsigned word, 60512 for -5024, and needs the cast to be
        // read as signed.
        EXPECT_EQ(static_cast<short>(value), -5024) << i;
        // The header gives no range limit, so the limit equals the padding value.
        EXPECT_EQ(static_cast<short>(limit), -5024) << i;
        EXPECT_EQ(store.GetPixelPaddingVR(), SS);
        // The first pixel is padding and is left out of the range. The other one gives 100 * 2 -
        // 1024 = -824, which is both minimum and maximum.
        EXPECT_EQ(store.GetMinValue(), -824) << i;
        EXPECT_EQ(store.GetMaxValue(), -824) << i;
    }
    // A record without a transform (slope 0, as records start) keeps its pixels, and the
    // padding stays as read, so that the padding pixels are still passed over.
    CLImage plain;
    plain.SetHeaderData(Header(MakeObject(Scratch("store_padding_plain") / "P",
                                          {"(0028,0103) US 1", "(0028,0120) SS -2000"})));
    c.slope = 0.0;
    c.intercept = 0.0;
    auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
    Fill(*record, c, bytes);
    // The record moves into the store in the next step; this pointer still reaches it there.
    const CLData* data = record.get();
    plain.AddFrameData(std::move(record), 1);
    EXPECT_EQ(std::memcmp(data->m_pPixels, values, sizeof values), 0);
    unsigned short value = 0;
    plain.GetPixelPadding(nullptr, &value, nullptr);
    EXPECT_EQ(static_cast<short>(value), -2000);
    // Pixels and padding are both unmapped, so -2000 is still recognised as padding and 100 is the
    // minimum.
    EXPECT_EQ(plain.GetMinValue(), 100);
}

// A record whose fields contradict its buffer must come back with its bytes unchanged. Normalising
// on trust would read or write beyond the 32 bytes that 4 by 4 pixels of 16 bits take.
TEST(PixelStoreTest, RecordsThatDoNotFitTheirLayoutAreLeftAlone)
{
    instancetest::Session session;
    std::unique_ptr<CDcmObject> header = MakeObject(Scratch("store_layout") / "L", {"(0028,0103) US 0"});
    ASSERT_NE(header, nullptr);
    CLImage store;
    store.SetHeaderData(Header(std::move(header)));
    NormalisationCase c;
    c.rows = 4;
    c.columns = 4;
    c.allocated = 16;
    c.stored = 12;
    c.highBit = 11;
    c.slope = 2.0;
    c.photometric = "MONOCHROME2";
    // All bits are set although 12 are stored and the slope is 2, so a pass that did run would
    // change the bytes.
    const std::vector<BYTE> pixels(32, 0xFF);
    // Each entry spoils one field of a record that is otherwise valid: a length one byte short, a
    // high bit beyond 0 to 15, a width that is not handled, and an image without rows.
    const struct {
        const char* what;
        void (*spoil)(CLData&);
    } spoilt[] = {
        {"short buffer", [](CLData& r) { r.m_nPixelLength = 31; }},
        {"high bit above the allocated bits", [](CLData& r) { r.m_nHighBit = 16; }},
        {"24 bits allocated", [](CLData& r) { r.m_nBitsAllocated = 24; }},
        {"no pixels", [](CLData& r) { r.m_nRows = 0; }},
    };
    for (const auto& s : spoilt) {
        CLData record(L"CVDataInstanceInfo");
        Fill(record, c, pixels);
        s.spoil(record);
        store.NormalizeFrame(&record);
        EXPECT_EQ(std::vector<BYTE>(record.m_pPixels, record.m_pPixels + 32), pixels) << s.what;
        // These records never enter a store, so the test frees their blocks itself.
        VirtualFree(record.m_pPixels, 0, MEM_RELEASE);
    }
    // An overlay plane shorter than the frame is not written.
    CLData record(L"CVDataInstanceInfo");
    c.overlay = 1;
    Fill(record, c, pixels);
    // The frame needs 2 bytes of overlay and the block has them, but the record now claims 1. Both
    // bytes can therefore be checked for the fill pattern.
    record.m_nOverlayBitsLength = 1;
    store.NormalizeFrame(&record);
    EXPECT_EQ(record.m_pOverlayBits[0], 0xA5);
    EXPECT_EQ(record.m_pOverlayBits[1], 0xA5);
    VirtualFree(record.m_pPixels, 0, MEM_RELEASE);
    VirtualFree(record.m_pOverlayBits, 0, MEM_RELEASE);

    // Without a header the range is -1 and -1.
    CLImage bare;
    CLData frame;
    bare.NormalizeFrame(&frame);
    EXPECT_EQ(bare.GetMinValue(), -1);
    EXPECT_EQ(bare.GetMaxValue(), -1);
}

// One line of output of lut.py, with the layout first and the expected range of the copied values
// last.
struct LutCase {
    std::string name;
    int rows = 0, columns = 0, allocated = 0, stored = 0, representation = 0, minimum = 0, maximum = 0;
};

// The transform comes from the header in the store; the source record supplies just its pixels and
// their length.
TEST(PixelStoreTest, CopyThroughTheTableEqualsApplyModalityLut)
{
    instancetest::Session session;
    const fs::path folder = Scratch("store_lut");
    std::string output;
    ASSERT_EQ(instancetest::RunOracle("lut.py", testkit::Quote(folder), &output), 0) << output;
    std::istringstream lines(output);
    LutCase c;
    int cases = 0;
    while (lines >> c.name >> c.rows >> c.columns >> c.allocated >> c.stored >> c.representation >> c.minimum >>
           c.maximum) {
        ++cases;
        const fs::path where = folder / c.name;
        std::unique_ptr<CDcmObject> header = instancetest::ReadDicom(where / "header.dcm");
        ASSERT_NE(header, nullptr) << c.name;
        CLImage store;
        store.SetHeaderData(Header(std::move(header)));
        const std::vector<BYTE> frame = ReadBytes(where / "frame.raw");
        const std::vector<BYTE> expected = ReadBytes(where / "copied.raw");
        CLData source;
        // The store works on a copy, so the original bytes remain for the comparison at the end.
        std::vector<BYTE> pixels = frame;
        // The pixels belong to the vector. The record is not added to the store, which would try
        // to release them.
        source.m_pPixels = pixels.data();
        source.m_nPixelLength = static_cast<DWORD>(pixels.size());
        // One word more than the image needs. The fill value makes a word that was not written
        // stand out in the comparison.
        std::vector<WORD> copied(expected.size() / 2 + 1, 0xBEEF);
        int minimum = 0;
        int maximum = 0;
        ASSERT_EQ(store.CopyFrameThroughLut(&source, copied.data(), static_cast<DWORD>(copied.size() * 2), &minimum,
                                            &maximum),
                  1)
            << c.name;
        EXPECT_EQ(std::memcmp(copied.data(), expected.data(), expected.size()), 0) << c.name;
        EXPECT_EQ(minimum, c.minimum) << c.name;
        EXPECT_EQ(maximum, c.maximum) << c.name;
        // The source keeps its values.
        EXPECT_EQ(pixels, frame) << c.name;
    }
    // The loop also ends at a line it cannot parse, so the count shows that all cases ran.
    EXPECT_EQ(cases, 7);
}

// The header asks for 64 * 64 pixels of 2 bytes, 8192 in all. The record and the destination are
// each tried too small for that, and nothing may be copied then.
TEST(PixelStoreTest, CopyNeverReadsOrWritesPastTheRecordOrTheBuffer)
{
    instancetest::Session session;
    const fs::path folder = Scratch("store_copy_sizes");
    std::unique_ptr<CDcmObject> header =
        MakeObject(folder / "H", {"(0028,0002) US 1", "(0028,0010) US 64", "(0028,0011) US 64",
                                  "(0028,0100) US 16", "(0028,0101) US 12", "(0028,0103) US 1",
                                  "(0028,1052) DS [-1024]", "(0028,1053) DS [1]"});
    ASSERT_NE(header, nullptr);
    CLImage store;
    int minimum = 0;
    int maximum = 0;
    // One byte per pixel, 4096 in all, which is half of what the header describes.
    std::vector<BYTE> small(64 * 64, 0);
    CLData source;
    source.m_pPixels = small.data();
    source.m_nPixelLength = static_cast<DWORD>(small.size());
    // The sevens show later that the refused calls wrote nothing.
    std::vector<WORD> destination(64 * 64, 7);
    // No header: nothing.
    EXPECT_EQ(store.CopyFrameThroughLut(&source, destination.data(), 64 * 64 * 2, &minimum, &maximum), 0);
    // The range starts inverted, so that the first value seen would replace both ends. It stays
    // that way when no pixel is read.
    EXPECT_EQ(minimum, 99999);
    EXPECT_EQ(maximum, -99999);
    store.SetHeaderData(Header(std::move(header)));
    // The header's image is twice the record.
    EXPECT_EQ(store.CopyFrameThroughLut(&source, destination.data(), 64 * 64 * 2, &minimum, &maximum), 0);
    std::vector<BYTE> whole(64 * 64 * 2, 0);
    source.m_pPixels = whole.data();
    source.m_nPixelLength = static_cast<DWORD>(whole.size());
    // ... or the destination is too small for it.
    EXPECT_EQ(store.CopyFrameThroughLut(&source, destination.data(), 64 * 64 * 2 - 1, &minimum, &maximum), 0);
    // Checked before the call that succeeds, because that one overwrites the sevens.
    EXPECT_EQ(destination, std::vector<WORD>(64 * 64, 7));
    EXPECT_EQ(store.CopyFrameThroughLut(&source, destination.data(), 64 * 64 * 2, &minimum, &maximum), 1);
    // The stored values are 0, so each copied value is 0 * 1 - 1024.
    EXPECT_EQ(minimum, -1024);
    EXPECT_EQ(maximum, -1024);
    EXPECT_EQ(store.CopyFrameThroughLut(nullptr, destination.data(), 64 * 64 * 2, &minimum, &maximum), 0);

    // Unsigned 9-bit data: 16-bit values; 4 stored bits: nothing is copied.
    const struct {
        std::vector<std::string> lines;
        int result, minimum, maximum;
    } depths[] = {
        {{"(0028,0002) US 3", "(0028,0010) US 4", "(0028,0011) US 4", "(0028,0101) US 8"}, 0, -1, -1},
        {{"(0028,0002) US 1", "(0028,0010) US 4", "(0028,0011) US 4", "(0028,0101) US 4"}, 0, 99999, -99999},
        {{"(0028,0002) US 1", "(0028,0010) US 4", "(0028,0011) US 4", "(0028,0100) US 16", "(0028,0101) US 9"},
         1, 0, 0},
    };
    int n = 0;
    for (const auto& d : depths) {
        CLImage other;
        std::unique_ptr<CDcmObject> object = MakeObject(folder / ("D" + std::to_string(n++)), d.lines);
        ASSERT_NE(object, nullptr);
        other.SetHeaderData(Header(std::move(object)));
        // The source is still the 8192-byte record, larger than any of these 4 by 4 images, so a
        // refusal here is due to the depth or the samples and not to the size.
        EXPECT_EQ(other.CopyFrameThroughLut(&source, destination.data(), 64 * 64 * 2, &minimum, &maximum), d.result);
        EXPECT_EQ(minimum, d.minimum);
        EXPECT_EQ(maximum, d.maximum);
    }
}

// With 12 stored bits, bit 11 is the sign: 0x0FFF stands for -1 and 0x0800 for -2048. Whether the
// upper four bits are filled from it depends on the store's switch.
TEST(PixelStoreTest, SignedCopiesExtendTheSignOfTheStoredBits)
{
    instancetest::Session session;
    std::unique_ptr<CDcmObject> header =
        MakeObject(Scratch("store_copy_sign") / "S", {"(0028,0002) US 1", "(0028,0010) US 1", "(0028,0011) US 3",
                                                      "(0028,0100) US 16", "(0028,0101) US 12", "(0028,0103) US 1"});
    ASSERT_NE(header, nullptr);
    CLImage store;
    store.SetHeaderData(Header(std::move(header)));
    for (const int extend : {1, 0}) {
        store.SetSignExtension(extend);
        // Made anew in each round, because the round with extension changes the source.
        short values[] = {0x0FFF, 0x0800, -1};
        CLData source;
        source.m_pPixels = reinterpret_cast<BYTE*>(values);
        source.m_nPixelLength = sizeof values;
        WORD copied[3] = {};
        int minimum = 0;
        int maximum = 0;
        ASSERT_EQ(store.CopyFrameThroughLut(&source, copied, sizeof copied, &minimum, &maximum), 1);
        if (extend != 0) {
            EXPECT_EQ(static_cast<short>(copied[0]), -1);
            EXPECT_EQ(static_cast<short>(copied[1]), -2048);
            // The sign is extended in the source record itself and not just in the copy.
            EXPECT_EQ(values[0], -1);
            EXPECT_EQ(minimum, -2048);
            EXPECT_EQ(maximum, -1);
        } else {
            // Without extension the word is copied as 4095, and that is also the maximum.
            EXPECT_EQ(copied[0], 0x0FFF);
            EXPECT_EQ(maximum, 0x0FFF);
        }
        // The third value has its upper bits set already and reads -1 either way.
        EXPECT_EQ(static_cast<short>(copied[2]), -1);
    }
}

// The manager remembers one current key for the process. The steps below depend on their order,
// since the answers tell whether a key equals the remembered one.
TEST(PixelStoreTest, ModalityKeysAndTables)
{
    instancetest::Session session;
    CLMlutManager* manager = CLMlutManager::GetInstance();
    ASSERT_EQ(manager, CLMlutManager::GetInstance());
    EXPECT_TRUE(manager->IsKindOf(RUNTIME_CLASS(CLMlutManager)));

    CLData frame;
    frame.m_nBitsAllocated = 16;
    frame.m_nPixelRepresentation = 1;
    frame.m_dRescaleSlope = 1.0;
    CLMlutKey key;
    // A slope of 1 with the intercept of a fresh record answers 2, distinct from the 0 of a new
    // key and the 1 of a known one below.
    EXPECT_EQ(manager->MakeKeyFromFrame(&frame, key), 2);
    // The manager serves the whole process: another key first, so that this one is new.
    frame.m_dRescaleSlope = 3.0;
    manager->MakeKeyFromFrame(&frame, key);
    frame.m_dRescaleSlope = 2.0;
    frame.m_dRescaleIntercept = -1024.0;
    // A key that differs from the remembered one answers 0. After its table has been built, the
    // same frame answers 1.
    EXPECT_EQ(manager->MakeKeyFromFrame(&frame, key), 0);
    EXPECT_EQ(manager->BuildTable(key), 1);
    EXPECT_EQ(manager->MakeKeyFromFrame(&frame, key), 1);
    EXPECT_EQ(manager->GetCurrentTable(), manager->GetTable(key));
    std::shared_ptr<const CLMlutTable> table = manager->GetTable(key);
    ASSERT_NE(table, nullptr);
    // 131072 is twice the 65536 values of 16 bits; the lookups in this test reach from -32768 up
    // to 65535.
    EXPECT_EQ(table->entries.size(), 131072u);
    EXPECT_EQ(table->At(10), -1004);
    // -32768 * 2 - 1024 = -66560 does not fit 16 bits, so the entries have to be wider than the
    // pixels. In the same way 10 gives 20 - 1024 = -1004.
    EXPECT_EQ(table->At(-32768), -66560);

    // A slope above 5 builds the identity and marks the frame.
    frame.m_dRescaleSlope = 10.0;
    manager->MakeKeyFromFrame(&frame, key);
    // The mark is set while the key is made. It tells that the slope is not in the table, which
    // maps -7 to -7.
    EXPECT_EQ(frame.m_bRescaleOutsideTable, 1);
    table = manager->GetTable(key);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->At(-7), -7);
    EXPECT_EQ(table->At(300), 300);

    // No table for 32-bit data, nor for a slope of 0 without a Modality LUT.
    frame.m_bRescaleOutsideTable = 0;
    // The record is used again, so the mark of the previous step is taken back by hand.
    frame.m_dRescaleSlope = 2.0;
    frame.m_nBitsAllocated = 32;
    manager->MakeKeyFromFrame(&frame, key);
    EXPECT_EQ(manager->GetTable(key), nullptr);
    frame.m_nBitsAllocated = 16;
    frame.m_dRescaleSlope = 0.0;
    manager->MakeKeyFromFrame(&frame, key);
    EXPECT_EQ(manager->GetTable(key), nullptr);

    const fs::path folder = Scratch("store_keys");
    // A header for a single 16-bit pixel with one Modality LUT item. The descriptor lists the
    // number of entries, the first stored value mapped and the bits per entry.
    const auto lutHeader = [&](const std::string& name, const std::string& descriptor, const std::string& data) {
        return MakeObject(folder / name,
                          {"(0028,0002) US 1", "(0028,0010) US 1", "(0028,0011) US 1", "(0028,0100) US 16",
                           "(0028,0101) US 16", "(0028,0103) US 0",
                           "(0028,3000) SQ (Sequence with undefined length)",
                           "(fffe,e000) na (Item with undefined length)", "(0028,3002) US " + descriptor,
                           "(0028,3006) US " + data, "(fffe,e00d) na (ItemDelimitationItem)",
                           "(fffe,e0dd) na (SequenceDelimitationItem)"});
    };
    // The copy of one stored value through the header's table.
    const auto copied = [](std::unique_ptr<CDcmObject> object, WORD value) {
        CLImage store;
        store.SetHeaderData(Header(std::move(object)));
        // The lambda's own parameter serves as the one-pixel image; the record borrows its address
        // for the length of the call.
        CLData source;
        source.m_pPixels = reinterpret_cast<BYTE*>(&value);
        source.m_nPixelLength = sizeof value;
        WORD out = 0;
        int minimum = 0;
        int maximum = 0;
        store.CopyFrameThroughLut(&source, &out, sizeof out, &minimum, &maximum);
        return static_cast<int>(out);
    };
    std::unique_ptr<CDcmObject> lut = lutHeader("lut", "3\\100\\16", "7\\8\\9");
    ASSERT_NE(lut, nullptr);
    // From a header, 1 means that the key is new and 0 that it did not change. These answers
    // differ from those of MakeKeyFromFrame.
    EXPECT_EQ(manager->MakeKeyFromHeader(lut.get(), key), 1);
    EXPECT_EQ(manager->MakeKeyFromHeader(lut.get(), key), 0);
    EXPECT_EQ(key.m_nLutCount, 3);
    EXPECT_EQ(key.m_nFirstMapped, 100);
    table = manager->GetTable(key);
    ASSERT_NE(table, nullptr);
    const int stored[] = {99, 100, 102, 103, 0, 65535};
    // Entries 7, 8, 9 belong to 100, 101, 102. Stored values below 100 take the first entry and
    // values above 102 the last, so 0 gives 7 and 65535 gives 9.
    const int mapped[] = {7, 7, 9, 9, 7, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table->At(stored[i]), mapped[i]) << stored[i];
    EXPECT_EQ(copied(std::move(lut), 101), 8);

    // Another table with the same descriptor is another transform.
    std::unique_ptr<CDcmObject> other = lutHeader("other", "3\\100\\16", "1\\2\\3");
    ASSERT_NE(other, nullptr);
    // The descriptor is the same as before, so a key built from count, first value and bits alone
    // would return the old table. Stored value 102 must now give 3 and not 9.
    EXPECT_EQ(manager->MakeKeyFromHeader(other.get(), key), 1);
    table = manager->GetTable(key);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->At(102), 3);

    // Data shorter than the descriptor: no key, the cache stays, and frames are copied as they are.
    std::unique_ptr<CDcmObject> shortLut = lutHeader("short", "5\\100\\16", "1\\2\\3");
    ASSERT_NE(shortLut, nullptr);
    // A copy of the remembered key, to show that the refused header does not replace it.
    const CLMlutKey cached = manager->GetCachedKey();
    EXPECT_EQ(manager->MakeKeyFromHeader(shortLut.get(), key), 0);
    EXPECT_TRUE(manager->GetCachedKey().Equals(cached));
    CDcmItem item(1);
    ASSERT_EQ(shortLut->GetValue(0x00283000, &item), DCM_SUCCESS);
    WORD count = 0;
    int firstMapped = 0;
    WORD bits = 0;
    // Starts with one element, so that the empty vector afterwards shows that the refused read
    // cleared it.
    std::vector<WORD> entries{1};
    EXPECT_EQ(CLMlutManager::ReadModalityLut(&item, &count, &firstMapped, &bits, &entries), 0);
    EXPECT_TRUE(entries.empty());
    // The descriptor promises five entries and the data has three. No table is used and 101 comes
    // out as 101.
    EXPECT_EQ(copied(std::move(shortLut), 101), 101);
}

// Stands in for the viewer's memory manager and notes the key of each record released through it.
class FakeMemoryManager : public IVMemoryManager {
public:
    int ReleaseImageMemory(CLData* data) override
    {
        if (data == nullptr)
            return 0;
        released.push_back(data->m_strDataKey);
        // The manager frees what it allocated; the store frees anything left.
        VirtualFree(data->m_pPixels, 0, MEM_RELEASE);
        // Cleared so that the store, which frees what is left in the record, does not free the
        // pixels a second time. The second buffer is not touched here and remains for the store.
        data->m_pPixels = nullptr;
        data->m_nPixelLength = 0;
        return 1;
    }
    std::vector<CString> released;
};

TEST(PixelStoreTest, FrameLocksAndTheReleaseOfRecords)
{
    instancetest::Session session;
    // The manager and the borrowed object are declared outside the inner block, since the store
    // uses both until it is destroyed at the end of that block.
    FakeMemoryManager memory;
    session.Lookups().SetViewer(corbant::kViewerMemoryManager, &memory);
    CDcmObject borrowed;
    {
        CLImage store;
        // The plain pointer makes the record a borrower: it hands the object out but must not
        // delete it.
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", &borrowed));
        EXPECT_EQ(store.GetHeaderData()->IsObjectBorrowed(), 1);
        EXPECT_EQ(store.GetDcmObject(), &borrowed);
        for (int i = 0; i < 3; ++i) {
            auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
            CString key;
            // The keys end in the frame index, so the list of released keys shows both which
            // records went and in what order.
            key.Format(L"%s_%s_%d", L"1.2", L"3.4", i);
            record->SetDataKey(key);
            record->m_pPixels = Block({}, 64);
            record->m_nPixelLength = 64;
            record->m_pSecondBuffer = Block({}, 16);
            record->m_nSecondBufferLength = 16;
            store.AddFrameData(std::move(record), 0);
        }
        EXPECT_EQ(store.GetFrameDataCount(), 3);
        CLData* second = store.LockFrameData(1);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->m_strDataKey, L"1.2_3.4_1");
        EXPECT_EQ(second->m_strOwner, L"CVDataInstanceInfo");
        // Another thread waits for the frame, not for the others.
        std::atomic<bool> pastTheFirst{false};
        std::atomic<bool> locked{false};
        // Frame 0 is locked and unlocked first. Were there one lock for the whole store, the
        // reader would stop there and never set the first flag.
        std::thread reader([&] {
            store.LockFrameData(0);
            store.UnlockFrameData(0);
            pastTheFirst = true;
            store.LockFrameData(1);
            locked = true;
            store.UnlockFrameData(1);
        });
        // The reader has come to the held frame; the short pause lets a lock that does not hold show it.
        EXPECT_TRUE(testkit::WaitUntil([&] { return pastTheFirst.load(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(locked.load());
        // The frame has to be unlocked before the join, or both threads would wait for each other.
        store.UnlockFrameData(1);
        reader.join();
        EXPECT_TRUE(locked.load());
        // Valid indexes are 0 to 2. One past the end and a negative one throw, for locking as well
        // as for unlocking.
        EXPECT_THROW(store.LockFrameData(3), CInvalidArgException);
        EXPECT_THROW(store.LockFrameData(-1), CInvalidArgException);
        EXPECT_THROW(store.UnlockFrameData(3), CInvalidArgException);
        // The header record is replaced without touching the memory manager.
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", &borrowed));
        EXPECT_TRUE(memory.released.empty());
    }
    // Each record is released exactly once, in frame order, when the store is destroyed.
    EXPECT_EQ(memory.released, (std::vector<CString>{L"1.2_3.4_0", L"1.2_3.4_1", L"1.2_3.4_2"}));
    // The borrowed header object outlived the store.
    EXPECT_EQ(borrowed.GetType(), DCMOBJECT_NONE);
}

// Two stores with different transforms share the process-wide table manager. A frame mapped with
// the other thread's table, or a manager that went away with the third store, would give wrong
// values.
TEST(PixelStoreTest, TwoThreadsNormaliseWhileAThirdStoreGoes)
{
    instancetest::Session session;
    const fs::path folder = Scratch("store_threads");
    // The headers are read on the main thread before the workers start, so the threads do nothing
    // but normalise.
    std::unique_ptr<CLHeaderData> headers[3];
    for (int i = 0; i < 3; ++i) {
        headers[i] = Header(MakeObject(folder / ("T" + std::to_string(i)), {"(0028,0103) US 1"}));
        ASSERT_NE(headers[i]->GetDcmObject(), nullptr);
    }
    const struct {
        double slope, intercept;
    } transforms[] = {{2.0, -1024.0}, {3.0, 7.0}};
    // The workers count mismatches here, and the test judges the sum after both have been joined.
    std::atomic<int> wrong{0};
    const auto worker = [&](int which) {
        CLImage store;
        store.SetHeaderData(std::move(headers[which]));
        for (int round = 0; round < 200; ++round) {
            auto record = std::make_unique<CLData>(L"CVDataInstanceInfo");
            std::vector<short> values(256);
            for (size_t i = 0; i < values.size(); ++i)
                values[i] = static_cast<short>(static_cast<int>(i) - 128 + round);
            const std::vector<BYTE> bytes(reinterpret_cast<BYTE*>(values.data()),
                                          reinterpret_cast<BYTE*>(values.data()) + values.size() * 2);
            NormalisationCase c;
            c.rows = 16;
            c.columns = 16;
            c.allocated = c.stored = 16;
            c.highBit = 15;
            c.representation = 1;
            c.slope = transforms[which].slope;
            c.intercept = transforms[which].intercept;
            c.photometric = "MONOCHROME2";
            Fill(*record, c, bytes);
            // Kept because the record moves into the store in the next step, which also normalises
            // it.
            CLData* data = record.get();
            store.AddFrameData(std::move(record), 1);
            // One frame is added per round, so the round number is the index of the newest frame.
            store.LockFrameData(round);
            const short* out = reinterpret_cast<const short*>(data->m_pPixels);
            for (size_t i = 0; i < values.size(); ++i) {
                // The untouched input is mapped again here. For the first value of round 0 the
                // first worker expects -128 * 2 - 1024 = -1280 and the second -128 * 3 + 7 = -377.
                const int expected = static_cast<int>(values[i] * c.slope + c.intercept);
                if (out[i] != expected)
                    ++wrong;
            }
            store.UnlockFrameData(round);
        }
    };
    auto third = std::make_unique<CLImage>();
    third->SetHeaderData(std::move(headers[2]));
    std::thread first(worker, 0);
    std::thread second(worker, 1);
    // Destroyed after both threads have been started and before either is joined, so that its
    // release can fall into their work.
    third.reset();
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    // The manager outlives every store.
    EXPECT_NE(CLMlutManager::GetInstance(), nullptr);
}

} // namespace pixelstoretest
