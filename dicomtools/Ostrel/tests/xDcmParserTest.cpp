/*
 * Checks a DICOM parser by writing small images to a scratch directory, opening them and comparing
 * its frames, offsets, counts and result codes with known pixels or with what another toolkit
 * reads. An ImageLayout describes an image, Pixels makes its samples, and MakeImage fills a dump
 * template and returns the path of the DICOM file. Encoding, damage or edited attributes are then
 * applied to that file before a parser opens it. The fixture supplies the directory, the
 * application session and helpers that copy the parser's arrays into vectors and free them. DCMTK
 * command line tools must be on the path, and some tests also run Python.
 */
#include "Ostrel/xDcmParser.h"

#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include "Ambrel/DcmObject.h"
#include "base/DebugOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

using namespace ostrel_test;
using Bytes = std::vector<std::uint8_t>;

// The defaults describe a valid single-frame 12-bit grey image, so a test sets only what it is
// about. The fields are not checked against each other: a test that sets bits to 8 must also lower
// stored, as the pixel mask and High Bit both come from stored.
struct ImageLayout {
    int rows = 12;
    int columns = 10;
    int frames = 1;
    // When false the line is left out of the dump altogether, so the file has no Number of Frames
    // and the parser has to assume one.
    bool framesLine = false;  // write Number of Frames
    // Text rather than a number, so that a test can write a value that does not parse. Empty means
    // the frames field is written.
    std::string framesValue;  // its value when not the frame count
    int samples = 1;
    std::string photometric = "MONOCHROME2";
    // Goes into the file only when samples is above 1. It doesn't rearrange the pixels; the test
    // that sets it takes the generated bytes to be three planes.
    int planar = 0;
    int bits = 16;
    int stored = 12;
    int pixrep = 0;
    std::string dumpOptions;  // transfer syntax of dump2dcm: +te, +ti, +tb; -F for a bare data set
    std::string positionLine;
    std::string orientationLine;
    std::string sliceLine;
    std::string paletteLines;
};

// Size of one uncompressed frame. The defaults give 12 * 10 * 1 * 2 = 240 bytes; with 9 to 16 bits
// a sample takes two bytes. The cast on the first factor makes the whole product size_t.
size_t FrameBytes(const ImageLayout& s)
{
    return static_cast<size_t>(s.rows) * s.columns * s.samples * (s.bits > 8 ? 2 : 1);
}

// Deterministic pixels within the stored bits, different in every frame.
Bytes Pixels(const ImageLayout& s, unsigned seed = 1)
{
    // The standard fixes the output of mt19937 for a given seed, so the pixels are the same on
    // every run and with every standard library.
    std::mt19937 random(seed);
    // One counter runs through all frames without a restart. Ramp and noise carry on from frame to
    // frame, so a parser that returns the wrong frame is noticed.
    const size_t samples = static_cast<size_t>(s.rows) * s.columns * s.samples * s.frames;
    Bytes out;
    // With 12 stored bits the mask is 0xFFF, which keeps the bits above High Bit zero. The shift
    // needs stored to be below 32.
    const unsigned mask = (1U << s.stored) - 1;
    for (size_t i = 0; i < samples; ++i) {
        // Smooth ramps with a little noise compress like real images and still differ.
        const unsigned v = (static_cast<unsigned>(i * 37 / 5) + random() % 7) & mask;
        // Low byte first: 0x0ABC becomes BC 0A. Decoded frames are compared with this order
        // directly, whatever byte order the file uses.
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        if (s.bits > 8) {
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    return out;
}

// Turns a layout and its pixels into a DICOM file and returns the path. The file names come from
// the name argument, so a second call with the same name in one test replaces the earlier image.
std::string MakeImage(const std::string& dir, const std::string& name, const ImageLayout& s, const Bytes& pixels)
{
    // The raw file has to exist before the dump is converted, because the template refers to it by
    // name for the pixel data.
    WriteBytes(dir + "/" + name + ".raw", pixels);
    return MakeDicom(dir, "image.dump",
                     {{"@POSITIONLINE@", s.positionLine},
                      {"@ORIENTATIONLINE@", s.orientationLine},
                      {"@SLICELINE@", s.sliceLine},
                      {"@SAMPLES@", std::to_string(s.samples)},
                      {"@PHOTOMETRIC@", s.photometric},
                      {"@PLANARLINE@", s.samples > 1 ? "(0028,0006) US " + std::to_string(s.planar) : ""},
                      {"@FRAMESLINE@", s.framesLine ? "(0028,0008) IS [" + (s.framesValue.empty() ? std::to_string(s.frames) : s.framesValue) + "]" : ""},
                      {"@ROWS@", std::to_string(s.rows)},
                      {"@COLUMNS@", std::to_string(s.columns)},
                      {"@BITS@", std::to_string(s.bits)},
                      {"@STORED@", std::to_string(s.stored)},
                      {"@HIGH@", std::to_string(s.stored - 1)},
                      {"@PIXREP@", std::to_string(s.pixrep)},
                      {"@PALETTELINES@", s.paletteLines},
                      {"@VR@", s.bits > 8 ? "OW" : "OB"},
                      {"@PIXELS@", name + ".raw"}},
                     name, s.dumpOptions);
}

// The native pixel data of a file, as DCMTK's dcmdump writes it out.
Bytes DcmtkPixelData(const std::string& dir, const std::string& file)
{
    // A directory for each input file keeps the extracted parts of different images apart.
    const std::string out = dir + "/pixels_" + std::filesystem::path(file).filename().string();
    std::filesystem::create_directories(out);
    // EXPECT rather than ASSERT, since a fatal gtest assertion can only be used in a function
    // returning void. If the tool fails, the caller's comparison has to fail too.
    EXPECT_TRUE(RunTool("dcmdump +W " + Quote(out) + " " + Quote(file)));
    return ReadBytes(out + "/" + std::filesystem::path(file).filename().string() + ".0.raw");
}

// The items of encapsulated pixel data: index 0 is the Basic Offset Table.
std::vector<Bytes> DcmtkPixelItems(const std::string& dir, const std::string& file)
{
    // Kept apart from the directory used for native pixels, because the loop below counts whatever
    // numbered files it finds there.
    const std::string out = dir + "/items_" + std::filesystem::path(file).filename().string();
    std::filesystem::create_directories(out);
    EXPECT_TRUE(RunTool("dcmdump +W " + Quote(out) + " " + Quote(file)));
    std::vector<Bytes> items;
    // dcmdump numbers the items from 0 without gaps, so the first missing number marks the end.
    for (int i = 0;; ++i) {
        const std::string path = out + "/" + std::filesystem::path(file).filename().string() + "." + std::to_string(i) + ".raw";
        if (!std::filesystem::exists(path)) {
            break;
        }
        items.push_back(ReadBytes(path));
    }
    return items;
}

// Planar RGB (three planes) to R, G, B triplets.
Bytes Interleave(const Bytes& planar, size_t pixels)
{
    // The input must hold exactly 3 * pixels bytes. With 120 pixels, the green sample of pixel 5
    // moves from planar[125] to out[16].
    Bytes out(planar.size());
    for (size_t i = 0; i < pixels; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            out[3 * i + c] = planar[c * pixels + i];
        }
    }
    return out;
}

// Copies one frame out of consecutive frames of equal size. The range must lie inside the input,
// as nothing is checked here; callers compare the total size first or use pixels they made
// themselves.
Bytes Slice(const Bytes& all, size_t frame, size_t size)
{
    return {all.begin() + static_cast<long>(frame * size), all.begin() + static_cast<long>((frame + 1) * size)};
}

// The parsers are locals of the test bodies, so they are destroyed before the application session
// they were given.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so that tests using the same file names, such as native,
        // don't overwrite each other's images.
        m_dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal failure in SetUp makes gtest skip the test body, so no parser is given a session
        // that did not start.
        ASSERT_TRUE(m_app.Started());
    }

    // Opens the file and returns the decoded frame, or an empty buffer with the result.
    Bytes Decode(CxDcmParser& parser, int frame, DCM_TOOLS_MESSAGE* result = nullptr)
    {
        BYTE* pixels = nullptr;
        DWORD length = 0;
        const DCM_TOOLS_MESSAGE r = parser.GetAFrame(frame, pixels, length, 0);
        if (result != nullptr) {
            *result = r;
        }
        // The result code has to be looked at before the array. Callers that don't ask for the
        // code see a failure as an empty vector, which differs from any expected frame.
        if (r != DTM_SUCCESS) {
            return {};
        }
        // The parser hands over an array made with new[]. Copying and freeing it here means that a
        // failing assertion in a test can't leak it.
        Bytes out(pixels, pixels + length);
        delete[] pixels;
        return out;
    }

    // Uses the other GetAFrame overload, which takes a byte range of the parser's file buffer
    // instead of a frame index and returns the bytes undecoded.
    Bytes RangeOfBuffer(CxDcmParser& parser, DWORD offset, DWORD size)
    {
        BYTE* bytes = nullptr;
        if (parser.GetAFrame(offset, size, bytes) != DTM_SUCCESS) {
            return {};
        }
        Bytes out(bytes, bytes + size);
        delete[] bytes;
        return out;
    }

    std::string m_dir;
    AppSession m_app;
};

// Uncompressed images in implicit little endian, explicit little endian and explicit big endian,
// plus planar RGB, must all decode to the same host-order, interleaved bytes.
TEST_F(ParserTest, NativeFramesInEveryByteOrder)
{
    struct Case {
        const char* name;
        ImageLayout sample;
    };
    ImageLayout implicit8;
    implicit8.bits = 8;
    implicit8.stored = 8;
    implicit8.frames = 3;
    implicit8.framesLine = true;
    implicit8.dumpOptions = "+ti";
    ImageLayout explicit16;
    explicit16.frames = 2;
    explicit16.framesLine = true;
    explicit16.dumpOptions = "+te";
    // Same layout and therefore the same generated pixels as the little endian case; only the byte
    // order in the file differs.
    ImageLayout big16 = explicit16;
    big16.dumpOptions = "+tb";
    ImageLayout big8 = implicit8;
    big8.dumpOptions = "+tb";
    // No Number of Frames is written here, so this case also covers the default count of one.
    ImageLayout rgbPlanar;
    rgbPlanar.samples = 3;
    rgbPlanar.photometric = "RGB";
    rgbPlanar.planar = 1;
    rgbPlanar.bits = 8;
    rgbPlanar.stored = 8;
    rgbPlanar.dumpOptions = "+te";
    const Case cases[] = {{"implicit8", implicit8}, {"explicit16", explicit16}, {"big16", big16}, {"big8", big8},
                          {"rgbplanar", rgbPlanar}};
    for (const Case& c : cases) {
        const Bytes pixels = Pixels(c.sample);
        const std::string file = MakeImage(m_dir, c.name, c.sample, pixels);
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS) << c.name;
        ASSERT_EQ(parser.GetFrameCount(), c.sample.frames) << c.name;
        const size_t frameSize = FrameBytes(c.sample);
        // The file is read back because in big endian the stored bytes of 16-bit samples are
        // swapped against the generated ones. Offsets are therefore checked against the file and
        // decoded frames against the pixels.
        const Bytes stored = ReadBytes(file);
        for (int f = 0; f < c.sample.frames; ++f) {
            DWORD offset = 0;
            DWORD size = 0;
            ASSERT_EQ(parser.GetAFrameOffsetSize(f, offset, size), DTM_SUCCESS) << c.name;
            EXPECT_EQ(size, frameSize) << c.name;
            // The offset points at the frame's bytes as the file stores them.
            EXPECT_EQ(RangeOfBuffer(parser, offset, size),
                      Bytes(stored.begin() + offset, stored.begin() + offset + size));
            Bytes expected = Slice(pixels, static_cast<size_t>(f), frameSize);
            // Planar Configuration 1 stores three whole planes; the parser is expected to deliver
            // R, G, B triplets, so the reference is rearranged in the same way.
            if (c.sample.planar == 1) {
                expected = Interleave(expected, static_cast<size_t>(c.sample.rows) * c.sample.columns);
            }
            EXPECT_EQ(Decode(parser, f), expected) << c.name << " frame " << f;  // host order
        }
        DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
        // The index equal to the frame count is the first one past the end: with three frames,
        // index 3 must be refused.
        Decode(parser, c.sample.frames, &result);
        EXPECT_EQ(result, DTM_ERROR_INVALID_FRAME_INDEX);
        DWORD offset = 0;
        DWORD size = 0;
        EXPECT_EQ(parser.GetAFrameOffsetSize(-1, offset, size), DTM_ERROR_INVALID_FRAME_INDEX);
    }
}

// A Number of Frames that is no number ("1A") would hide all but the first frame: the frames
// are those the pixel data holds whole, with a trace naming the value.
TEST_F(ParserTest, FrameCountThatIsNoNumberCountsTheFramesHeld)
{
    // The value "1A" begins with a digit, so a lenient conversion would read it as 1, while "x"
    // has no digit at all. Both must lead to a count taken from the pixel data.
    struct Case {
        const char* name;
        const char* value;
        int framesWritten;
        std::string dumpOptions;
        int expected;
    } cases[] = {
        {"implicit", "1A", 15, "+ti", 15},
        {"big", "1A", 15, "+tb", 15},
        {"explicit", "x", 3, "+te", 3},
    };
    for (const Case& c : cases) {
        ImageLayout layout;
        // A frame is 6 * 5 * 2 = 60 bytes, so 15 frames fill 900 bytes and dividing the length by
        // the frame size gives the count back.
        layout.rows = 6;
        layout.columns = 5;
        layout.frames = c.framesWritten;
        layout.framesLine = true;
        layout.framesValue = c.value;
        layout.dumpOptions = c.dumpOptions;
        const Bytes pixels = Pixels(layout);
        const std::string file = MakeImage(m_dir, c.name, layout, pixels);
        ::testing::internal::CaptureStderr();
        CxDcmParser parser;
        const DCM_TOOLS_MESSAGE opened = parser.Initialize(m_app.Get(), CString(file.c_str()), 0);
        // The capture ends before any assertion can leave the test, because gtest allows only one
        // stderr capture at a time. It also ends before GetFrameCount is called, so the trace has
        // to come from Initialize.
        const std::string traced = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, DTM_SUCCESS) << c.name;
        ASSERT_EQ(parser.GetFrameCount(), c.expected) << c.name;
        for (int f = 0; f < c.expected; ++f)
            EXPECT_EQ(Decode(parser, f), Slice(pixels, static_cast<size_t>(f), FrameBytes(layout))) << c.name << f;
        // The test program runs with debug output shown.
        if (IsDebugOutputEnabled()) {
            EXPECT_NE(traced.find("Number of Frames \"" + std::string(c.value) + "\" is not a number"), std::string::npos)
                << c.name << ": " << traced;
        }
    }
}

// The meta names JPEG Baseline, the data set is in implicit VR and holds the JPEG fragments:
// the pixel data's own form decides, and the frame decodes as GDCM decodes it.
TEST_F(ParserTest, EncapsulatedPixelsUnderAMetaOfAnotherEncodingDecodeAsGdcmDoes)
{
    // The script leaves two files in the scratch directory: image.dcm, which the parser opens, and
    // reference.rgb, the decoded pixels to compare with.
    ASSERT_TRUE(RunTool("/usr/bin/python3 " + Quote(std::string(PELIDOR_TEST_DATA) + "/jpeg_meta_over_implicit.py") +
                        " " + Quote(m_dir)));
    const Bytes reference = ReadBytes(m_dir + "/reference.rgb");
    // 2304 bytes, three for each of the 24 * 32 pixels. A wrong size here points at the script,
    // not at the parser.
    ASSERT_EQ(reference.size(), 24u * 32u * 3u);
    CxDcmParser parser;
    ASSERT_EQ(parser.Initialize(m_app.Get(), CString((m_dir + "/image.dcm").c_str()), 0), DTM_SUCCESS);
    ASSERT_EQ(parser.GetFrameCount(), 1);
    DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
    const Bytes ours = Decode(parser, 0, &result);
    ASSERT_EQ(result, DTM_SUCCESS);
    // Fatal on purpose: the loop below indexes both buffers with the same counter.
    ASSERT_EQ(ours.size(), reference.size());
    // The largest difference of a single sample is kept, not an average, so one badly decoded
    // block can't hide among good ones.
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::abs(int(ours[i]) - int(reference[i])));
    // The two decoders and the colour conversion round apart by a step or two.
    EXPECT_LE(worst, 2);
}

// One round trip through the DCMTK tools. The command strings are put in front of the quoted paths
// unquoted, which is what lets them carry options.
struct EncapsulatedCase {
    const char* name;
    const char* encoder;  // command and options; the input and output files follow
    const char* decoder;
    ImageLayout sample;
};

// Encodes an image with DCMTK, then checks the parser's offsets and sizes against the items
// dcmdump extracts, and its decoded frames against DCMTK's own decoder.
TEST_F(ParserTest, EncapsulatedFramesMatchDcmtk)
{
    ImageLayout grey16;
    grey16.rows = 40;
    // 33 is no multiple of 8, so the last baseline JPEG block of a row reaches past the image edge
    // and has to be cropped.
    grey16.columns = 33;
    grey16.frames = 3;
    grey16.framesLine = true;
    ImageLayout grey8 = grey16;
    grey8.bits = 8;
    grey8.stored = 8;
    ImageLayout rgb8 = grey8;
    rgb8.samples = 3;
    rgb8.photometric = "RGB";
    // A single frame of 8192 raw bytes, large enough to be split when the encoder limits the
    // fragment size to 1 kB.
    ImageLayout single16 = grey16;
    single16.rows = 64;
    single16.columns = 64;
    single16.frames = 1;
    single16.framesLine = false;
    // The option -ot leaves the Basic Offset Table empty, so the frames have to be found from the
    // fragments alone. +e1 and +el are lossless JPEG, +eb is lossy baseline, and +fs 1 splits the
    // stream into small fragments.
    const EncapsulatedCase cases[] = {
        {"rle16", "dcmcrle", "dcmdrle", grey16},
        {"rle16_nobot", "dcmcrle -ot", "dcmdrle", grey16},
        {"rlergb", "dcmcrle", "dcmdrle", rgb8},
        {"jpeg_sv1", "dcmcjpeg +e1", "dcmdjpeg", grey16},
        {"jpeg_sv1_nobot", "dcmcjpeg +e1 -ot", "dcmdjpeg", grey16},
        {"jpeg_lossless", "dcmcjpeg +el", "dcmdjpeg", grey16},
        {"jpeg_baseline", "dcmcjpeg +eb", "dcmdjpeg", grey8},
        {"jpeg_baseline_rgb", "dcmcjpeg +eb", "dcmdjpeg", rgb8},
        {"jpeg_sv1_rgb", "dcmcjpeg +e1", "dcmdjpeg", rgb8},
        {"jpeg_fragments", "dcmcjpeg +e1 +fs 1", "dcmdjpeg", single16},
    };
    for (const EncapsulatedCase& c : cases) {
        const std::string native = MakeImage(m_dir, c.name, c.sample, Pixels(c.sample));
        const std::string encoded = m_dir + "/" + c.name + ".enc.dcm";
        const std::string decoded = m_dir + "/" + c.name + ".dec.dcm";
        ASSERT_TRUE(RunTool(std::string(c.encoder) + " " + Quote(native) + " " + Quote(encoded))) << c.name;
        ASSERT_TRUE(RunTool(std::string(c.decoder) + " " + Quote(encoded) + " " + Quote(decoded))) << c.name;
        // The reference comes from DCMTK's decoder rather than from the source pixels, because
        // baseline JPEG does not give those back.
        const Bytes reference = DcmtkPixelData(m_dir, decoded);
        const std::vector<Bytes> items = DcmtkPixelItems(m_dir, encoded);
        // Item 0 is the offset table and is expected even when it is empty, so three frames need
        // at least four items. The indexing below relies on this.
        ASSERT_GE(items.size(), static_cast<size_t>(c.sample.frames) + 1) << c.name;

        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(encoded.c_str()), 0), DTM_SUCCESS) << c.name;
        ASSERT_EQ(parser.GetFrameCount(), c.sample.frames);
        const size_t frameSize = FrameBytes(c.sample);
        // Fatal, since Slice would otherwise run past the end of a short reference.
        ASSERT_EQ(reference.size(), frameSize * static_cast<size_t>(c.sample.frames)) << c.name;
        // One fragment per frame, except a single frame that takes every fragment.
        const size_t fragmentsPerFrame = c.sample.frames == 1 ? items.size() - 1 : 1;
        for (int f = 0; f < c.sample.frames; ++f) {
            DWORD offset = 0;
            DWORD size = 0;
            ASSERT_EQ(parser.GetAFrameOffsetSize(f, offset, size), DTM_SUCCESS) << c.name;
            size_t expectedSize = 0;
            for (size_t k = 0; k < fragmentsPerFrame; ++k) {
                // Adding 1 skips the offset table. With one fragment per frame, frame 2 is
                // items[3]; a single frame in five fragments adds up items[1] to items[5].
                expectedSize += items[1 + static_cast<size_t>(f) * fragmentsPerFrame + k].size();
            }
            EXPECT_EQ(size, expectedSize) << c.name << " frame " << f;
            // Only the first fragment can be compared as one range of the file: an eight-byte item
            // header stands before every later fragment, and the reported size does not count
            // those headers.
            const Bytes& first = items[1 + static_cast<size_t>(f) * fragmentsPerFrame];
            EXPECT_EQ(RangeOfBuffer(parser, offset, static_cast<DWORD>(first.size())), first) << c.name;
            EXPECT_EQ(Decode(parser, f), Slice(reference, static_cast<size_t>(f), frameSize)) << c.name << " frame " << f;
        }
    }
    EXPECT_GT(DcmtkPixelItems(m_dir, m_dir + "/jpeg_fragments.enc.dcm").size(), 3u);  // really fragmented
}

// A data set without preamble or meta header must be found at the start of a file and also behind
// bytes that don't belong to it.
TEST_F(ParserTest, HeaderlessDataSetBehindGarbage)
{
    ImageLayout sample;
    // The option -F makes dump2dcm write the bare data set. With +ti it is in implicit VR, so its
    // elements carry no VR letters to recognise them by.
    sample.dumpOptions = "-F +ti";
    const Bytes pixels = Pixels(sample);
    const std::string bare = MakeImage(m_dir, "bare", sample, pixels);
    const Bytes dataSet = ReadBytes(bare);

    // As it stands.
    CxDcmParser plain;
    ASSERT_EQ(plain.Initialize(m_app.Get(), CString(bare.c_str()), 0), DTM_SUCCESS);
    EXPECT_EQ(plain.IsPart10(), 0);
    EXPECT_EQ(Decode(plain, 0), pixels);

    // Behind 37 bytes of garbage, and behind a preamble with "DICM" but no meta header.
    Bytes garbage(37);
    // A fixed pattern instead of random bytes, starting A5, AE. The search for the data set thus
    // meets the same garbage on every run.
    for (size_t i = 0; i < garbage.size(); ++i) {
        garbage[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 11));
    }
    Bytes withGarbage = garbage;
    withGarbage.insert(withGarbage.end(), dataSet.begin(), dataSet.end());
    // 128 zero bytes and the four letters make 132, the number of skipped bytes expected below.
    Bytes fakePart10(128, 0);
    for (char ch : std::string("DICM")) {
        fakePart10.push_back(static_cast<std::uint8_t>(ch));
    }
    fakePart10.insert(fakePart10.end(), dataSet.begin(), dataSet.end());
    for (const auto& [name, bytes, skipped] : {std::tuple{"garbage.dcm", withGarbage, size_t{37}},
                                               std::tuple{"fakepart10.dcm", fakePart10, size_t{132}}}) {
        const std::string path = m_dir + "/" + name;
        WriteBytes(path, bytes);
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(path.c_str()), 0), DTM_SUCCESS) << name;
        // Pixel data offsets count from the start of the file, so they must grow by exactly the
        // number of bytes put in front.
        EXPECT_EQ(parser.GetPixelDataOffset(), plain.GetPixelDataOffset() + skipped) << name;
        EXPECT_EQ(Decode(parser, 0), pixels) << name;
    }
}

// One parser object is used for several failing calls in a row, so an earlier failure must not
// change the result of the next one.
TEST_F(ParserTest, FilesThatCannotBeOpenedOrParsed)
{
    const std::string small = m_dir + "/small.dcm";
    // A file of 132 zero bytes is reported as unreadable, not as a parse error.
    WriteBytes(small, Bytes(132, 0));
    CxDcmParser parser;
    EXPECT_EQ(parser.Initialize(m_app.Get(), CString(small.c_str()), 0), DTM_ERROR_FAILED_TO_READ_FILE);
    EXPECT_EQ(parser.Initialize(m_app.Get(), CString((m_dir + "/missing.dcm").c_str()), 0),
              DTM_ERROR_FAILED_TO_READ_FILE);
    // The same small file now gives the application error, which shows that the session is checked
    // before the file is judged.
    EXPECT_EQ(parser.Initialize(nullptr, CString(small.c_str()), 0), DTM_ERROR_INVALID_DCMAPP);

    // Megabytes without any data set: the search for a headerless data set gives up in
    // linear time instead of parsing from every byte.
    Bytes noise(4 * 1024 * 1024);
    std::mt19937 random(3);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<std::uint8_t>(random());
        if (i % 1000 == 0 && i + 8 < noise.size()) {
            noise[i] = 0x08;  // many plausible-looking starts
            noise[i + 1] = 0x00;
        }
    }
    const std::string noisy = m_dir + "/noise.dcm";
    WriteBytes(noisy, noise);
    // This file can be read, so the code has to be the parse error and not the read error used for
    // the two files above.
    EXPECT_EQ(parser.Initialize(m_app.Get(), CString(noisy.c_str()), 0), DTM_ERROR_FAILED_TO_PARSE_DICOM);
    EXPECT_EQ(parser.GetBufferSize(), 0u);  // no buffer kept after a failed open
}

// Shortened files, a damaged image size and ranges outside the buffer must end in a result code,
// while frames that are still whole stay readable.
TEST_F(ParserTest, TruncatedFilesAndBadOffsetsFailCleanly)
{
    ImageLayout sample;
    sample.frames = 3;
    sample.framesLine = true;
    // Each frame has 32 * 32 * 2 = 2048 bytes, so the pixel data is 6144 bytes before compression.
    sample.rows = 32;
    sample.columns = 32;
    const Bytes pixels = Pixels(sample);
    const std::string native = MakeImage(m_dir, "native", sample, pixels);
    const std::string rle = m_dir + "/rle.dcm";
    const std::string jpeg = m_dir + "/jpeg.dcm";
    ASSERT_TRUE(RunTool("dcmcrle " + Quote(native) + " " + Quote(rle)));
    ASSERT_TRUE(RunTool("dcmcjpeg " + Quote(native) + " " + Quote(jpeg)));

    for (const std::string& source : {native, rle, jpeg}) {
        const Bytes whole = ReadBytes(source);
        // Cut inside the header, just after the Pixel Data tag, and inside the last frame.
        for (size_t keep : {size_t{300}, whole.size() / 2, whole.size() * 9 / 10, whole.size() - 3}) {
            const std::string cut = m_dir + "/cut.dcm";
            WriteBytes(cut, Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)));
            CxDcmParser parser;
            // Both outcomes are accepted, since some cuts remove what is needed to open the file.
            // What counts is that a parser that did open keeps every reported range inside its
            // buffer.
            if (parser.Initialize(m_app.Get(), CString(cut.c_str()), 0) != DTM_SUCCESS) {
                continue;  // a clean refusal
            }
            for (int f = 0; f < parser.GetFrameCount(); ++f) {
                DWORD offset = 0;
                DWORD size = 0;
                if (parser.GetAFrameOffsetSize(f, offset, size) == DTM_SUCCESS && size > 0) {
                    // The sum is formed in 64 bits; as a 32-bit DWORD it could wrap round and look
                    // small.
                    ASSERT_LE(static_cast<ULONGLONG>(offset) + size, parser.GetBufferSize());
                }
                DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
                const Bytes decoded = Decode(parser, f, &result);  // succeeds or fails, never reads past the file
                // A frame read in place is one that decodes to the same bytes; coded frames never are.
                DWORD length = 0;
                // Unlike GetAFrame this returns a pointer that the caller does not free. Null
                // means that the frame can't be read without decoding, or can't be read at all.
                if (const BYTE* inPlace = parser.GetAFrameInPlace(f, length)) {
                    EXPECT_EQ(source, native);
                    EXPECT_EQ(Bytes(inPlace, inPlace + length), decoded);
                }
            }
        }
    }
    if (true) {
        // The last native frame of a file cut short is refused, the others still read.
        const Bytes whole = ReadBytes(native);
        const std::string cut = m_dir + "/short.dcm";
        // The ten missing bytes belong to frame 2, which keeps 2038 of its 2048 bytes. Frames 0
        // and 1 are complete.
        WriteBytes(cut, Bytes(whole.begin(), whole.end() - 10));
        CxDcmParser parser;
        // Opening still succeeds; the missing bytes matter only when frame 2 itself is asked for.
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(cut.c_str()), 0), DTM_SUCCESS);
        DWORD offset = 0;
        DWORD size = 0;
        EXPECT_EQ(parser.GetAFrameOffsetSize(2, offset, size), DTM_ERROR_FAILED_TO_GET_FRAME);
        DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
        Decode(parser, 2, &result);
        EXPECT_EQ(result, DTM_ERROR_FAILED_TO_GET_FRAME);
        EXPECT_EQ(Decode(parser, 1), Slice(pixels, 1, FrameBytes(sample)));
        DWORD length = 0;
        EXPECT_EQ(parser.GetAFrameInPlace(2, length), nullptr);
        const BYTE* inPlace = parser.GetAFrameInPlace(1, length);
        ASSERT_NE(inPlace, nullptr);
        EXPECT_EQ(Bytes(inPlace, inPlace + length), Slice(pixels, 1, FrameBytes(sample)));
    }

    {
        // Encapsulated data whose Rows and Columns were damaged into a huge frame.
        const std::string huge = m_dir + "/huge.dcm";
        // dcmodify changes a file in place, and -nb keeps no backup, so the damage is done to a
        // copy.
        std::filesystem::copy_file(rle, huge);
        // 60000 * 60000 * 2 is 7.2 billion bytes, more than a 32-bit length can hold. The frame
        // must be refused, not decoded into a buffer of a wrapped size.
        ASSERT_TRUE(RunTool("dcmodify -nb -m '(0028,0010)=60000' -m '(0028,0011)=60000' " + Quote(huge)));
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(huge.c_str()), 0), DTM_SUCCESS);
        DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
        Decode(parser, 0, &result);
        EXPECT_EQ(result, DTM_ERROR_FAILED_TO_GET_FRAME);
    }

    // Offsets and lengths outside the buffer.
    CxDcmParser parser;
    ASSERT_EQ(parser.Initialize(m_app.Get(), CString(native.c_str()), 0), DTM_SUCCESS);
    const DWORD size = parser.GetBufferSize();
    BYTE* bytes = nullptr;
    // Starts inside the buffer but ends four bytes past it, so checking the offset alone would not
    // be enough.
    EXPECT_EQ(parser.GetAFrame(size - 4, 8, bytes), DTM_ERROR_FAILED_TO_GET_FRAME);
    EXPECT_EQ(parser.GetAFrame(size, 1, bytes), DTM_ERROR_FAILED_TO_GET_FRAME);
    // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would pass a plain comparison of the end with
    // the buffer size.
    EXPECT_EQ(parser.GetAFrame(0xFFFFFFF0U, 0x20, bytes), DTM_ERROR_FAILED_TO_GET_FRAME);  // wraps in 32 bits
    // A range that ends exactly at the end of the buffer is still valid.
    EXPECT_EQ(parser.GetAFrame(0, size, bytes), DTM_SUCCESS);
    delete[] bytes;
    CxDcmParser empty;
    // A parser that was never initialised reports the missing session rather than a bad range, and
    // counts no frames.
    EXPECT_EQ(empty.GetAFrame(0, 1, bytes), DTM_ERROR_INVALID_DCMAPP);
    EXPECT_EQ(empty.GetFrameCount(), 0);
}

// Where Samples per Pixel and Photometric Interpretation disagree, the photometric value wins:
// YBR_FULL_422 means three samples, palette and monochrome mean one.
TEST_F(ParserTest, SamplesPerPixelFollowsThePhotometricInterpretation)
{
    struct Case {
        const char* photometric;
        int samplesInFile;
        int expected;
    };
    for (const Case c : {Case{"YBR_FULL_422", 1, 3}, Case{"PALETTE COLOR", 3, 1}, Case{"MONOCHROME1", 3, 1}}) {
        ImageLayout sample;
        // The file is written with the contradicting value, and its pixel data has the length that
        // goes with that value.
        sample.samples = c.samplesInFile;
        sample.photometric = c.photometric;
        sample.bits = 8;
        sample.stored = 8;
        const std::string file = MakeImage(m_dir, "spp", sample, Pixels(sample));
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
        int samples = 0;
        // The value is read from the header object after opening, so the correction has to be made
        // there and not just inside the parser.
        ASSERT_EQ(parser.GetHeader()->GetValue(0x00280002UL, &samples), DCM_SUCCESS);
        EXPECT_EQ(samples, c.expected) << c.photometric;
    }
}

// Converts an indexed image to RGB through two plain lookup tables and one segmented table, and
// checks every entry.
TEST_F(ParserTest, PaletteColourToRGB)
{
    // Red ramps up, green down, blue is segmented: a discrete start and a linear rise.
    std::vector<std::uint16_t> red(256);
    std::vector<std::uint16_t> green(256);
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 0 to 255 over the full 16-bit range: 0 stays 0 and 255
        // becomes 65535.
        red[static_cast<size_t>(i)] = static_cast<std::uint16_t>(i * 257);
        green[static_cast<size_t>(i)] = static_cast<std::uint16_t>((255 - i) * 257);
    }
    WriteBytes(m_dir + "/red.raw", Words(red));
    WriteBytes(m_dir + "/green.raw", Words(green));
    // Two segments in the DICOM segmented form. 0, 1, 0 is a discrete segment with the one value
    // 0; 1, 255, 65535 is a linear segment of 255 entries rising to 65535. Together they give the
    // 256 entries the descriptor promises.
    WriteBytes(m_dir + "/blue.raw", Words({0, 1, 0, 1, 255, 65535}));
    ImageLayout sample;
    sample.rows = 16;
    sample.columns = 16;
    sample.bits = 8;
    sample.stored = 8;
    sample.photometric = "PALETTE COLOR";
    // Each descriptor says 256 entries, first mapped value 0, 16 bits per entry. Red and green use
    // the plain table elements, blue the segmented one, so both forms meet in one image.
    sample.paletteLines =
        "(0028,1101) US 256\\0\\16\n(0028,1102) US 256\\0\\16\n(0028,1103) US 256\\0\\16\n"
        "(0028,1201) OW =red.raw\n(0028,1202) OW =green.raw\n(0028,1223) OW =blue.raw";
    // 16 * 16 pixels give exactly 256 values, so each palette entry is used once.
    Bytes pixels(static_cast<size_t>(sample.rows) * sample.columns);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i);
    }
    const std::string file = MakeImage(m_dir, "palette", sample, pixels);
    CxDcmParser parser;
    ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
    const Bytes frame = Decode(parser, 0);
    // Decoding alone returns the palette indices unchanged; the colours are applied by the
    // separate call below.
    ASSERT_EQ(frame, pixels);
    // These three go in describing the indexed image and come back describing the RGB one, so they
    // can't be constants.
    WORD bits = 8;
    WORD samples = 1;
    CString photometric = L"PALETTE COLOR";
    BYTE* rgb = nullptr;
    ASSERT_EQ(parser.GetRGBBufferFromPaletteImage(const_cast<BYTE*>(frame.data()), static_cast<WORD>(sample.columns),
                                                  static_cast<WORD>(sample.rows), bits, samples, photometric, rgb, 0),
              DTM_SUCCESS);
    // The caller owns the returned array. Taking it over at once frees it even when an assertion
    // below leaves the test.
    std::unique_ptr<BYTE[]> owned(rgb);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(photometric, CString(L"RGB"));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const unsigned v = pixels[i];
        // 16-bit entries are scaled by 255 / 65536 and cut off, not rounded. For v = 128 that is
        // 32896 * 255 / 65536 = 127.99, giving 127.
        ASSERT_EQ(rgb[3 * i], v * 257 * 255 / 65536) << i;
        ASSERT_EQ(rgb[3 * i + 1], (255 - v) * 257 * 255 / 65536) << i;
        // 65535 * v / 255 is exactly 257 * v, so the expanded linear segment has to match the
        // plain red ramp entry for entry.
        ASSERT_EQ(rgb[3 * i + 2], (65535 * v / 255) * 255 / 65536) << i;
    }
    EXPECT_EQ(rgb[3 * 255], 254);  // the brightest full-range entry gives 254, not 255
}

TEST_F(ParserTest, PaletteWithoutTablesIsRefused)
{
    ImageLayout sample;
    sample.bits = 8;
    sample.stored = 8;
    sample.photometric = "PALETTE COLOR";
    const Bytes pixels = Pixels(sample);
    const std::string file = MakeImage(m_dir, "nopalette", sample, pixels);
    CxDcmParser parser;
    // Missing lookup tables don't prevent opening the file; only the conversion to RGB is refused.
    ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
    WORD bits = 8;
    WORD samples = 1;
    CString photometric;
    BYTE* rgb = nullptr;
    // 10 columns and 12 rows are the defaults of the layout used here.
    EXPECT_EQ(parser.GetRGBBufferFromPaletteImage(const_cast<BYTE*>(pixels.data()), 10, 12, bits, samples, photometric,
                                                  rgb, 0),
              DTM_ERROR_INVALID_PHOTOMETRIC);
    // No array may be handed out on refusal, as the caller would have nothing that tells it to
    // free one.
    EXPECT_EQ(rgb, nullptr);
}

// The location comes from the image position along the axis the slice faces, from z when there is
// no orientation, and from Slice Location when there is no position.
TEST_F(ParserTest, SliceLocationAlongTheImageNormal)
{
    struct Case {
        const char* name;
        std::string position;
        std::string orientation;
        std::string slice;
        int found;
        double expected;
    };
    // Axial rows and columns (1,0,0) and (0,1,0) have the normal (0,0,1), which picks z = 35.5.
    // For the sagittal case the cross product is (-1,0,0), yet the expected value is +12.25: the
    // patient coordinate keeps its own sign whichever way the normal points.
    const Case cases[] = {
        {"axial", "(0020,0032) DS [-100\\-120\\35.5]", "(0020,0037) DS [1\\0\\0\\0\\1\\0]", "", 1, 35.5},
        {"sagittal", "(0020,0032) DS [12.25\\-120\\35.5]", "(0020,0037) DS [0\\1\\0\\0\\0\\-1]", "", 1, 12.25},
        {"coronal", "(0020,0032) DS [1\\-7\\3]", "(0020,0037) DS [1\\0\\0\\0\\0\\-1]", "", 1, -7},
        {"no orientation", "(0020,0032) DS [1\\2\\3]", "", "", 1, 3},
        {"slice location only", "", "", "(0020,1041) DS [-44.5]", 1, -44.5},
        {"nothing", "", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        ImageLayout sample;
        sample.positionLine = c.position;
        sample.orientationLine = c.orientation;
        sample.sliceLine = c.slice;
        const std::string file = MakeImage(m_dir, "slice", sample, Pixels(sample));
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
        double location = 0.0;
        EXPECT_EQ(parser.GetSliceLocation(parser.GetHeader(), location), c.found) << c.name;
        // Without a location the function returns 0, and the output value is then not looked at.
        if (c.found != 0) {
            EXPECT_DOUBLE_EQ(location, c.expected) << c.name;
        }
    }
    CxDcmParser parser;
    double location = 0.0;
    EXPECT_EQ(parser.GetSliceLocation(nullptr, location), 0);
}

// Opens a parser on a header object and a memory buffer, both supplied by the caller, instead of
// on a path.
TEST_F(ParserTest, OpenedOnAnObjectAndItsBytes)
{
    ImageLayout sample;
    sample.frames = 2;
    sample.framesLine = true;
    const Bytes pixels = Pixels(sample);
    const std::string file = MakeImage(m_dir, "object", sample, pixels);
    CxDcmParser reader;
    ASSERT_EQ(reader.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
    // Declared before the second parser, as is the reader that owns the header, so both outlive
    // the parser that is opened on them.
    Bytes bytes = ReadBytes(file);

    CxDcmParser parser;
    // The pixel data offset must refer to these same bytes. It fits because the buffer is a copy
    // of the file the reader opened.
    ASSERT_EQ(parser.Initialize(m_app.Get(), reader.GetHeader(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                reader.GetPixelDataOffset()),
              DTM_SUCCESS);
    EXPECT_EQ(parser.IsPart10(), 1);
    EXPECT_EQ(Decode(parser, 1), Slice(pixels, 1, FrameBytes(sample)));
    EXPECT_EQ(parser.Initialize(nullptr, reader.GetHeader(), bytes.data(), 10, 0), DTM_ERROR_INVALID_DCMAPP);
    // Bytes that are neither Part 10 nor a data set starting with group 0002 or 0008.
    Bytes junk(200, 0x33);
    // 200 bytes are long enough to hold a preamble and "DICM", so the refusal is about the content
    // and not the length.
    EXPECT_EQ(parser.Initialize(m_app.Get(), reader.GetHeader(), junk.data(), 200, 0), DTM_ERROR_INVALID_DCMAPP);
    // The parser had been opened successfully before, so the failed call must also let go of the
    // earlier buffer.
    EXPECT_EQ(parser.GetBufferSize(), 0u);
}

}  // namespace

namespace {

// With neither file nor buffer, frames have to come from the pixel data held in the header object,
// both native and RLE.
TEST_F(ParserTest, OpenedOnAWholeObjectWithoutBytes)
{
    ImageLayout sample;
    sample.frames = 3;
    sample.framesLine = true;
    sample.rows = 20;
    sample.columns = 16;
    const Bytes pixels = Pixels(sample);
    const std::string native = MakeImage(m_dir, "whole", sample, pixels);
    const std::string rle = m_dir + "/whole_rle.dcm";
    ASSERT_TRUE(RunTool("dcmcrle " + Quote(native) + " " + Quote(rle)));
    for (const std::string& file : {native, rle}) {
        CxDcmParser reader;
        // The last argument is 1 here, unlike in the tests above: the object must hold its pixel
        // data, because the second parser gets nothing else to read from.
        ASSERT_EQ(reader.Initialize(m_app.Get(), CString(file.c_str()), 1), DTM_SUCCESS) << file;
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), reader.GetHeader(), nullptr, 0, 0), DTM_SUCCESS);
        EXPECT_EQ(parser.GetBufferSize(), 0u);
        for (int f = 0; f < sample.frames; ++f) {
            EXPECT_EQ(Decode(parser, f), Slice(pixels, static_cast<size_t>(f), FrameBytes(sample))) << file << " " << f;
        }
        DWORD offset = 0;
        DWORD size = 0;
        // Decoding works without a buffer, but an offset into a file has no meaning then, so
        // asking for one is an error.
        EXPECT_EQ(parser.GetAFrameOffsetSize(0, offset, size), DTM_ERROR_INVALID_DCMAPP);  // no file buffer
    }
}

}  // namespace

namespace {

TEST_F(ParserTest, DamagedBytesNeverBreakTheParser)
{
    // Single damaged bytes anywhere in small native, RLE and JPEG files: every open and
    // every frame either works or fails with a code (the sanitizer build checks reads).
    ImageLayout sample;
    sample.frames = 2;
    sample.framesLine = true;
    sample.rows = 8;
    sample.columns = 8;
    const std::string native = MakeImage(m_dir, "damage", sample, Pixels(sample));
    const std::string rle = m_dir + "/damage_rle.dcm";
    const std::string jpeg = m_dir + "/damage_jpeg.dcm";
    ASSERT_TRUE(RunTool("dcmcrle " + Quote(native) + " " + Quote(rle)));
    ASSERT_TRUE(RunTool("dcmcjpeg " + Quote(native) + " " + Quote(jpeg)));
    // The fixed seed damages the same bytes on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (const std::string& source : {native, rle, jpeg}) {
        const Bytes whole = ReadBytes(source);
        for (int round = 0; round < 60; ++round) {
            // Starts again from the intact file, so damage does not add up over the rounds.
            Bytes damaged = whole;
            // Favour the pixel data and the attributes that locate it, near the end.
            const size_t at = round % 2 == 0 ? random() % damaged.size()
                                             : damaged.size() - 1 - random() % std::min<size_t>(damaged.size(), 400);
            damaged[at] = static_cast<std::uint8_t>(random());
            const std::string path = m_dir + "/damaged.dcm";
            WriteBytes(path, damaged);
            CxDcmParser parser;
            if (parser.Initialize(m_app.Get(), CString(path.c_str()), 0) != DTM_SUCCESS) {
                continue;
            }
            // A damaged Number of Frames can be very large; four frames are enough and keep the
            // test short.
            const int frames = std::min(parser.GetFrameCount(), 4);
            for (int f = 0; f < frames; ++f) {
                DWORD offset = 0;
                DWORD size = 0;
                if (parser.GetAFrameOffsetSize(f, offset, size) == DTM_SUCCESS && size > 0) {
                    BYTE* bytes = nullptr;
                    if (parser.GetAFrame(offset, size, bytes) == DTM_SUCCESS) {
                        delete[] bytes;
                    }
                }
                // The result is ignored, because a damaged byte may leave the frame readable,
                // change its pixels or make it fail. The call only has to return.
                Decode(parser, f);
            }
        }
    }
}

// A Number of Frames is a claim: the parser counts no more frames than the pixel data holds,
// natively (a frame cut short counts, to be refused) or in fragments, and traces the difference
// once.
TEST_F(ParserTest, ADeclaredFrameCountIsBoundedByThePixelData)
{
    // The image is always written with 6 rows. The rows and declared fields are put into the
    // finished file afterwards, so they can contradict the pixel data.
    struct Case {
        const char* name;
        int rows;
        int framesWritten;
        const char* declared;
        bool rle;
        int expected;
        bool traced;
    } const cases[] = {
        {"million", 6, 1, "1000000", false, 1, true},
        {"two-billion", 6, 1, "2000000000", false, 1, true},
        {"three-of-a-million", 6, 3, "1000000", false, 3, true},
        {"honest", 6, 3, "3", false, 3, false},
        {"fragments", 6, 2, "1000000", true, 2, true},
        {"honest-fragments", 6, 2, "2", true, 2, false},
        {"rows-past-the-data", 60000, 1, "1", false, 1, false},
        {"rows-and-count-past-the-data", 60000, 1, "1000000", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageLayout layout;
        layout.rows = 6;
        layout.columns = 5;
        layout.frames = c.framesWritten;
        layout.framesLine = true;
        const Bytes pixels = Pixels(layout);
        std::string file = MakeImage(m_dir, c.name, layout, pixels);
        // Encoded before the count is changed, so dcmcrle works on an image whose header still
        // matches its pixels.
        if (c.rle) {
            const std::string rle = m_dir + "/" + c.name + "-rle.dcm";
            ASSERT_TRUE(RunTool("dcmcrle " + Quote(file) + " " + Quote(rle)));
            file = rle;
        }
        ASSERT_TRUE(RunTool("dcmodify -nb -m '(0028,0008)=" + std::string(c.declared) + "' -m '(0028,0010)=" +
                            std::to_string(c.rows) + "' " + Quote(file)));
        ::testing::internal::CaptureStderr();
        CxDcmParser parser;
        const DCM_TOOLS_MESSAGE opened = parser.Initialize(m_app.Get(), CString(file.c_str()), 0);
        const int counted = parser.GetFrameCount();
        // Asked twice while stderr is still captured, to show that the second call neither changes
        // the count nor traces again.
        const int again = parser.GetFrameCount();
        const std::string traced = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, DTM_SUCCESS);
        EXPECT_EQ(counted, c.expected);
        EXPECT_EQ(again, c.expected);
        // With the rows changed, the only frame counted is incomplete, so it is expected to fail
        // instead of matching the pixels.
        if (c.rows == layout.rows) {
            for (int f = 0; f < c.expected; ++f)
                EXPECT_EQ(Decode(parser, f), Slice(pixels, static_cast<size_t>(f), FrameBytes(layout))) << f;
        } else {
            DCM_TOOLS_MESSAGE result = DTM_SUCCESS;
            Decode(parser, 0, &result);
            EXPECT_NE(result, DTM_SUCCESS);
        }
        if (IsDebugOutputEnabled()) {
            const std::string words = "Number of Frames " + std::string(c.declared) + " is more than the pixel data holds";
            const size_t first = traced.find(words);
            EXPECT_EQ(first != std::string::npos, c.traced) << traced;
            if (first != std::string::npos) {
                // Searching on from just behind the first hit finds a repeated message.
                EXPECT_EQ(traced.find(words, first + 1), std::string::npos) << "traced once: " << traced;
            }
        }
    }
}

// A file meta whose group length is wrong (too short, too long, odd) is read by its elements:
// the data set after it, and its frame, read as pydicom reads them.
TEST_F(ParserTest, AWrongMetaGroupLengthReadsTheMetaByItsElements)
{
    ImageLayout layout;
    layout.rows = 16;
    layout.columns = 12;
    const Bytes pixels = Pixels(layout);
    const std::string honest = MakeImage(m_dir, "honest", layout, pixels);
    const Bytes bytes = ReadBytes(honest);
    ASSERT_GT(bytes.size(), 144u);
    // The meta must start with its group length element (0002,0000), VR UL, four bytes long. Its
    // value then lies at bytes 140 to 143, which are the ones changed below.
    ASSERT_EQ(Bytes(bytes.begin() + 132, bytes.begin() + 140), (Bytes{0x02, 0x00, 0x00, 0x00, 'U', 'L', 0x04, 0x00}));
    // Little endian, lowest byte first. The top byte is cast before the shift, as moving it by 24
    // bits could overflow a signed int.
    const std::uint32_t length = bytes[140] | bytes[141] << 8 | bytes[142] << 16 | static_cast<std::uint32_t>(bytes[143]) << 24;
    const struct {
        const char* name;
        std::uint32_t value;
    } cases[] = {{"short", 10}, {"shorter-by-one-element", length - 26}, {"long", length + 40}, {"odd", length + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = bytes;
        // Writes the wrong length back lowest byte first: 10 becomes 0A 00 00 00. Nothing else in
        // the file changes.
        for (int i = 0; i < 4; ++i)
            damaged[140 + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        const std::string file = m_dir + "/" + c.name + ".dcm";
        WriteBytes(file, damaged);
        const std::string reference = m_dir + "/" + c.name + ".pydicom";
        ASSERT_TRUE(RunTool("/usr/bin/python3 -W ignore -c \"import pydicom, sys; "
                            "open(sys.argv[2], 'wb').write(pydicom.dcmread(sys.argv[1]).pixel_array.tobytes())\" " +
                            Quote(file) + " " + Quote(reference)));
        const Bytes expected = ReadBytes(reference);
        // Makes sure pydicom read the right pixels despite the wrong length, so the comparison
        // with the parser means something.
        EXPECT_EQ(expected, pixels);
        CxDcmParser parser;
        ASSERT_EQ(parser.Initialize(m_app.Get(), CString(file.c_str()), 0), DTM_SUCCESS);
        CString syntax;
        ASSERT_EQ(parser.GetHeader()->GetValue(0x00020010, syntax), DCM_SUCCESS);
        // The Transfer Syntax UID of Explicit VR Little Endian. It stands behind the group length
        // in the meta, so finding it shows that the elements were read despite the wrong length.
        EXPECT_TRUE(syntax.Trim() == L"1.2.840.10008.1.2.1");
        EXPECT_EQ(Decode(parser, 0), expected);
    }
}

}  // namespace

// An image whose header nests sequences ten thousand deep before its pixel data: the parser reads
// its header from its own copy of the file through a function, with neither the file's path nor
// its size, and the toolkit refuses it there too. The parser does not read it again as a
// headerless data set, and says why.
TEST_F(ParserTest, AHeaderNestedTenThousandDeepIsRefusedWithTheReason)
{
    ImageLayout sample;
    sample.rows = 16;
    sample.columns = 16;
    const Bytes whole = ReadBytes(MakeImage(m_dir, "plain", sample, Pixels(sample)));
    // The tag (7FE0,0010) as little endian bytes. The nested sequences go in just before it, where
    // (0040,A730) still keeps the tags in ascending order.
    const Bytes pixelTag = {0xE0, 0x7F, 0x10, 0x00};
    const auto at = std::search(whole.begin(), whole.end(), pixelTag.begin(), pixelTag.end());
    ASSERT_NE(at, whole.end());
    // Opens one level: sequence (0040,A730) with VR SQ and undefined length, then an item
    // (FFFE,E000), also of undefined length. Undefined lengths avoid having to work out the size
    // of each level.
    const Bytes open = {0x40, 0x00, 0x30, 0xA7, 'S',  'Q',  0,    0,    0xFF, 0xFF,
                        0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF};
    // Closes one level from the inside out: the item delimiter (FFFE,E00D) first, then the
    // sequence delimiter (FFFE,E0DD), each with length zero.
    const Bytes close = {0xFE, 0xFF, 0x0D, 0xE0, 0, 0, 0, 0, 0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0};
    Bytes deep(whole.begin(), at);
    // 10000 levels of 20 opening and 16 closing bytes add 360000 bytes, so the file is deep but
    // not large.
    for (int level = 0; level < 10000; ++level)
        deep.insert(deep.end(), open.begin(), open.end());
    for (int level = 0; level < 10000; ++level)
        deep.insert(deep.end(), close.begin(), close.end());
    deep.insert(deep.end(), at, whole.end());
    const std::string path = m_dir + "/deep.dcm";
    WriteBytes(path, deep);
    // Both ways of opening must refuse the file with the same code and the same reason.
    for (const int wholeRead : {0, 1}) {
        CxDcmParser parser;
        EXPECT_EQ(parser.Initialize(m_app.Get(), CString(path.c_str()), wholeRead), DTM_ERROR_FAILED_TO_PARSE_DICOM);
        EXPECT_EQ(std::string(CStringA(parser.HeaderRefusal()).GetString()),
                  "its sequences nest deeper than 200 levels")
            << wholeRead;
    }
}

// Empty fragments hold no frame: an RLE image of two frames followed by a thousand empty items
// and declaring a million frames is read as its two, and the span of each is found once.
TEST_F(ParserTest, EmptyFragmentsHoldNoFrame)
{
    ImageLayout layout;
    layout.rows = 6;
    layout.columns = 5;
    layout.frames = 2;
    layout.framesLine = true;
    const std::string native = MakeImage(m_dir, "two", layout, Pixels(layout));
    const std::string rle = m_dir + "/two-rle.dcm";
    ASSERT_TRUE(RunTool("dcmcrle " + Quote(native) + " " + Quote(rle)));
    ASSERT_TRUE(RunTool("dcmodify -nb -m '(0028,0008)=1000000' " + Quote(rle)));
    Bytes whole = ReadBytes(rle);
    // The sequence delimiter (FFFE,E0DD) with length zero, which ends the encapsulated pixel data.
    const Bytes end = {0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0};
    // The last match is taken, because compressed data further up could contain the same eight
    // bytes by chance.
    const auto at = std::find_end(whole.begin(), whole.end(), end.begin(), end.end());
    ASSERT_NE(at, whole.end());
    Bytes empties;
    // Each empty item is just the tag (FFFE,E000) and a zero length. A thousand of them add 8000
    // bytes but no pixel data.
    for (int n = 0; n < 1000; ++n)
        empties.insert(empties.end(), {0xFE, 0xFF, 0x00, 0xE0, 0, 0, 0, 0});
    // Kept as a distance, since inserting into the vector makes the iterator invalid. The items go
    // in behind both frames, so the positions of the real fragments don't move.
    const auto offset = at - whole.begin();
    whole.insert(whole.begin() + offset, empties.begin(), empties.end());
    const std::string padded = m_dir + "/two-and-empties.dcm";
    WriteBytes(padded, whole);
    CxDcmParser parser;
    ASSERT_EQ(parser.Initialize(m_app.Get(), CString(padded.c_str()), 0), DTM_SUCCESS);
    EXPECT_EQ(parser.GetFrameCount(), 2);
    // The frames decode as those of the file without the empty items.
    CxDcmParser plain;
    ASSERT_EQ(plain.Initialize(m_app.Get(), CString(rle.c_str()), 0), DTM_SUCCESS);
    for (int frame = 0; frame < 2; ++frame) {
        DWORD offsetInFile = 0;
        DWORD size = 0;
        EXPECT_EQ(parser.GetAFrameOffsetSize(frame, offsetInFile, size), DTM_SUCCESS) << frame;
        EXPECT_GT(size, 0u) << frame;
        const Bytes decoded = Decode(parser, frame);
        // Decode returns an empty vector on failure, so without this check two failed frames would
        // compare as equal.
        EXPECT_FALSE(decoded.empty()) << frame;
        EXPECT_EQ(decoded, Decode(plain, frame)) << frame;
    }
}
