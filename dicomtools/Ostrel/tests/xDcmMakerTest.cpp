/*
 * Tests CxDcmMaker, which builds a DICOM object from a source object plus raw frames and also
 * converts a loaded object to another compression kind. Most cases write a source file, run the
 * maker, save the result and judge it by a text dump, a validator report and decoded pixels. The
 * UID, time and pixel-order helpers are called directly. A maker used step by step must be
 * initialised before frames are added and the object is made. Tests that rely on the default
 * equipment names or UID prefix keep an OstrelIniFile without content in scope while the maker
 * runs.
 */
#include "Ostrel/xDcmMaker.h"

#include "Ostrel/XGSPSInfo.h"

#include "MakerTestKit.h"
#include "PixelToolsTestUtil.h"

#include "Ambrel/DcmUIDGenerator.h"
#include "base/Volume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

namespace {

using namespace maker_test;
using ostrel_test::ReadBytes;

constexpr const char* kSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";

// Takes one char per CString character without any code page conversion, so it suits the UIDs,
// dates and times it is used for here, but not names with letters outside ASCII.
std::string Narrow(const CString& text)
{
    return std::string(text.GetString(), text.GetString() + text.GetLength());
}

// Copies a frame into a buffer that the maker takes over.
BYTE* HandOver(const Bytes& frame)
{
    // Allocated with new[] and not released by the tests afterwards, not even where the maker
    // answers with an error code.
    auto* copy = new BYTE[frame.size()];
    std::copy(frame.begin(), frame.end(), copy);
    return copy;
}

// Describes a test image to the maker the way a caller would. The two pixel spacings differ on
// purpose in value, so swapping row and column shows up as 0.25\0.5 instead of 0.5\0.25 in
// (0028,0030).
_FRAME_INFO InfoOf(const codectest::Image& image)
{
    _FRAME_INFO info;
    info.nSamplesPerPixel = static_cast<short>(image.samples);
    info.strPhotometric = CString(image.photometric.c_str());
    info.nRows = static_cast<WORD>(image.rows);
    info.nColumns = static_cast<WORD>(image.columns);
    info.nBitsAllocated = static_cast<short>(image.bitsAllocated);
    info.nBitsStored = static_cast<short>(image.bitsStored);
    info.nPixelRepresentation = 0;
    info.strPixelSpacingRow = L"0.5";
    info.strPixelSpacingColumn = L"0.25";
    // The window spans the full stored range: 12 stored bits give centre 1 << 11 = 2048 and width
    // 1 << 12 = 4096. For colour the two strings stay as the structure constructs them.
    if (image.samples == 1) {
        info.strWindowCenter = CString(std::to_string(1 << (image.bitsStored - 1)).c_str());
        info.strWindowWidth = CString(std::to_string(1 << image.bitsStored).c_str());
    }
    return info;
}

// Gives the tests the two ways through the maker: Capture builds a new object from frames, Convert
// changes a loaded object. Both write name + ".dcm" into m_dir, so a name used twice in one test
// overwrites the earlier file.
class Maker : public MakerFixture {
protected:
    // A capture of the image's frames from a source of the same kind, written to disk.
    std::string Capture(const std::string& name, const codectest::Image& image, int kind,
                        DCM_TOOLS_MESSAGE expected = DTM_SUCCESS)
    {
        // The source file stays in m_dir as name + ".src". The capture test dumps it again under
        // that name to compare inherited values, so the suffix must not change on one side only.
        const auto source = Load(MakeSource(m_dir, name + ".src", {image}));
        _USER_SETTING_INFO settings;
        // ExpectInheritedAndNew looks for exactly these two numbers, 7 and 3, in the finished
        // file.
        settings.strSeriesNumber = L"7";
        settings.strInstanceNumber = L"3";
        settings.strSeriesDescription = L"Captured";
        settings.nCompressionKind = kind;
        _FRAME_INFO info = InfoOf(image);
        CxDcmMaker maker;
        // The order matters: the source, settings and frame description come first, then the
        // frames in display order, then the object. Making an object before a successful
        // initialisation yields DTM_ERROR_NO_MAKER_PARAM.
        EXPECT_EQ(maker.DcmMakerInit(source.get(), &settings, &info), DTM_SUCCESS);
        for (const Bytes& frame : image.frameBytes)
            EXPECT_EQ(maker.AddFrame(HandOver(frame)), DTM_SUCCESS);
        CDcmObject* made = nullptr;
        EXPECT_EQ(maker.MakeDcmObject(made), expected) << name;
        // Ownership is taken before the early return below, so an object delivered along with an
        // error code is released too.
        std::unique_ptr<CDcmObject> owned(made);
        // An expected failure writes no file and gives an empty path. Callers that expect success
        // must therefore check the path before they dump it.
        if (expected != DTM_SUCCESS || made == nullptr)
            return {};
        const std::string path = m_dir + "/" + name + ".dcm";
        Save(*made, path);
        return path;
    }

    // Converts the file in place with the kind and writes the result to a new file.
    std::string Convert(const std::string& file, const std::string& name, int kind,
                        DCM_TOOLS_MESSAGE expected = DTM_SUCCESS)
    {
        const auto object = Load(file);
        _USER_SETTING_INFO settings;
        settings.nCompressionKind = kind;
        CxDcmMaker maker;
        // Works on the loaded object itself, so there is no new object to own. The file that was
        // loaded is not written to and can be converted again.
        EXPECT_EQ(maker.MakeDcmObject(&m_app, object.get(), &settings, 0), expected) << name;
        const std::string path = m_dir + "/" + name + ".dcm";
        // Saved even when the maker refused. That lets callers check that a refused conversion
        // left pixels, transfer syntax and palette as they were.
        Save(*object, path);
        return path;
    }
};

// An image written with a compression kind: the syntax it must get, and whether its pixels
// must come back unchanged.
struct KindCase {
    // Serves as file name and as trace text, so it must be unique within a table.
    const char* name;
    codectest::Image image;
    int kind;
    // Expected transfer syntax UID, compared with (0002,0010) of the written file.
    const char* syntax;
    // True demands identical decoded frames. False demands only the lossy mark "01" in
    // (0028,2110), and for a conversion also a new SOP instance UID.
    bool lossless;
};

// Checks which values a capture takes from its source and which it must set itself. It holds only
// for files made with series number 7 and instance number 3 and without an ini file, because the
// manufacturer and model compared are the built-in defaults.
void ExpectInheritedAndNew(const std::string& sourceDump, const std::string& dump)
{
    // Patient and study values, the study UID among them, must equal the source's, so that the
    // capture is filed in the same study.
    for (const char* tag : {"(0010,0010)", "(0010,0020)", "(0010,0030)", "(0020,000d)", "(0008,0020)", "(0008,0050)",
                            "(0008,0090)", "(0008,1030)", "(0008,0064)"})
        EXPECT_EQ(Value(dump, tag), Value(sourceDump, tag)) << tag;
    // A new series and a new instance: reusing either UID would make the capture pass for part of
    // the source series or for the source image itself.
    EXPECT_NE(Value(dump, "(0020,000e)"), Value(sourceDump, "(0020,000e)"));
    EXPECT_NE(Value(dump, "(0008,0018)"), Value(sourceDump, "(0008,0018)"));
    // The file meta information repeats the instance UID and the class of the data set. Readers
    // may use either place, so both must be set together.
    EXPECT_EQ(Value(dump, "(0002,0003)"), Value(dump, "(0008,0018)"));
    EXPECT_EQ(Value(dump, "(0002,0002)"), Value(dump, "(0008,0016)"));
    EXPECT_EQ(Value(dump, "(0008,0070)"), "TESSARIN");
    EXPECT_EQ(Value(dump, "(0008,1090)"), "TESSARIN PACS");
    EXPECT_EQ(Value(dump, "(0020,0011)"), "7");
    EXPECT_EQ(Value(dump, "(0020,0013)"), "3");
}

TEST_F(Maker, CapturesValidateInheritTheSourceAndKeepLosslessPixels)
{
    // Has to live until the last capture is made, since the default equipment names expected below
    // depend on there being no ini file.
    const OstrelIniFile noIni(std::nullopt);
    // The lossy JPEG kinds get samples that fit them, 8 bits for baseline and at most 12 for
    // extended. Wider samples are refused with DTM_ERROR_INVALID_IMAGE_FORMAT, which other tests
    // cover.
    const KindCase cases[] = {
        {"grey8_raw", Grey(20, 17, 8, 8), DTX_RAW, "1.2.840.10008.1.2", true},
        {"grey16_explicit", Grey(20, 18, 16, 12), DTX_EXPLICIT_VR_LITTLE_ENDIAN, "1.2.840.10008.1.2.1", true},
        {"grey16_lossless", Grey(24, 20, 16, 16), DTX_JPEG_LOSSLESS, "1.2.840.10008.1.2.4.70", true},
        {"grey16_j2k_lossless", Grey(24, 20, 16, 12), DTX_JPEG2000_LOSSLESS, "1.2.840.10008.1.2.4.90", true},
        {"grey8_j2k", Grey(32, 32, 8, 8), DTX_JPEG2000, "1.2.840.10008.1.2.4.91", false},
        {"grey12_extended", Grey(32, 32, 16, 12), DTX_JPEG_EXTENDED, "1.2.840.10008.1.2.4.51", false},
        {"rgb_baseline", Colour(16, 24), DTX_JPEG_BASELINE, "1.2.840.10008.1.2.4.50", false},
        {"rgb_lossless", Colour(16, 24), DTX_JPEG_LOSSLESS, "1.2.840.10008.1.2.4.70", true},
        {"rgb_j2k_lossless", Colour(16, 24), DTX_JPEG2000_LOSSLESS, "1.2.840.10008.1.2.4.90", true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Capture(c.name, c.image, c.kind);
        // Capture reports problems with EXPECT and goes on, so this stops the test before the
        // tools are run on an empty path.
        ASSERT_FALSE(file.empty());
        const std::string report = Dciodvfy(file);
        EXPECT_EQ(Errors(report), "") << report;
        const std::string dump = Dump(file);
        ExpectInheritedAndNew(Dump(m_dir + "/" + c.name + ".src"), dump);
        EXPECT_EQ(Value(dump, "(0002,0010)"), c.syntax);
        EXPECT_EQ(Value(dump, "(0008,0016)"), kSecondaryCapture);
        EXPECT_EQ(Value(dump, "(0028,0030)"), "0.5\\0.25");
        // Lossy pixels cannot be compared byte for byte, so for them the check is that the file
        // admits the loss.
        if (c.lossless)
            EXPECT_EQ(DecodedFrames(file), c.image.frameBytes);
        else
            EXPECT_EQ(Value(dump, "(0028,2110)"), "01");
    }
    // A window of centre 128 and width 256 covers 8 bits exactly. It is looked for in a colour
    // file, for which InfoOf sets no window.
    const std::string rgb = Dump(m_dir + "/rgb_baseline.dcm");
    EXPECT_EQ(Value(rgb, "(0028,1050)"), "128");
    EXPECT_EQ(Value(rgb, "(0028,1051)"), "256");
    // A lossless capture states "00" explicitly.
    EXPECT_EQ(Value(Dump(m_dir + "/rgb_lossless.dcm"), "(0028,2110)"), "00");
}

// A capture of a CT or MR frame is a secondary capture: the modality's class would claim
// pixels (RGB, windowed) that its IOD does not allow.
TEST_F(Maker, CapturesOfModalityImagesAreSecondaryCaptures)
{
    const OstrelIniFile noIni(std::nullopt);
    struct Case {
        const char* name;
        const char* sourceClass;
        const char* modality;
        codectest::Image frames;
    };
    const Case cases[] = {
        {"ct_rgb", "1.2.840.10008.5.1.4.1.1.2", "CT", Colour(16, 24)},
        {"mr_grey", "1.2.840.10008.5.1.4.1.1.4", "MR", Grey(16, 20, 8, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source stays 16-bit grey even where the captured frames are RGB, so the image
        // attributes of the result must follow the frame description and not the source.
        const std::string sourceFile = MakeSource(m_dir, std::string(c.name) + ".src", {Grey(16, 20, 16, 12)});
        // dcmodify keeps the meta's class; the maker takes the data set's.
        ASSERT_TRUE(codectest::RunTool(std::string("dcmodify -nb -m '(0008,0016)=") + c.sourceClass +
                                       "' -m '(0008,0060)=" + c.modality + "' -e '(0008,0064)' " +
                                       ostrel_test::Quote(sourceFile)));
        const auto source = Load(sourceFile);
        _USER_SETTING_INFO settings;
        settings.strSeriesNumber = L"7";
        settings.strInstanceNumber = L"3";
        settings.nCompressionKind = DTX_RAW;
        _FRAME_INFO info = InfoOf(c.frames);
        CxDcmMaker maker;
        ASSERT_EQ(maker.DcmMakerInit(source.get(), &settings, &info), DTM_SUCCESS);
        ASSERT_EQ(maker.AddFrame(HandOver(c.frames.frameBytes[0])), DTM_SUCCESS);
        CDcmObject* made = nullptr;
        ASSERT_EQ(maker.MakeDcmObject(made), DTM_SUCCESS);
        std::unique_ptr<CDcmObject> owned(made);
        const std::string file = m_dir + "/" + c.name + ".dcm";
        Save(*made, file);
        const std::string report = Dciodvfy(file);
        EXPECT_EQ(Errors(report), "") << report;
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(0008,0016)"), kSecondaryCapture);
        EXPECT_EQ(Value(dump, "(0002,0002)"), kSecondaryCapture);
        EXPECT_EQ(Value(dump, "(0008,0064)"), "WSD");
        // Only the class changes to secondary capture; the modality still says CT or MR as in the
        // source.
        EXPECT_EQ(Value(dump, "(0008,0060)"), c.modality);
    }
}

TEST_F(Maker, InheritedNamesKeepTheirCharacterSet)
{
    const OstrelIniFile noIni(std::nullopt);
    // The same name in two encodings: the u umlaut is the two bytes C3 BC in UTF-8 and the single
    // byte FC in Latin-1. The dump must show the original bytes next to the original character
    // set, because converting one without the other would garble the name.
    const std::pair<std::string, std::string> cases[] = {{"ISO_IR 192", "M\xC3\xBCller^J\xC3\xB6rg"},
                                                         {"ISO_IR 100", "M\xFCller^J\xF6rg"}};
    int n = 0;
    for (const auto& [charset, name] : cases) {
        SCOPED_TRACE(charset);
        SourceSpec desc{Grey(4, 4, 8, 8)};
        desc.charset = charset;
        desc.patientName = name;
        // The counter moves on here, so source src0 belongs to the result names1.dcm.
        const std::string sourceFile = MakeSource(m_dir, "src" + std::to_string(n++), desc);
        const auto source = Load(sourceFile);
        CxDcmMaker maker;
        CDcmObject* made = nullptr;
        // This overload takes source, settings, frame description and one frame in a single call.
        // With settings and description null, the name and character set have nowhere to come from
        // but the source.
        ASSERT_EQ(maker.MakeDcmObject(source.get(), nullptr, nullptr, HandOver(desc.image.frameBytes[0]), made),
                  DTM_SUCCESS);
        std::unique_ptr<CDcmObject> owned(made);
        const std::string file = m_dir + "/names" + std::to_string(n) + ".dcm";
        Save(*made, file);
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(0008,0005)"), charset);
        EXPECT_EQ(Value(dump, "(0010,0010)"), name);
    }
}

TEST_F(Maker, JpegExtendedTakesTwelveBitsAndRefusesWiderValues)
{
    const OstrelIniFile noIni(std::nullopt);
    // 16 bits stored, every value within 12 bits: written as 12 bits, nothing lost.
    const std::string narrow = Capture("narrow", Grey(16, 16, 16, 12), DTX_JPEG_EXTENDED);
    const std::string dump = Dump(narrow);
    // Bits stored and high bit go together: 12 stored bits put the highest one at position 11.
    // Changing only one of them would describe other pixels than those encoded.
    EXPECT_EQ(Value(dump, "(0028,0101)"), "12");
    EXPECT_EQ(Value(dump, "(0028,0102)"), "11");
    // Values above 4095 would be cut: refused, for a capture and for a conversion.
    Capture("wide", Grey(16, 16, 16, 16), DTX_JPEG_EXTENDED, DTM_ERROR_INVALID_IMAGE_FORMAT);
    // Named .src2 because Capture has just written its own source as wide.src.
    const std::string source = MakeSource(m_dir, "wide.src2", {Grey(16, 16, 16, 16)});
    const std::string refused = Convert(source, "wide_converted", DTX_JPEG_EXTENDED, DTM_ERROR_INVALID_IMAGE_FORMAT);
    // The refused object was saved all the same: its pixels are intact and it still carries the
    // explicit little endian syntax it was loaded with, so the check has to come before anything
    // is changed.
    EXPECT_EQ(DecodedFrames(refused), Grey(16, 16, 16, 16).frameBytes);
    EXPECT_EQ(Value(Dump(refused), "(0002,0010)"), "1.2.840.10008.1.2.1");
}

TEST_F(Maker, PaletteSourceBecomesEightBitRGB)
{
    const OstrelIniFile noIni(std::nullopt);
    SourceSpec desc{Grey(12, 10, 8, 8)};
    desc.palette = true;
    const std::string sourceFile = MakeSource(m_dir, "palette", desc);
    const auto source = Load(sourceFile);
    // One native and one compressed kind, since the palette has to be resolved before the pixels
    // are stored in either form.
    for (const int kind : {DTX_EXPLICIT_VR_LITTLE_ENDIAN, DTX_JPEG_LOSSLESS}) {
        SCOPED_TRACE(kind);
        _USER_SETTING_INFO settings;
        settings.nCompressionKind = kind;
        settings.strSeriesNumber = L"7";
        settings.strInstanceNumber = L"3";
        CxDcmMaker maker;
        CDcmObject* made = nullptr;
        // The frame handed over holds the 8-bit palette indices, not colours. The maker must look
        // them up in the source's palette, which triples the bytes per pixel.
        ASSERT_EQ(maker.MakeDcmObject(source.get(), &settings, nullptr, HandOver(desc.image.frameBytes[0]), made),
                  DTM_SUCCESS);
        std::unique_ptr<CDcmObject> owned(made);
        const std::string file = m_dir + "/palette_rgb" + std::to_string(kind) + ".dcm";
        Save(*made, file);
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(0028,0004)"), "RGB");
        EXPECT_EQ(Value(dump, "(0028,0002)"), "3");
        EXPECT_EQ(Value(dump, "(0028,0100)"), "8");
        // The palette descriptors have to go along with the photometric change, as an RGB image
        // must not carry lookup tables.
        EXPECT_FALSE(Has(dump, "(0028,1101)"));
        const std::string report = Dciodvfy(file);
        EXPECT_EQ(Errors(report), "") << report;
        // The colours DCMTK renders from the palette source, within the rounding of 16-bit
        // entries to bytes.
        const Bytes expected = codectest::RenderRgb(sourceFile);
        const std::vector<Bytes> frames = DecodedFrames(file);
        // Both sizes are asserted first because the loop below indexes the decoded frame by the
        // length of the expected one.
        ASSERT_EQ(frames.size(), 1U);
        ASSERT_EQ(frames[0].size(), expected.size());
        // One step of tolerance is needed because a 16-bit entry can be brought to 8 bits in two
        // ways: 511 becomes 1 when its low byte is dropped, but 2 when it is divided by 257 and
        // rounded.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_LE(std::abs(int(frames[0][i]) - int(expected[i])), 1) << i;
    }
    // Converted in place the same way; a refused conversion leaves the palette as it was.
    const std::string refused = Convert(sourceFile, "refused", DTX_RLE, DTM_ERROR_INVALID_TRANSFER_SYNTAX);
    EXPECT_EQ(Value(Dump(refused), "(0028,0004)"), "PALETTE COLOR");
    EXPECT_TRUE(Has(Dump(refused), "(0028,1201)"));
    const std::string converted = Convert(sourceFile, "converted", DTX_JPEG_LOSSLESS);
    const std::string dump = Dump(converted);
    EXPECT_EQ(Value(dump, "(0028,0004)"), "RGB");
    EXPECT_FALSE(Has(dump, "(0028,1201)"));
    const std::string report = Dciodvfy(converted);
    EXPECT_EQ(Errors(report), "") << report;
}

TEST_F(Maker, FramesOfOddLengthArePaddedWithoutShiftingLaterFrames)
{
    const OstrelIniFile noIni(std::nullopt);
    // 3 by 3 samples of one byte make 9 bytes, an odd length, while DICOM requires values of even
    // length.
    const codectest::Image single = Grey(3, 3, 8, 8);
    for (const int kind : {DTX_EXPLICIT_VR_LITTLE_ENDIAN, DTX_JPEG_LOSSLESS}) {
        const std::string file = Capture("odd" + std::to_string(kind), single, kind);
        const std::string report = Dciodvfy(file);
        EXPECT_EQ(Errors(report), "") << report;
        EXPECT_EQ(DecodedFrames(file), single.frameBytes);
    }
    // Three native frames of 9 bytes: one value of 27 bytes and one padding byte, so that
    // every frame still starts at a multiple of 9.
    const codectest::Image frames = Grey(3, 3, 8, 8, 3);
    const std::string native = Capture("odd_frames", frames, DTX_EXPLICIT_VR_LITTLE_ENDIAN);
    const std::string dump = Dump(native);
    EXPECT_EQ(Value(dump, "(0028,0008)"), "3");
    // The dump prints the value length and then the multiplicity: 3 * 9 = 27 bytes plus one of
    // padding is 28. Padding each frame on its own would give 3 * 10 = 30 and shift the second and
    // third frame.
    EXPECT_NE(dump.find(" 28, 1 PixelData"), std::string::npos) << dump;
    EXPECT_EQ(DecodedFrames(native), frames.frameBytes);
    // Encapsulated, each fragment on its own is even.
    const std::string lossless = Convert(native, "odd_frames_lossless", DTX_JPEG_LOSSLESS);
    // For a compressed file the frames read here are the encoded fragments and not pixels, so the
    // evenness of the stored data itself is tested.
    for (const Bytes& fragment : codectest::ReadDicom(lossless).frameBytes)
        EXPECT_EQ(fragment.size() % 2, 0U);
    EXPECT_EQ(DecodedFrames(lossless), frames.frameBytes);
    // And back, each fragment decoded by our own parser.
    const std::string back = Convert(lossless, "odd_frames_back", DTX_EXPLICIT_VR_LITTLE_ENDIAN);
    // The padding byte must not reach the pixels: each decoded frame is 9 bytes again.
    EXPECT_EQ(DecodedFrames(back), frames.frameBytes);
}

TEST_F(Maker, FailuresAreReportedByTheirCodes)
{
    const OstrelIniFile noIni(std::nullopt);
    CxDcmMaker maker;
    CDcmObject* made = nullptr;
    EXPECT_EQ(maker.DcmMakerInit(nullptr, nullptr, nullptr), DTM_ERROR_NO_SOURCE_OBJECT);
    // The failed initialisation above leaves the maker without parameters, and the output pointer
    // has to stay null.
    EXPECT_EQ(maker.MakeDcmObject(made), DTM_ERROR_NO_MAKER_PARAM);
    EXPECT_EQ(made, nullptr);
    // This is the converting overload. The object is null as well, yet the code reported is the
    // one for the application, which fixes the order of the two checks.
    EXPECT_EQ(maker.MakeDcmObject(nullptr, nullptr, nullptr, 0), DTM_ERROR_INVALID_DCMAPP);

    const codectest::Image grey16 = Grey(8, 8, 16, 12);
    const auto source = Load(MakeSource(m_dir, "src", {grey16}));
    _USER_SETTING_INFO settings;
    _FRAME_INFO info = InfoOf(grey16);
    // The same maker is used again on purpose: earlier failures must not keep it from being
    // initialised later.
    ASSERT_EQ(maker.DcmMakerInit(source.get(), &settings, &info), DTM_SUCCESS);
    EXPECT_EQ(maker.MakeDcmObject(made), DTM_ERROR_INVALID_IMAGE_FORMAT);  // no frames
    delete made;

    struct Case {
        int kind;
        DCM_TOOLS_MESSAGE expected;
    };
    // RLE and the number 12 are refused as kinds. Baseline is a valid kind, but it carries 8-bit
    // samples and the frame has 12 stored bits in 16, so there the image format is to blame.
    for (const Case c : {Case{DTX_RLE, DTM_ERROR_INVALID_TRANSFER_SYNTAX}, Case{12, DTM_ERROR_INVALID_TRANSFER_SYNTAX},
                         Case{DTX_JPEG_BASELINE, DTM_ERROR_INVALID_IMAGE_FORMAT}}) {
        settings.nCompressionKind = c.kind;
        // Cleared in each round because the pointer was deleted in the previous one. A call that
        // fails without touching it would otherwise lead to a second delete.
        made = nullptr;
        EXPECT_EQ(maker.MakeDcmObject(source.get(), &settings, &info, HandOver(grey16.frameBytes[0]), made), c.expected)
            << c.kind;
        delete made;
    }
}

TEST_F(Maker, ConvertedObjectsValidateAndComeBackUnchanged)
{
    const OstrelIniFile noIni(std::nullopt);
    const KindCase cases[] = {
        {"grey16_lossless", Grey(20, 18, 16, 12), DTX_JPEG_LOSSLESS, "1.2.840.10008.1.2.4.70", true},
        {"grey16_j2k_lossless", Grey(20, 18, 16, 16), DTX_JPEG2000_LOSSLESS, "1.2.840.10008.1.2.4.90", true},
        {"grey16_j2k", Grey(20, 18, 16, 12), DTX_JPEG2000, "1.2.840.10008.1.2.4.91", false},
        {"grey8_baseline", Grey(16, 16, 8, 8), DTX_JPEG_BASELINE, "1.2.840.10008.1.2.4.50", false},
        {"rgb_baseline", Colour(16, 16), DTX_JPEG_BASELINE, "1.2.840.10008.1.2.4.50", false},
        {"rgb_lossless", Colour(16, 16), DTX_JPEG_LOSSLESS, "1.2.840.10008.1.2.4.70", true},
    };
    // Each image goes from native to compressed and back to native, with the file written and
    // validated after both steps.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = MakeSource(m_dir, std::string(c.name) + ".src", {c.image});
        const std::string sourceDump = Dump(source);
        const std::string compressed = Convert(source, std::string(c.name) + ".compressed", c.kind);
        const std::string report = Dciodvfy(compressed);
        EXPECT_EQ(Errors(report), "") << report;
        const std::string dump = Dump(compressed);
        EXPECT_EQ(Value(dump, "(0002,0010)"), c.syntax);
        // A lossy result is another instance than its source, marked lossy.
        EXPECT_EQ(Value(dump, "(0008,0018)") == Value(sourceDump, "(0008,0018)"), c.lossless);
        // A lossy conversion changes the instance UID, and the copy in the meta information has to
        // change with it.
        EXPECT_EQ(Value(dump, "(0002,0003)"), Value(dump, "(0008,0018)"));
        EXPECT_EQ(Value(dump, "(0028,2110)"), c.lossless ? "00" : "01");
        EXPECT_EQ(Value(dump, "(0010,0010)"), Value(sourceDump, "(0010,0010)"));
        // And back to uncompressed with our own decoders.
        const std::string back = Convert(compressed, std::string(c.name) + ".back", DTX_EXPLICIT_VR_LITTLE_ENDIAN);
        const std::string backReport = Dciodvfy(back);
        EXPECT_EQ(Errors(backReport), "") << backReport;
        EXPECT_EQ(Value(Dump(back), "(0002,0010)"), "1.2.840.10008.1.2.1");
        if (c.lossless) {
            // The compressed file and the way back are compared separately, which tells a wrong
            // encoding from a wrong decoding.
            EXPECT_EQ(DecodedFrames(compressed), c.image.frameBytes);
            EXPECT_EQ(DecodedFrames(back), c.image.frameBytes);
        } else {
            EXPECT_EQ(Value(Dump(back), "(0028,2110)"), "01");  // once lossy, always marked so
        }
    }
}

// A 1-bit image (a segmentation) is not converted: its frames come out one byte a sample.
TEST_F(Maker, OneBitImagesAreNotConverted)
{
    // 8 by 8 pixels of one bit are 64 bits, or 8 bytes. 0x5A is 01011010, so set and clear bits
    // are mixed.
    ostrel_test::WriteBytes(m_dir + "/bits.raw", Bytes(8, 0x5A));
    // The placeholders replaced by empty text leave out optional lines of the template. Stored
    // bits 1 and high bit 0 are the only combination that fits one allocated bit.
    const std::string file = ostrel_test::MakeDicom(
        m_dir, "image.dump",
        {{"@POSITIONLINE@", ""}, {"@ORIENTATIONLINE@", ""}, {"@SLICELINE@", ""}, {"@SAMPLES@", "1"},
         {"@PHOTOMETRIC@", "MONOCHROME2"}, {"@PLANARLINE@", ""}, {"@FRAMESLINE@", ""}, {"@ROWS@", "8"},
         {"@COLUMNS@", "8"}, {"@BITS@", "1"}, {"@STORED@", "1"}, {"@HIGH@", "0"}, {"@PIXREP@", "0"},
         {"@PALETTELINES@", ""}, {"@VR@", "OB"}, {"@PIXELS@", "bits.raw"}},
        "bits.dcm");
    Convert(file, "bits.converted", DTX_JPEG_LOSSLESS, DTM_ERROR_INVALID_BITS_ALLOCATED);
}

TEST_F(Maker, ObjectsAlreadyInTheKindAreLeftAsTheyAre)
{
    const std::string source = MakeSource(m_dir, "src", {Grey(16, 16, 16, 12)});
    const std::string rle = m_dir + "/rle.dcm";
    // The RLE file has to come from an outside tool because the maker refuses to write that kind.
    ASSERT_TRUE(codectest::RunTool("dcmcrle " + source + " " + rle));
    const Bytes before = codectest::ReadDicom(rle).frameBytes.at(0);
    // Succeeds although RLE is refused for other sources: an object that already has the wanted
    // syntax must be recognised before the kind is rejected.
    const std::string kept = Convert(rle, "rle_kept", DTX_RLE);
    const codectest::Image after = codectest::ReadDicom(kept);
    EXPECT_EQ(after.transferSyntax, "1.2.840.10008.1.2.5");
    // Compares the encoded bytes and not decoded pixels, so decoding and encoding again would be
    // noticed if it changed the stream.
    EXPECT_EQ(after.frameBytes.at(0), before);
    // Uncompressed sources stay for every uncompressed kind.
    const std::string explicitKept = Convert(source, "explicit_kept", DTX_IMPLICIT_VR_LITTLE_ENDIAN);
    EXPECT_EQ(Value(Dump(explicitKept), "(0002,0010)"), "1.2.840.10008.1.2.1");
}

TEST_F(Maker, ColourDecodedFromYBRIsLabelledRGB)
{
    const codectest::Image rgb = Colour(16, 16);
    const std::string source = MakeSource(m_dir, "rgb", {rgb});
    const std::string baseline = m_dir + "/ybr422.dcm";
    ASSERT_TRUE(codectest::RunTool("dcmcjpeg +eb " + source + " " + baseline));
    // Makes sure the tool really stored subsampled YBR; with an RGB file the conversion below
    // would prove nothing.
    ASSERT_EQ(Value(Dump(baseline), "(0028,0004)"), "YBR_FULL_422");
    const std::string nativeYbr = MakeSource(m_dir, "ybrfull", {Colour(16, 16, "YBR_FULL")});
    // Uncompressed objects stay as they are for the uncompressed kinds: the native one is
    // converted to lossless JPEG.
    // JPEG 2000 colour labelled YBR_ICT: the decoder undoes a colour transform of the
    // codestream itself and delivers RGB.
    const std::string ict = Capture("ict", rgb, DTX_JPEG2000);
    // Changes only the label of the file just captured and leaves the codestream as it is.
    ASSERT_TRUE(codectest::RunTool("dcmodify -nb -m \"(0028,0004)=YBR_ICT\" " + ict));
    const std::pair<std::string, int> cases[] = {{baseline, DTX_EXPLICIT_VR_LITTLE_ENDIAN},
                                                 {nativeYbr, DTX_JPEG_LOSSLESS},
                                                 {ict, DTX_EXPLICIT_VR_LITTLE_ENDIAN}};
    int n = 0;
    for (const auto& [file, kind] : cases) {
        SCOPED_TRACE(file);
        const std::string converted = Convert(file, "rgb" + std::to_string(n++), kind);
        const std::string dump = Dump(converted);
        EXPECT_EQ(Value(dump, "(0028,0004)"), "RGB");
        // Planar configuration 0 means the samples lie pixel by pixel, R G B R G B, which is how
        // the decoded frame must be described.
        EXPECT_EQ(Value(dump, "(0028,0006)"), "0");
        const std::string report = Dciodvfy(converted);
        EXPECT_EQ(Errors(report), "") << report;
    }
}

TEST_F(Maker, OstrelIniNamesTheEquipmentAndTheUIDPrefix)
{
    const codectest::Image image = Grey(4, 4, 8, 8);
    struct Case {
        const char* name;
        // No value means that there is no file at all, which is different from a file that lacks a
        // key.
        std::optional<std::string> ini;
        const char* manufacturer;
        const char* model;
        std::string prefix;
    };
    // Defaults apply only as a whole: without a file they are used, but in a file that names just
    // the model the manufacturer and prefix are empty. In last_line, [OTHER] swallows the first
    // [OSTREL_MANUFACTURER] as its value, the second one gets Acme, and [OSTREL_MODEL_NAME] has no
    // line after it. The full case uses CR LF line ends, which must not end up in the values.
    const Case cases[] = {
        {"absent", std::nullopt, "TESSARIN", "TESSARIN PACS", Narrow(CDcmUIDGenerator::DefaultRoot())},
        {"model_only", std::string("[OSTREL_MODEL_NAME]\nViewer 9\n"), "", "Viewer 9", ""},
        {"full", std::string("[OSTREL_UID_PREFIX]\r\n1.2.3\r\n[OSTREL_MANUFACTURER]\r\nMaker Co\r\n"
                             "[OSTREL_MODEL_NAME]\r\nM1\r\n"),
         "Maker Co", "M1", "1.2.3"},
        // An unknown line takes the next line as its value; a key on the last line is empty.
        {"last_line", std::string("[OTHER]\n[OSTREL_MANUFACTURER]\n[OSTREL_MANUFACTURER]\nAcme\n[OSTREL_MODEL_NAME]"),
         "Acme", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OstrelIniFile ini(c.ini);
        const std::string file = Capture(c.name, image, DTX_RAW);
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(0008,0070)"), c.manufacturer);
        EXPECT_EQ(Value(dump, "(0008,1090)"), c.model);
        // The manufacturer has to be in the file even when it is empty.
        EXPECT_TRUE(Has(dump, "(0008,0070)"));
        // Without a prefix the UID starts with the serial number of the system disc.
        DWORD serial = 0;
        ASSERT_TRUE(GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
        // With prefix 1.2.3 and serial 42 the UID must begin with "1.2.3.42.", without a prefix
        // with "42.". The closing dot keeps serial 42 from matching 421.
        const std::string head = (c.prefix.empty() ? "" : c.prefix + ".") + std::to_string(serial) + ".";
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the UID begins with the expected head.
        for (const char* tag : {"(0008,0018)", "(0020,000e)"})
            EXPECT_EQ(Value(dump, tag).rfind(head, 0), 0U) << Value(dump, tag);
    }
}

// PS3.5 9.1: components of digits without leading zeros, at most 64 characters.
bool IsValidUid(const std::string& uid)
{
    // A component is either a lone 0 or starts with 1 to 9, so 1.0.2 passes and 1.02 does not.
    // Empty components, as in 1..2, fail as well.
    static const std::regex form("(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*))*");
    return !uid.empty() && uid.size() <= 64 && std::regex_match(uid, form);
}

// Splits at the dots: "1.2.840" gives 1, 2 and 840. Text without a dot comes back as one part.
std::vector<std::string> Components(const std::string& uid)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = uid.find('.'); dot != std::string::npos; dot = uid.find('.', start)) {
        parts.push_back(uid.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(uid.substr(start));
    return parts;
}

TEST(MakerIdentity, UIDsAreValidAndTwoOfOneMillisecondDifferOnlyInTheRandomPart)
{
    // The comparison needs two UIDs made within the same millisecond. The clock may tick between
    // the calls, so the pair is drawn again up to 50 times.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string first = Narrow(CxDcmMaker::GetSOPInstanceUID(L"1.2.840.99"));
        const std::string second = Narrow(CxDcmMaker::GetSOPInstanceUID(L"1.2.840.99"));
        ASSERT_TRUE(IsValidUid(first)) << first;
        ASSERT_TRUE(IsValidUid(second)) << second;
        std::vector<std::string> a = Components(first);
        std::vector<std::string> b = Components(second);
        ASSERT_EQ(a.size(), 9U) << first;  // prefix (4), serial, date, time, fraction, random
        ASSERT_EQ(b.size(), 9U);
        // Index 7 is the fraction of the second: four prefix parts take 0 to 3, then come serial
        // 4, date 5, time 6, fraction 7 and random 8.
        if (a[7] != b[7])
            continue;  // a millisecond passed in between
        EXPECT_NE(a.back(), b.back());
        a.pop_back();
        b.pop_back();
        // With the random part removed from both, the other eight components have to be identical.
        EXPECT_EQ(a, b);
        break;
    }
    const std::string series = Narrow(CxDcmMaker::GetSeriesUID(L"1.2.840.99"));
    EXPECT_TRUE(IsValidUid(series)) << series;
    // One component fewer than an instance UID made with the same prefix.
    EXPECT_EQ(Components(series).size(), 8U);
    // A prefix that leaves no room for a valid UID makes none.
    const CString longPrefix(L"1.2.840.10008.999999999999.999999999999.9999999999999999");
    EXPECT_TRUE(CxDcmMaker::GetSOPInstanceUID(longPrefix).IsEmpty());
    // Short enough, but refused because the component 02 has a leading zero. An empty result is
    // the sign of failure for both functions.
    EXPECT_TRUE(CxDcmMaker::GetSeriesUID(L"1.02").IsEmpty());
}

TEST_F(Maker, PrefixWithoutRoomForAUIDFailsTheNewObject)
{
    const OstrelIniFile ini(std::string("[OSTREL_UID_PREFIX]\n1.2.840.10008.999999999999.999999999999.99999999999\n"));
    const auto source = Load(MakeSource(m_dir, "src", {Grey(4, 4, 8, 8)}));
    CxDcmMaker maker;
    // The UIDs are needed during initialisation, so the unusable prefix from the ini file is
    // reported there and not only when the object is made.
    EXPECT_EQ(maker.DcmMakerInit(source.get(), nullptr, nullptr), DTM_ERROR_NO_MAKER_PARAM);
    CDcmObject* made = nullptr;
    // After the failed initialisation the maker counts as not set up, and no object may appear.
    EXPECT_EQ(maker.MakeDcmObject(made), DTM_ERROR_NO_MAKER_PARAM);
    EXPECT_EQ(made, nullptr);
}

TEST(MakerIdentity, DatesAndTimesAreDicomTexts)
{
    EXPECT_TRUE(std::regex_match(Narrow(CxDcmMaker::GetDate()), std::regex("20[0-9]{2}(0[1-9]|1[0-2])[0-3][0-9]")));
    // The fraction is the milliseconds, zero-padded, then "000"; wait for a time early in a
    // second to see the padding.
    const std::regex form("[0-2][0-9][0-5][0-9][0-5][0-9]\\.([0-9]{3})000");
    bool sawPadding = false;
    // 400 rounds of at least 7 ms last 2.8 seconds or more, so the loop passes the start of a
    // second several times. It ends at the first padded time.
    for (int i = 0; i < 400 && !sawPadding; ++i) {
        const std::string time = Narrow(CxDcmMaker::GetTime());
        std::smatch match;
        ASSERT_TRUE(std::regex_match(time, match, form)) << time;
        // A leading 0 means less than 100 ms: 42 ms must read 042000. Without padding it would be
        // 42000, one digit short, and the match above would fail.
        sawPadding = match[1].str()[0] == '0';
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
    EXPECT_TRUE(sawPadding);
}

TEST(MakerIdentity, AdjustImageFlipsRowsAndReordersColour)
{
    BYTE* grey = new BYTE[6]{1, 2, 3, 4, 5, 6};
    // The arguments are width 3, height 2 and 8 bits per pixel. The rows 1 2 3 and 4 5 6 change
    // places, and the order within a row stays.
    ASSERT_TRUE(CxDcmMaker::AdjustImage(grey, 3, 2, 8));
    EXPECT_EQ(Bytes(grey, grey + 6), (Bytes{4, 5, 6, 1, 2, 3}));
    delete[] grey;
    BYTE* rgb = new BYTE[6]{1, 2, 3, 4, 5, 6};
    // A single row of two 24-bit pixels, so the flip has no effect and only the swap of first and
    // third byte shows.
    ASSERT_TRUE(CxDcmMaker::AdjustImage(rgb, 2, 1, 24));
    EXPECT_EQ(Bytes(rgb, rgb + 6), (Bytes{3, 2, 1, 6, 5, 4}));
    delete[] rgb;
    BYTE* rgba = new BYTE[8]{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(CxDcmMaker::AdjustImage(rgba, 2, 1, 32));
    // Each 32-bit pixel loses its fourth byte and the rest moves together: 1 2 3 4 and 5 6 7 8
    // become 3 2 1 and 7 6 5. Only the first 6 of the 8 bytes are compared, as the image is now
    // that short.
    EXPECT_EQ(Bytes(rgba, rgba + 6), (Bytes{3, 2, 1, 7, 6, 5}));
    delete[] rgba;
    BYTE* other = new BYTE[4]{};
    // 12 bits per pixel is not a layout it can rearrange, which it reports by returning false.
    EXPECT_FALSE(CxDcmMaker::AdjustImage(other, 2, 1, 12));
    delete[] other;
}

TEST_F(Maker, PresentationRecordsChooseModalityAndSOPClass)
{
    struct Case {
        int kind;
        const wchar_t* modality;
        const wchar_t* sopClass;
    };
    // Kind 1 gives a presentation state, while 2, 4 and 7 give different structured report
    // classes. For 0 and 8 both texts stay empty, yet the update still returns 1.
    const Case cases[] = {{1, L"PR", L"1.2.840.10008.5.1.4.1.1.11.1"}, {2, L"SR", L"1.2.840.10008.5.1.4.1.1.88.11"},
                          {4, L"SR", L"1.2.840.10008.5.1.4.1.1.88.33"}, {7, L"SR", L"1.2.840.10008.5.1.4.1.1.88.65"},
                          {0, L"", L""},                                 {8, L"", L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CDcmObject object;
        ASSERT_EQ(object.Open(L"state.dcm"), DCM_SUCCESS);
        CXGSPSInfo info;
        info.m_nObjectKind = c.kind;
        info.m_strSeriesNumber = L"4";
        info.m_strPatientName = L"New^Name";
        CxDcmMaker maker;
        // Returns 1 for success, unlike the DTM codes of the other maker methods used here.
        EXPECT_EQ(maker.UpdateUserSettingInfo(info, &object), 1);
        CString modality;
        CString sopClass;
        CString metaClass;
        CString series;
        object.GetValue(0x00080060, modality);
        object.GetValue(0x00080016, sopClass);
        object.GetValue(0x00020002, metaClass);
        object.GetValue(0x00200011, series);
        EXPECT_EQ(modality, CString(c.modality));
        EXPECT_EQ(sopClass, CString(c.sopClass));
        EXPECT_EQ(metaClass, CString(c.sopClass));
        EXPECT_EQ(series, CString(L"4"));
        MC_VR vr{};
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int count = -1;
        EXPECT_EQ(object.GetAttributeInfo(0x00200013, &vr, &count), DCM_SUCCESS);  // present, empty
        EXPECT_EQ(count, 0);
    }
}

TEST_F(Maker, ReportSettingsNameTheSOPClassInTheMetaInformationToo)
{
    const OstrelIniFile noIni(std::nullopt);
    const auto source = Load(MakeSource(m_dir, "src", {Grey(4, 4, 8, 8)}));
    _USER_SETTING_INFO settings;
    settings.strModality = L"SR";
    // Document kind 3 leads to the class ending in 88.33, which the previous test gets from object
    // kind 4. The two numberings differ and must not be mixed.
    settings.nDocumentKind = 3;
    // A name in the settings takes precedence over the one inherited from the source.
    settings.strPatientName = L"Other^Name";
    CxDcmMaker maker;
    CDcmObject* made = nullptr;
    ASSERT_EQ(maker.MakeDcmObject(source.get(), &settings, nullptr, HandOver(Grey(4, 4, 8, 8).frameBytes[0]), made),
              DTM_SUCCESS);
    std::unique_ptr<CDcmObject> owned(made);
    Save(*made, m_dir + "/sr.dcm");
    const std::string dump = Dump(m_dir + "/sr.dcm");
    EXPECT_EQ(Value(dump, "(0008,0016)"), "1.2.840.10008.5.1.4.1.1.88.33");
    EXPECT_EQ(Value(dump, "(0002,0002)"), "1.2.840.10008.5.1.4.1.1.88.33");
    EXPECT_EQ(Value(dump, "(0008,0060)"), "SR");
    EXPECT_EQ(Value(dump, "(0010,0010)"), "Other^Name");
}

} // namespace
