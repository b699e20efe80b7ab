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

constexpr int kJpegLsWidth = 23;
constexpr int kJpegLsHeight = 17;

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
        std::ofstream(dir / "make.py") << script;
    }
    const std::string q = "'" + dir.string() + "'";
    const std::string steps = "/usr/bin/python3 " + q + "/make.py " + q + " && dcmcjpls " +
                              (lossless ? "" : "+en +md 2 ") + q + "/source.dcm " + q + "/ls.dcm && dcmdjpls " + q +
                              "/ls.dcm " + q + "/plain.dcm" +
                              " && /usr/bin/python3 -c \"import sys, pydicom, pydicom.encaps as e; d = sys.argv[1]; "
                              "ds = pydicom.dcmread(d + '/ls.dcm'); "
                              "open(d + '/stream.jls', 'wb').write(next(e.generate_pixel_data_frame(ds.PixelData))); "
                              "open(d + '/reference.raw', 'wb').write(pydicom.dcmread(d + '/plain.dcm').PixelData)\" " +
                              q;
    if (std::system(steps.c_str()) != 0)
        return false;
    stream = ReadJpegLsFile(dir / "stream.jls");
    samples = ReadJpegLsFile(dir / "reference.raw");
    if (lossless && samples != ReadJpegLsFile(dir / "samples.raw"))
        return false;
    return !stream.empty() && samples.size() == std::size_t(kJpegLsWidth) * kJpegLsHeight * 2;
}

std::filesystem::path JpegLsScratch(const std::string& name)
{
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
    const JpegLsBytes baseline{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x11, 0x00, 0x17, 0x01, 0x01, 0x11, 0x00};
    JpegLsBytes twoComponents = stream;
    for (std::size_t i = 2; i + 9 < twoComponents.size(); ++i)
        if (twoComponents[i] == 0xFF && twoComponents[i + 1] == 0xF7) {
            twoComponents[i + 9] = 2;
            break;
        }
    const JpegLsBytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() / 2));
    const JpegLsBytes soiOnly{0xFF, 0xD8};
    const JpegLsBytes empty;
    struct Case {
        const char* name;
        const JpegLsBytes& bytes;
        codecs::CodecStatus open;
        std::size_t outLength;  // 0: the right one
        int bytesPerSample;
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
        EXPECT_EQ(decoder.Open(c.bytes.data(), c.bytes.size()), c.open);
        JpegLsBytes out(c.outLength != 0 ? c.outLength : samples.size());
        EXPECT_EQ(decoder.Decode(out.data(), out.size(), c.bytesPerSample), c.decode);
    }
    EXPECT_FALSE(codecs::IsJpegLsStream(baseline.data(), baseline.size()));
}
