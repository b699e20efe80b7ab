/*
 * Loads generated DICOM waveform files into one CJqEcgDoc and checks the resulting texts,
 * channels, samples and annotations. Expected values come from three places: dcmdump run on the
 * same file, the raw sample dumps read by RawSamples, and literals for what the fixtures are known
 * to hold. The fixture's document lives for a whole test, so several tests open files in
 * succession to see what a later open replaces, clears or keeps. TearDown closes it whatever the
 * outcome.
 */
#include "Kestrin/JqEcgDoc.h"

#include "WaveformFixtures.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using kestrintest::FixtureFolder;

// Texts are compared as UTF-8 bytes, which lets one helper serve both plain and non-Latin names.
std::string Narrow(const CString& text)
{
    return base::ToNarrow(static_cast<const wchar_t*>(text), CP_UTF8);
}

std::wstring Fixture(const char* name)
{
    return (FixtureFolder() / name).wstring();
}

class JqEcgDocTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against missing files.
    void SetUp() override { ASSERT_FALSE(FixtureFolder().empty()) << "pydicom did not write the fixtures"; }
    void TearDown() override { doc.OnCloseDocument(); }

    bool Open(const char* name) { return doc.OnOpenDocument(Fixture(name).c_str()) == TRUE; }

    CJqEcgDoc doc;
};

// The fixtures are valid objects of their classes; the general ECG carries its deliberate
// unlabelled channel and empty annotation item.
TEST_F(JqEcgDocTest, FixturesPassTheValidator)
{
    for (const char* name : {"ecg12.dcm", "hemodynamic.dcm"}) {
        std::string output;
        testkit::RunTool("dciodvfy " + testkit::Quote(FixtureFolder() / name), &output);
        EXPECT_EQ(output.find("\nError"), std::string::npos) << name << "\n" << output;
    }
    std::string output;
    testkit::RunTool("dciodvfy " + testkit::Quote(FixtureFolder() / "general.dcm") + " 2>&1 | grep '^Error'", &output);
    // The first and last positions are equal when the message occurs at most once, so a second
    // annotation without channels fails the test. Other error lines appear only in the failure
    // output.
    EXPECT_EQ(output.find("Error - Missing attribute Type 1 Required Element=<ReferencedWaveformChannels>"),
              output.rfind("Error - Missing attribute Type 1 Required Element=<ReferencedWaveformChannels>"))
        << output;
}

TEST_F(JqEcgDocTest, TextsAgreeWithDcmdump)
{
    ASSERT_TRUE(Open("ecg12.dcm"));
    const std::filesystem::path file = FixtureFolder() / "ecg12.dcm";
    // The texts are references to the document's own members, so the table must not outlive doc.
    const struct { const char* tag; const CString& text; } fields[] = {
        {"0008,0018", doc.m_strSopInstanceUID},
        {"0010,0010", doc.m_strPatientName},  {"0010,0020", doc.m_strPatientID},
        {"0010,0040", doc.m_strPatientSex},   {"0010,1010", doc.m_strPatientAge},
        {"0010,1020", doc.m_strPatientSize},  {"0010,1030", doc.m_strPatientWeight},
        {"0020,000d", doc.m_strStudyInstanceUID}, {"0008,0020", doc.m_strStudyDate},
        {"0008,0030", doc.m_strStudyTime},    {"0008,0050", doc.m_strAccessionNumber},
        {"0020,000e", doc.m_strSeriesInstanceUID}, {"0008,0021", doc.m_strSeriesDate},
        {"0008,0031", doc.m_strSeriesTime},   {"0008,0060", doc.m_strModality},
        {"0008,1050", doc.m_strPerformingPhysician}, {"0008,0070", doc.m_strManufacturer},
        {"0008,0080", doc.m_strInstitutionName}, {"0008,1090", doc.m_strModelName},
        {"0018,1000", doc.m_strDeviceSerialNumber}, {"0018,1020", doc.m_strSoftwareVersions},
        {"0020,0013", doc.m_strInstanceNumber}, {"0008,0023", doc.m_strContentDate},
        {"0008,0033", doc.m_strContentTime},  {"0008,002a", doc.m_strAcquisitionDateTime},
        {"003a,0004", doc.m_strWaveformOriginality}, {"5400,1006", doc.m_strSampleInterpretation},
    };
    for (const auto& field : fields) {
        const std::string expected = testkit::DcmdumpValue(file, field.tag);
        // An attribute missing from the file could leave both sides empty and let the comparison
        // pass without testing anything, so the fixture must really carry each tag.
        EXPECT_FALSE(expected.empty()) << field.tag;
        EXPECT_EQ(Narrow(field.text), expected) << field.tag;
    }
    // dcmdump names a known SOP class instead of printing it.
    EXPECT_EQ(Narrow(doc.m_strSopClassUID), "1.2.840.10008.5.1.4.1.1.9.1.1");
    // Code values, designators and meanings use the same tags in every code sequence, so a bare
    // tag would not say which item is meant; these texts are written out instead.
    EXPECT_EQ(Narrow(doc.m_strContextNameMeaning), "Patient State");
    EXPECT_EQ(Narrow(doc.m_strContextNameCodeValue), "109054");
    EXPECT_EQ(Narrow(doc.m_strContextNameDesignator), "DCM");
    EXPECT_EQ(Narrow(doc.m_strContextConceptMeaning), "Resting State");
    EXPECT_EQ(Narrow(doc.m_strContextConceptCodeValue), "F-01604");
    // The title joins patient ID, shown name, age, sex and accession number with commas; the date
    // and time at its end are separated by a blank only.
    EXPECT_EQ(Narrow(doc.GetTitle()), "PID-042, Doe Jane, 054Y, F, ACC7, 20240315 101500");
}

// The page and the title show a person name as the viewer does, every component separator a
// blank, decoded in the character set the file names.
TEST_F(JqEcgDocTest, PatientNameShownWithBlanksInItsCharacterSet)
{
    // Empty components keep their separators: a family name followed by a suffix alone has four of
    // them, hence the four blanks in "Doe    Jr.", and a missing family name leaves a leading
    // blank. The "=" between the component groups of name5 is not replaced.
    const struct {
        const char* file;
        const char* shown;
    } names[] = {
        {"name0.dcm", "Doe Jane Quincy Dr. Jr."},
        {"name1.dcm", "Doe    Jr."},
        {"name2.dcm", " Jane"},
        {"name3.dcm", "M\u00fcller J\u00fcrgen"},
        {"name4.dcm", "\u0418\u0432\u0430\u043d\u043e\u0432 \u0418\u0432\u0430\u043d"},
        {"name5.dcm", "Yamada Tarou=\u5c71\u7530 \u592a\u90ce=\u3084\u307e\u3060 \u305f\u308d\u3046"},
        {"name6.dcm", "\u0397\u03bb\u03af\u03b1\u03c2 \u038c\u03bb\u03b3\u03b1"},
    };
    for (const auto& name : names) {
        ASSERT_TRUE(Open(name.file)) << name.file;
        EXPECT_EQ(Narrow(doc.PatientNameShown()), name.shown) << name.file;
        EXPECT_EQ(Narrow(doc.GetTitle()), std::string("PID-042, ") + name.shown + ", 054Y, F, ACC7, 20240315 101500")
            << name.file;
        // Closing here keeps one file's name from standing in for the next one's.
        doc.OnCloseDocument();
    }
}

TEST_F(JqEcgDocTest, TwelveLeadChannelsAndSamplesAgreeWithPydicom)
{
    ASSERT_TRUE(Open("ecg12.dcm"));
    EXPECT_EQ(doc.m_nChannels, 12u);
    // 5000 samples at 500 per second make a ten-second record.
    EXPECT_EQ(doc.m_nSamples, 5000u);
    EXPECT_EQ(doc.m_nFrequency, 500u);
    EXPECT_EQ(doc.m_nBitsAllocated, 16u);
    EXPECT_EQ(Narrow(doc.m_strUnitsLabel), "uV");
    const char* leads[] = {"I", "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6"};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(doc.m_channels[c].bAbsent, 0);
        EXPECT_EQ(Narrow(doc.m_channels[c].strSourceMeaning), leads[c]);
        EXPECT_EQ(Narrow(doc.m_channels[c].strSensitivity), "0.5");
        EXPECT_EQ(Narrow(doc.m_channels[c].strUnitsCodeValue), "uV");
        EXPECT_EQ(Narrow(doc.m_channels[c].strSourceDesignator), "SCPECG");
        EXPECT_EQ(Narrow(doc.m_channels[c].strFilterHigh), "150");
    }
    // Twelve channels fill slots 0 to 11; the slot after them must be marked absent.
    EXPECT_EQ(doc.m_channels[12].bAbsent, 1);
    EXPECT_EQ(Narrow(doc.m_channels[1].strCorrectionFactor), "1.25");
    EXPECT_EQ(Narrow(doc.m_channels[1].strBaseline), "40");
    EXPECT_EQ(Narrow(doc.m_channels[0].strCorrectionFactor), "1");

    // The raw values are interleaved, one value per channel for each sample time: sample 2 of
    // channel 3 is at 2 * 12 + 3 = 27. GetSamples returns each channel as its own contiguous run.
    const std::vector<short> raw = kestrintest::RawSamples("ecg12");
    ASSERT_EQ(raw.size(), 5000u * 12u);
    for (int c = 0; c < 12; ++c) {
        const short* samples = doc.GetSamples(c);
        ASSERT_NE(samples, nullptr);
        // Each channel begins with its own index, which makes swapped channels plain at once.
        EXPECT_EQ(samples[0], c);
        // Counting the differences gives one failure per channel instead of up to 5000.
        int mismatches = 0;
        for (int t = 0; t < 5000; ++t)
            mismatches += samples[t] != raw[t * 12 + c];
        EXPECT_EQ(mismatches, 0) << "channel " << c;
    }
    // An index past the last channel gives null, not a neighbour's data.
    EXPECT_EQ(doc.GetSamples(12), nullptr);
}

TEST_F(JqEcgDocTest, AnnotationsKeepTheirCodesValuesAndPositions)
{
    ASSERT_TRUE(Open("ecg12.dcm"));
    const JqEcgAnnotation* a = doc.m_annotations;
    EXPECT_EQ(a[0].bAbsent, 0);
    EXPECT_EQ(Narrow(a[0].strText), "Sinus rhythm");
    // In DICOM, groups and channels are referenced from 1, and channel 0 stands for the whole
    // group; the 2 further down therefore means lead II, which is m_channels[1].
    EXPECT_EQ(a[0].nRefGroup, 1u);
    EXPECT_EQ(a[0].nRefChannel, 0u);
    EXPECT_EQ(Narrow(a[1].strNameMeaning), "Heart rate");
    EXPECT_EQ(Narrow(a[1].strNameCodeValue), "8867-4");
    // Several numeric values of one annotation are joined into one text with a blank.
    EXPECT_EQ(Narrow(a[1].strNumericValues), "72 73");
    EXPECT_EQ(Narrow(a[1].strUnitsCodeValue), "/min");
    EXPECT_EQ(a[1].nRefChannel, 2u);
    EXPECT_EQ(Narrow(a[2].strNameMeaning), "P onset");
    EXPECT_EQ(Narrow(a[2].strTemporalRangeType), "POINT");
    EXPECT_EQ(a[2].samplePositions, std::vector<DWORD>{120});
    // Three annotations are loaded, so the fourth slot stays absent.
    EXPECT_EQ(a[3].bAbsent, 1);
}

// The long record: an unlabelled channel, positions beyond 16 bits, an empty annotation item
// that is skipped, and more annotations than the 20 slots.
TEST_F(JqEcgDocTest, GeneralEcgKeepsWidePositionsAndTwentyAnnotations)
{
    ASSERT_TRUE(Open("general.dcm"));
    EXPECT_EQ(doc.m_nChannels, 3u);
    EXPECT_EQ(doc.m_nSamples, 40000u);
    // The unlabelled channel keeps its slot with an empty text, so V5 is still found at index 2.
    EXPECT_TRUE(doc.m_channels[1].strSourceMeaning.IsEmpty());
    EXPECT_EQ(Narrow(doc.m_channels[2].strSourceMeaning), "V5");
    const std::vector<short> raw = kestrintest::RawSamples("general");
    ASSERT_EQ(raw.size(), 40000u * 3u);
    // These are both ends of the record and the largest signed 16-bit index. The last value read
    // is raw[39999 * 3 + 2], the final element of the 120000.
    for (int t : {0, 1, 32767, 39999})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(doc.GetSamples(c)[t], raw[t * 3 + c]);
    // 39999 would turn into -25537 if a position passed through a signed 16-bit type.
    EXPECT_EQ(doc.m_annotations[0].samplePositions, (std::vector<DWORD>{100, 32767, 39999}));
    EXPECT_EQ(Narrow(doc.m_annotations[1].strText), "Note 0");
    // Slot 0 holds the annotation with positions, so note n stands in slot n + 1 and the last
    // slot, 19, holds "Note 18". The skipped empty item leaves no gap.
    EXPECT_EQ(doc.m_annotations[19].bAbsent, 0);
    EXPECT_EQ(Narrow(doc.m_annotations[19].strText), "Note 18");
}

TEST_F(JqEcgDocTest, HemodynamicUnitsLabelIsTheFirstChannelsUnits)
{
    ASSERT_TRUE(Open("hemodynamic.dcm"));
    // The channels differ in units, pressure first and millivolts second, so a label taken from a
    // later channel would be noticed.
    EXPECT_EQ(Narrow(doc.m_strUnitsLabel), "mm[Hg]");
    EXPECT_EQ(Narrow(doc.m_channels[1].strUnitsCodeValue), "mV");
    EXPECT_EQ(doc.m_nFrequency, 250u);
    EXPECT_EQ(Narrow(doc.m_strModality), "HD");
}

TEST_F(JqEcgDocTest, SecondOpenReplacesEveryField)
{
    // There is no close between the two opens: loading itself has to clear the larger record's
    // leftovers, namely channels from slot 3 on, their samples and the annotations.
    ASSERT_TRUE(Open("ecg12.dcm"));
    ASSERT_TRUE(Open("hemodynamic.dcm"));
    EXPECT_EQ(doc.m_nChannels, 3u);
    EXPECT_EQ(doc.m_annotations[0].bAbsent, 1);
    EXPECT_TRUE(doc.m_annotations[0].strText.IsEmpty());
    EXPECT_EQ(doc.m_channels[3].bAbsent, 1);
    EXPECT_EQ(doc.GetSamples(3), nullptr);
    EXPECT_EQ(Narrow(doc.m_strUnitsLabel), "mm[Hg]");
}

// The listing shows what dcmdump shows, and its private file is gone afterwards.
TEST_F(JqEcgDocTest, ListingHoldsTheAttributesAndLeavesNoFile)
{
    const std::filesystem::path tmp = std::filesystem::path(PELIDOR_TEST_TMP) / "listing";
    std::filesystem::create_directories(tmp);
    // TMPDIR has to be set before the open, so that the listing's temporary file lands in this
    // folder, where the last check would find it if it were left behind.
    setenv("TMPDIR", tmp.c_str(), 1);
    ASSERT_TRUE(Open("ecg12.dcm"));
    unsetenv("TMPDIR");
    const std::string listing = Narrow(doc.m_strListing);
    const std::filesystem::path file = FixtureFolder() / "ecg12.dcm";
    for (const char* tag : {"0010,0010", "0010,0020", "0008,0018", "0008,0080", "5400,1006", "003a,0010"})
        EXPECT_NE(listing.find(testkit::DcmdumpValue(file, tag)), std::string::npos) << tag;
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(JqEcgDocTest, ObjectsWithoutSixteenBitSignedSamplesLoadWithoutSamples)
{
    ASSERT_TRUE(Open("signed8.dcm"));
    EXPECT_EQ(Narrow(doc.m_strSampleInterpretation), "SB");
    EXPECT_EQ(doc.m_nChannels, 2u);
    // The channel's description is loaded although its samples are not, so code that draws or
    // measures must test GetSamples for null even when bAbsent is 0.
    EXPECT_EQ(doc.m_channels[1].bAbsent, 0);
    EXPECT_EQ(doc.GetSamples(0), nullptr);
}

// Damaged objects load within the 13 slots and the data present; a file that is not DICOM
// leaves an empty document with a reason.
TEST_F(JqEcgDocTest, DamagedObjectsStayWithinSlotsAndData)
{
    ASSERT_TRUE(Open("fourteen.dcm"));
    EXPECT_EQ(doc.m_nChannels, 13u);
    EXPECT_EQ(doc.m_nSamples, 100u);
    // The last sample of each kept channel still equals the channel's index, so stepping through
    // the data with a wrong channel count would show here.
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(doc.GetSamples(c)[99], c) << c;

    ASSERT_TRUE(Open("truncated.dcm"));
    EXPECT_EQ(doc.m_nChannels, 12u);
    // 1000 bytes are 500 values, enough for 41 whole samples of 12 channels; the 8 values left
    // over are dropped.
    EXPECT_EQ(doc.m_nSamples, 1000u / 2u / 12u);
    const std::vector<short> raw = kestrintest::RawSamples("ecg12");
    // Sample 40 is the last complete one and ends at raw value 491.
    EXPECT_EQ(doc.GetSamples(11)[40], raw[40 * 12 + 11]);

    ASSERT_TRUE(Open("badsensitivity.dcm"));
    // The document keeps the text as the file has it and still opens; whether it is a usable
    // number is left to its readers.
    EXPECT_EQ(Narrow(doc.m_channels[0].strSensitivity), "abc");

    // A good file is opened first so that the refusal has contents to clear: title, channels and
    // patient texts must all be gone.
    ASSERT_TRUE(Open("ecg12.dcm"));
    EXPECT_FALSE(Open("notdicom.dcm"));
    EXPECT_EQ(Narrow(doc.GetTitle()), "Waveform Viewer");
    EXPECT_FALSE(doc.GetLastError().IsEmpty());
    EXPECT_EQ(doc.m_nChannels, 0u);
    EXPECT_TRUE(doc.m_strPatientID.IsEmpty());

    // A file that does not open keeps the shown document.
    ASSERT_TRUE(Open("ecg12.dcm"));
    EXPECT_FALSE(Open("missing.dcm"));
    EXPECT_EQ(doc.m_nChannels, 12u);
}

// A header that its data contradict is refused with what disagrees; a count past the data
// opens with what the data hold.
TEST_F(JqEcgDocTest, HeadersThatContradictTheirDataAreRefusedSayingWhy)
{
    // For bits8over16.dcm the message's figures follow from 12 * 500 samples: 6000 bytes at 8 bits
    // each, 12000 at 16.
    const struct {
        const char* file;
        const char* why;  // a part of the reason; empty: the file opens
    } cases[] = {{"channels64.dcm", "declares 64 waveform channels but defines 12"},
                 {"bits8over16.dcm", "hold 12000 bytes, more than the 6000 that 12 channels of 500 samples of 8 bits take"},
                 {"negrate.dcm", "sampling frequency (-500) is not a positive number"},
                 {"badvalues.dcm", "sampling frequency (0) is not a positive number"},
                 {"samplesmax.dcm", ""}};
    for (const auto& c : cases) {
        const bool opened = Open(c.file);
        EXPECT_EQ(opened, *c.why == '\0') << c.file;
        // Searching for an empty reason succeeds at position 0, so this check passes by itself for
        // the file that opens.
        EXPECT_NE(Narrow(doc.GetLastError()).find(c.why), std::string::npos) << c.file << ": " << Narrow(doc.GetLastError());
        if (!opened) {
            // A refused file must not leave a half-loaded document behind.
            EXPECT_EQ(doc.m_nChannels, 0u) << c.file;
        }
    }
    ASSERT_TRUE(Open("samplesmax.dcm"));
    // The sample count is cut to the 500 present, and reading the last of them confirms that the
    // data reach that far.
    EXPECT_EQ(doc.m_nSamples, 500u);
    EXPECT_EQ(doc.GetSamples(11)[499], 11);
}

} // namespace
