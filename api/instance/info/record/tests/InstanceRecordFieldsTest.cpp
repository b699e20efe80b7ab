// Every field of the instance record over a table of answers (missing elements, empty texts,
// non-ASCII, very long values, entities, CDATA, repeated names, every open type), against
// the fields the record gave for the same answers before it read the texts in place, and
// against the same answers with each text split over several text and CDATA nodes.
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace instancerecordfields {

// Builds instance records from a table of XML answers, writes the getters' values out as text, and
// compares that text. Fields wraps one answer in an instance element, constructs a record over a
// study and series made on the spot, and passes it through DumpTexts, DumpNumbers and DumpLists
// into one Dump. One test compares the joined text of the whole table with a stored reference
// file, or rewrites that file on request. The other passes each answer through Split and expects
// the same text as the unsplit answer gives, so it needs no file.
class Study : public CVDataStudyInfo {
public:
    void SetBurn(int burn) { Record().SetBurnXml(burn); }
};

// One row of the table. The name heads the row's section in the reference file and labels a
// failure in the split test; it is a bare pointer, so it has to be a string literal or something
// that lives as long. The children are the markup inside the instance element, without that
// element itself, and the open type goes unchanged to the record's constructor.
struct Answer {
    const char* name;
    std::wstring children;
    int openType;
};

// Gives an empty text when times is zero or negative.
std::wstring Repeat(const std::wstring& text, int times)
{
    std::wstring result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

std::vector<Answer> Answers()
{
    // Used for open types 2, 1 and 3 alike, so any difference between those three sections comes
    // from the open type and not from the answer. The separators are nested: bars between the
    // outer fields, colons inside one of them, and "@" or a backslash inside a single value.
    const std::wstring full =
        L"<instance_key>1234</instance_key><sop_instance_uid>1.2.826.0.1.3680043.10.1437.7.1234</sop_instance_uid>"
        L"<sop_class_uid>1.2.840.10008.5.1.4.1.1.4</sop_class_uid><image_no>17</image_no>"
        L"<file_location>2024/01/02/17.dcm|V1|V2</file_location><type>ORIGINAL\\PRIMARY\\AXIAL</type>"
        L"<complete_stat>C</complete_stat><annotation_lob>\\SL12\\rest</annotation_lob>"
        L"<image_info>1|256|256|1|16|12|2|0|0|0.9\\0.8|1.2.840.10008.1.2.1@1.2.840.10008.1.2.4.70|F|dim.1|t|e|"
        L"17|3005|21</image_info>"
        L"<image_info_ex>SE:SK:500:0:N:90:FS:2D:63.9:5.5:8:100:75:60:HEAD:BODY:0|256|192|0:ROW::-12.5:seq:"
        L":1:comment:10:20:2</image_info_ex><image_info2>::::::::::::::::12.5:::L:FOR PRESENTATION</image_info2>"
        L"<acq_dttm>20240102101010</acq_dttm><acq_no>3</acq_no><instance_size>524288</instance_size>"
        L"<report_dttm>20240103</report_dttm><title_codes>A1</title_codes><verify_stat>V</verify_stat>"
        L"<concate_uid>1.2.3.4</concate_uid><frame_info/>";
    // The piece "with:colons:in it" contains the separator itself: a plain split at colons makes
    // three pieces of it and shifts whatever follows by two.
    const std::wstring overlay =
        L"<image_info>1|64|64|1|8|8|2|0|0|1|1.2@1.3||||||0|0</image_info>"
        L"<image_info_ex>GR:SP:20:0:Y:15:NONE:3D:123.2:1.5:4:90:80:72:COIL:BODY:0|128|0|96:COL:"
        L"GAD:2.5:name:200:1.5:with:colons:in it:7:8:9:64:64:G:1\\1:1:0:10:20:3:1:1</image_info_ex>";
    // Non-ASCII text also stands where the full answer has a number, such as the euro sign in
    // place of 500.
    const std::wstring nonAscii =
        L"<instance_key>\u00e9\u00e8\u4e2d\u6587</instance_key><sop_instance_uid>1.2.3</sop_instance_uid>"
        L"<type>D\u00c9RIV\u00c9\\SECONDARY</type><annotation_lob>\u00fcber\\SL\u2603\\</annotation_lob>"
        L"<image_info>1|8|8|1|8|8|2|0|0|1|1.2@1.3|||\u00e9t\u00e9|\u00e9cho|3|5|0</image_info>"
        L"<image_info_ex>\u00c5:SK:\u20ac:0:N:90:FS:2D:63.9:5.5:8:100:75:60:HEAD:BODY:0|\u00e9|1:ROW::-1:"
        L"s\u00e9q::1:commentaire \u00e9t\u00e9:10:20:2</image_info_ex>"
        L"<image_info2>::::::::::::::::\u00e9:::\u00c9:\u00e9</image_info2><frame_info/>";
    // 7000 characters, far over the 80 bytes that Dump prints in full, so a field carrying it
    // shows up as a length and a hash.
    const std::wstring longValue = Repeat(L"0123456789", 700);
    // The annotation repeats a 7003-character record three times, 21009 characters in all.
    const std::wstring longAnswer =
        L"<instance_key>" + longValue + L"</instance_key><sop_instance_uid>" + longValue +
        L"</sop_instance_uid><file_location>" + longValue + L"|V1</file_location><annotation_lob>" +
        Repeat(L"\\AN" + longValue, 3) + L"</annotation_lob><image_info>1|8|8|1|8|8|2|0|0|1|" + longValue + L"|||" +
        longValue + L"|" + longValue + L"|1|2|0</image_info><image_info_ex>" + longValue +
        L":SK:500:0:N:90:FS:2D:63.9:5.5:8:100:75:60:HEAD:BODY:0|" + longValue + L"|1:ROW::-12.5:seq::1:" + longValue +
        L":10:20:" + longValue + L"</image_info_ex><image_info2>::::::::::::::::" + longValue + L":::" + longValue +
        L":" + longValue + L"</image_info2>";
    // Both spellings of an empty element are here, and neither has a text node to read. This
    // differs from the "nothing" row, where the elements themselves are absent.
    const std::wstring empty =
        L"<instance_key/><sop_instance_uid></sop_instance_uid><sop_class_uid/><image_no/><file_location/>"
        L"<type/><complete_stat/><verify_stat/><annotation_lob/><image_info/><image_info_ex/><image_info2/>"
        L"<video_info/><region_calibration/><frame_info/><frame_info_ex/>";
    // The character reference in the type stands for a backslash, which the full answer writes
    // directly as the separator of that field. The CDATA section holds angle brackets that are
    // text, not markup.
    const std::wstring entities =
        L"<instance_key>a&amp;b&lt;c&gt;</instance_key><sop_instance_uid><![CDATA[1.2<3>]]></sop_instance_uid>"
        L"<type>A&#x5C;B</type><annotation_lob>\\TX&quot;q&apos;\\</annotation_lob>"
        L"<image_info>1|8|8|1|8|8|2|0|0|1|1.2@1.3|||a&amp;b|c|1|2|0</image_info>";
    // The repeated elements carry different values, for instance 8 against 16 in image_info, so
    // the dump shows which occurrence a field was taken from.
    const std::wstring repeated =
        L"<instance_key>first</instance_key><instance_key>second</instance_key>"
        L"<image_info>1|8|8|1|8|8|2|0|0|1|1.2@1.3|||a|b|1|2|0</image_info>"
        L"<image_info>2|16|16|1|8|8|1|0|0|1|1.2||||||0|0</image_info><type>T1</type><type>T2</type>"
        L"<frame_info/><frame_info/>";
    // The two calibration records are separated by "@@". The first leaves places 9 to 12 empty and
    // has 1, 2 and 3 in places 13 to 15; the second stops after its eighth value, which covers a
    // record with a missing tail.
    const std::wstring multiFrame =
        L"<instance_key>9</instance_key><sop_instance_uid>1.9</sop_instance_uid>"
        L"<image_info>3|8|8|1|8|8|2|0|0|1|1.2@1.3||||||0|0</image_info>"
        L"<video_info>25:1:40.5:10:20:ST:2:3:4:5:1</video_info>"
        L"<region_calibration>0:0:100:100:3:3:0.1:0.2:::::1:2:3@@10:10:20:20:4:4:1.5:2.5</region_calibration>";
    const std::wstring dental =
        L"<instance_key>7</instance_key><image_info2>::::::::::::::::15:::R:FOR PROCESSING</image_info2>"
        L"<tooth_type>FMX18</tooth_type><tooth_position>11,12</tooth_position><tooth_desc>motion</tooth_desc>"
        L"<tooth_template_Key>FMX22</tooth_template_Key><tooth_template_toothKey>21</tooth_template_toothKey>"
        L"<tooth_template_toothDisp>2-1</tooth_template_toothDisp>";
    // Both view entries are closed by "@", the last one too, so a split at "@" leaves an empty
    // piece after the second.
    const std::wstring views =
        L"<instance_key>8</instance_key><image_info2>::::::::::::::::10:::CC#;1@MLO#;2@:L:FOR PRESENTATION"
        L"</image_info2><oncall_path>/oncall/8.dcm</oncall_path><file_location>8.dcm|V1|V2</file_location>";
    // The key's text is interrupted by a comment and by a child element. The numeric elements have
    // leading blanks, a trailing letter, or nothing but a tab.
    const std::wstring mixed = L"<instance_key>1<!-- note -->2<b>3</b>4</instance_key><type>  spaced  </type>"
                               L"<image_no>  42x</image_no><acq_no>\t</acq_no>";
    // The order of the rows is the order of the sections in the reference file, so adding, moving
    // or renaming a row means writing that file again. The split test takes row 0 as its proof
    // that Split changes something, so that row has to keep plain texts.
    return {
        {"full", full, 2},
        {"overlay", overlay, 2},
        {"non-ASCII", nonAscii, 2},
        {"long", longAnswer, 2},
        {"empty", empty, 2},
        {"entities", entities, 2},
        {"repeated", repeated, 2},
        {"multi-frame", multiFrame, 2},
        {"dental", dental, 2},
        {"views", views, 2},
        {"mixed", mixed, 2},
        {"nothing", L"", 2},
        {"old form", full, 1},
        {"local", full, 3},
        {"multi-frame, type 0", multiFrame, 0},
    };
}

// The same answer with every text of an element split in two: the first character as a text
// node, the rest as a CDATA section (markup in the text is kept as it was written).
std::wstring Split(const std::wstring& children)
{
    // An empty answer never enters the loop and comes back empty.
    std::wstring result;
    size_t at = 0;
    while (at < children.size()) {
        // Relies on a ">" being left whenever the loop runs again, which holds because each
        // non-empty answer ends with a tag. Text after the last tag would break this.
        const size_t close = children.find(L'>', at);
        result.append(children, at, close + 1 - at);
        at = close + 1;
        // The "]" test handles a CDATA section containing ">". For <![CDATA[1.2<3>]]> the search
        // above stops at the ">" after 3, leaving "]]>" as the apparent text before the closing
        // tag; splitting that would destroy the section's end. An "&" has to stay outside CDATA,
        // where it would no longer start an entity. A leading blank would become a text node of
        // white space alone, which MSXML drops by default.
        const size_t next = children.find(L'<', at);
        // Entities, CDATA and leading white space are left whole: a split would change them.
        if (next == std::wstring::npos || next == at || children.compare(next, 2, L"</") != 0 ||
            children.find_first_of(L"&]", at) < next || std::iswspace(children[at]) != 0) {
            continue;
        }
        // "17" becomes "1<![CDATA[7]]>". A text of one character, such as the "3" in the mixed
        // answer, gets an empty CDATA section after it, which adds nothing to the element's text.
        result.append(children, at, 1).append(L"<![CDATA[").append(children, at + 1, next - at - 1).append(L"]]>");
        // Stops at the closing tag, which the next pass copies as it is.
        at = next;
    }
    return result;
}

// Collects one "name=value" line per call in call order. A CString picks the non-template
// overload, which is preferred when both match equally well; other types go through the template
// and are never shortened.
class Dump {
public:
    // Uses the stream's default formatting, so a floating-point value shows six significant digits
    // and a difference beyond those goes unnoticed.
    template <typename T>
    void operator()(const char* name, const T& value)
    {
        m_out << name << '=' << value << '\n';
    }
    // Long texts are kept as their length and an FNV-1a hash, which keeps the file small.
    void operator()(const char* name, const CString& value)
    {
        // Sizes are counted in UTF-8 bytes, not characters: the four-character key of the
        // non-ASCII answer takes 2+2+3+3 = 10 bytes.
        const std::string text = base::ToNarrow(value.str(), CP_UTF8);
        if (text.size() <= 80) {
            m_out << name << '=' << text << '\n';
            return;
        }
        std::uint64_t hash = 14695981039346656037ull;
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would give another hash. The multiplication is meant to wrap at 64 bits.
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The stream keeps its number base between calls; without the return to decimal, a later
        // 17 would be written as 11.
        m_out << name << "=(" << text.size() << " bytes, " << std::hex << hash << std::dec << ")\n";
    }
    std::string Text() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

// The getter's own name, without the part of the record it is reached through.
constexpr const char* GetterName(const char* path)
{
    // "Identity().GetSOPClassUID" gives "GetSOPClassUID", and a path without a dot is returned
    // whole. A getter can therefore move to another part of the record without changing the
    // reference file. The result points into the argument, which here is a string literal.
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at)
        if (*at == '.')
            name = at + 1;
    return name;
}

// Expects variables called record and dump where it is used, and adds the call parentheses itself,
// so it fits only getters that can be called without arguments.
#define FIELD(getter) dump(GetterName(#getter), record.getter())

// The order of these lines is the order in the reference file. Each answer goes through the same
// list, so a getter added, dropped or moved here changes every section.
void DumpTexts(CVDataInstanceInfo& record, Dump& dump)
{
    FIELD(GetSOPInstanceUID);
    FIELD(Identity().GetSOPClassUID);
    FIELD(Identity().GetSOPInstanceUIDForEnhance);
    FIELD(GetInstanceKey);
    FIELD(Identity().GetConcateUID);
    FIELD(Identity().GetImageInfo);
    FIELD(Identity().GetImageTime);
    FIELD(Identity().GetEchoTime);
    FIELD(Attributes().GetOncallPath);
    FIELD(GetPhotometric);
    FIELD(ViewState().GetOriginalAnnotation);
    FIELD(GetOldAnnotation);
    FIELD(Attributes().GetScanningSequence);
    FIELD(Attributes().GetSequenceVariant);
    FIELD(Attributes().GetRepetitionTime);
    FIELD(Attributes().GetInversionTime);
    FIELD(Attributes().GetAngioFlag);
    FIELD(Attributes().GetFlipAngle);
    FIELD(Attributes().GetScanOption);
    FIELD(Attributes().GetAcquisitionType);
    FIELD(Attributes().GetImageFrequency);
    FIELD(Attributes().GetEchoTrainLength);
    FIELD(Attributes().GetPercentSampling);
    FIELD(Attributes().GetPercentPhase);
    FIELD(Attributes().GetHeartRate);
    FIELD(Attributes().GetReceivingCoil);
    FIELD(Attributes().GetTransmitCoil);
    FIELD(Attributes().GetAcquisitionMatrix);
    FIELD(Attributes().GetPhaseEncodingDir);
    FIELD(Attributes().GetContrastBolusAgent);
    FIELD(Attributes().GetSequenceName);
    FIELD(Attributes().GetXRayTubeCurrent);
    FIELD(Attributes().GetSensitivityf);
    FIELD(Attributes().GetImageComment);
    FIELD(Attributes().GetExposure);
    FIELD(Attributes().GetExposureTime);
    FIELD(Attributes().GetNumOfAverage);
    FIELD(Attributes().GetImageType);
    FIELD(Attributes().GetAcqDttm);
    FIELD(Attributes().GetAcqNo);
    FIELD(Attributes().GetFMXTemplateType);
    FIELD(Attributes().GetDispToothKey);
    FIELD(Attributes().GetFMXType);
    FIELD(Attributes().GetSliceNo);
    FIELD(Attributes().GetLaterality);
    FIELD(Attributes().GetViewPos);
    FIELD(Attributes().GetProtocolName);
    FIELD(GetOverlayType);
    FIELD(Attributes().GetOverlayOrigin);
    FIELD(Attributes().GetOverlayROIArea);
    FIELD(Attributes().GetOverlayROIMean);
    FIELD(Attributes().GetOverlayROISD);
    FIELD(GetXMLFileLocation);
    FIELD(GetReportDttm);
    FIELD(Attributes().GetTitleCodes);
    FIELD(GetCompleteStat);
    FIELD(GetVerifyStat);
    FIELD(Attributes().GetFrameTime);
    FIELD(Attributes().GetPositionPriAngle);
    FIELD(Attributes().GetPositionSecAngle);
    FIELD(Attributes().GetStageName);
    FIELD(Attributes().GetStageNo);
    FIELD(Attributes().GetNoOfStage);
    FIELD(Attributes().GetViewNo);
    FIELD(Attributes().GetNoOfViewInStage);
    FIELD(ViewState().GetDimensionUID);
    FIELD(ViewState().GetRetakeReason);
    FIELD(ViewState().GetGantryAngle);
    FIELD(GetImageLaterality);
    FIELD(ViewState().GetPresentationIntentType);
    FIELD(ViewState().GetPatOri1);
    FIELD(ViewState().GetPatOri2);
}

void DumpNumbers(CVDataInstanceInfo& record, Dump& dump)
{
    FIELD(GetFrameCount);
    FIELD(GetInstanceNo);
    FIELD(Identity().GetOrdinal);
    FIELD(GetSamplePerPixel);
    FIELD(GetBitsAllocated);
    FIELD(GetBitsStored);
    FIELD(Attributes().GetHighBit);
    FIELD(Attributes().GetPlanarConfig);
    FIELD(Attributes().GetPixelRepresentation);
    FIELD(GetFileSize);
    FIELD(ViewState().GetHeaderProcess);
    FIELD(ViewState().GetOldRotate);
    FIELD(ViewState().GetOriginalRotate);
    FIELD(ViewState().GetOriginalFlip);
    FIELD(ViewState().GetOriginalInverse);
    FIELD(ViewState().GetOriginalHide);
    FIELD(ViewState().GetOldFlip);
    FIELD(ViewState().GetOldInverse);
    FIELD(GetOldHide);
    FIELD(GetOpenType);
    FIELD(Locations().IsOnCallEnabled);
    FIELD(Identity().GetKOMarked);
    // This count and the special view count below also bound the loops in DumpLists, so the number
    // of entry lines there can be checked against them.
    FIELD(GetRegionCalCount);
    FIELD(Attributes().GetSpaceBetween);
    FIELD(Attributes().GetSliceLocation);
    FIELD(Attributes().GetOverlayRows);
    FIELD(Attributes().GetOverlayCols);
    FIELD(Attributes().GetOverlayBitsAllocated);
    FIELD(GetOverlayBitPosition);
    FIELD(Attributes().GetOverlayNumberOfFrames);
    FIELD(Attributes().GetOverlayImageFrameOrigin);
    FIELD(Attributes().GetDisplayFrameRate);
    FIELD(Attributes().IsFrameTimeVector);
    FIELD(Attributes().IsCurveData);
    FIELD(ViewState().GetNumOfSpecialViewType);
}

void DumpLists(CVDataInstanceInfo& record, Dump& dump)
{
    // The values of a list share one name and carry no index, so only their order tells them
    // apart. An empty list writes no line at all.
    const auto list = [&](const char* name, const std::vector<CString>& values) {
        for (const CString& value : values)
            dump(name, value);
    };
    list("file", record.Locations().GetFileLocations());
    list("share", record.Locations().GetShareNames());
    list("volume", record.Locations().GetVolumeCodes());
    list("syntax", record.Locations().GetTransferSyntaxes());
    for (int i = 0; i < record.ViewState().GetNumOfSpecialViewType(); ++i)
        dump("view", record.Identity().GetSpecialViewType(i));
    for (int i = 0; i < record.GetRegionCalCount(); ++i) {
        const _REGION_CALIBRATION* region = record.GetRegionCalInfo(i);
        // A fresh stream for each region. The result is a std::string, so it takes the template
        // overload and is written in full whatever its length.
        std::ostringstream line;
        line << region->left << ',' << region->top << ',' << region->right << ',' << region->bottom << ','
             << region->xUnits << ',' << region->yUnits << ',' << region->xDelta << ',' << region->yDelta << ','
             << region->value13 << ',' << region->value14 << ',' << region->regionKind;
        dump("region", line.str());
    }
}

// The locals are destroyed in reverse order, so the record goes before the series and study it was
// given pointers to. Keep them declared ahead of it.
std::string Fields(const std::wstring& children, int openType)
{
    Study study;
    study.SetBurn(1);
    CVDataSeriesInfo series;
    series.SetParentStudy(&study);
    series.SetModality(L"MR");
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    // EXPECT rather than ASSERT, because the fatal form of the macro can only be used in a
    // function returning void. A failed load is reported and the function carries on.
    EXPECT_EQ(document->loadXML(CString((L"<instance>" + children + L"</instance>").c_str())), VARIANT_TRUE);
    CVDataInstanceInfo record(0, document->GetdocumentElement(), &series, openType);
    Dump dump;
    DumpTexts(record, dump);
    DumpNumbers(record, dump);
    DumpLists(record, dump);
    return dump.Text();
}

#undef FIELD

// The bracketed name before each block shows which answer a difference in the long text belongs
// to.
std::string AllFields()
{
    std::string all;
    for (const Answer& answer : Answers())
        all += std::string("[") + answer.name + "]\n" + Fields(answer.children, answer.openType);
    return all;
}

TEST(InstanceRecordFields, EveryFieldAsTheRecordGaveItBefore)
{
    const std::string file = std::string(PELIDOR_TEST_DATA) + "/record_fields.txt";
    // Only the first character is looked at, so "1" and "10" both rewrite the file, while an unset
    // variable, an empty one or "0" runs the comparison.
    if (const char* write = std::getenv("PELIDOR_WRITE_RECORD_FIELDS"); write != nullptr && *write == '1') {
        // Binary here and in the read below, so line ends stay a single "\n" on Windows too. The
        // temporary stream is closed at the end of the statement, and the run is reported as
        // skipped, not passed.
        std::ofstream(file, std::ios::binary) << AllFields();
        GTEST_SKIP() << "wrote " << file;
    }
    std::ifstream in(file, std::ios::binary);
    // Stops here when the file can't be opened; going on would compare the whole dump with an
    // empty text.
    ASSERT_TRUE(in) << file;
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(AllFields(), expected.str());
}

TEST(InstanceRecordFields, TextsSplitOverSeveralNodesGiveTheSameFields)
{
    // The full answer has no CDATA of its own, so finding some proves that Split did its work. If
    // it returned its input unchanged, the comparisons below would pass without testing anything.
    ASSERT_NE(Split(Answers()[0].children).find(L"CDATA"), std::wstring::npos);
    for (const Answer& answer : Answers())
        EXPECT_EQ(Fields(Split(answer.children), answer.openType), Fields(answer.children, answer.openType))
            << answer.name;
}

} // namespace instancerecordfields
