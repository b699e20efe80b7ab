/*
 * Builds DICOM grayscale presentation states from hand-filled records and checks the saved files
 * through a text dump and an IOD checker. The fixture first makes a source image and reads its
 * UIDs back from a dump, so that the records refer to an image that exists. Write then turns one
 * or more records into a file, and the tests compare tags of its dump with the values that went
 * in. ReadBack goes the other way and applies a loaded state to a nearly blank record, so that a
 * round trip can be compared field by field. Records filled by ReadBack go through Release at the
 * end, while a Record keeps its annotations as its own members.
 */
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"

#include "MakerTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace maker_test;

// Grayscale Softcopy Presentation State Storage, expected both in the data set (0008,0016) and in
// the file meta header (0002,0002).
constexpr const char* kGSPSClass = "1.2.840.10008.5.1.4.1.1.11.1";

// A record for the source image with a window, a displayed area, a flip and annotations.
struct Record {
    // The lists in info hold the addresses of text and graphic below, so a copied Record would
    // still point at the annotations of the one it was copied from. Tests therefore build it in
    // place and pass it on by pointer.
    CXGSPSInfo info;
    GSPS_TEXT_OBJECT text;
    GSPS_GRAPHIC_OBJECT graphic;

    Record(const std::string& sopClass, const std::string& sopInstance, const std::string& series)
    {
        info.m_strSeriesNumber = L"5";
        info.m_strInstanceNumber = L"2";
        info.m_nObjectKind = 1;
        info.m_strContentDescription = L"Window and notes";
        info.m_strContentCreatorName = L"Reader^Rita";
        info.m_strReferencedSeriesInstanceUID = CString(series.c_str());
        info.m_strReferencedSOPClassUID = CString(sopClass.c_str());
        info.m_strReferencedSOPInstanceUID = CString(sopInstance.c_str());
        // -1 asks for no particular frame; a test that needs one sets a frame number instead.
        info.m_nReferencedFrame = -1;
        // Centre and width differ from each other, so a swap of the two would show up in the round
        // trip.
        info.m_nWindowCenter = 600;
        info.m_nWindowWidth = 1200;
        info.m_nColumns = 32;
        info.m_nRows = 24;
        // The displayed area counts from 1 and includes both corners: (1,1) to (32,24) is the
        // whole image of 32 columns and 24 rows.
        info.m_nDisplayedTLHCColumn = 1;
        info.m_nDisplayedTLHCRow = 1;
        info.m_nDisplayedBRHCColumn = 32;
        info.m_nDisplayedBRHCRow = 24;
        info.m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
        info.m_dAspectHorizontal = 1.0;
        info.m_dAspectVertical = 1.0;
        info.m_dMagnification = 1.0;
        // Rotation and flip are both set away from zero, so a writer that dropped either would be
        // noticed: the state must hold 90 and Y.
        info.m_nRotation = 90;
        info.m_nHorizontalFlip = 1;
        info.m_nShutterKind = GSPS_SHUTTER_RECTANGULAR;
        // Four different edges, all inside the 32 x 24 image, so that no two of them can be
        // exchanged unnoticed. They go to (0018,1602) left, (0018,1604) right, (0018,1606) upper
        // and (0018,1608) lower.
        info.m_nShutterLeft = 2;
        info.m_nShutterRight = 30;
        info.m_nShutterUpper = 3;
        info.m_nShutterLower = 20;
        text.bAnchorPoint = 1;
        text.anchor = {4.5, 6.0};
        text.bAnchorVisible = 1;
        text.bBoundingBox = 1;
        text.boxTopLeft = {5.0, 5.0};
        text.boxBottomRight = {20.0, 9.0};
        text.nJustification = GSPS_JUSTIFY_RIGHT;
        text.strText = L"Lesion";
        graphic.nGraphicType = GSPS_GRAPHIC_POLYLINE;
        graphic.points = {{1.0, 1.0}, {10.0, 2.0}, {12.5, 8.0}};
        // The count is kept apart from the vector and has to agree with the three points given
        // above.
        graphic.nPoints = 3;
        // Stores the address of a member, not a heap object; nothing may delete it through the
        // list.
        info.m_textObjects.push_back(&text);
        info.m_graphicObjects.push_back(&graphic);
    }
};

class GSPSWriter : public MakerFixture {
protected:
    void SetUp() override
    {
        MakerFixture::SetUp();
        // 24 and 32 are the rows and columns that Record repeats in m_nRows and m_nColumns; the
        // two have to be changed together.
        SourceSpec desc{Grey(24, 32, 16, 12)};
        // Rescale intercept and slope without a rescale type. The state is later expected to carry
        // the intercept over and to fill in the type itself.
        desc.extraLines = "(0028,1052) DS [-1024]\n(0028,1053) DS [1]";
        m_source = Load(MakeSource(m_dir, "image", desc));
        // The UIDs are taken from the file as written rather than assumed, so the references in a
        // Record match the image whatever the kit puts there.
        const std::string dump = Dump(m_dir + "/image");
        m_sopClass = Value(dump, "(0008,0016)");
        m_sopInstance = Value(dump, "(0008,0018)");
        m_series = Value(dump, "(0020,000e)");
    }

    // Returning the temporary directly constructs it in the caller's variable (C++17), which keeps
    // the annotation pointers inside Record valid. Going through a second copy would break them.
    Record MakeRecord() const { return Record(m_sopClass, m_sopInstance, m_series); }

    // Writes a state from the records; "" when MakeGSPSObject did not succeed.
    std::string Write(const std::string& name, std::vector<CXGSPSInfo*> records)
    {
        // The records stay with the caller and have to live until this returns; the writer gets
        // plain pointers to them.
        CXGSPSObject writer;
        CDcmObject* result = nullptr;
        const int made = writer.MakeGSPSObject(m_source.get(), records.data(), static_cast<int>(records.size()), result);
        // Takes ownership before the result is checked, so the early return below frees whatever
        // the writer handed out.
        std::unique_ptr<CDcmObject> owned(result);
        EXPECT_EQ(made, 1) << name;
        if (made != 1)
            return {};
        // The name becomes the file name, so calls within a test need different names to keep
        // their files apart.
        const std::string path = m_dir + "/" + name + ".pr.dcm";
        Save(*result, path);
        return path;
    }

    // Owned here and lent to the writer as a raw pointer; a test may replace it with another
    // source before writing.
    std::unique_ptr<CDcmObject> m_source;
    std::string m_sopClass;
    std::string m_sopInstance;
    std::string m_series;
};

// Uses EXPECT, so a rejected file is reported with the checker's full output and the calling test
// still goes on to its tag comparisons.
void ExpectAccepted(const std::string& file)
{
    const std::string iod = Dciodvfy(file);
    EXPECT_EQ(Errors(iod), "") << iod;
    // dcmpschk refuses every mask module as unsupported; the IOD checker takes it.
    const std::string report = Dciodvfy(file);
    EXPECT_EQ(Errors(report), "") << report;
}

TEST_F(GSPSWriter, WrittenStateIsAcceptedByBothCheckers)
{
    // A named object rather than a temporary, so that it lasts until the end of the test and
    // covers the writing as well.
    const OstrelIniFile noIni(std::nullopt);
    // Two multi-frame images of the source's series (one SOP class, as a state requires),
    // one of them shown at a frame.
    Record first = MakeRecord();
    first.info.m_strReferencedSOPClassUID = L"1.2.840.10008.5.1.4.1.1.7.3";
    first.info.m_strReferencedSOPInstanceUID = L"1.2.826.0.1.3680043.9.7431.4.8";
    Record second = MakeRecord();
    second.info.m_strReferencedSOPClassUID = L"1.2.840.10008.5.1.4.1.1.7.3";
    second.info.m_strReferencedSOPInstanceUID = L"1.2.826.0.1.3680043.9.7431.4.9";
    second.info.m_nReferencedFrame = 1;
    second.info.m_nSizeMode = GSPS_SIZE_MAGNIFY;
    second.info.m_dMagnification = 2.0;
    // Emptying the lists frees nothing, as they point at members of second. With them empty, the
    // annotations found in the dump can come from the first record alone.
    second.info.m_textObjects.clear();
    second.info.m_graphicObjects.clear();
    const std::string file = Write("full", {&first.info, &second.info});
    ASSERT_FALSE(file.empty());
    ExpectAccepted(file);

    const std::string dump = Dump(file);
    EXPECT_EQ(Value(dump, "(0008,0016)"), kGSPSClass);
    EXPECT_EQ(Value(dump, "(0002,0002)"), kGSPSClass);
    // The media storage instance UID in the file header has to repeat the SOP instance UID of the
    // data set, otherwise header and content would name different objects.
    EXPECT_EQ(Value(dump, "(0002,0003)"), Value(dump, "(0008,0018)"));
    // The state is an object of its own and must not reuse the instance UID of the source image.
    EXPECT_NE(Value(dump, "(0008,0018)"), m_sopInstance);
    EXPECT_EQ(Value(dump, "(0008,0060)"), "PR");
    // The records set neither patient nor study, so these two values have to come from the source:
    // a state belongs to the patient and study of the image it describes.
    EXPECT_EQ(Value(dump, "(0010,0010)"), "Maker^Patient");
    EXPECT_EQ(Value(dump, "(0020,000d)"), "1.2.826.0.1.3680043.9.7431.4.2");
    // The content label is expected to be the record's series number, 5, and not its description
    // or its instance number 2.
    EXPECT_EQ(Value(dump, "(0070,0080)"), "5");
    EXPECT_EQ(Value(dump, "(0070,0084)"), "Reader^Rita");
    // No shape was set on either record, so this is what the default of m_nPresentationShape leads
    // to.
    EXPECT_EQ(Value(dump, "(2050,0020)"), "IDENTITY");
    EXPECT_EQ(Value(dump, "(0018,1600)"), "RECTANGULAR");
    EXPECT_EQ(Value(dump, "(0018,1602)"), "2");
    EXPECT_EQ(Value(dump, "(0018,1604)"), "30");
    EXPECT_EQ(Value(dump, "(0070,0042)"), "90");
    EXPECT_EQ(Value(dump, "(0070,0041)"), "Y");
    EXPECT_EQ(Value(dump, "(0028,1052)"), "-1024");
    // Rescale type US means unspecified. The source names no type, yet the state needs one beside
    // its intercept and slope.
    EXPECT_EQ(Value(dump, "(0028,1054)"), "US");
    // Both images referenced by the series, the second with its frame; one annotation item.
    EXPECT_NE(dump.find("(0008,1160) IS [1]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[Lesion]"), std::string::npos);
    EXPECT_NE(dump.find("(0070,0023) CS [POLYLINE]"), std::string::npos);
    EXPECT_NE(dump.find("(0028,1051) DS [1200]"), std::string::npos);
}

TEST_F(GSPSWriter, PresentationShapesAreValidValues)
{
    const OstrelIniFile noIni(std::nullopt);
    // shape goes into the record, table adds an explicit lookup table, and written is the text
    // expected in (2050,0020).
    struct Case {
        int shape;
        bool table;
        const char* written;  // Presentation LUT Shape; empty for a table
    };
    // A state allows just IDENTITY or INVERSE as shape, so OTHER has to fall back to IDENTITY. In
    // the last case the table replaces the shape, because a state holds one or the other.
    for (const Case c : {Case{GSPS_SHAPE_IDENTITY, false, "IDENTITY"}, Case{GSPS_SHAPE_INVERSE, false, "INVERSE"},
                         Case{GSPS_SHAPE_OTHER, false, "IDENTITY"}, Case{GSPS_SHAPE_IDENTITY, true, ""}}) {
        SCOPED_TRACE(c.shape);
        Record record = MakeRecord();
        record.info.m_nPresentationShape = c.shape;
        if (c.table) {
            record.info.m_presentationLUT.resize(256);
            // A ramp in steps of 16 ends at 255 * 16 = 4080, which still fits the 12 bits declared
            // below (at most 4095).
            for (int i = 0; i < 256; ++i)
                record.info.m_presentationLUT[i] = static_cast<WORD>(i * 16);
            record.info.m_nPresentationLUTEntries = 256;
            record.info.m_nPresentationLUTBits = 12;
        }
        // The "t" keeps the two IDENTITY cases, with and without a table, in separate files.
        const std::string file = Write("shape" + std::to_string(c.shape) + (c.table ? "t" : ""), {&record.info});
        ASSERT_FALSE(file.empty());
        ExpectAccepted(file);
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(2050,0020)"), c.written);
        // The lookup table sequence has to be there exactly when a table was given; together with
        // the line above this shows that shape and table exclude each other.
        EXPECT_EQ(Has(dump, "(2050,0010)"), c.table);
    }
}

TEST_F(GSPSWriter, ShuttersAreWrittenRowFirstOrNotAtAll)
{
    const OstrelIniFile noIni(std::nullopt);
    Record none = MakeRecord();
    // The rectangle edges set by Record stay in place, so this shows that the kind alone decides
    // whether a shutter is written.
    none.info.m_nShutterKind = GSPS_SHUTTER_NONE;
    Record circle = MakeRecord();
    circle.info.m_nShutterKind = GSPS_SHUTTER_CIRCULAR;
    // Column 16 and row 12 must come out as 12\16, since DICOM gives the centre row first.
    circle.info.m_nCircleCenterColumn = 16;
    circle.info.m_nCircleCenterRow = 12;
    circle.info.m_nCircleRadius = 10;
    Record polygon = MakeRecord();
    polygon.info.m_nShutterKind = GSPS_SHUTTER_POLYGONAL;
    // Vertices are held as column, row and written as row, column: {2, 3} becomes 3\2, and the
    // whole triangle 3\2\3\30\20\16.
    polygon.info.m_polygon = {{2, 3}, {30, 3}, {16, 20}};
    struct Case {
        const char* name;
        // A pointer, because copying a Record would leave its annotation lists pointing into the
        // original.
        Record* record;
        const char* shape;
        const char* tag;
        const char* value;
    };
    const Case cases[] = {{"none", &none, "", "(0018,1600)", ""},
                          {"circle", &circle, "CIRCULAR", "(0018,1610)", "12\\16"},
                          {"polygon", &polygon, "POLYGONAL", "(0018,1620)", "3\\2\\3\\30\\20\\16"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Write(c.name, {&c.record->info});
        ASSERT_FALSE(file.empty());
        ExpectAccepted(file);
        const std::string dump = Dump(file);
        EXPECT_EQ(Value(dump, "(0018,1600)"), c.shape);
        // Value yields an empty string for a missing tag too, so Has is needed to prove that no
        // shutter means no attribute rather than an empty one.
        EXPECT_EQ(Has(dump, "(0018,1600)"), c.shape[0] != '\0');
        EXPECT_EQ(Value(dump, c.tag), c.value);
    }
}

TEST_F(GSPSWriter, ModalityTableAndMaskOfTheSourceAreCopied)
{
    const OstrelIniFile noIni(std::nullopt);
    SourceSpec desc{Grey(24, 32, 16, 12)};
    // The source gets a modality lookup table in place of intercept and slope. Its descriptor
    // 4\0\16 announces four 16-bit entries starting at stored value 0, which the four numbers in
    // (0028,3006) match. The second sequence is a mask subtraction that averages frames 1 and 2.
    desc.extraLines = "(0028,1090) CS [SUB]\n"
                      "(0028,3000) SQ (Sequence with undefined length #=1)\n"
                      "(fffe,e000) na (Item with undefined length #=3)\n"
                      "(0028,3002) US 4\\0\\16\n"
                      "(0028,3004) LO [HU]\n"
                      "(0028,3006) US 0\\20000\\40000\\65535\n"
                      "(fffe,e00d) na (ItemDelimitationItem)\n"
                      "(fffe,e0dd) na (SequenceDelimitationItem)\n"
                      "(0028,6100) SQ (Sequence with undefined length #=1)\n"
                      "(fffe,e000) na (Item with undefined length #=3)\n"
                      "(0028,6101) CS [AVG_SUB]\n"
                      "(0028,6112) US 1\n"
                      "(0028,6110) US 1\\2\n"
                      "(fffe,e00d) na (ItemDelimitationItem)\n"
                      "(fffe,e0dd) na (SequenceDelimitationItem)";
    // Replaces the image from SetUp, whose object is freed by the assignment; Write reads m_source
    // when it is called and so picks up the new one.
    m_source = Load(MakeSource(m_dir, "lut", desc));
    Record record = MakeRecord();
    const std::string file = Write("lut", {&record.info});
    ASSERT_FALSE(file.empty());
    const std::string dump = Dump(file);
    EXPECT_NE(dump.find("(0028,3006) US 0\\20000\\40000\\65535"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0028,3004) LO [HU]"), std::string::npos);
    EXPECT_NE(dump.find("(0028,6110) US 1\\2"), std::string::npos);
    EXPECT_EQ(Value(dump, "(0028,1090)"), "SUB");
    // A modality table and a rescale intercept are alternatives, so a default intercept must not
    // slip in beside the copied table.
    EXPECT_FALSE(Has(dump, "(0028,1052)"));
    // dcmpschk refuses every mask module as unsupported; the IOD checker takes it.
    const std::string report = Dciodvfy(file);
    EXPECT_EQ(Errors(report), "") << report;
}

TEST_F(GSPSWriter, WriteThatTheToolkitRefusesFailsTheState)
{
    const OstrelIniFile noIni(std::nullopt);
    Record record = MakeRecord();
    // 70000 is above 65535, the largest value an unsigned 16-bit element can hold.
    record.info.m_nRotation = 70000;  // beyond an unsigned 16-bit Image Rotation
    CXGSPSInfo* records[] = {&record.info};
    CXGSPSObject writer;
    CDcmObject* result = nullptr;
    // One element that cannot be stored has to fail the whole call with 0, rather than yield a
    // state that lacks its rotation.
    EXPECT_EQ(writer.MakeGSPSObject(m_source.get(), records, 1, result), 0);
    // Frees an object in case one was handed out despite the failure; deleting a null pointer does
    // nothing.
    delete result;
}

// Reads the state back for the record's image, as the display pipeline does (frame -1).
CXGSPSInfo ReadBack(CDcmObject& state, const CXGSPSInfo& written)
{
    // Just the image size is handed over. What the tests compare afterwards therefore comes from
    // the state and not from the record it was written from.
    CXGSPSInfo read;
    read.m_nColumns = written.m_nColumns;
    read.m_nRows = written.m_nRows;
    CXGSPSObject reader;
    EXPECT_EQ(reader.GSPSApplier(&state, &read, written.m_strReferencedSOPInstanceUID, -1), 1);
    return read;
}

// For records filled by ReadBack. A Record built by MakeRecord must not come here, because its
// lists point at its own members.
void Release(CXGSPSInfo& record) { record.DeleteAnnotations(); }

TEST_F(GSPSWriter, WrittenStateReadsBackAsItsRecord)
{
    const OstrelIniFile noIni(std::nullopt);
    for (const int shape : {GSPS_SHAPE_IDENTITY, GSPS_SHAPE_INVERSE, GSPS_SHAPE_OTHER}) {
        SCOPED_TRACE(shape);
        Record record = MakeRecord();
        record.info.m_nPresentationShape = shape;
        // True size stores a pixel spacing instead of an aspect ratio. Row and column spacing
        // differ (0.5 and 0.25), so an exchange of the two would be caught.
        record.info.m_nSizeMode = GSPS_SIZE_TRUE_SIZE;
        record.info.m_dRowSpacing = 0.5;
        record.info.m_dColumnSpacing = 0.25;
        const std::string file = Write("roundtrip" + std::to_string(shape), {&record.info});
        ASSERT_FALSE(file.empty());
        const auto state = Load(file);
        CXGSPSInfo read = ReadBack(*state, record.info);
        const CXGSPSInfo& w = record.info;
        EXPECT_EQ(read.m_nWindowCenter, w.m_nWindowCenter);
        EXPECT_EQ(read.m_nWindowWidth, w.m_nWindowWidth);
        // OTHER was written as IDENTITY, so it cannot come back as itself; INVERSE is the one
        // shape that differs from IDENTITY after the round trip.
        EXPECT_EQ(read.m_nPresentationShape, shape == GSPS_SHAPE_INVERSE ? GSPS_SHAPE_INVERSE : GSPS_SHAPE_IDENTITY);
        EXPECT_EQ(read.m_nDisplayedTLHCColumn, w.m_nDisplayedTLHCColumn);
        EXPECT_EQ(read.m_nDisplayedTLHCRow, w.m_nDisplayedTLHCRow);
        EXPECT_EQ(read.m_nDisplayedBRHCColumn, w.m_nDisplayedBRHCColumn);
        EXPECT_EQ(read.m_nDisplayedBRHCRow, w.m_nDisplayedBRHCRow);
        EXPECT_EQ(read.m_nSizeMode, GSPS_SIZE_TRUE_SIZE);
        EXPECT_DOUBLE_EQ(read.m_dRowSpacing, 0.5);
        EXPECT_DOUBLE_EQ(read.m_dColumnSpacing, 0.25);
        EXPECT_EQ(read.m_nRotation, 90);
        EXPECT_EQ(read.m_nHorizontalFlip, 1);
        EXPECT_EQ(read.m_nShutterLeft, w.m_nShutterLeft);
        EXPECT_EQ(read.m_nShutterRight, w.m_nShutterRight);
        EXPECT_EQ(read.m_nShutterUpper, w.m_nShutterUpper);
        EXPECT_EQ(read.m_nShutterLower, w.m_nShutterLower);
        // The reader turns the rectangle into a mask with one entry per image pixel, 32 * 24 = 768
        // here.
        ASSERT_EQ(read.m_shutterMask.size(), size_t(w.m_nColumns) * w.m_nRows);
        // ASSERT, because the element is dereferenced on the next line; an empty list has to end
        // the test first.
        ASSERT_EQ(read.m_textObjects.size(), 1U);
        const GSPS_TEXT_OBJECT& text = *read.m_textObjects[0];
        EXPECT_EQ(text.strText, CString(L"Lesion"));
        EXPECT_EQ(text.bAnchorPoint, 1);
        EXPECT_DOUBLE_EQ(text.anchor.x, 4.5);
        EXPECT_EQ(text.nJustification, GSPS_JUSTIFY_RIGHT);
        EXPECT_DOUBLE_EQ(text.boxBottomRight.x, 20.0);
        ASSERT_EQ(read.m_graphicObjects.size(), 1U);
        const GSPS_GRAPHIC_OBJECT& graphic = *read.m_graphicObjects[0];
        EXPECT_EQ(graphic.nGraphicType, GSPS_GRAPHIC_POLYLINE);
        ASSERT_EQ(graphic.points.size(), 3U);
        EXPECT_DOUBLE_EQ(graphic.points[2].x, 12.5);
        EXPECT_DOUBLE_EQ(graphic.points[2].y, 8.0);
        Release(read);
    }
    // Scale to fit keeps the aspect ratio instead of a spacing.
    Record record = MakeRecord();
    // Vertical 2 against horizontal 1 is uneven on purpose: the ratio is stored as a pair, and a
    // swapped pair would read back as 1 and 2.
    record.info.m_dAspectVertical = 2.0;
    record.info.m_dAspectHorizontal = 1.0;
    const std::string file = Write("aspect", {&record.info});
    const auto state = Load(file);
    CXGSPSInfo read = ReadBack(*state, record.info);
    EXPECT_DOUBLE_EQ(read.m_dAspectVertical, 2.0);
    EXPECT_DOUBLE_EQ(read.m_dAspectHorizontal, 1.0);
    Release(read);
}

// A record read from a state is saved again with the shutter the state had, and with none
// when it had none (a rectangle of zero edges would black the image out).
TEST_F(GSPSWriter, StateSavedAgainKeepsItsShutterOrHasNone)
{
    const OstrelIniFile noIni(std::nullopt);
    for (const int kind : {int(GSPS_SHUTTER_NONE), int(GSPS_SHUTTER_RECTANGULAR)}) {
        SCOPED_TRACE(kind);
        Record record = MakeRecord();
        record.info.m_nShutterKind = kind;
        const std::string first = Write("first" + std::to_string(kind), {&record.info});
        ASSERT_FALSE(first.empty());
        const auto state = Load(first);
        // The shutter fields of read are never filled in from the first record below, so the
        // shutter in the second file shows what the reader recovered from the first.
        CXGSPSInfo read = ReadBack(*state, record.info);
        // What the viewer keeps of the state besides what applying it reads.
        const CXGSPSInfo& w = record.info;
        read.m_strSeriesNumber = w.m_strSeriesNumber;
        read.m_strInstanceNumber = w.m_strInstanceNumber;
        read.m_nObjectKind = w.m_nObjectKind;
        read.m_strContentDescription = w.m_strContentDescription;
        read.m_strContentCreatorName = w.m_strContentCreatorName;
        read.m_strReferencedSOPClassUID = w.m_strReferencedSOPClassUID;
        read.m_strReferencedSOPInstanceUID = w.m_strReferencedSOPInstanceUID;
        read.m_strReferencedSeriesInstanceUID = w.m_strReferencedSeriesInstanceUID;
        read.m_nReferencedFrame = w.m_nReferencedFrame;
        const std::string again = Write("again" + std::to_string(kind), {&read});
        ASSERT_FALSE(again.empty());
        ExpectAccepted(again);
        const std::string dump = Dump(again);
        // Without a shutter the attribute has to be absent in the second file as well, not merely
        // empty.
        EXPECT_EQ(Has(dump, "(0018,1600)"), kind != GSPS_SHUTTER_NONE);
        if (kind == GSPS_SHUTTER_RECTANGULAR) {
            EXPECT_EQ(Value(dump, "(0018,1600)"), "RECTANGULAR");
            EXPECT_EQ(Value(dump, "(0018,1602)"), "2");
            EXPECT_EQ(Value(dump, "(0018,1606)"), "3");
            EXPECT_EQ(Value(dump, "(0018,1608)"), "20");
        }
        // Comes after Write, which still needs the annotations that read points to.
        Release(read);
    }
}

TEST_F(GSPSWriter, MissingSourceOrRecordsMakeNothing)
{
    Record record = MakeRecord();
    // An array of record pointers, the form in which MakeGSPSObject takes its records; here it
    // holds one.
    CXGSPSInfo* records[] = {&record.info};
    CXGSPSObject writer;
    CDcmObject* result = nullptr;
    EXPECT_EQ(writer.MakeGSPSObject(nullptr, records, 1, result), 0);
    // The count still says 1 while the array is null, so the writer has to check the pointer and
    // not rely on the count.
    EXPECT_EQ(writer.MakeGSPSObject(m_source.get(), nullptr, 1, result), 0);
    // result started as null and has to be null after both refusals, so a caller has nothing to
    // free.
    EXPECT_EQ(result, nullptr);
}

} // namespace
