// The JPEG-LS decoder on streams that DCMTK's dcmcjpls wrote at test time: the samples come
// back as dcmdjpls decodes them, and every damaged or mismatched case ends with its status.
#include "codecs/JpegLsDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using JpegLsBytes = std::vector<std::uint8_t>;

// The width and height are repeated as the literals 23 and 17 in the Python script below. Change
// them together, or the length check at the end of MakeJpegLsStream fails.
constexpr int kJpegLsWidth = 23;
constexpr int kJpegLsHeight = 17;

// A file that cannot be opened reads as an empty vector and raises no error, so the makers below
// check for emptiness before they report success.
JpegLsBytes ReadJpegLsFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return JpegLsBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 12-bit image written by pydicom and compressed by dcmcjpls (near-lossless with a deviation
// of 2 when lossless is false): its stream, and the samples that dcmdjpls decodes from it.
bool MakeJpegLsStream(const std::filesystem::path& dir, bool lossless, JpegLsBytes& stream, JpegLsBytes& samples)
{
    std::filesystem::create_directories(dir);
    // The multiplier is odd, so the 391 samples all differ modulo 4096: index 0 gives 0, index 1
    // gives 2481, index 2 gives 866. A swapped or shifted pixel therefore cannot go unnoticed. A
    // 32-bit overflow of the product does no harm, as 4096 divides 2^32. The raw samples are also
    // saved before compression, for the lossless check further down.
    const std::string script =
        "import sys, numpy, pydicom\n"
        "from pydicom.dataset import Dataset, FileMetaDataset\n"
        "from pydicom.uid import ExplicitVRLittleEndian, generate_uid\n"
        "d = sys.argv[1]\n"
        "ds = Dataset(); ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.7'; ds.SOPInstanceUID = generate_uid()\n"
        "ds.Rows, ds.Columns, ds.SamplesPerPixel = 17, 23, 1\n"
        "ds.PhotometricInterpretation = 'MONOCHROME2'\n"
        "ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0\n"
        "px = (numpy.arange(17 * 23, dtype=numpy.uint32) * 2654435761 % 4096).astype(numpy.uint16)\n"
        "ds.PixelData = px.tobytes(); open(d + '/samples.raw', 'wb').write(px.tobytes())\n"
        "m = FileMetaDataset(); m.MediaStorageSOPClassUID = ds.SOPClassUID\n"
        "m.MediaStorageSOPInstanceUID = ds.SOPInstanceUID; m.TransferSyntaxUID = ExplicitVRLittleEndian\n"
        "ds.file_meta = m; ds.is_implicit_VR = False; ds.is_little_endian = True\n"
        "ds.save_as(d + '/source.dcm', write_like_original=False)\n";
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before Python is started.
        std::ofstream(dir / "make.py") << script;
    }
    // The quotes keep a folder name with spaces as one shell word; the file names appended after
    // the closing quote still join that word.
    const std::string q = "'" + dir.string() + "'";
    // Four steps joined by &&: write the image, compress it, decompress it with DCMTK, then take
    // the bare JPEG-LS stream and the reference samples out of the two DICOM files. The first step
    // that fails stops the chain and gives a nonzero result.
    const std::string steps = "/usr/bin/python3 " + q + "/make.py " + q + " && dcmcjpls " +
                              (lossless ? "" : "+en +md 2 ") + q + "/source.dcm " + q + "/ls.dcm && dcmdjpls " + q +
                              "/ls.dcm " + q + "/plain.dcm" +
                              " && /usr/bin/python3 -c \"import sys, pydicom, pydicom.encaps as e; d = sys.argv[1]; "
                              "ds = pydicom.dcmread(d + '/ls.dcm'); "
                              "open(d + '/stream.jls', 'wb').write(next(e.generate_pixel_data_frame(ds.PixelData))); "
                              "open(d + '/reference.raw', 'wb').write(pydicom.dcmread(d + '/plain.dcm').PixelData)\" " +
                              q;
    // A missing tool or Python module also ends here. The callers assert on the result, so the
    // tests then fail and are not skipped.
    if (std::system(steps.c_str()) != 0)
        return false;
    stream = ReadJpegLsFile(dir / "stream.jls");
    samples = ReadJpegLsFile(dir / "reference.raw");
    // For lossless streams the reference must equal the samples put in, which checks the two DCMTK
    // tools before our decoder is measured against them. Near-lossless samples may differ by up to
    // 2, so there the output of dcmdjpls is the only reference.
    if (lossless && samples != ReadJpegLsFile(dir / "samples.raw"))
        return false;
    // The expected length is 23 * 17 * 2 = 782 bytes. It is even, so DICOM adds no pad byte that
    // would have to be cut off.
    return !stream.empty() && samples.size() == std::size_t(kJpegLsWidth) * kJpegLsHeight * 2;
}

std::filesystem::path JpegLsScratch(const std::string& name)
{
    // Each caller passes its own name, which keeps the generated files of one test or case from
    // being overwritten by another.
    return std::filesystem::path(PELIDOR_TEST_TMP) / ("jpegls-" + name);
}

}  // namespace

TEST(JpegLs, StreamsOfDcmtkDecodeToTheirSamples)
{
    for (bool lossless : {true, false}) {
        SCOPED_TRACE(lossless ? "lossless" : "near-lossless");
        JpegLsBytes stream, samples;
        ASSERT_TRUE(MakeJpegLsStream(JpegLsScratch(lossless ? "lossless" : "near"), lossless, stream, samples));
        ASSERT_TRUE(codecs::IsJpegLsStream(stream.data(), stream.size()));
        codecs::JpegLsDecoder decoder;
        ASSERT_EQ(decoder.Open(stream.data(), stream.size()), codecs::CodecStatus::Ok);
        EXPECT_EQ(decoder.Header().width, kJpegLsWidth);
        EXPECT_EQ(decoder.Header().height, kJpegLsHeight);
        EXPECT_EQ(decoder.Header().components, 1);
        // Only a lower bound, because the encoder may code 12-bit samples at a greater precision
        // than they are stored with. The table test further down asks for the stored depth with
        // +pc.
        EXPECT_GE(decoder.Header().precision, 12);
        JpegLsBytes out(decoder.OutputLength(2));
        ASSERT_EQ(decoder.Decode(out.data(), out.size(), 2), codecs::CodecStatus::Ok);
        EXPECT_EQ(out, samples);
    }
}

TEST(JpegLs, DamagedAndMismatchedStreamsEndWithTheirStatus)
{
    JpegLsBytes stream, samples;
    ASSERT_TRUE(MakeJpegLsStream(JpegLsScratch("damaged"), true, stream, samples));
    // A start of image and a baseline frame header (0xFF 0xC0) with 8 bits, height 0x11 = 17,
    // width 0x17 = 23 and one component. The size matches the real stream, so the refusal has to
    // come from the kind of frame.
    const JpegLsBytes baseline{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x11, 0x00, 0x17, 0x01, 0x01, 0x11, 0x00};
    JpegLsBytes twoComponents = stream;
    // Finds the JPEG-LS frame header, marker 0xFF 0xF7, starting after the start of image. Behind
    // the marker come two bytes of length, one of precision, two of height and two of width, which
    // puts the component count at offset 9. Only that count changes; the scan still describes one
    // component.
    for (std::size_t i = 2; i + 9 < twoComponents.size(); ++i)
        if (twoComponents[i] == 0xFF && twoComponents[i + 1] == 0xF7) {
            twoComponents[i + 9] = 2;
            break;
        }
    // Half the stream still holds the whole header, so Open succeeds and the loss appears only in
    // Decode.
    const JpegLsBytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() / 2));
    const JpegLsBytes soiOnly{0xFF, 0xD8};
    const JpegLsBytes empty;
    struct Case {
        const char* name;
        // A reference, so the vectors above must outlive the table. They are named locals of the
        // test for that reason; a temporary must not be put in their place.
        const JpegLsBytes& bytes;
        codecs::CodecStatus open;
        std::size_t outLength;  // 0: the right one
        int bytesPerSample;
        // What Decode returns after the Open above it. Where Open failed, for whatever reason,
        // this is HeaderError: the two-component stream gives Unsupported first and HeaderError
        // afterwards.
        codecs::CodecStatus decode;
    } cases[] = {
        {"empty", empty, codecs::CodecStatus::HeaderError, 0, 2, codecs::CodecStatus::HeaderError},
        {"start of image only", soiOnly, codecs::CodecStatus::HeaderError, 0, 2, codecs::CodecStatus::HeaderError},
        {"a JPEG baseline header", baseline, codecs::CodecStatus::HeaderError, 0, 2, codecs::CodecStatus::HeaderError},
        {"two components", twoComponents, codecs::CodecStatus::Unsupported, 0, 2, codecs::CodecStatus::HeaderError},
        {"cut in half", cut, codecs::CodecStatus::Ok, 0, 2, codecs::CodecStatus::DataError},
        {"buffer a byte short", stream, codecs::CodecStatus::Ok, samples.size() - 1, 2, codecs::CodecStatus::SizeMismatch},
        {"one byte for 12 bits", stream, codecs::CodecStatus::Ok, samples.size() / 2, 1, codecs::CodecStatus::LayoutRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codecs::JpegLsDecoder decoder;
        // An expectation and not an assertion, so that Decode is also called on a decoder whose
        // Open failed and has to refuse by itself.
        EXPECT_EQ(decoder.Open(c.bytes.data(), c.bytes.size()), c.open);
        // The full length is 782 bytes. The short buffer has 781, and the one-byte case has 391,
        // exactly one byte per sample, so that its refusal comes from the 12-bit depth and not
        // from the size.
        JpegLsBytes out(c.outLength != 0 ? c.outLength : samples.size());
        EXPECT_EQ(decoder.Decode(out.data(), out.size(), c.bytesPerSample), c.decode);
    }
    EXPECT_FALSE(codecs::IsJpegLsStream(baseline.data(), baseline.size()));
}

namespace {

// Images of each depth and colour layout written by pydicom, compressed by dcmcjpls with the
// given options and decoded by dcmdjpls colour by pixel: per case its stream, the bytes of a
// sample and the samples dcmdjpls decodes.
struct DcmtkJpegLsCase {
    const char* name;
    const char* image; // the maker's kind: grey8, grey12, grey16, grey8in16, rgb8
    // Goes into the dcmcjpls command line as it stands, so several options are separated by spaces
    // and an empty text leaves the tool's defaults.
    const char* options;
};

// Takes the output path and the kind of image. Of every 97 samples the first 30 share one value,
// so samples 97 to 126 are all 7, and the other 67 are scattered. The counter runs over samples
// and not pixels, so the components of an RGB pixel differ and a mixed-up colour order is seen.
// With 19 * 27 = 513 samples, or 1539 in colour, the 8-bit images have an odd length.
const char* const kJpegLsMaker =
    "import sys, numpy, pydicom\n"
    "from pydicom.dataset import Dataset, FileMetaDataset\n"
    "from pydicom.uid import ExplicitVRLittleEndian, generate_uid\n"
    "out, kind = sys.argv[1], sys.argv[2]\n"
    "rows, cols = 19, 27\n"
    "bits = {'grey8': (8, 8), 'grey12': (16, 12), 'grey16': (16, 16), 'grey8in16': (16, 8), 'rgb8': (8, 8)}[kind]\n"
    "spp = 3 if kind == 'rgb8' else 1\n"
    "n = rows * cols * spp\n"
    "y = numpy.arange(n, dtype=numpy.uint64)\n"
    // Smooth runs (run mode) beside noise (regular mode), over the whole range of the depth.
    "px = numpy.where(y % 97 < 30, (y // 97) * 7, y * 2654435761 >> 7) % (1 << bits[1])\n"
    "ds = Dataset(); ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.7'; ds.SOPInstanceUID = generate_uid()\n"
    "ds.Rows, ds.Columns, ds.SamplesPerPixel = rows, cols, spp\n"
    "ds.PhotometricInterpretation = 'RGB' if spp == 3 else 'MONOCHROME2'\n"
    "if spp == 3: ds.PlanarConfiguration = 0\n"
    "ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = bits[0], bits[1], bits[1] - 1, 0\n"
    "ds.PixelData = px.astype(numpy.uint8 if bits[0] == 8 else '<u2').tobytes()\n"
    "m = FileMetaDataset(); m.MediaStorageSOPClassUID = ds.SOPClassUID\n"
    "m.MediaStorageSOPInstanceUID = ds.SOPInstanceUID; m.TransferSyntaxUID = ExplicitVRLittleEndian\n"
    "ds.file_meta = m; ds.is_implicit_VR = False; ds.is_little_endian = True\n"
    "ds.save_as(out, write_like_original=False)\n";

// Takes the first frame's stream and the decoded samples. The sample size comes from the file
// dcmdjpls wrote, not from the source image. An 8-bit grey image has 513 bytes but is stored as
// 514, since DICOM values have even length; the slice removes the extra byte so that lengths can
// be compared exactly.
const char* const kJpegLsFrames =
    "import sys, pydicom, pydicom.encaps as e\n"
    "d = sys.argv[1]\n"
    "ls = pydicom.dcmread(d + '/ls.dcm'); plain = pydicom.dcmread(d + '/plain.dcm')\n"
    "open(d + '/stream.jls', 'wb').write(next(e.generate_pixel_data_frame(ls.PixelData)))\n"
    // Without the pad byte of an odd length.
    "length = plain.Rows * plain.Columns * plain.SamplesPerPixel * (plain.BitsAllocated // 8)\n"
    "open(d + '/reference.raw', 'wb').write(plain.PixelData[:length])\n"
    "open(d + '/bytes.txt', 'w').write(str(plain.BitsAllocated // 8))\n";

bool MakeDcmtkCase(const std::filesystem::path& dir, const DcmtkJpegLsCase& c, JpegLsBytes& stream,
                   JpegLsBytes& samples, int& bytesPerSample)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "make.py") << kJpegLsMaker;
    std::ofstream(dir / "frames.py") << kJpegLsFrames;
    const std::string q = "'" + dir.string() + "'";
    // The +px option makes dcmdjpls write colour by pixel whatever the interleave of the stream,
    // so all colour cases are compared in one sample order.
    const std::string steps = "/usr/bin/python3 " + q + "/make.py " + q + "/source.dcm " + c.image + " && dcmcjpls " +
                              c.options + " " + q + "/source.dcm " + q + "/ls.dcm && dcmdjpls +px " + q + "/ls.dcm " +
                              q + "/plain.dcm && /usr/bin/python3 " + q + "/frames.py " + q;
    if (std::system(steps.c_str()) != 0)
        return false;
    stream = ReadJpegLsFile(dir / "stream.jls");
    samples = ReadJpegLsFile(dir / "reference.raw");
    // Read only after the whole chain has succeeded, since frames.py, its last step, writes this
    // file.
    std::ifstream(dir / "bytes.txt") >> bytesPerSample;
    return !stream.empty() && !samples.empty();
}

} // namespace

TEST(JpegLs, EveryDepthAndInterleaveOfDcmtkDecodesAsDcmdjplsDoes)
{
    // The grey cases vary depth and deviation; the colour cases vary the interleave. Coded by
    // plane, the components follow one another in the stream, and the decoder has to weave them
    // back into pixels to match the reference.
    const DcmtkJpegLsCase cases[] = {
        {"8-bit grey", "grey8", ""},
        {"12-bit grey", "grey12", ""},
        {"16-bit grey", "grey16", ""},
        {"12-bit grey coded at its stored depth", "grey12", "+pc"},
        {"8 bits stored in 16", "grey8in16", "+pc"},
        {"12-bit grey near-lossless", "grey12", "+en +md 3"},
        {"8-bit grey near-lossless", "grey8", "+en +md 1"},
        {"colour by line", "rgb8", "+il"},
        {"colour by sample", "rgb8", "+is"},
        {"colour by plane", "rgb8", "+in"},
        {"colour by plane near-lossless", "rgb8", "+in +en +md 2"},
    };
    int index = 0;
    for (const DcmtkJpegLsCase& c : cases) {
        SCOPED_TRACE(c.name);
        JpegLsBytes stream, samples;
        int bytes = 0;
        // The index gives each case a folder of its own, table-0 for the first, so the files of a
        // failing case stay there to be examined.
        ASSERT_TRUE(MakeDcmtkCase(JpegLsScratch("table-" + std::to_string(index++)), c, stream, samples, bytes));
        codecs::JpegLsDecoder decoder;
        ASSERT_EQ(decoder.Open(stream.data(), stream.size()), codecs::CodecStatus::Ok);
        EXPECT_EQ(decoder.Header().width, 27);
        EXPECT_EQ(decoder.Header().height, 19);
        JpegLsBytes out(decoder.OutputLength(bytes));
        // Asserted before decoding: the length worked out from the stream's header must agree with
        // the reference that DCMTK produced.
        ASSERT_EQ(out.size(), samples.size());
        ASSERT_EQ(decoder.Decode(out.data(), out.size(), bytes), codecs::CodecStatus::Ok);
        EXPECT_EQ(out, samples);
        if (bytes != 1)
            continue;
        // Samples of up to 8 bits in words, as an image of 16 bits allocated holds them.
        JpegLsBytes words(decoder.OutputLength(2));
        ASSERT_EQ(decoder.Decode(words.data(), words.size(), 2), codecs::CodecStatus::Ok);
        JpegLsBytes widened;
        // Each sample becomes a little-endian word with a zero high byte: 200 turns into 0xC8
        // 0x00. The value is widened, not scaled up to 16 bits.
        for (const std::uint8_t sample : samples)
            widened.insert(widened.end(), {sample, 0});
        EXPECT_EQ(words, widened);
    }
}

TEST(JpegLs, BrokenStreamsFailWithoutWritingPastTheBuffer)
{
    JpegLsBytes stream, samples;
    ASSERT_TRUE(MakeJpegLsStream(JpegLsScratch("broken"), true, stream, samples));
    // Every byte after the frame header in turn set to a marker's lead or cleared: each decode
    // ends, Ok or DataError, and never writes past its buffer.
    const std::size_t guard = 64;
    // Starts at byte 20 and moves on by 7, so bytes 20, 27, 34 and so on are each tried with both
    // values. A fresh copy each time keeps the damage to a single byte.
    for (std::size_t at = 20; at < stream.size(); at += 7) {
        for (const std::uint8_t value : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
            JpegLsBytes broken = stream;
            broken[at] = value;
            codecs::JpegLsDecoder decoder;
            // Damage can also hit what Open reads. A refusal there is a fair answer and leaves
            // nothing to decode.
            if (decoder.Open(broken.data(), broken.size()) != codecs::CodecStatus::Ok)
                continue;
            // The buffer is 64 bytes longer than the decoder is told. Those bytes hold 0xA5 and
            // must still hold it afterwards, so a write just past the stated end is caught even
            // without a memory checker.
            JpegLsBytes out(decoder.OutputLength(2) + guard, 0xA5);
            const codecs::CodecStatus status = decoder.Decode(out.data(), out.size() - guard, 2);
            EXPECT_TRUE(status == codecs::CodecStatus::Ok || status == codecs::CodecStatus::DataError) << at;
            EXPECT_EQ(JpegLsBytes(out.end() - std::ptrdiff_t(guard), out.end()), JpegLsBytes(guard, 0xA5)) << at;
        }
    }
}
