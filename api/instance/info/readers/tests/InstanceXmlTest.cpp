// The instance record from the archive's instance element: the packed texts of every form,
// the viewing state refreshed and written back, and save then reload.
#include "api/framework/IVScoutManager.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

namespace instancexmltest {

namespace fs = std::filesystem;

// Makes the study's burn flag settable. The fixture turns it on, and single tests turn it off to
// read the same texts without the pixel fields.
class Study : public CVDataStudyInfo {
public:
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
};

// Opens protected state of the series: the key object flag changes what WritePSInfo writes, and
// MultiFrame shows what the records have marked on their series.
class Series : public CVDataSeriesInfo {
public:
    void SetKeyObject(int flag) { State().SetKeyObject(flag); }
    void SetOrdinalUpdated(int flag) { State().SetOrdinalUpdated(flag); }
    int MultiFrame() const { return State().IsMultiFrameSeries(); }
};

// Inherits the constructors, so a test builds it with the same arguments as the real record, and
// adds access to the stored fields that have no public accessor.
class Record : public CVDataInstanceInfo {
public:
    using CVDataInstanceInfo::CVDataInstanceInfo;
    // Marks annotation, rotation with flip, and inversion as changed in one go, so that
    // WritePSInfo has all of them to write.
    void SetUpdated(int flag)
    {
        m_record.m_nAnnotationUpdated = flag;
        m_record.m_nRotateFlipUpdated = flag;
        m_record.m_nInverseUpdated = flag;
    }
    // Sets the ordinal as the archive had it, apart from the current one that Identity() holds.
    // The write test gives the two different values to see which one is written.
    void SetArchivedOrdinal(int ordinal) { m_record.m_nOriginalOrdinal = ordinal; }
    int ArchivedRotate() const { return m_record.m_nOriginalRotate; }
    int ArchivedFlip() const { return m_record.m_nOriginalFlip; }
    int KOState() const { return m_record.m_nKOState; }
    // The rare texts live in a block of their own, and a null pointer means that none has been
    // allocated for this record.
    bool HoldsRareTexts() const { return m_record.m_pRare != nullptr; }
};

// The folder is shared by the tests of this file and is not emptied. Opening a file for writing
// replaces an older one of the same name.
fs::path Scratch()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "instancexml";
    fs::create_directories(folder);
    return folder;
}

// The element as the archive sends it, checked by xmllint before the record reads it.
IXMLDOMNodePtr Element(const std::string& children, const std::string& name)
{
    const fs::path file = Scratch() / (name + ".xml");
    {
        // The inner block closes the stream, so the whole text is on disk before xmllint and the
        // loader read it.
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?><instance>" << children << "</instance>";
    }
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0) << name;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(LoadXMLFile(document, CString(file.wstring())));
    return document->GetdocumentElement();
}

class InstanceXmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        study.SetBurn(1);
        series.SetParentStudy(&study);
        series.SetModality(L"MR");
    }
    // Reads the children into a new record under the fixture's series. The record is constructed
    // with a pointer to that series; the tests hold records in local variables, which are gone
    // before the fixture's members. Open type 1 leads to the older four-field image text used
    // further down.
    std::unique_ptr<Record> Read(const std::string& children, const std::string& name, int openType = 2)
    {
        return std::make_unique<Record>(0, Element(children, name), &series, openType);
    }

    Study study;
    Series series;
};

TEST_F(InstanceXmlTest, ImageInformationOfTheCurrentForm)
{
    // In C++ source "\\" is one backslash, so the file holds ORIGINAL\PRIMARY\AXIAL and an aspect
    // ratio of 1\1.
    auto record = Read("<instance_key>k1</instance_key><sop_instance_uid>1.2.3</sop_instance_uid>"
                       "<image_no>12a</image_no><type>ORIGINAL\\PRIMARY\\AXIAL</type>"
                       "<complete_stat/><verify_stat></verify_stat>"
                       "<image_info>1|512|512|1|16|12|2|0|0|1\\1|1.2.840.10008.1.2|F||||1|0|0</image_info>",
                       "current");
    EXPECT_EQ(record->GetInstanceKey(), L"k1");
    EXPECT_EQ(record->Identity().GetSOPInstanceUIDForEnhance(), L"1.2.3");
    // The number is read as far as its digits go, so "12a" gives 12.
    EXPECT_EQ(record->GetInstanceNo(), 12);
    EXPECT_EQ(record->Attributes().GetImageType(), L"ORIGINAL/PRIMARY/AXIAL");
    // Both states were sent as empty elements, one in short form and one with a closing tag, and
    // each falls back to a letter of its own.
    EXPECT_EQ(record->GetCompleteStat(), L"P");
    EXPECT_EQ(record->GetVerifyStat(), L"U");
    EXPECT_EQ(record->GetImageSize().cx, 512);
    EXPECT_EQ(record->GetImageSize().cy, 512);
    EXPECT_EQ(record->GetSamplePerPixel(), 1);
    EXPECT_EQ(record->GetBitsAllocated(), 16);
    EXPECT_EQ(record->GetBitsStored(), 12);
    // No field of the text holds 11: the expected high bit is one below the 12 stored bits.
    EXPECT_EQ(record->Attributes().GetHighBit(), 11);
    EXPECT_EQ(record->GetPhotometric(), L"MONOCHROME2");
    EXPECT_EQ(record->Identity().GetAspectRatio().x, 1.0);
    EXPECT_EQ(record->Identity().GetAspectRatio().y, 1.0);
    ASSERT_EQ(record->Locations().GetTransferSyntaxes().size(), 1u);
    EXPECT_EQ(record->GetTransferSyntax(0), L"1.2.840.10008.1.2");
    EXPECT_EQ(record->ViewState().GetHeaderProcess(), 0);
    // The ordinal is the sixteenth field, counted from 1. The rotation and the flags follow as
    // fields 17 and 18.
    EXPECT_EQ(record->Identity().GetOrdinal(), 1);
    EXPECT_EQ(record->ViewState().GetOldRotate(), 0);
    EXPECT_EQ(record->ViewState().GetOldFlip(), 0);
    EXPECT_EQ(record->ViewState().GetOldInverse(), 0);
    EXPECT_EQ(record->GetFrameCount(), 1);
}

TEST_F(InstanceXmlTest, RotationFlagsPhotometricAndFrameCount)
{
    // Each text varies the first field, the photometric code or the last two fields. The expected
    // values stand in the order of the members, so a new member needs a value in every row.
    const struct {
        const char* info;
        int rotate, flip, archivedRotate, inverse, hide, samples, frames;
        const wchar_t* photometric;
    } cases[] = {
        {"1|8|8|1|8|8|2|0|0|1|||||||15090|0", 90, 0, 90, 0, 0, 1, 1, L"MONOCHROME2"},
        {"1|8|8|1|8|8|2|0|0|1|||||||90|17", 270, 0, 270, 0, 0, 1, 1, L"MONOCHROME2"},
        {"1|8|8|1|8|8|2|0|0|1|||||||0|1", 180, 1, 180, 0, 0, 1, 1, L"MONOCHROME2"},
        {"1|8|8|1|8|8|2|0|0|1|||||||0|260", 0, 0, 0, 1, 256, 1, 1, L"MONOCHROME2"},
        {"0|8|8|1|8|8|5|0|0|1|||||||0|0", 0, 0, 0, 0, 0, 3, 1, L"YBR_FULL"},
        {"-1|8|8|3|8|8|9|0|0|1|||||||0|0", 0, 0, 0, 0, 0, 3, 1, L""},
        {"|8|8|1|8|8|1|0|0|1|||||||0|0", 0, 0, 0, 0, 0, 1, 1, L"MONOCHROME1"},
        {"4|8|8|1|8|8|3", 0, 0, 0, 0, 0, 1, 4, L""}, // fields past the last "|" stay
    };
    int n = 0;
    for (const auto& c : cases) {
        auto record =
            Read(std::string("<image_info>") + c.info + "</image_info><video_info>25:0:40:::::::::1:</video_info>",
                 "flags" + std::to_string(n++));
        EXPECT_EQ(record->ViewState().GetOldRotate(), c.rotate) << c.info;
        EXPECT_EQ(record->ViewState().GetOriginalRotate(), c.archivedRotate) << c.info;
        EXPECT_EQ(record->ViewState().GetOldFlip(), c.flip) << c.info;
        EXPECT_EQ(record->ViewState().GetOriginalFlip(), c.flip) << c.info;
        EXPECT_EQ(record->ViewState().GetOldInverse(), c.inverse) << c.info;
        EXPECT_EQ(record->GetOldHide(), c.hide) << c.info;
        EXPECT_EQ(record->GetSamplePerPixel(), c.samples) << c.info;
        EXPECT_EQ(record->GetFrameCount(), c.frames) << c.info;
        EXPECT_EQ(record->GetPhotometric(), c.photometric) << c.info;
    }
    // Checked after the loop because only the last case has more than one frame, and all the
    // records share this series.
    EXPECT_EQ(series.MultiFrame(), 1);
}

// The numbers of the packed texts read as the C library reads them, whatever their form:
// plain ones, and those it reads past a sign, white space, exponent, hexadecimal form or
// more digits than a double holds exactly, and texts that are no number.
TEST_F(InstanceXmlTest, PackedNumbersOfEveryFormReadAsTheCLibraryReadsThem)
{
    // Each text is used twice in one image text: as the width, read as a whole number, and as the
    // second value of the aspect ratio, read as a double. "1e3" must therefore give a width of 1
    // and a ratio of 1000, and "0x1A" a width of 0 and a ratio of 26.
    const char* const texts[] = {"512",
                                 "+7",
                                 "-3",
                                 "007",
                                 "0",
                                 "-0",
                                 " 12",
                                 "\t9",
                                 "12a",
                                 "0x1A",
                                 "1.5",
                                 "5.",
                                 ".5",
                                 "+.5",
                                 "-.25",
                                 ".",
                                 "-",
                                 "+",
                                 "abc",
                                 "1e3",
                                 "1E-2",
                                 "2.5e",
                                 "7x",
                                 "0x1p3",
                                 "inf",
                                 "nan",
                                 "-infinity",
                                 "0.9",
                                 "-12.5",
                                 "63.9",
                                 "3.14159265358979",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.1234567890123456789",
                                 "1.5.3",
                                 "00000000000000000001.5",
                                 "999999999999999999",
                                 "9999999999999999999",
                                 "-2147483649",
                                 "4294967297",
                                 "1e400",
                                 "2.2250738585072014e-308",
                                 "0.30000000000000004",
                                 "100000000000000000000000"};
    int n = 0;
    for (const char* text : texts) {
        auto record =
            Read(std::string("<image_info>1|") + text + "|8|1|8|8|2|0|0|1\\" + text + "|1.2|F|||||0|0</image_info>",
                 "number" + std::to_string(n++));
        const std::wstring wide(text, text + std::strlen(text));
        // The expected width goes through the same wcstol and cast to int, so numbers beyond the
        // range of int are covered as well. Where long has 64 bits, 4294967297 becomes 1.
        EXPECT_EQ(record->GetImageSize().cx, static_cast<int>(std::wcstol(wide.c_str(), nullptr, 10))) << text;
        const double expected = std::wcstod(wide.c_str(), nullptr);
        const double read = record->Identity().GetAspectRatio().x;
        // NaN compares unequal to itself, and its bits are not fixed, so it needs a check of its
        // own.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(read)) << text;
        else
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << ": " << read << " for " << expected;
    }
}

TEST_F(InstanceXmlTest, ImageInformationWithoutBurnAndTheOlderForm)
{
    study.SetBurn(0);
    // Without burn information the pixel fields are passed over, so the width stays 0 and the
    // transfer syntax list empty. The fields from 15 on are still read: echo time e5, ordinal 3,
    // rotation 1090 as 90, and flags 4 as inverse.
    auto record = Read("<image_info>1|512|512|1|16|12|2|0|0|2\\1|1.2|T|||e5|3|1090|4</image_info>", "noburn");
    EXPECT_EQ(record->GetImageSize().cx, 0);
    EXPECT_EQ(record->Identity().GetAspectRatio().x, 1.0);
    EXPECT_TRUE(record->Locations().GetTransferSyntaxes().empty());
    EXPECT_EQ(record->ViewState().GetHeaderProcess(), 0);
    EXPECT_EQ(record->Identity().GetEchoTime(), L"e5");
    EXPECT_EQ(record->Identity().GetOrdinal(), 3);
    EXPECT_EQ(record->ViewState().GetOldRotate(), 90);
    EXPECT_EQ(record->ViewState().GetOldInverse(), 1);

    study.SetBurn(1);
    auto aspect = Read("<sop_instance_uid>1.2.5</sop_instance_uid>"
                       "<image_info>1|8|8|1|8|8|2|0|0|0.5\\0.25|||1.2.99||||</image_info>",
                       "aspect");
    EXPECT_EQ(aspect->ViewState().GetDimensionUID(), L"1.2.99");
    // Reading the record also enters its dimension in the study, together with the record's own
    // SOP instance UID. The record read before this one had no dimension and added none.
    ASSERT_EQ(study.GetNumOfDimension(), 1);
    EXPECT_EQ(study.Dimensions().GetDimensionInfos()[0].referencedInstanceUIDs, std::vector<CString>{L"1.2.5"});
    // The pair is sent with the vertical value first: 0.5\0.25 gives y = 0.5 and x = 0.25.
    EXPECT_EQ(aspect->Identity().GetAspectRatio().y, 0.5);
    EXPECT_EQ(aspect->Identity().GetAspectRatio().x, 0.25);

    // The older form has only four fields: time, ordinal, rotation and flags. Flags 9 are 8 + 1:
    // the 8 is kept as the key object mark, and the 1 turns the 90 of 2090 on to 270.
    auto old = Read("<image_info>t1|3|2090|9</image_info><frame_info/>", "olddb", 1);
    EXPECT_EQ(old->Identity().GetImageTime(), L"t1");
    EXPECT_EQ(old->Identity().GetOrdinal(), 3);
    EXPECT_EQ(old->ViewState().GetOldRotate(), 270); // bit 1 turns it by 180
    EXPECT_EQ(old->Identity().GetKOMarked(), 8);
    EXPECT_EQ(old->KOState(), 3);
    EXPECT_EQ(old->ViewState().GetOldFlip(), 1);
    auto missing = Read("<image_info>t1|3|90|0</image_info>", "nolist", 1);
    // Even without a frame element a record of open type 1 has a frame at index 0, so callers that
    // ask for the first frame get one.
    ASSERT_NE(missing->GetFrameInfo(0), nullptr);
}

// Keeps one byte per character, which is right only for ASCII. The image information passed to it
// consists of digits, bars and the like.
std::string Narrow(const CString& text)
{
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

// Each colon ends one empty field, so sixteen of them put the next value into field 17.
std::string Colons(int count)
{
    return std::string(static_cast<size_t>(count), ':');
}

TEST_F(InstanceXmlTest, ExtendedInformationOfEveryLength)
{
    // Fields 1 to 27; field 17 the matrix, 24 the comment.
    const std::string head = "SE:SK:500:0:N:90:FS:2D:63.9:5.5:8:100:75:60:HEAD:BODY:";
    const std::string tail = ":ROW:gd:-12.5:seq1:200:1:";
    const struct {
        std::string text;
        const wchar_t* comment;
        const wchar_t* matrix;
        int overlayRows, overlayKind;
        const wchar_t* averages;
    } cases[] = {
        {head + "0|256|192|0" + tail + "plain:10:20:2", L"plain", L"256 x 192", 0, 0, L"2"},
        {head + "0|256|192|0" + tail + "a:b:10:20:2", L"a:b", L"256 x 192", 0, 0, L"2"},
        {head + "0" + tail + "c:10:20:2:64:64:G:1\\1:1:0:a:m:s:1:1", L"c", L"", 64, 1, L"2"},
        {head + "256" + tail + "x:y:z:w:10:20:2:64:64:G:1\\1:1:12:a:m:s:1:1", L"x:y:z:w", L"256 ", 64, 2, L"2"},
        {head + "128|96" + tail + "c:10", L"c", L"128 x 96", 0, 0, L""},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto record = Read("<image_info_ex>" + c.text + "</image_info_ex>", "ex" + std::to_string(n++));
        EXPECT_EQ(record->Attributes().GetScanningSequence(), L"SE") << c.text;
        EXPECT_EQ(record->Attributes().GetSpaceBetween(), 5.5) << c.text;
        EXPECT_EQ(record->Attributes().GetTransmitCoil(), L"BODY") << c.text;
        EXPECT_EQ(record->Attributes().GetAcquisitionMatrix(), c.matrix) << c.text;
        EXPECT_EQ(record->Attributes().GetPhaseEncodingDir(), L"ROW") << c.text;
        EXPECT_EQ(record->Attributes().GetSliceLocation(), -12.5) << c.text;
        EXPECT_EQ(record->Attributes().GetSensitivityf(), L"1") << c.text;
        EXPECT_EQ(record->Attributes().GetImageComment(), c.comment) << c.text;
        EXPECT_EQ(record->Attributes().GetNumOfAverage(), c.averages) << c.text;
        EXPECT_EQ(record->Attributes().GetOverlayRows(), c.overlayRows) << c.text;
        EXPECT_EQ(record->GetOverlayType(), c.overlayKind) << c.text;
    }
    // The matrix values between bars: a bar before a value is passed over (so a leading or
    // final bar adds no value), a zero first or third value gives way to the one after it.
    const struct {
        const char* values;
        const wchar_t* shown;
    } matrices[] = {
        {"|256|192", L"256 x 192"},
        {"256|", L"256 "},
        {"256||192", L"256 x 192"},
        {"0|0|0|192", L"0 x 192"},
        {"|", L""},
        {"||5", L" x 5"},
        {"0|", L""},
        {"a|b|0", L"a x 0"},
    };
    for (const auto& m : matrices) {
        auto record =
            Read("<image_info_ex>" + head + m.values + tail + "c:10</image_info_ex>", "matrix" + std::to_string(n++));
        EXPECT_EQ(record->Attributes().GetAcquisitionMatrix(), m.shown) << m.values;
    }
    // A text that ends within the matrix's group keeps the values as sent; one that ends after it
    // has them shown.
    const struct {
        const char* rest;
        const wchar_t* shown;
    } cut[] = {
        {"0|256|192|0", L""},
        {"0|256|192|0:ROW", L"0|256|192|0"},
        {"0|256|192|0:ROW:", L"0|256|192|0"},
        {"0|256|192|0:ROW:gd:", L"256 x 192"},
        {":ROW:", L""},
    };
    for (const auto& c : cut) {
        auto record = Read("<image_info_ex>" + head + c.rest + "</image_info_ex>", "cut" + std::to_string(n++));
        EXPECT_EQ(record->Attributes().GetAcquisitionMatrix(), c.shown) << c.rest;
    }
    // The fourth case is read again because it fills the overlay fields with distinct values,
    // including a bit position other than 0.
    auto overlay = Read("<image_info_ex>" + cases[3].text + "</image_info_ex>", "overlay");
    EXPECT_EQ(overlay->Attributes()._GetOverlayType(), L"G");
    EXPECT_EQ(overlay->Attributes().GetOverlayOrigin(), L"1\\1");
    EXPECT_EQ(overlay->GetOverlayBitPosition(), 12);
    EXPECT_EQ(overlay->Attributes().GetOverlayROISD(), L"s");
    EXPECT_EQ(overlay->Attributes().GetOverlayImageFrameOrigin(), 1);
    auto empty = Read("<image_info_ex/>", "exempty");
    EXPECT_EQ(empty->Attributes().GetScanningSequence(), L"");
}

TEST_F(InstanceXmlTest, SecondInformationCalibrationVideoAndDental)
{
    // Sixteen empty fields bring the gantry angle to its place as field 17.
    const std::string skipped = Colons(16);
    // The view types are separated by "@", and each name ends at "#;", so "CC#;x@MLO#;y" gives CC
    // and MLO. Each calibration region is closed by "@" as well. The second region stops after
    // eight values, so its kind, the fifteenth value of the first region, stays 0.
    auto record =
        Read("<image_info>3|8|8|1|8|8|2|0|0|1|||||||0|0</image_info>"
             "<video_info>-5:1:33.3:10:-20:ST:2:4:1:3:1</video_info>"
             "<image_info2>" +
                 skipped +
                 "12.5:a:b:CC#;x@MLO#;y:L:FOR PRESENTATION</image_info2>"
                 "<region_calibration>1:2:3:4:3:4:0.1:0.2:0:0:0:0:5:6:1:@7:8:9:10:3:3:0.5:0.5:@</region_calibration>"
                 "<tooth_type>FMX18</tooth_type><tooth_no>11</tooth_no><tooth_desc>blur</tooth_desc>",
             "second");
    EXPECT_EQ(record->ViewState().GetGantryAngle(), L"12.5");
    ASSERT_EQ(record->ViewState().GetNumOfSpecialViewType(), 2);
    EXPECT_EQ(record->Identity().GetSpecialViewType(0), L"CC");
    EXPECT_EQ(record->Identity().GetSpecialViewType(1), L"MLO");
    EXPECT_EQ(record->GetImageLaterality(), L"L");
    EXPECT_EQ(record->ViewState().GetPresentationIntentType(), L"FOR PRESENTATION");
    ASSERT_EQ(record->GetRegionCalCount(), 2);
    EXPECT_EQ(record->GetRegionCalInfo(0)->right, 3);
    EXPECT_EQ(record->GetRegionCalInfo(0)->yDelta, 0.2);
    EXPECT_EQ(record->GetRegionCalInfo(0)->regionKind, 1);
    EXPECT_EQ(record->GetRegionCalInfo(1)->left, 7);
    EXPECT_EQ(record->GetRegionCalInfo(1)->regionKind, 0);
    // A negative frame rate, here -5, is stored as 0.
    EXPECT_EQ(record->Attributes().GetDisplayFrameRate(), 0);
    // The frame time is kept as text with six decimals, so 33.3 becomes "33.300000".
    EXPECT_EQ(record->Attributes().GetFrameTime(), L"33.300000");
    EXPECT_EQ(record->Attributes().GetPositionPriAngle(), L"10");
    EXPECT_EQ(record->Attributes().GetStageName(), L"ST");
    EXPECT_EQ(record->Attributes().GetNoOfViewInStage(), L"3"); // the curve flag has no ":" after it
    EXPECT_EQ(record->Attributes().GetFMXType(), L"FMX18");
    EXPECT_EQ(record->Attributes().GetImageComment(), L"11");
    EXPECT_EQ(record->ViewState().GetRetakeReason(), L"blur");

    auto angle =
        Read("<image_info2>" + skipped +
                 "30:1:2::R:MAMMO</image_info2>"
                 "<tooth_type>A</tooth_type><tooth_position>P</tooth_position>"
                 "<tooth_template_Key>FMX22</tooth_template_Key><tooth_template_toothDisp>d</tooth_template_toothDisp>",
             "second2");
    EXPECT_EQ(angle->ViewState().GetGantryAngle(), L"30");
    // The field for the view types is empty here and must give no entry at all, not one with an
    // empty name.
    EXPECT_EQ(angle->ViewState().GetNumOfSpecialViewType(), 0);
    EXPECT_EQ(angle->GetImageLaterality(), L"R");
    EXPECT_EQ(angle->ViewState().GetPresentationIntentType(), L"MAMMO");
    // The template key wins over the plain tooth type, so FMX22 is kept and not "A". The tooth
    // position takes the place that the tooth number had in the first record.
    EXPECT_EQ(angle->Attributes().GetFMXType(), L"FMX22");
    EXPECT_EQ(angle->Attributes().GetImageComment(), L"P");
    EXPECT_EQ(angle->Attributes().GetDispToothKey(), L"d");
}

TEST_F(InstanceXmlTest, WrittenStateAndRefresh)
{
    auto record = Read("<instance_key>k9</instance_key><annotation_lob>old</annotation_lob>"
                       "<image_info>1|8|8|1|8|8|2|0|0|1|||||||0|0</image_info>",
                       "write");
    record->SetUpdated(1);
    // The archived and the current ordinal differ on purpose: the written text must carry the
    // archive's 4 and not the 9 set on the next line.
    record->SetArchivedOrdinal(4);
    record->Identity().SetOrdinal(9);
    record->SetOldAnnotation(L"1234567");
    // Sets flip and rotation in one call. Both end up in a single written number, 7270, whose last
    // three digits are the angle.
    record->ViewState().SetOldFlip(1, 270);
    record->ViewState().SetOldInverse(0);
    record->ViewState().SetOldHide(256);
    IXMLDOMNodePtr root = CreateXMLDocument(L"series", TRUE);
    EXPECT_EQ(record->Readers().WritePSInfo(root), 2);
    CString info;
    EXPECT_TRUE(GetNodeTextByXPath(root, L"instance/image_info", info));
    // The fields are ordinal, rotation with flip, and flags. The flags are 256 for hide plus 16,
    // and the 4 for inverse is absent because the inversion was set to 0.
    EXPECT_EQ(info, L"4|7270|272");
    CString annotation;
    EXPECT_TRUE(GetNodeTextByXPath(root, L"instance/annotation_lob", annotation));
    EXPECT_EQ(annotation, L"1234567");
    const fs::path file = Scratch() / "written.xml";
    ASSERT_TRUE(SaveOwnerDocument(root, CString(file.wstring())));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);

    // The archive answers with what was written in fields 16 to 18 of its text.
    IXMLDOMNodePtr written = SelectSingleNode(root, L"instance");
    // Six bars follow the tenth field, so the three written values land exactly in fields 16 to
    // 18.
    const std::string answer = "<annotation_lob>1234567</annotation_lob><image_info>1|8|8|1|8|8|2|0|0|1||||||" +
                               Narrow(info) + "</image_info>";
    auto reread = Read(answer, "reread");
    auto refreshed = Read("<image_info>1|8|8|1|8|8|2|0|0|1|||||||0|0</image_info>", "refreshed");
    // The same answer is taken in two ways, by a new record and by a refresh of a record that held
    // other values. The loop below expects the same state from both, so a change to one way of
    // reading must be made in the other.
    refreshed->Readers().RefreshInstanceInfo(Element(answer, "answer"));
    for (const Record* back : {reread.get(), refreshed.get()}) {
        EXPECT_EQ(back->Identity().GetOrdinal(), 4);
        EXPECT_EQ(back->ViewState().GetOldRotate(), 270);
        EXPECT_EQ(back->ViewState().GetOldFlip(), 1);
        EXPECT_EQ(back->GetOldHide(), 256);
        EXPECT_EQ(back->ViewState().GetOldInverse(), 0);
        EXPECT_EQ(back->GetOldAnnotation(), L"1234567");
    }
    EXPECT_TRUE(written);

    // In a key object series the ordinal is written as "_", while the rotation and the flags stay
    // as they were. The same record is written again, so only the series' flag can cause the
    // difference.
    series.SetKeyObject(1);
    IXMLDOMNodePtr second = CreateXMLDocument(L"series", TRUE);
    record->Readers().WritePSInfo(second);
    EXPECT_TRUE(GetNodeTextByXPath(second, L"instance/image_info", info));
    EXPECT_EQ(info, L"_|7270|272");

    auto old = Read("<image_info>t|1|0|0</image_info><frame_info/>", "refresh", 1);
    // A flip set locally must be overwritten by the refresh: the answer's 90 carries no flip, so 0
    // is expected afterwards.
    old->ViewState().SetOldFlip(1);
    old->Readers().RefreshInstanceInfo(Element("<image_info>t|3|90|0</image_info>", "refresh2"));
    EXPECT_EQ(old->Identity().GetOrdinal(), 3);
    EXPECT_EQ(old->ViewState().GetOldRotate(), 90);
    EXPECT_EQ(old->ViewState().GetOldFlip(), 0);
}

TEST_F(InstanceXmlTest, OnCallPathAndFrameLists)
{
    auto record = Read("<oncall_path>/oncall/a.dcm</oncall_path><file_location>a.dcm|V1</file_location>"
                       "<image_info>1|8|8|1|8|8|2|0|0|1|1.2@1.3||||||0|0</image_info>"
                       "<frame_info/><frame_info/><frame_info/>",
                       "oncall");
    EXPECT_EQ(record->Locations().IsOnCallEnabled(), 1);
    EXPECT_EQ(record->Attributes().GetOncallPath(), L"/oncall/a.dcm");
    ASSERT_FALSE(record->Locations().GetFileLocations().empty());
    // The on-call path replaces the location that was sent, "a.dcm|V1", and it is also what comes
    // back as the volume code.
    EXPECT_EQ(record->Locations().GetFileLocations()[0], L"/oncall/a.dcm");
    EXPECT_EQ(record->Locations().GetVolumeCode(0), L"/oncall/a.dcm");
    // Two syntaxes were sent, joined by "@", but the record has three frames and the list must
    // have an entry for each.
    EXPECT_EQ(record->Locations().GetTransferSyntaxes().size(), 3u);
    EXPECT_NE(record->GetFrameInfo(2), nullptr);
    int first = -1;
    int last = -1;
    record->Identity().GetTomoSlabRange(first, last);
    // The slab range ends at the index of the last of the three frames, counted from 0.
    EXPECT_EQ(last, 2);

    // A location without a bar and a volume code is taken whole as the path.
    auto local = Read("<file_location>/data/a.dcm</file_location>", "local", 3);
    ASSERT_EQ(local->Locations().GetFileLocations().size(), 1u);
    EXPECT_EQ(local->Locations().GetFileLocations()[0], L"/data/a.dcm");
}

// Keeps the text and the record of each registration. The record pointers serve only for
// comparison and are not owned.
class Scouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString text, CVDataInstanceInfo* instance) override
    {
        texts.push_back(text.str());
        records.push_back(instance);
        return 1;
    }
    std::vector<std::wstring> texts;
    std::vector<CVDataInstanceInfo*> records;
};

// Counts the progress steps, so a test can also see that a record took none.
class Manipulator : public IVDataManipulator {
public:
    int StepLoadingProgress() override { return ++steps; }
    int steps = 0;
};

TEST_F(InstanceXmlTest, ScoutLineTextAndLoadingProgress)
{
    ScopedLookups lookups;
    Scouts scouts;
    Manipulator manipulator;
    lookups.SetViewer(corbant::kViewerScoutManager, &scouts);
    lookups.SetViewer(corbant::kViewerDataManipulator, &manipulator);
    auto record = Read("<annotation_lob>1\\SL1,2,3\\TX4\\</annotation_lob>", "scout");
    ASSERT_EQ(scouts.texts.size(), 1u);
    // The scout text runs from "\SL" up to, but not including, the next backslash. What stands
    // before it and the TX part after it are left out.
    EXPECT_EQ(scouts.texts[0], L"\\SL1,2,3");
    EXPECT_EQ(scouts.records[0], record.get());
    EXPECT_EQ(manipulator.steps, 0); // open type 2

    study.SetBurn(0);
    auto counted = Read("<annotation_lob>\\SL9</annotation_lob><frame_info/>", "counted", 1);
    EXPECT_EQ(manipulator.steps, 1);
    // The record is registered even so, with an empty text, so the manager must cope with an empty
    // one.
    EXPECT_EQ(scouts.texts.back(), L""); // no closing "\\"
    study.SetBurn(1);
    // With burn information on, the same open type takes no step, so the count stays at 1. The
    // record itself is not needed and goes at once.
    Read("<frame_info/>", "burnt", 1);
    EXPECT_EQ(manipulator.steps, 1);
}

// The texts most records leave empty take room only while one of them is set: an element
// whose packed texts leave them all empty (or that has none) holds none.
TEST_F(InstanceXmlTest, RareTextsTakeRoomOnlyWhileOneIsSet)
{
    const std::string plain =
        "<instance_key>k1</instance_key><sop_instance_uid>1.2.3</sop_instance_uid><image_no>1</image_no>";
    // "held" says whether the separate block exists after reading. The third case sends a row of
    // empty fields and must allocate nothing, while a single text, "SE" or the comment "c", is
    // enough to need the block.
    const struct {
        std::string children;
        bool held;
        const wchar_t* sequence;
        const wchar_t* comment;
    } cases[] = {
        {plain, false, L"", L""},
        {plain + "<image_info_ex/>", false, L"", L""},
        {plain + "<image_info_ex>::::::::::::::::</image_info_ex>", false, L"", L""},
        {plain + "<image_info_ex>SE:::::::::::::::</image_info_ex>", true, L"SE", L""},
        {plain + "<image_info_ex>::::::::::::::::0|256|192|0:ROW::-12.5:seq:200:1:c:10</image_info_ex>", true, L"",
         L"c"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto record = Read(c.children, "rare" + std::to_string(n++));
        EXPECT_EQ(record->HoldsRareTexts(), c.held) << c.children;
        EXPECT_EQ(record->Attributes().GetScanningSequence(), c.sequence) << c.children;
        EXPECT_EQ(record->Attributes().GetImageComment(), c.comment) << c.children;
        // The instance key is stored outside the rare block, so it must read the same whether the
        // block exists or not.
        EXPECT_EQ(record->GetInstanceKey(), L"k1") << c.children;
    }
}

} // namespace instancexmltest
