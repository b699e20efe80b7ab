// Files of the kinds that other systems write: the pixel parser decodes each to what the outside
// decoders make of it, or refuses it with a clear code; none passes wrong pixels for right ones.
#include "Ostrel/xDcmParser.h"

#include "CodecTestKit.h"
#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Named for the file, so that a unity batch can hold it beside other helpers of these names.
namespace other_systems {

using Bytes = std::vector<std::uint8_t>;

// What the test does to the converted file before the parser reads it.
enum class Edit {
    None,
    // JFIF and Adobe markers taken out and the component ids set to 1, 2, 3, as some
    // encoders write an RGB stream.
    StripJpegMarkers,
    // Photometric Interpretation set to RGB over a subsampled YCbCr stream without markers.
    LabelRgb,
    // A JFIF marker put into a full-resolution YCbCr stream, which is then labelled RGB.
    JfifLabelRgb,
    // The file meta of the converted (compressed) file over the data set of the source in
    // implicit VR, with the compressed pixel data: the meta names an encoding that the data
    // set is not in.
    MetaOverImplicit,
    // The first frame's stream cut to half its length.
    CutStream,
    // The transfer syntax relabelled: a JPEG-LS stream named JPEG lossless, a JPEG stream
    // named JPEG-LS; the stream decides which decoder reads it.
    NameJpegLossless,
    NameJpegLs,
    // Preamble and file meta cut off, as with dd: a bare data set.
    StripMeta,
    // 16-bit Pixel Data written with the VR OB; Photometric Interpretation with the VR LO.
    PixelDataAsOB,
    PhotometricAsLO,
};

// How the reference frames are brought to the parser's layout.
enum class Layout {
    Samples,   // native samples, colour planes interleaved
    BitsUnpacked,  // packed 1-bit samples, one byte (0 or 1) each
    RenderedRgb,   // dcmj2pnm's RGB of the reference file
};

struct Kind {
    const char* name;
    int rows, columns, frames, bitsAllocated, bitsStored, samples;
    bool isSigned;
    const char* photometric;
    int planar;
    const char* convert;    // %in -> %out; none: the source file itself
    Edit edit;
    const char* reference;  // %in -> %out native; none: the samples the source was written with
    Layout layout;
    DCM_TOOLS_MESSAGE expected;  // first result other than success of opening and reading
    int tolerance;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

std::string Expand(std::string command, const std::string& in, const std::string& out)
{
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"%in", in}, {"%out", out}}) {
        for (std::size_t at; (at = command.find(key)) != std::string::npos;)
            command.replace(at, key.size(), ostrel_test::Quote(value));
    }
    return command;
}

std::size_t SampleBytes(int bitsAllocated) { return bitsAllocated == 1 ? 1 : std::size_t(bitsAllocated) / 8; }

std::size_t FrameBits(const Kind& k)
{
    const bool halfChroma = std::string(k.photometric).ends_with("_422");
    return std::size_t(k.rows) * k.columns * (halfChroma ? 2 : k.samples) * k.bitsAllocated;
}

// Every sample different from its neighbours, all stored bits in use, negative values in
// signed images, frames unlike each other; 1-bit frames that do not start on a byte.
Bytes MakeSamples(const Kind& k)
{
    const std::size_t bits = FrameBits(k) * k.frames;
    Bytes out((bits + 7) / 8);
    if (k.bitsAllocated == 1) {
        for (std::size_t i = 0; i < bits; ++i)
            if ((i * 7 + i / 5) % 3 == 0)
                out[i / 8] |= BYTE(1U << (i % 8));
        return out;
    }
    const std::size_t width = SampleBytes(k.bitsAllocated);
    const unsigned long long range = 1ULL << k.bitsStored;
    for (std::size_t i = 0; i < out.size() / width; ++i) {
        unsigned long long v = (i * 2654435761ULL + i * i * 97) % range;
        if (k.isSigned && v >= range / 2)
            v |= ~(range - 1);  // sign-extended into the unused high bits
        for (std::size_t b = 0; b < width; ++b)
            out[i * width + b] = BYTE(v >> (8 * b));
    }
    return out;
}

Bytes Unpacked(const Bytes& packed, std::size_t firstBit, std::size_t count)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = firstBit + i;
        out[i] = (packed[bit / 8] >> (bit % 8)) & 1;
    }
    return out;
}

Bytes InterleavedSamples(const Bytes& planes, std::size_t width)
{
    const std::size_t pixels = planes.size() / (3 * width);
    Bytes out(planes.size());
    for (std::size_t i = 0; i < pixels; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            std::copy_n(planes.begin() + std::ptrdiff_t((c * pixels + i) * width), width,
                        out.begin() + std::ptrdiff_t((3 * i + c) * width));
    return out;
}

// The native pixel data of a file, little-endian, as dcmdump writes it out.
Bytes PixelDataOf(const std::string& file)
{
    const std::string dir = file + ".pixels";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ostrel_test::RunTool("dcmdump +W " + ostrel_test::Quote(dir) + " " + ostrel_test::Quote(file)));
    return ostrel_test::ReadBytes(dir + "/" + std::filesystem::path(file).filename().string() + ".0.raw");
}

Bytes RenderedFrame(const std::string& file, int frame)
{
    const std::string ppm = file + "." + std::to_string(frame) + ".ppm";
    if (!ostrel_test::RunTool("dcmj2pnm --write-raw-pnm +F " + std::to_string(frame + 1) + " " +
                              ostrel_test::Quote(file) + " " + ostrel_test::Quote(ppm)))
        return {};
    int width = 0, height = 0, channels = 0;
    return ostrel_test::ReadPNM(ppm, width, height, channels);
}

Bytes ReferenceFrame(const Kind& k, const Bytes& all, const std::string& referenceFile, int frame)
{
    const std::size_t bits = FrameBits(k);
    switch (k.layout) {
    case Layout::BitsUnpacked:
        return Unpacked(all, bits * frame, bits);
    case Layout::RenderedRgb:
        return RenderedFrame(referenceFile, frame);
    case Layout::Samples:
        break;
    }
    const std::size_t bytes = bits / 8;
    if (all.size() < bytes * (frame + 1))
        return {};
    Bytes one(all.begin() + std::ptrdiff_t(bytes * frame), all.begin() + std::ptrdiff_t(bytes * (frame + 1)));
    return k.samples == 3 && k.planar == 1 ? InterleavedSamples(one, SampleBytes(k.bitsAllocated)) : one;
}

// JPEG markers to drop: APP0 (JFIF) and APP14 (Adobe); the component ids of the frame and
// scan headers become 1, 2, 3.
Bytes WithoutColourMarkers(const Bytes& stream)
{
    Bytes out(stream.begin(), stream.begin() + 2);
    std::size_t at = 2;
    while (at + 4 <= stream.size() && stream[at] == 0xFF) {
        const int marker = stream[at + 1];
        const std::size_t length = std::size_t(stream[at + 2]) << 8 | stream[at + 3];
        if (marker == 0xDA) {
            out.insert(out.end(), stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + 5));
            for (int c = 0; c < stream[at + 4]; ++c) {
                out.push_back(BYTE(c + 1));
                out.push_back(stream[at + 6 + 2 * c]);
            }
            at += 5 + 2 * std::size_t(stream[at + 4]);
            break;
        }
        Bytes segment(stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + 2 + length));
        if (marker == 0xC0 || marker == 0xC1) {
            for (int c = 0; c < segment[9]; ++c)
                segment[10 + 3 * c] = BYTE(c + 1);
        }
        if (marker != 0xE0 && marker != 0xEE)
            out.insert(out.end(), segment.begin(), segment.end());
        at += 2 + length;
    }
    out.insert(out.end(), stream.begin() + std::ptrdiff_t(at), stream.end());
    return out;
}

// A JFIF APP0 segment (version 1.1, no thumbnail) after the stream's SOI.
Bytes WithJfifMarker(const Bytes& stream)
{
    const Bytes app0{0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    Bytes out(stream.begin(), stream.begin() + 2);
    out.insert(out.end(), app0.begin(), app0.end());
    out.insert(out.end(), stream.begin() + 2, stream.end());
    return out;
}

void AddJfifMarker(const std::string& path)
{
    codectest::Image image = codectest::ReadDicom(path);
    std::vector<Bytes> frames;
    for (const Bytes& frame : image.frameBytes)
        frames.push_back(WithJfifMarker(frame));
    codectest::WriteEncapsulated(path, image, frames, image.transferSyntax);
}

void StripJpegMarkers(const std::string& path)
{
    codectest::Image image = codectest::ReadDicom(path);
    std::vector<Bytes> frames;
    for (const Bytes& frame : image.frameBytes)
        frames.push_back(WithoutColourMarkers(frame));
    ASSERT_NE(frames.front(), image.frameBytes.front()) << "the stream carried no colour marker";
    codectest::WriteEncapsulated(path, image, frames, image.transferSyntax);
}

std::size_t FindLast(const Bytes& bytes, const Bytes& what)
{
    const auto at = std::find_end(bytes.begin(), bytes.end(), what.begin(), what.end());
    return at == bytes.end() ? bytes.size() : std::size_t(at - bytes.begin());
}

void MetaOverImplicit(const std::string& path, const std::string& source)
{
    const std::string implicit = path + ".implicit.dcm";
    ASSERT_TRUE(ostrel_test::RunTool("dcmconv +ti " + ostrel_test::Quote(source) + " " + ostrel_test::Quote(implicit)));
    const Bytes compressed = ostrel_test::ReadBytes(path);
    const Bytes plain = ostrel_test::ReadBytes(implicit);
    // Both metas: preamble, "DICM", then (0002,0000) UL with the length of the rest.
    const auto metaEnd = [](const Bytes& b) { return 144 + (b[140] | b[141] << 8 | b[142] << 16 | std::size_t(b[143]) << 24); };
    const Bytes pixelTag{0xE0, 0x7F, 0x10, 0x00};
    const std::size_t compressedPixels = FindLast(compressed, pixelTag);
    const std::size_t plainPixels = FindLast(plain, pixelTag);
    ASSERT_LT(compressedPixels, compressed.size());
    ASSERT_LT(plainPixels, plain.size());
    Bytes out(compressed.begin(), compressed.begin() + std::ptrdiff_t(metaEnd(compressed)));
    out.insert(out.end(), plain.begin() + std::ptrdiff_t(metaEnd(plain)), plain.begin() + std::ptrdiff_t(plainPixels));
    const Bytes implicitHeader{0xE0, 0x7F, 0x10, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    out.insert(out.end(), implicitHeader.begin(), implicitHeader.end());
    out.insert(out.end(), compressed.begin() + std::ptrdiff_t(compressedPixels + 12), compressed.end());
    ostrel_test::WriteBytes(path, out);
}

void RewriteFrames(const std::string& path, const std::string& transferSyntax, bool cutFirst)
{
    codectest::Image image = codectest::ReadDicom(path);
    std::vector<Bytes> frames = image.frameBytes;
    if (cutFirst)
        frames.front().resize(frames.front().size() / 2);
    codectest::WriteEncapsulated(path, image, frames, transferSyntax.empty() ? image.transferSyntax : transferSyntax);
}

void StripMeta(const std::string& path)
{
    const Bytes file = ostrel_test::ReadBytes(path);
    const std::size_t metaEnd = 144 + (file[140] | file[141] << 8 | file[142] << 16 | std::size_t(file[143]) << 24);
    ASSERT_TRUE(ostrel_test::RunTool("dd status=none bs=1 skip=" + std::to_string(metaEnd) + " if=" +
                                     ostrel_test::Quote(path) + " of=" + ostrel_test::Quote(path + ".bare")));
    std::filesystem::rename(path + ".bare", path);
}

// The VR of an element in explicit VR set to another of the same header size.
void RenameVr(const std::string& path, const Bytes& tagAndVr, const char* vr)
{
    Bytes file = ostrel_test::ReadBytes(path);
    const std::size_t at = FindLast(file, tagAndVr);
    ASSERT_LT(at, file.size());
    file[at + 4] = BYTE(vr[0]);
    file[at + 5] = BYTE(vr[1]);
    ostrel_test::WriteBytes(path, file);
}

std::string MakeSource(const std::string& dir, const Kind& k, const Bytes& samples)
{
    ostrel_test::WriteBytes(dir + "/source.raw", samples);
    return ostrel_test::MakeDicom(
        dir, "image.dump",
        {{"@POSITIONLINE@", ""},
         {"@ORIENTATIONLINE@", ""},
         {"@SLICELINE@", ""},
         {"@SAMPLES@", std::to_string(k.samples)},
         {"@PHOTOMETRIC@", k.photometric},
         {"@PLANARLINE@", k.samples > 1 ? "(0028,0006) US " + std::to_string(k.planar) : ""},
         {"@FRAMESLINE@", k.frames > 1 ? "(0028,0008) IS [" + std::to_string(k.frames) + "]" : ""},
         {"@ROWS@", std::to_string(k.rows)},
         {"@COLUMNS@", std::to_string(k.columns)},
         {"@BITS@", std::to_string(k.bitsAllocated)},
         {"@STORED@", std::to_string(k.bitsStored)},
         {"@HIGH@", std::to_string(k.bitsStored - 1)},
         {"@PIXREP@", k.isSigned ? "1" : "0"},
         {"@PALETTELINES@", ""},
         {"@VR@", k.bitsAllocated > 8 ? "OW" : "OB"},
         {"@PIXELS@", "source.raw"}},
        "source.dcm");
}

class OtherSystems : public ::testing::TestWithParam<Kind> {
protected:
    ostrel_test::AppSession m_app;
};

int FirstDifference(const Bytes& ours, const Bytes& theirs, int tolerance)
{
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (std::abs(int(ours[i]) - int(theirs[i])) > tolerance)
            return int(i);
    return -1;
}

TEST_P(OtherSystems, DecodesAsOutsideDecodersOrRefusesClearly)
{
    const Kind& k = GetParam();
    ASSERT_TRUE(m_app.Started());
    const std::string dir = ostrel_test::ScratchDir(std::string("other-") + k.name);
    const Bytes samples = MakeSamples(k);
    const std::string source = MakeSource(dir, k, samples);
    std::string file = source;
    if (k.convert != nullptr) {
        file = dir + "/converted.dcm";
        ASSERT_TRUE(ostrel_test::RunTool(Expand(k.convert, source, file))) << k.convert;
    }
    std::string referenceFile = source;
    Bytes reference = samples;
    if (k.reference != nullptr) {
        referenceFile = dir + "/reference.dcm";
        ASSERT_TRUE(ostrel_test::RunTool(Expand(k.reference, file, referenceFile))) << k.reference;
        reference = PixelDataOf(referenceFile);
    }
    if (k.edit == Edit::StripJpegMarkers)
        StripJpegMarkers(file);
    else if (k.edit == Edit::LabelRgb)
        ASSERT_TRUE(ostrel_test::RunTool("dcmodify -nb -m '(0028,0004)=RGB' " + ostrel_test::Quote(file)));
    else if (k.edit == Edit::JfifLabelRgb) {
        AddJfifMarker(file);
        ASSERT_TRUE(ostrel_test::RunTool("dcmodify -nb -m '(0028,0004)=RGB' " + ostrel_test::Quote(file)));
    }
    else if (k.edit == Edit::MetaOverImplicit)
        MetaOverImplicit(file, source);
    else if (k.edit == Edit::CutStream)
        RewriteFrames(file, "", true);
    else if (k.edit == Edit::NameJpegLossless)
        RewriteFrames(file, "1.2.840.10008.1.2.4.70", false);
    else if (k.edit == Edit::NameJpegLs)
        RewriteFrames(file, "1.2.840.10008.1.2.4.80", false);
    else if (k.edit == Edit::StripMeta)
        StripMeta(file);
    else if (k.edit == Edit::PixelDataAsOB)
        RenameVr(file, Bytes{0xE0, 0x7F, 0x10, 0x00, 'O', 'W'}, "OB");
    else if (k.edit == Edit::PhotometricAsLO)
        RenameVr(file, Bytes{0x28, 0x00, 0x04, 0x00, 'C', 'S'}, "LO");

    // Read from the file with and without the whole flag, and from the whole object handed in
    // alone (the frames then come from the object layer).
    for (const char* mode : {"file", "whole file", "object"}) {
        SCOPED_TRACE(mode);
        const bool objectOnly = mode == std::string("object");
        // The object layer keeps fragments read in a native encoding as no encapsulated
        // value: such a file's frames come from its bytes.
        if (objectOnly && k.edit == Edit::MetaOverImplicit)
            continue;
        CxDcmParser reader;
        DCM_TOOLS_MESSAGE result = reader.Initialize(m_app.Get(), CString(file.c_str()), mode != std::string("file"));
        CxDcmParser handedIn;
        if (objectOnly && result == DTM_SUCCESS)
            result = handedIn.Initialize(m_app.Get(), reader.GetHeader(), nullptr, 0, 0);
        CxDcmParser& parser = objectOnly ? handedIn : reader;
        for (int f = 0; f < k.frames && result == DTM_SUCCESS; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            BYTE* pixels = nullptr;
            DWORD length = 0;
            result = parser.GetAFrame(f, pixels, length, 0);
            if (result != DTM_SUCCESS)
                break;
            const Bytes ours(pixels, pixels + length);
            delete[] pixels;
            const Bytes theirs = ReferenceFrame(k, reference, referenceFile, f);
            ASSERT_FALSE(theirs.empty());
            ASSERT_EQ(ours.size(), theirs.size());
            const int at = FirstDifference(ours, theirs, k.tolerance);
            ASSERT_EQ(at, -1) << "byte " << at << ": ours " << int(ours[at]) << ", theirs " << int(theirs[at]);
        }
        EXPECT_EQ(result, k.expected);
    }
}

constexpr const char* kDrle = "dcmdrle %in %out";
constexpr const char* kDjpeg = "dcmdjpeg %in %out";
constexpr const char* kDjpls = "dcmdjpls %in %out";
// DCMTK's own reading, written out as explicit VR little endian Part 10.
constexpr const char* kDconv = "dcmconv +F +te %in %out";
constexpr DCM_TOOLS_MESSAGE kOk = DTM_SUCCESS;

const Kind kKinds[] = {
    // 32-bit samples: dose grids, and colour kept at full precision.
    {"dose-32-multi", 9, 11, 3, 32, 32, 1, false, "MONOCHROME2", 0, nullptr, Edit::None, nullptr, Layout::Samples, kOk, 0},
    {"dose-32-signed", 7, 6, 1, 32, 28, 1, true, "MONOCHROME2", 0, nullptr, Edit::None, nullptr, Layout::Samples, kOk, 0},
    {"dose-32-big-endian", 7, 6, 2, 32, 32, 1, false, "MONOCHROME2", 0, "dcmconv +tb %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"rle-32-multi", 9, 11, 2, 32, 32, 1, false, "MONOCHROME2", 0, "dcmcrle %in %out", Edit::None, kDrle, Layout::Samples, kOk, 0},
    {"rle-32-signed", 8, 5, 1, 32, 24, 1, true, "MONOCHROME2", 0, "dcmcrle %in %out", Edit::None, kDrle, Layout::Samples, kOk, 0},
    {"rle-rgb-32", 6, 7, 1, 32, 32, 3, false, "RGB", 0, "dcmcrle %in %out", Edit::None, kDrle, Layout::Samples, kOk, 0},
    // 1-bit samples: segmentations; frames of 35 bits do not start on a byte.
    {"bits-1-multi", 5, 7, 3, 1, 1, 1, false, "MONOCHROME2", 0, "dcmconv +tb %in %out", Edit::None, kDconv, Layout::BitsUnpacked, kOk, 0},
    {"bits-1", 16, 8, 1, 1, 1, 1, false, "MONOCHROME2", 0, nullptr, Edit::None, nullptr, Layout::BitsUnpacked, kOk, 0},
    // JPEG-LS, lossless and near-lossless, decoded as DCMTK's decoder does; a stream cut
    // short is an error for its image.
    {"jpegls-lossless", 12, 10, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpls %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-lossless-16-multi", 12, 10, 2, 16, 16, 1, false, "MONOCHROME2", 0, "dcmcjpls %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-near-multi", 12, 10, 2, 8, 8, 1, false, "MONOCHROME2", 0, "dcmcjpls +en +md 3 %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-near-16", 12, 10, 1, 16, 14, 1, false, "MONOCHROME2", 0, "dcmcjpls +en +md 5 %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-rgb", 9, 14, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpls %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-rgb-near", 9, 14, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpls +en %in %out", Edit::None, kDjpls, Layout::Samples, kOk, 0},
    {"jpegls-cut-short", 12, 10, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpls %in %out", Edit::CutStream, kDjpls, Layout::Samples, DTM_ERROR_FAILED_TO_DECOMPRESS, 0},
    // A transfer syntax that names another decoder than the stream needs.
    {"jpegls-named-jpeg", 12, 10, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpls %in %out", Edit::NameJpegLossless, kDjpls, Layout::Samples, kOk, 0},
    {"jpeg-lossless-named-jpegls", 12, 10, 1, 16, 12, 1, false, "MONOCHROME2", 0, "dcmcjpeg +el %in %out", Edit::NameJpegLs, kDjpeg, Layout::Samples, kOk, 0},
    {"jpeg-baseline-named-jpegls", 16, 24, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb %in %out", Edit::NameJpegLs, kDjpeg, Layout::Samples, kOk, 1},
    // A meta that names RLE over an implicit VR data set holding the RLE fragments: the
    // fragments decide, as they do for GDCM.
    {"meta-not-the-encoding", 10, 12, 1, 16, 16, 1, false, "MONOCHROME2", 0, "dcmcrle %in %out", Edit::MetaOverImplicit, kDrle, Layout::Samples, kOk, 0},
    // JPEG colour without markers follows the label, unless the chroma is subsampled.
    {"jpeg-rgb-no-markers", 16, 24, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb +cr +s4 %in %out", Edit::StripJpegMarkers, kDjpeg, Layout::Samples, kOk, 1},
    {"jpeg-rgb-component-ids", 16, 24, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb +cr +s4 %in %out", Edit::None, kDjpeg, Layout::Samples, kOk, 1},
    {"jpeg-jfif-labelled-rgb", 16, 24, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb +s4 %in %out", Edit::JfifLabelRgb, kDjpeg, Layout::Samples, kOk, 1},
    {"jpeg-subsampled-labelled-rgb", 16, 24, 1, 8, 8, 3, false, "RGB", 0, "dcmcjpeg +eb %in %out", Edit::LabelRgb, kDjpeg, Layout::Samples, kOk, 1},
    // Native 4:2:2 frames hold two samples a pixel.
    {"ybr-full-422-multi", 6, 8, 2, 8, 8, 3, false, "YBR_FULL_422", 0, nullptr, Edit::None, nullptr, Layout::RenderedRgb, kOk, 2},
    // Deflated data sets, and data sets without file meta in every encoding.
    {"deflated-16-signed-multi", 10, 9, 3, 16, 16, 1, true, "MONOCHROME2", 0, "dcmconv +td %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"deflated-rgb-planar", 6, 5, 1, 8, 8, 3, false, "RGB", 1, "dcmconv +td %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"bare-explicit-little-multi", 10, 9, 2, 8, 8, 1, false, "MONOCHROME2", 0, "dcmconv -F +te %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"bare-explicit-big-16", 10, 9, 2, 16, 12, 1, false, "MONOCHROME2", 0, "dcmconv -F +tb %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"bare-implicit-16-signed", 10, 9, 1, 16, 16, 1, true, "MONOCHROME2", 0, "dcmconv -F +ti %in %out", Edit::None, kDconv, Layout::Samples, kOk, 0},
    {"stripped-implicit-rgb", 7, 9, 1, 8, 8, 3, false, "RGB", 0, "dcmconv +ti %in %out", Edit::StripMeta, kDconv, Layout::Samples, kOk, 0},
    {"stripped-implicit-16-multi", 10, 9, 2, 16, 12, 1, false, "MONOCHROME2", 0, "dcmconv +ti %in %out", Edit::StripMeta, kDconv, Layout::Samples, kOk, 0},
    // A value of a VR that the dictionary does not give it: DCMTK reads it all the same.
    {"pixel-data-ob-16", 10, 9, 1, 16, 16, 1, false, "MONOCHROME2", 0, nullptr, Edit::PixelDataAsOB, nullptr, Layout::Samples, kOk, 0},
    {"photometric-lo-rgb", 6, 7, 1, 8, 8, 3, false, "RGB", 0, nullptr, Edit::PhotometricAsLO, nullptr, Layout::Samples, kOk, 0},
};

std::string KindName(const ::testing::TestParamInfo<Kind>& info) { return codectest::TestName(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Kinds, OtherSystems, ::testing::ValuesIn(kKinds), KindName);

}  // namespace other_systems
