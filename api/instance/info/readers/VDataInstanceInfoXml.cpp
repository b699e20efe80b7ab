// The instance record from the archive's "instance" element: the packed image, MR, overlay,
// video and calibration texts, the viewing state read, refreshed and written back.
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IVLoader.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/XmlChildren.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace instancexml {

using corbant::ToDouble;
using corbant::ToInt;

// A part of a packed text, read where it lies: the separator after the part (a bar or
// backslash, or the text's end) ends the number as the end of a copy would.
int ToInt(std::wstring_view part)
{
    return ToInt(part.data());
}

// Only the pointer goes on to the parser, not the length. The part must therefore lie in a
// zero-terminated text and be followed by a character that cannot continue a number.
double ToDouble(std::wstring_view part)
{
    return ToDouble(part.data());
}

// The part copied into the field's own buffer: the parsers take many fields in turn into
// one string, which then needs no new block per field.
void AssignPart(CString& field, std::wstring_view part)
{
    const int count = static_cast<int>(part.size());
    wchar_t* buffer = field.GetBufferSetLength(count);
    std::wmemcpy(buffer, part.data(), part.size());
    // The length is passed on because the part has no zero of its own at its end; the string is
    // set to exactly count characters.
    field.ReleaseBuffer(count);
}

// The field from position up to the next separator, the position moved past it. Without a
// separator the field runs to the end only when toEnd is set; otherwise nothing is read and
// the text counts as used up. The field is a view into the text.
bool Take(std::wstring_view text, int& position, wchar_t separator, bool toEnd, std::wstring_view& field)
{
    const int length = static_cast<int>(text.size());
    // A position equal to the length is still valid: it stands for the empty field after a final
    // separator. In "5|" the second field starts at 2, the length, and is read as empty when toEnd
    // is set.
    if (position < 0 || position > length)
        return false;
    // Fields are a few characters long: a plain loop finds their end sooner than a call.
    size_t next = static_cast<size_t>(position);
    while (next < text.size() && text[next] != separator)
        ++next;
    // No separator is left. For "a|b" the first call gives "a" and moves to 2. The second gives
    // "b" if toEnd is set and false if not, and in both cases the position becomes 4.
    if (next == text.size()) {
        if (toEnd)
            field = text.substr(static_cast<size_t>(position));
        // One past the length is the mark for a text that is used up: the range test at the top
        // then turns down each later call, so callers can go on asking for fields without checking
        // in between.
        position = length + 1;
        return toEnd;
    }
    field = text.substr(static_cast<size_t>(position), next - static_cast<size_t>(position));
    position = static_cast<int>(next) + 1;
    return true;
}

// The same walk for callers that keep their field in a string. On false the field keeps its old
// content. It must not be the text itself, because the part is a view into that text while it is
// copied.
bool Take(const CString& text, int& position, wchar_t separator, bool toEnd, CString& field)
{
    std::wstring_view part;
    if (!Take(std::wstring_view(text.str()), position, separator, toEnd, part))
        return false;
    AssignPart(field, part);
    return true;
}

// An empty field means that nothing was sent, so the target keeps what it had. The other StoreText
// and StoreInt forms keep the same rule; a caller that wants the old value gone must empty the
// target first.
void StoreText(const CString& field, CString& target)
{
    if (!field.IsEmpty())
        target = field;
}

void StoreText(std::wstring_view field, CString& target)
{
    if (!field.empty())
        target = CString(field);
}

void StoreText(std::wstring_view field, CVRareText& target)
{
    if (!field.empty())
        target.Assign(field);
}

void StoreText(const CString& field, CVRareText& target)
{
    StoreText(std::wstring_view(field.str()), target);
}

void StoreText(std::wstring_view field, CLAsciiText& target)
{
    if (!field.empty())
        target.Assign(field.data(), field.size());
}

void StoreInt(const CString& field, int& target)
{
    if (!field.IsEmpty())
        target = ToInt(field);
}

// Read where the part lies: the separator after it ends the number.
void StoreInt(std::wstring_view field, int& target)
{
    if (!field.empty())
        target = ToInt(field);
}

// The child's text written over field, empty when there is no such child; whether there is.
bool ReadChild(const CXmlChildren& children, std::string_view name, CString& field)
{
    const int index = children.Find(name);
    if (index < 0) {
        field.Empty();
        return false;
    }
    children.ReadText(index, field);
    return true;
}

// How many children have that name, as a query by the bare name lists them.
long CountNamed(const CXmlChildren& children, std::string_view name)
{
    long count = 0;
    for (int i = 0; i < children.GetCount(); ++i)
        count += children.GetName(i) == name ? 1 : 0;
    return count;
}

// The next child of that name from at on, in document order (at moves past it); an empty
// handle after the last.
IXMLDOMNodePtr NextNamed(const CXmlChildren& children, std::string_view name, int& at)
{
    // The cursor runs over children of other names too, so each name that is walked needs a cursor
    // of its own. After the last match it stays at the child count and later calls give the empty
    // handle again.
    for (; at < children.GetCount(); ++at) {
        if (children.GetName(at) == name)
            return children.GetNode(at++);
    }
    return IXMLDOMNodePtr();
}

// The photometric interpretation of a packed code; null for a code of none.
LPCWSTR PhotometricOf(int code)
{
    static const wchar_t* const kNames[] = {L"",         L"MONOCHROME1",  L"MONOCHROME2",    L"RGB", L"PALETTE_COLOR",
                                            L"YBR_FULL", L"YBR_FULL_422", L"YBR_PARTIAL_422"};
    // Code 0 gives an empty text, not null, so a caller that tests for null still stores it and
    // blanks the earlier value. Codes below 0 or above 7 give null and leave the caller's value
    // alone.
    return code >= 0 && code < 8 ? kNames[code] : nullptr;
}

// The values of a text of values between bars as the record's tokenizer reads them: one bar
// before a value is passed over, so a leading bar gives no empty value, nor does a final one.
// Gives the count of values and the first four of them.
size_t BarValues(std::wstring_view text, std::array<std::wstring_view, 4>& first)
{
    size_t count = 0;
    size_t position = 0;
    while (true) {
        // One bar is passed per round, so two bars in a row do give an empty value. "|256|192|"
        // counts two values, while "256||192" counts three, the middle one empty.
        if (position < text.size() && text[position] == L'|')
            ++position;
        if (position >= text.size())
            return count;
        const size_t bar = std::min(text.find(L'|', position), text.size());
        // Values after the fourth are counted but not kept, so the count can be larger than the
        // array and must not be used as an index into it.
        if (count < first.size())
            first[count] = text.substr(position, bar - position);
        ++count;
        // The position stays on the bar itself; the next round passes it and then sees whether a
        // value follows.
        position = bar;
    }
}

// The acquisition matrix values as the overlay shows them ("256 x 192").
CString MatrixDisplayText(std::wstring_view text)
{
    std::array<std::wstring_view, 4> values;
    const size_t count = BarValues(text, values);
    const auto joined = [](std::wstring_view first, std::wstring_view second) {
        std::wstring result;
        result.reserve(first.size() + second.size() + 3);
        result.append(first).append(L" x ").append(second);
        return CString(std::move(result));
    };
    // A single value is shown with a space after it, "256" as "256 ", and a single "0" as nothing.
    if (count == 1)
        return values[0] != L"0" ? CString(std::wstring(values[0]) + L" ") : CString();
    if (count == 2)
        return joined(values[0], values[1]);
    // With three or more values a zero gives way to its neighbour: "0|256|192|0" and "256|0|0|192"
    // both become "256 x 192". With exactly three there is no fourth to fall back on, so the third
    // is shown even when it is "0".
    if (count >= 3) {
        const std::wstring_view first = values[0] == L"0" ? values[1] : values[0];
        const std::wstring_view second = values[2] == L"0" && count > 3 ? values[3] : values[2];
        return joined(first, second);
    }
    return CString();
}

int CountOf(std::wstring_view text, wchar_t c)
{
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

// The character from start on as CString::Find gives it: -1 when there is none or start lies
// outside the text.
int FindFrom(std::wstring_view text, wchar_t c, int start)
{
    // A start equal to the length counts as outside, so an empty text gives -1 for whatever start
    // is passed.
    if (start < 0 || start >= static_cast<int>(text.size()))
        return -1;
    const size_t at = text.find(c, static_cast<size_t>(start));
    return at == std::wstring_view::npos ? -1 : static_cast<int>(at);
}

// A view of a literal rather than a default view, whose data pointer would be null. The number
// parsers are handed that pointer directly, for example when "image_no" is absent, and need a
// zero-terminated text there.
const std::wstring_view kNoText(L"", 0);

} // namespace instancexml

// The packed texts of one element, read in turn where they cost no block: most fit the
// buffer, a longer or non-ASCII one goes to the overflow text.
struct CVInstanceReaders::TextScratch {
    // The child's text, empty (and still followed by a zero) when there is no such child;
    // whether there is. Valid until the next read.
    bool Read(const CXmlChildren& children, std::string_view name, std::wstring_view& text)
    {
        const int index = children.Find(name);
        // The view points into the buffer or into the overflow text, depending on where the
        // child's text went. Both are used again by the next read, so a caller has to finish with
        // one text, or copy it, before it asks for another.
        text = index < 0 ? instancexml::kNoText : children.ReadText(index, buffer, kSize, overflow);
        return index >= 0;
    }

    // The child's text stored straight into an ASCII field, with each from character turned
    // into to; emptied when there is no such child. Whether there is; text as Read gives it.
    bool ReadInto(const CXmlChildren& children, std::string_view name, CLAsciiText& field, std::wstring_view& text,
                  wchar_t from = L'\0', wchar_t to = L'\0')
    {
        const bool found = Read(children, name, text);
        if (from != L'\0' && !text.empty()) {
            // The replacement has to happen in the storage that holds the text: in place in the
            // buffer, or in the overflow string.
            if (text.data() == buffer) {
                std::replace(buffer, buffer + text.size(), from, to);
            } else {
                overflow.Replace(from, to);
                // Replace may move the string to another block, so the view is taken anew. The
                // length still holds because one character is exchanged for one.
                text = std::wstring_view(overflow.GetString(), text.size());
            }
        }
        // The assignment also runs when the child is missing. It then stores the empty text, so no
        // value from an earlier read stays in the field.
        field.Assign(text.data(), text.size());
        return found;
    }

    static constexpr std::size_t kSize = 512;
    wchar_t buffer[kSize];
    CString overflow;
};

namespace instancexml {

} // namespace instancexml

// Builds the record in a fixed order: links to series and study, values taken over from the
// series, the child texts, the frames, then the closing steps. The frames depend on texts read
// before them, such as the frame count and the on-call path, and the closing steps depend on the
// frames.
void CVInstanceReaders::ReadInstanceNode(const IXMLDOMNodePtr& node)
{
    using namespace instancexml;
    m_record.m_pParentStudy =
        m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetParentStudy() : nullptr;
    m_record.m_pImage->SetInstanceIndex(m_record.m_nIndex);
    if (m_record.m_pParentSeries != nullptr && m_record.m_pParentStudy != nullptr) {
        m_record.m_pImage->SetSeriesIndex(m_record.m_pParentSeries->GetSeriesIndex(0));
        m_record.m_pImage->SetStudyKey(m_record.m_pParentStudy->GetStudyKey());
        m_record.WriteRare().m_strLaterality = m_record.m_pParentSeries->GetSeriesLaterality();
        m_record.WriteRare().m_strViewPosition = m_record.m_pParentSeries->GetSeriesViewPos();
        const CString modality = m_record.m_pParentSeries->GetModality();
        // For CR and DR, compared without regard to case, the protocol name is left empty; other
        // modalities take it from the series.
        m_record.WriteRare().m_strProtocolName =
            modality.CompareNoCase(L"CR") == 0 || modality.CompareNoCase(L"DR") == 0
                ? CString()
                : m_record.m_pParentSeries->GetSeriesProtocolName();
    }
    // Without a node the record still gets one frame and goes through the closing steps, so later
    // code finds the same shape as for a record that was read.
    if (!node) {
        BuildFramesFromXml(nullptr);
        FinishXmlConstruction();
        return;
    }
    const CXmlChildren children(node);
    TextScratch text;
    ReadInstanceChildren(children, text);
    BuildFramesFromXml(&children);
    // A medium's record whose file the study list refused (its path leads outside the medium)
    // says so where the frame would show: the loader finds no bytes to fetch, and this reason.
    std::wstring_view problem;
    // This has to follow the building of the frames, since the reason is stored on the first of
    // them. An absent or empty text leaves the frame without a message.
    if (m_record.m_nOpenType == 3 && text.Read(children, "file_problem", problem) && !problem.empty() &&
        !m_record.m_frames.empty())
        m_record.m_frames.front()->SetLoaderErrorMsg(CString(problem));
    FinishXmlConstruction();
}

// Reads the child elements in an order that matters: later parsers use or overwrite what earlier
// ones stored. The frame count from "image_info" decides whether "video_info" is read, and the
// dental texts are in place before "image_info2" looks at them.
void CVInstanceReaders::ReadInstanceChildren(const CXmlChildren& children, TextScratch& scratch)
{
    using namespace instancexml;
    std::wstring_view text;
    scratch.ReadInto(children, "instance_key", m_record.m_strInstanceKey, text);
    // Handled before "file_location", so that the on-call entry is already in the lists when the
    // location parser runs.
    if (scratch.Read(children, "oncall_path", text) && !text.empty()) {
        // The on-call copy is location 0 of every list; it names no volume and needs no login.
        m_record.WriteRare().m_strOncallPath = CString(text);
        m_record.m_filePaths.push_back(m_record.ReadRare().m_strOncallPath);
        m_record.m_volumeCodes.push_back(m_record.ReadRare().m_strOncallPath);
        m_record.m_shareNames.push_back(m_record.ReadRare().m_strOncallPath);
        m_record.m_shareLogins.push_back(nullptr);
        m_record.m_nOnCall = 1;
    }
    if (scratch.ReadInto(children, "file_location", m_record.m_strXMLFileLocation, text)) {
        const CString location(text);
        // For open type 3 the location is put into the path list as it stands, at the front. For
        // the other types the location parser receives it.
        if (m_record.m_nOpenType == 3)
            m_record.m_filePaths.insert(m_record.m_filePaths.begin(), location);
        else
            m_info.Locations().ParseFilePathInfo(location);
    }
    if (scratch.ReadInto(children, "sop_instance_uid", m_record.m_strSOPInstanceUID, text))
        m_record.m_pImage->SetSOPInstanceUID(m_record.m_strSOPInstanceUID);
    scratch.ReadInto(children, "sop_class_uid", m_record.m_strSOPClassUID, text);
    scratch.Read(children, "image_no", text);
    m_record.m_nInstanceNo = ToInt(text);
    m_record.KeysChanged();
    ReadChild(children, "concate_uid", m_record.WriteRare().m_strConcateUID.Fill());
    // The same text goes into two fields: the old annotation is the current one, and the original
    // is what WritePSInfo sends back while no change has been flagged.
    if (ReadChild(children, "annotation_lob", m_record.WriteRare().m_strOldAnnotation.Fill()))
        m_record.WriteRare().m_strOriginalAnnotation = m_record.ReadRare().m_strOldAnnotation;
    // The type's values come divided by backslashes and are kept divided by slashes, so
    // "ORIGINAL\PRIMARY" is stored as "ORIGINAL/PRIMARY".
    scratch.ReadInto(children, "type", m_record.m_strImageType, text, L'\\', L'/');
    scratch.ReadInto(children, "acq_dttm", m_record.m_strAcqDttm, text);
    ReadChild(children, "acq_no", m_record.WriteRare().m_strAcqNo.Fill());
    scratch.Read(children, "instance_size", text);
    m_record.m_nFileSize = ToInt(text);
    ReadChild(children, "report_dttm", m_record.WriteRare().m_strReportDttm.Fill());
    ReadChild(children, "title_codes", m_record.WriteRare().m_strTitleCodes.Fill());
    ReadChild(children, "complete_stat", m_record.m_strCompleteStat);
    // A missing child and an empty one look the same here, as ReadChild empties the field when
    // nothing is found. Both get the default; the same goes for the verify state below.
    if (m_record.m_strCompleteStat.IsEmpty())
        m_record.m_strCompleteStat = L"P";
    ReadChild(children, "verify_stat", m_record.m_strVerifyStat);
    if (m_record.m_strVerifyStat.IsEmpty())
        m_record.m_strVerifyStat = L"U";
    // The record keeps its image and video texts: the image text is kept by its parsers.
    std::wstring_view imageInfo;
    // This view lies in the scratch storage, so the parsing below must be finished before the
    // scratch is read again.
    if (!scratch.Read(children, "image_info", imageInfo)) {
        m_record.m_strImageInfo.Empty();
    } else {
        if (m_record.m_nOpenType == 1) {
            ParseImageInfoOldDB(CString(imageInfo));
        } else {
            ParseImageInfo(imageInfo);
            // Tested after the parser, which has just set the frame count from the text. The
            // series then learns that it holds an image of several frames.
            if (m_record.m_nFrameCount > 1 && m_record.m_pParentSeries != nullptr)
                m_record.m_pParentSeries->SetMultiFrameFlag(1);
        }
    }
    // Depends on the frame count from "image_info" and so cannot move above it. A multi-frame
    // record without a video text has its header processing flag set instead.
    if (m_record.m_nFrameCount > 1 && (m_record.m_nOpenType == 0 || m_record.m_nOpenType == 2)) {
        if (ReadChild(children, "video_info", m_record.WriteRare().m_strVideoInfo.Fill()))
            ParseVideoInfo(m_record.ReadRare().m_strVideoInfo);
        else
            m_record.m_nHeaderProcess = 1;
    }
    if (scratch.Read(children, "image_info_ex", text))
        ParseImageInfoEx(text);
    // Placed between the two texts on purpose: a tooth position or number replaces the image
    // comment from "image_info_ex", and ParseImageInfo2 then checks the dental type, template and
    // comment to decide whether the file header is needed.
    ReadDentalElements(children);
    if (scratch.Read(children, "image_info2", text))
        ParseImageInfo2(text);
    if (scratch.Read(children, "region_calibration", text))
        ParseRegionCalibration(CString(text));
}

void CVInstanceReaders::FinishXmlConstruction()
{
    // A search rather than a comparison, so a modality text that merely contains "MG" sets the
    // flag as well.
    if (m_record.m_pParentSeries != nullptr && m_record.m_pParentSeries->GetModality().Find(L"MG") >= 0)
        m_record.m_nHeaderProcess = 1;
    const bool burn = m_record.m_pParentStudy != nullptr && m_record.m_pParentStudy->ExistBurnXml() != 0;
    if ((m_record.m_nOpenType == 1 || m_record.m_nOpenType == 3) && !burn) {
        if (auto* manipulator = GetViewerObject<IVDataManipulator>(corbant::kViewerDataManipulator))
            manipulator->StepLoadingProgress();
    }
    const CString& annotation = m_record.ReadRare().m_strOldAnnotation;
    // A scout line is the annotation segment that starts with "\SL" and runs up to the next
    // backslash. In "\SL1,2\TX" it starts at 0 and the next backslash is at 6, so "\SL1,2" is
    // registered. The first such segment is the one used.
    const int scout = annotation.Find(L"\\SL");
    if (scout >= 0) {
        const int end = annotation.Find(L'\\', scout + 1);
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->RegisterScoutLineText(end < 0 ? CString() : annotation.Mid(scout, end - scout), &m_info);
    }
    // Runs after the texts are read because it needs the image comment. A series whose type is
    // still 0 is marked when the image has a comment and is intra-oral, shown by modality "IO" or
    // by the DICOM class for digital intra-oral X-ray images for presentation.
    if (m_record.m_pParentSeries != nullptr && m_record.m_pParentSeries->IsFMXType() == 0 &&
        !m_record.ReadRare().m_strImageComment.IsEmpty() &&
        (m_record.m_pParentSeries->GetModality() == L"IO" ||
         m_record.m_strSOPClassUID == L"1.2.840.10008.5.1.4.1.1.1.3"))
        m_record.m_pParentSeries->SetFMXType(1);
    // The frames must exist by now, since the annotation is handed on to them.
    if (m_record.m_nFrameCount > 1)
        m_info.SetFrameAnnotation(m_record.ReadRare().m_strOldAnnotation);
    m_record.m_dMagFactor = -1.0;
    // With these flags at zero WritePSInfo sends the original annotation, rotation, flip and
    // inverse. They have to be set before changed values are written back.
    m_record.m_nAnnotationUpdated = 0;
    m_record.m_nRotateFlipUpdated = 0;
    m_record.m_nInverseUpdated = 0;
    m_record.m_nActiveGSPSIndex = 0;
    m_record.m_nDeleted = 0;
    m_record.m_nTomoSlabFirst = 0;
    // The slab starts out covering the whole list of frames, 0 to 39 for 40 frames, and so must be
    // set after the frames are built.
    m_record.m_nTomoSlabLast = static_cast<int>(m_record.m_frames.size()) - 1;
    m_record.m_nThumbRotate = 0;
    m_record.m_nThumbFlip = 0;
    UpdateHeaderInfo();
    // Comes last, after the steps here that may still write rare texts; RefreshInstanceInfo ends
    // the same way.
    m_record.SettleRare();
}

// Adds a frame and its pixel record together, so that both lists keep the same length and order.
// Frames should be added through this method alone; a frame pushed on its own would shift the
// pairing of those after it.
void CVInstanceReaders::AppendFrameWithRecord(std::unique_ptr<CVDataFrameInfo> frame, bool named, int normalize)
{
    // Taken before the frame is added, so it is the new frame's own index and the pixel record
    // gets the matching number.
    const int index = static_cast<int>(m_record.m_frames.size());
    m_record.m_frames.push_back(std::move(frame));
    m_record.KeysChanged();
    // The record is not known to any other thread yet: no image-store lock.
    m_record.m_pImage->AddFrameData(named ? m_info.Identity().NewPixelRecord(index)
                                          : std::make_unique<CLData>(CString(L"CVDataInstanceInfo")),
                                    normalize);
}

// Chooses among four ways to build the frames: no element at all, open type 1, open type 3 without
// the burn text, and the rest. They differ in which number decides, the count of "frame_info"
// children or the frame count already read, and in which parser takes the frame text.
void CVInstanceReaders::BuildFramesFromXml(const CXmlChildren* children)
{
    using namespace instancexml;
    // The frame list is emptied first, so a second call does not add to the frames of the first.
    // The key change is announced here and again after the list or the count changes.
    m_record.m_frames.clear();
    m_record.KeysChanged();
    if (children == nullptr) {
        m_record.m_nFrameCount = 1;
        AppendFrameWithRecord(std::make_unique<CVDataFrameInfo>(&m_info, 0u, static_cast<CDcmObjectCommon*>(nullptr)),
                              true, 1);
        return;
    }
    // The frame texts are taken in document order, one per frame.
    int textAt = 0;
    // A second cursor, because the extended texts may stand anywhere among the other children. A
    // shared one would step over frame texts while looking for extended ones.
    int extendedAt = 0;
    const long listed = CountNamed(*children, "frame_info");
    // One block for the list of the frames the answer lists (a count the document bounds).
    m_record.m_frames.reserve(static_cast<size_t>(listed));
    const bool burn = m_record.m_pParentStudy != nullptr && m_record.m_pParentStudy->ExistBurnXml() != 0;
    if (m_record.m_nOpenType == 1) {
        for (long i = 0; i < listed; ++i) {
            const IXMLDOMNodePtr text = NextNamed(*children, "frame_info", textAt);
            AppendFrameWithRecord(std::make_unique<CVDataFrameInfo>(&m_info, static_cast<unsigned int>(i), text, 1),
                                  true, 0);
        }
        // No frame was listed: one frame is still added, to carry the error message and a pixel
        // record with state 7. The frame count is not touched in this case.
        if (listed == 0) {
            auto frame = std::make_unique<CVDataFrameInfo>(&m_info, static_cast<const CVDataFrameInfo*>(nullptr), 0, 1);
            frame->SetLoaderErrorMsg(L"Err:Insufficient information from server");
            AppendFrameWithRecord(std::move(frame), true, 0);
            // The state is changed between lock and unlock, and the lock must be given back for
            // the same index.
            CLData* record = m_record.m_pImage->LockFrameData(0);
            record->m_nState = 7;
            m_record.m_pImage->UnlockFrameData(0);
        } else {
            m_record.m_nFrameCount = static_cast<int>(listed);
            m_record.KeysChanged();
        }
        return;
    }
    if (m_record.m_nOpenType == 3 && !burn) {
        const bool lumeq = m_record.m_pParentStudy != nullptr && m_record.m_pParentStudy->IsLumeq() != 0;
        // Here the frame count read earlier decides, not the number of listed texts. With a count
        // of 5 and 3 listed texts, frames 3 and 4 are made without a text; with more texts than
        // frames, the surplus is not read.
        for (int i = 0; i < m_record.m_nFrameCount; ++i) {
            auto frame = std::make_unique<CVDataFrameInfo>(&m_info, static_cast<unsigned int>(i), IXMLDOMNodePtr(), 1);
            // The plain pointer is taken before ownership moves to the list. It stays valid
            // because the list holds the frame by pointer, so growth of the list does not move the
            // frame itself.
            CVDataFrameInfo* added = frame.get();
            AppendFrameWithRecord(std::move(frame), true, 0);
            if (i >= listed)
                continue;
            if (lumeq) {
                added->ParseFrameInfoOldDB(NextNamed(*children, "frame_info", textAt));
            } else {
                added->ParseFrameInfo(NextNamed(*children, "frame_info", textAt));
                // Follows the parsing, since the axis is worked out from the frame's own values.
                // The other branch leaves this step out.
                added->CalcMainAxis();
            }
        }
        return;
    }
    const long extendedCount = CountNamed(*children, "frame_info_ex");
    for (long i = 0; i < listed; ++i) {
        auto frame = std::make_unique<CVDataFrameInfo>(&m_info, static_cast<unsigned int>(i),
                                                       NextNamed(*children, "frame_info", textAt), 0);
        // Frame texts and extended texts are paired by their order: the first extended text
        // belongs to the first frame. When there are fewer extended texts, the last frames go
        // without.
        if (i < extendedCount)
            frame->ParseFrameInfoEx(NextNamed(*children, "frame_info_ex", extendedAt));
        // Relies on the on-call path and the path list, both filled by ReadInstanceChildren before
        // the frames are built.
        if (!m_record.ReadRare().m_strOncallPath.IsEmpty())
            frame->UpdateSizeForOnCall(static_cast<int>(m_record.m_filePaths.size()));
        AppendFrameWithRecord(std::move(frame), true, 0);
    }
    // The listed frames are the record's frames; a text that announced another count would
    // send readers past them.
    if (listed > 0)
        m_record.m_nFrameCount = static_cast<int>(listed);
    m_record.KeysChanged();
    // Nothing listed still means one frame, here with an unnamed pixel record. The frame count
    // keeps the value it had.
    if (listed == 0)
        AppendFrameWithRecord(std::make_unique<CVDataFrameInfo>(&m_info, 0u, static_cast<CDcmObjectCommon*>(nullptr)),
                              false, 1);
}

// Takes the first nine fields of the image text: frame count, five numbers, photometric code,
// planar configuration and pixel representation. ParseImageInfo skips exactly nine when it does
// not want them, so a field added here must be added there too.
void CVInstanceReaders::ReadPixelFields(std::wstring_view all, int& position)
{
    using namespace instancexml;
    std::wstring_view field;
    if (Take(all, position, L'|', false, field)) {
        const int frames = ToInt(field);
        // An empty field, 0 and -1 all mean a single frame, so "0|512|512|" gives a frame count of
        // 1. Other numbers are taken as they come.
        m_record.m_nFrameCount = field.empty() || frames == 0 || frames == -1 ? 1 : frames;
        m_record.KeysChanged();
    }
    int* const numbers[] = {&m_record.m_nColumns, &m_record.m_nRows, &m_record.m_nSamplesPerPixel,
                            &m_record.m_nBitsAllocated, &m_record.m_nBitsStored};
    for (int* number : numbers) {
        if (Take(all, position, L'|', false, field))
            StoreInt(field, *number);
    }
    // The high bit is not sent; it is derived from the bits stored, so 12 bits give high bit 11.
    if (!field.empty())
        m_record.m_nHighBit = m_record.m_nBitsStored - 1;
    if (Take(all, position, L'|', false, field) && !field.empty()) {
        // A code outside the table leaves the photometric text as it was.
        if (const LPCWSTR photometric = PhotometricOf(ToInt(field)))
            m_record.m_strPhotometric = photometric;
        // Code 5 is YBR_FULL in the table, which has three samples per pixel. This overrides the
        // sample count read a few fields earlier and so has to come after it.
        if (ToInt(field) == 5)
            m_record.m_nSamplesPerPixel = 3;
    }
    if (Take(all, position, L'|', false, field))
        StoreInt(field, m_record.m_nPlanarConfig);
    if (Take(all, position, L'|', false, field))
        StoreInt(field, m_record.m_nPixelRepresentation);
}

// Takes the last five fields of the image text: time, echo time, ordinal, rotation and display
// flags. Position must already stand behind the thirteen fields before them.
void CVInstanceReaders::ReadViewFields(std::wstring_view all, int& position)
{
    using namespace instancexml;
    std::wstring_view field;
    if (Take(all, position, L'|', false, field))
        StoreText(field, m_record.m_strImageTime);
    if (Take(all, position, L'|', false, field))
        StoreText(field, m_record.WriteRare().m_strEchoTime);
    if (Take(all, position, L'|', false, field))
        StoreInt(field, m_record.m_nOrdinal);
    if (Take(all, position, L'|', false, field) && !field.empty()) {
        // The writer puts the annotation length times 1000 in front of the rotation.
        m_record.m_nOldRotate = ToInt(field) % 1000;
        m_record.m_nOriginalRotate = m_record.m_nOldRotate;
    }
    // The flags end the text, so they may lack a closing bar. They must follow the rotation,
    // because one of the flags turns it further.
    if (Take(all, position, L'|', true, field) && !field.empty())
        ApplyDisplayFlags(ToInt(field), 0);
}

// Spreads the packed flags over the viewing state: 4 is inverse, 8 the KO mark, 256 hidden, 16 a
// flip, and 1 a flip with a half turn. Each value is stored as both current and original. With
// rotation 90 and no flip, flags 5 give inverse 1, flip 1 and rotation 270.
void CVInstanceReaders::ApplyDisplayFlags(int flags, int setKOState)
{
    m_record.m_nOldInverse = (flags & 4) != 0 ? 1 : 0;
    m_record.m_nOriginalInverse = m_record.m_nOldInverse;
    m_record.m_nOldHide = (flags & 256) != 0 ? 256 : 0;
    m_record.m_nOriginalHide = m_record.m_nOldHide;
    m_record.m_nKOMarked = (flags & 8) != 0 ? 8 : 0;
    // The flip is toggled, not set, so the result depends on the value before the call; a caller
    // that reads the flags again must reset the flip first. Flags 1 and 16 together cancel each
    // other's flip and leave the half turn.
    if ((flags & 1) != 0) {
        m_record.m_nOldFlip = m_record.m_nOldFlip == 0 ? 1 : 0;
        m_record.m_nOriginalFlip = m_record.m_nOldFlip;
        // The remainder keeps the angle below a full turn: 270 plus 180 is 450, stored as 90.
        m_record.m_nOldRotate = (m_record.m_nOldRotate + 180) % 360;
        m_record.m_nOriginalRotate = m_record.m_nOldRotate;
    }
    if ((flags & 16) != 0) {
        m_record.m_nOldFlip = m_record.m_nOldFlip == 0 ? 1 : 0;
        m_record.m_nOriginalFlip = m_record.m_nOldFlip;
        m_record.m_nOriginalRotate = m_record.m_nOldRotate;
    }
    // ParseImageInfoOldDB and RefreshInstanceInfo ask for the KO state to follow the mark;
    // ReadViewFields passes 0 and leaves the state alone.
    if (setKOState != 0)
        m_record.m_nKOState = (flags & 8) != 0 ? 3 : 0;
}

int CVInstanceReaders::ParseImageInfo(std::wstring_view text)
{
    using namespace instancexml;
    // A record without a study counts as burn here, while BuildFramesFromXml and
    // FinishXmlConstruction treat a missing study as not burn. Do not replace one test with the
    // other.
    const bool burn = m_record.m_pParentStudy == nullptr || m_record.m_pParentStudy->ExistBurnXml() != 0;
    const bool fastFormat = m_record.m_pParentStudy != nullptr && m_record.m_pParentStudy->IsLumeq() != 0;
    if (burn && fastFormat) {
        // That form keeps no image text.
        m_record.m_strImageInfo.Empty();
        return 1;
    }
    m_record.m_strImageInfo.Assign(text.data(), text.size());
    if (text.empty())
        return 1;
    // One frame is the starting value. Without burn the count in the text is skipped, so it stays
    // at one until the frames are listed.
    m_record.m_nFrameCount = 1;
    m_record.KeysChanged();
    int position = 0;
    const std::wstring_view all(text);
    const int length = static_cast<int>(text.size());
    std::wstring_view field;
    if (burn) {
        ReadPixelFields(text, position);
    } else {
        // The nine pixel fields are passed over one by one to keep the position right for the
        // fields behind them.
        for (int i = 0; i < 9; ++i)
            Take(all, position, L'|', false, field);
    }
    m_record.m_dAspectHorizontal = 1.0;
    m_record.m_dAspectVertical = 1.0;
    // The tenth field is the aspect ratio, vertical before the backslash and horizontal after it:
    // "2\1" gives vertical 2 and horizontal 1. Without a backslash the whole field is horizontal
    // and vertical stays 1.0. The field is passed over even when its values are not used.
    if (position <= length) {
        const int bar = FindFrom(all, L'|', position);
        const std::wstring_view ratio = all.substr(
            static_cast<size_t>(position), bar < 0 ? std::wstring_view::npos : static_cast<size_t>(bar - position));
        const size_t backslash = ratio.find(L'\\');
        const std::wstring_view vertical =
            backslash == std::wstring_view::npos ? std::wstring_view() : ratio.substr(0, backslash);
        const std::wstring_view horizontal = backslash == std::wstring_view::npos ? ratio : ratio.substr(backslash + 1);
        if (burn && !vertical.empty())
            m_record.m_dAspectVertical = ToDouble(vertical);
        if (burn && !horizontal.empty())
            m_record.m_dAspectHorizontal = ToDouble(horizontal);
        // Without a further bar the position becomes one past the length, the same mark that Take
        // uses for a text that is used up.
        position = bar < 0 ? length + 1 : bar + 1;
    }
    if (Take(all, position, L'|', false, field) && burn && !field.empty())
        m_info.Locations().ParseTransferSyntex(field);
    if (Take(all, position, L'|', false, field))
        m_record.m_nHeaderProcess = burn && field == L"T" ? 1 : 0;
    if (Take(all, position, L'|', false, field) && !field.empty() && m_record.m_pParentSeries != nullptr)
        RecordDimensionOrganization(CString(field));
    ReadViewFields(text, position);
    // When the values just read do not pass the check, they are taken from the file's header
    // instead. This comes last so that the check sees the finished fields.
    if (burn && m_record.m_pParentStudy != nullptr && CheckValidateImageInfo() == 0) {
        const CString modality =
            m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetModality() : CString();
        // PR and KO are the DICOM modalities of presentation states and key object selections.
        // They carry no image of their own, so no header is requested for them.
        if (m_record.m_pParentSeries == nullptr || (modality != L"PR" && modality != L"KO")) {
            if (CDcmObject* header = RequestHeaderFromLoader(corbant::kLoaderRequestHeaderForInstance))
                m_info.ParseDICOMInstanceInfo(header);
        }
    }
    return 1;
}

// The text for open type 1 has just four fields: image time, ordinal, rotation and flags. An empty
// field keeps the earlier value, and an empty text changes nothing but the stored copy.
int CVInstanceReaders::ParseImageInfoOldDB(const CString& text)
{
    using namespace instancexml;
    m_record.m_strImageInfo = text;
    if (text.IsEmpty())
        return 2;
    int position = 0;
    CString field;
    if (Take(text, position, L'|', false, field))
        StoreText(field, m_record.m_strImageTime.Fill());
    if (Take(text, position, L'|', false, field) && !field.IsEmpty()) {
        m_record.m_nOrdinal = ToInt(field);
        m_record.m_nOriginalOrdinal = m_record.m_nOrdinal;
    }
    if (Take(text, position, L'|', false, field) && !field.IsEmpty()) {
        m_record.m_nOldRotate = ToInt(field) % 1000;
        m_record.m_nOriginalRotate = m_record.m_nOldRotate;
    }
    // The last field is taken even without a closing bar. It follows the rotation for the same
    // reason as in the longer form: flag 1 adds a half turn to it.
    if (Take(text, position, L'|', true, field) && !field.IsEmpty())
        ApplyDisplayFlags(ToInt(field), 1);
    m_record.m_nHeaderProcess = 0;
    return 2;
}

// The format is recognised by counting colons. The acquisition part has 27 fields and so 26
// colons; with the eleven overlay fields there are 37. More than that means the image comment has
// colons of its own.
int CVInstanceReaders::ParseImageInfoEx(std::wstring_view text)
{
    if (text.empty())
        return 0;
    const int colons = instancexml::CountOf(text, L':');
    // Both distances go back to zero first, so a text without them leaves no values from an
    // earlier one. The other fields keep their values when theirs is empty.
    m_record.m_dSpacingBetweenSlices = 0.0;
    m_record.m_dSliceLocation = 0.0;
    if (colons < 37) {
        // Without the overlay group, 28 colons mean that two belong to the comment. Below 26 the
        // text is cut short, and no extra colon is assumed.
        ReadAcquisitionFields(text, colons > 26 ? colons - 26 : 0);
        return 2;
    }
    // The overlay group is the last eleven fields; what comes before them holds the rest.
    // Searched back from the end without copying the text before each colon; at least 37 are there.
    int split = static_cast<int>(text.size());
    // Counting from the end is needed because colons in the comment would throw off a count from
    // the front. After eleven steps split is the colon between the two groups.
    for (int found = 0; found < 11; ++found)
        split = static_cast<int>(text.substr(0, static_cast<size_t>(split)).rfind(L':'));
    const std::wstring_view all(text);
    ReadOverlayFields(all.substr(static_cast<size_t>(split) + 1));
    // The part before the split has lost eleven of the colons, so its extra count is taken from 37
    // instead of 26: a text with 38 colons has a comment like "a:b", with one extra.
    ReadAcquisitionFields(all.substr(0, static_cast<size_t>(split)), colons - 37);
    return 2;
}

// Reads the fields strictly in order. When the text ends early the method returns at that field,
// and the targets not yet reached keep their values.
void CVInstanceReaders::ReadAcquisitionFields(std::wstring_view text, int extraColons)
{
    using namespace instancexml;
    RareTexts& rare = m_record.WriteRare();
    // The order in these three lists is the order of the fields in the text. Moving an entry would
    // store values under the wrong name without an error.
    CVRareText* const first[] = {&rare.m_strScanningSequence, &rare.m_strSequenceVariant, &rare.m_strRepetitionTime,
                                 &rare.m_strInversionTime,    &rare.m_strAngioFlag,       &rare.m_strFlipAngle,
                                 &rare.m_strScanOptions,      &rare.m_strAcquisitionType, &rare.m_strImagingFrequency};
    CVRareText* const second[] = {&rare.m_strEchoTrainLength,   &rare.m_strPercentSampling,
                                  &rare.m_strPercentPhase,      &rare.m_strHeartRate,
                                  &rare.m_strReceiveCoil,       &rare.m_strTransmitCoil,
                                  &rare.m_strAcquisitionMatrix, &rare.m_strPhaseEncodingDirection,
                                  &rare.m_strContrastBolusAgent};
    CVRareText* const third[] = {&rare.m_strSequenceName, &rare.m_strXRayTubeCurrent, &rare.m_strSensitivity};
    int position = 0;
    std::wstring_view field;
    for (CVRareText* target : first) {
        if (!Take(text, position, L':', false, field))
            return;
        StoreText(field, *target);
    }
    if (!Take(text, position, L':', false, field))
        return;
    if (!field.empty())
        m_record.m_dSpacingBetweenSlices = ToDouble(field);
    // The matrix is kept in its display form, made from the field itself; a text that ends
    // within this group keeps the values as sent.
    std::wstring_view matrix;
    // The matrix is held back as a view during this loop, since its final form is known only once
    // the whole group has been read.
    for (CVRareText* target : second) {
        if (!Take(text, position, L':', false, field)) {
            StoreText(matrix, m_record.WriteRare().m_strAcquisitionMatrix);
            return;
        }
        if (target == &m_record.WriteRare().m_strAcquisitionMatrix)
            matrix = field;
        else
            StoreText(field, *target);
    }
    // The group is complete, so "0|256|192|0" is stored as "256 x 192".
    if (!matrix.empty())
        m_record.WriteRare().m_strAcquisitionMatrix = MatrixDisplayText(matrix);
    if (!Take(text, position, L':', false, field))
        return;
    if (!field.empty())
        m_record.m_dSliceLocation = ToDouble(field);
    for (CVRareText* target : third) {
        if (!Take(text, position, L':', false, field))
            return;
        StoreText(field, *target);
    }
    // The comment may hold colons of its own: it runs to the (extra + 1)-th colon.
    int end = position - 1;
    for (int i = 0; i <= extraColons && end >= -1; ++i) {
        const size_t colon = text.find(L':', static_cast<size_t>(end + 1));
        end = colon == std::wstring_view::npos ? -1 : static_cast<int>(colon);
    }
    // No closing colon: the comment is the last thing in the text and takes the rest. The exposure
    // fields behind it are then missing and keep their values.
    if (end < 0) {
        if (position <= static_cast<int>(text.size()))
            StoreText(text.substr(static_cast<size_t>(position)), m_record.WriteRare().m_strImageComment);
        return;
    }
    StoreText(text.substr(static_cast<size_t>(position), static_cast<size_t>(end - position)),
              m_record.WriteRare().m_strImageComment);
    position = end + 1;
    if (Take(text, position, L':', false, field))
        StoreText(field, m_record.WriteRare().m_strExposure);
    else
        return;
    if (Take(text, position, L':', false, field))
        StoreText(field, m_record.WriteRare().m_strExposureTime);
    else
        return;
    // The last field of this part has no colon behind it, so it may run to the end.
    if (Take(text, position, L':', true, field))
        StoreText(field, m_record.WriteRare().m_strNumberOfAverages);
}

// Expects just the eleven overlay fields, already cut off from the acquisition part. Fields that
// are empty or missing keep the earlier values.
void CVInstanceReaders::ReadOverlayFields(std::wstring_view text)
{
    using namespace instancexml;
    int position = 0;
    std::wstring_view field;
    const auto next = [&](bool last) { return Take(text, position, L':', last, field); };
    if (next(false))
        StoreInt(field, m_record.m_nOverlayRows);
    if (next(false))
        StoreInt(field, m_record.m_nOverlayColumns);
    if (next(false))
        StoreText(field, m_record.WriteRare().m_strOverlayType);
    if (next(false))
        StoreText(field, m_record.WriteRare().m_strOverlayOrigin);
    if (next(false))
        StoreInt(field, m_record.m_nOverlayBitsAllocated);
    if (next(false))
        StoreInt(field, m_record.m_nOverlayBitPosition);
    if (next(false))
        StoreText(field, m_record.WriteRare().m_strOverlayROIArea);
    if (next(false))
        StoreText(field, m_record.WriteRare().m_strOverlayROIMean);
    if (next(false))
        StoreText(field, m_record.WriteRare().m_strOverlayROISD);
    if (next(false))
        StoreInt(field, m_record.m_nOverlayFrames);
    if (next(true))
        StoreInt(field, m_record.m_nOverlayImageFrameOrigin);
    // Worked out after the fields are in: no rows give 0, rows with bit position 0 give 1, and
    // rows with another bit position give 2. So 512 rows at bit position 12 give kind 2.
    m_record.m_nOverlayKind = m_record.m_nOverlayRows < 1 ? 0 : (m_record.m_nOverlayBitPosition != 0 ? 2 : 1);
}

// Works in two halves. The first takes the gantry angle, view types, laterality and presentation
// intent from the text; the second, which also runs for an empty text, settles the dental type for
// intra-oral images.
int CVInstanceReaders::ParseImageInfo2(std::wstring_view all)
{
    using namespace instancexml;
    if (!all.empty()) {
        const int length = static_cast<int>(all.size());
        int position = 0;
        std::wstring_view skipped;
        // The first sixteen fields are not used here. If the text ends among them the position is
        // past the length, and the steps below find nothing to read.
        for (int i = 0; i < 16; ++i)
            Take(all, position, L':', false, skipped);
        bool lastFound = position <= length;
        // Looks at up to three fields and keeps just the first, the gantry angle. An empty field
        // ends the loop, with its colon already passed.
        for (int taken = 0; taken < 3 && lastFound; ++taken) {
            const int next = FindFrom(all, L':', position);
            lastFound = next >= 0;
            if (!lastFound)
                break;
            const std::wstring_view part =
                all.substr(static_cast<size_t>(position), static_cast<size_t>(next - position));
            position = next + 1;
            if (part.empty())
                break;
            if (taken == 0)
                m_record.WriteRare().m_strGantryAngle.Assign(part);
        }
        CString field;
        // The view types are recognised by their "#;" mark anywhere in the rest of the text,
        // because the field can be absent.
        const bool viewTypes =
            position <= length && all.find(L"#;", static_cast<size_t>(position)) != std::wstring_view::npos;
        if (viewTypes) {
            const int next = FindFrom(all, L':', position);
            lastFound = next >= 0;
            CString views(all.substr(static_cast<size_t>(position),
                                     next < 0 ? std::wstring_view::npos : static_cast<size_t>(next - position)));
            position = next < 0 ? length + 1 : next + 1;
            if (!views.IsEmpty()) {
                // Take drops a last part without a separator, so one is added: "A#;1@B" becomes
                // "A#;1@B@". The loop then stores "A" and "B", each cut at its "#;" if it has one.
                if (views.Right(1) != L"@")
                    views += L"@";
                // The list is replaced rather than extended, but a text without view types leaves
                // the old list standing.
                m_record.m_specialViewTypes.clear();
                int at = 0;
                while (Take(views, at, L'@', false, field) && !field.IsEmpty()) {
                    const int mark = field.Find(L"#;");
                    const CString type = mark < 0 ? field : field.Left(mark);
                    if (!type.IsEmpty())
                        m_record.m_specialViewTypes.push_back(type);
                }
            }
        } else if (!m_record.ReadRare().m_strGantryAngle.IsEmpty()) {
            ++position;
        }
        const int next = position <= length ? FindFrom(all, L':', position) : -1;
        if (lastFound && next >= 0) {
            StoreText(all.substr(static_cast<size_t>(position), static_cast<size_t>(next - position)),
                      m_record.WriteRare().m_strImageLaterality);
            // The last field takes all the rest, with whatever colons it holds.
            StoreText(all.substr(static_cast<size_t>(next) + 1), m_record.WriteRare().m_strPresentationIntentType);
        }
    }
    if (m_record.m_pParentSeries != nullptr && m_record.m_pParentSeries->GetParentStudy() == nullptr)
        return 0;
    const CString modality = m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetModality() : CString();
    // From here on it is about intra-oral images alone; others are finished.
    if (modality != L"IO" && m_record.m_strSOPClassUID != L"1.2.840.10008.5.1.4.1.1.1.3")
        return 2;
    if (m_info.IsHSMVolumeLocation() != 0)
        return 0;
    // The child elements have already given type, template and comment, so no header has to be
    // requested. The series still gets the body part, and the template type if it has none.
    if (!m_record.ReadRare().m_strFMXType.IsEmpty() && !m_record.ReadRare().m_strFMXTemplateType.IsEmpty() &&
        !m_record.ReadRare().m_strImageComment.IsEmpty()) {
        if (m_record.m_pParentSeries != nullptr) {
            m_record.m_pParentSeries->SetBodyPart(m_record.ReadRare().m_strFMXType);
            if (m_record.m_pParentSeries->GetFMXTemplateType().IsEmpty())
                m_record.m_pParentSeries->SetFMXTemplateType(m_record.ReadRare().m_strFMXType);
        }
        return 2;
    }
    return ReadDentalFallback();
}

// Fills the dental texts from the file's header when the elements did not give them all. Without a
// header it returns 0 and changes nothing.
int CVInstanceReaders::ReadDentalFallback()
{
    CDcmObject* header = RequestHeaderFromLoader(corbant::kLoaderRequestHeaderForInstance);
    if (header == nullptr)
        return 0;
    CString bodyPart;
    CString templateText;
    // The DICOM element Body Part Examined. The one read next has an odd group number, which marks
    // it as private, so many files will not have it and its status is kept.
    header->GetValue(0x00180015, bodyPart);
    const bool privateRead = header->GetValue(0x00151010, templateText) == DCM_SUCCESS;
    if (m_record.ReadRare().m_strFMXType.IsEmpty())
        m_record.WriteRare().m_strFMXType = bodyPart;
    if (m_record.ReadRare().m_strFMXTemplateType.IsEmpty())
        m_record.WriteRare().m_strFMXTemplateType = templateText;
    // The type must be one of three known layouts; another text, including an empty one, becomes
    // "FMX18".
    const auto normalised = [](const CString& type) {
        return type == L"FMX12" || type == L"FMX18" || type == L"FMX22" ? type : CString(L"FMX18");
    };
    CString toothCodes;
    // Two sources for the tooth codes: the image comment when the private element is absent or
    // starts with "FMX", otherwise the slide number. A result other than 2 ends the method and
    // leaves the comment and the series as they were.
    if (!privateRead || templateText.Left(3) == L"FMX") {
        CString fmxType;
        if (m_info.ParsingToothCodeByImageComment(header, fmxType, toothCodes) != 2)
            return 2;
        m_record.WriteRare().m_strFMXType = normalised(fmxType);
    } else {
        // The type is stored before the call because the slide number is looked up with it.
        m_record.WriteRare().m_strFMXType = normalised(bodyPart);
        if (ParsingToothCodeBySlideNumber(header, m_record.ReadRare().m_strFMXType, toothCodes) != 2)
            return 2;
    }
    m_record.WriteRare().m_strImageComment = toothCodes;
    m_record.EmptyRare(&RareTexts::m_strSliceNo);
    if (m_record.m_pParentSeries != nullptr)
        m_record.m_pParentSeries->SetBodyPart(m_record.ReadRare().m_strFMXType);
    return 2;
}

// Regions are separated by "@" and their fields by colons. The regions are added to the list,
// which is not cleared here, so a second call would add them again.
int CVInstanceReaders::ParseRegionCalibration(const CString& text)
{
    using namespace instancexml;
    int position = 0;
    CString record;
    // The last region needs no "@" behind it. An empty part, such as the one after a final "@", is
    // skipped and makes no region.
    while (Take(text, position, L'@', true, record)) {
        if (record.IsEmpty())
            continue;
        auto region = std::make_unique<_REGION_CALIBRATION>();
        int at = 0;
        CString value;
        // Unlike the region, each field needs its closing colon; a last value without one is not
        // read. The region is kept even if it ends before field 15.
        for (int field = 1; field <= 15 && Take(record, at, L':', false, value); ++field) {
            switch (field) {
            case 1:
                region->left = ToInt(value);
                break;
            case 2:
                region->top = ToInt(value);
                break;
            case 3:
                region->right = ToInt(value);
                break;
            case 4:
                region->bottom = ToInt(value);
                break;
            case 5:
                region->xUnits = static_cast<WORD>(ToInt(value));
                break;
            case 6:
                region->yUnits = static_cast<WORD>(ToInt(value));
                break;
            case 7:
                region->xDelta = ToDouble(value);
                break;
            case 8:
                region->yDelta = ToDouble(value);
                break;
            case 13:
                region->value13 = static_cast<WORD>(ToInt(value));
                break;
            case 14:
                region->value14 = static_cast<WORD>(ToInt(value));
                break;
            case 15:
                region->regionKind = static_cast<WORD>(ToInt(value));
                break;
            // Fields 9 to 12 are taken but not stored, so that 13 to 15 are still counted
            // correctly.
            default:
                break;
            }
        }
        m_record.m_regionCalibrations.push_back(std::move(region));
    }
    return 2;
}

// Unlike the image parsers, this one clears as it goes: a missing or empty field empties its text
// target instead of keeping the old value.
int CVInstanceReaders::ParseVideoInfo(const CString& text)
{
    using namespace instancexml;
    // The caller may pass the record's own video text, which was filled in place. The comparison
    // by address avoids assigning the string to itself.
    if (&text != &m_record.WriteRare().m_strVideoInfo.Get())
        m_record.WriteRare().m_strVideoInfo = text;
    int position = 0;
    // Each call moves on by one field, so the calls must stay in the order of the text. Past the
    // end it gives an empty string.
    const auto next = [&]() {
        CString field;
        return Take(text, position, L':', false, field) ? field : CString();
    };
    m_record.m_nDisplayFrameRate = ToInt(next());
    if (m_record.m_nDisplayFrameRate < 0)
        m_record.m_nDisplayFrameRate = 0;
    m_record.m_nFrameTimeVector = ToInt(next());
    const CString frameTime = next();
    m_record.EmptyRare(&RareTexts::m_strFrameTime);
    // Stored in one fixed form with six decimals, so "33.3" is kept as "33.300000". An empty field
    // leaves the text empty rather than zero.
    if (!frameTime.IsEmpty())
        m_record.WriteRare().m_strFrameTime.Format(L"%f", ToDouble(frameTime));
    RareTexts& rare = m_record.WriteRare();
    CVRareText* const texts[] = {&rare.m_strPrimaryAngle,        &rare.m_strSecondaryAngle, &rare.m_strStageName,
                                 &rare.m_strStageNumber,         &rare.m_strNumberOfStages, &rare.m_strViewNumber,
                                 &rare.m_strNumberOfViewsInStage};
    for (CVRareText* target : texts) {
        // StoreText ignores empty fields, so the target is emptied beforehand to drop an earlier
        // value.
        target->Empty();
        StoreText(next(), *target);
    }
    m_record.m_nCurve = ToInt(next());
    return 1;
}

// Reads two groups of dental elements, the tooth type first and the template second, so the
// template wins where both are present. The four texts are emptied at the start; the image comment
// is not, and keeps its value unless a tooth is named.
void CVInstanceReaders::ReadDentalElements(const CXmlChildren& children)
{
    using namespace instancexml;
    CString text;
    m_record.EmptyRare(&RareTexts::m_strFMXType);
    m_record.EmptyRare(&RareTexts::m_strFMXTemplateType);
    m_record.EmptyRare(&RareTexts::m_strRetakeReason);
    m_record.EmptyRare(&RareTexts::m_strDispToothKey);
    if (ReadChild(children, "tooth_type", text)) {
        m_record.WriteRare().m_strFMXTemplateType = text;
        m_record.WriteRare().m_strFMXType = text;
        // The tooth number is a fallback for a missing position. A position that is present but
        // empty still counts and empties the comment.
        if (ReadChild(children, "tooth_position", text) || ReadChild(children, "tooth_no", text))
            m_record.WriteRare().m_strImageComment = text;
        ReadChild(children, "tooth_desc", m_record.WriteRare().m_strRetakeReason.Fill());
    }
    if (!ReadChild(children, "tooth_template_Key", text))
        return;
    m_record.WriteRare().m_strFMXTemplateType = text;
    m_record.WriteRare().m_strFMXType = text;
    if (ReadChild(children, "tooth_template_toothKey", text))
        m_record.WriteRare().m_strImageComment = text;
    ReadChild(children, "tooth_template_toothDisp", m_record.WriteRare().m_strDispToothKey.Fill());
    // Tested before storing, so that a template without a reason keeps the one read from
    // "tooth_desc".
    if (ReadChild(children, "tooth_template_RetakeResaon", text))
        m_record.WriteRare().m_strRetakeReason = text;
}

// Reads just the viewing state again, that is order, rotation, flip, inverse, hidden, KO mark and
// annotation, and leaves the frames and pixel fields alone. Returns 0 without a node and 2
// otherwise.
int CVInstanceReaders::RefreshInstanceInfo(IXMLDOMNodePtr instanceNode)
{
    using namespace instancexml;
    if (!instanceNode)
        return 0;
    const CXmlChildren children(instanceNode);
    CString info;
    ReadChild(children, "image_info", info);
    if (!info.IsEmpty()) {
        int position = 0;
        CString field;
        // ApplyDisplayFlags toggles the flip, so it has to start from zero; otherwise a second
        // refresh with the same flags would turn the flip off again.
        m_record.m_nOldFlip = 0;
        m_record.m_nOriginalFlip = 0;
        if (m_record.m_nOpenType == 1) {
            // The first field of this form is the image time, which a refresh leaves as it is.
            Take(info, position, L'|', false, field);
            if (Take(info, position, L'|', false, field) && !field.IsEmpty()) {
                m_record.m_nOrdinal = ToInt(field);
                m_record.m_nOriginalOrdinal = m_record.m_nOrdinal;
            }
            if (Take(info, position, L'|', false, field) && !field.IsEmpty()) {
                m_record.m_nOldRotate = ToInt(field) % 1000;
                m_record.m_nOriginalRotate = m_record.m_nOldRotate;
            }
        } else {
            // Fifteen fields come before the ordinal in the long form: nine pixel fields, aspect
            // ratio, transfer syntax, header flag, dimension organization, image time and echo
            // time. The number must follow changes to ParseImageInfo.
            for (int i = 0; i < 15; ++i)
                Take(info, position, L'|', false, field);
            if (Take(info, position, L'|', false, field))
                StoreInt(field, m_record.m_nOrdinal);
            if (Take(info, position, L'|', false, field) && !field.IsEmpty()) {
                m_record.m_nOldRotate = ToInt(field) % 1000;
                m_record.m_nOriginalRotate = m_record.m_nOldRotate;
            }
        }
        if (Take(info, position, L'|', true, field) && !field.IsEmpty())
            ApplyDisplayFlags(ToInt(field), 1);
    }
    // Without the element both annotations stay. With an empty one both become empty, so an
    // annotation removed elsewhere disappears here too.
    if (ReadChild(children, "annotation_lob", info)) {
        m_record.WriteRare().m_strOldAnnotation = info;
        m_record.WriteRare().m_strOriginalAnnotation = info;
    }
    m_record.SettleRare();
    return 2;
}

// Writes the viewing state as an "instance" element under the series. For each value the current
// one is sent if its change was flagged, otherwise the original, so edits not flagged are not
// sent.
int CVInstanceReaders::WritePSInfo(IXMLDOMNodePtr seriesElement)
{
    const int flip = m_record.m_nRotateFlipUpdated != 0 ? m_record.m_nOldFlip : m_record.m_nOriginalFlip;
    const int rotate = m_record.m_nRotateFlipUpdated != 0 ? m_record.m_nOldRotate : m_record.m_nOriginalRotate;
    const int inverse = m_record.m_nInverseUpdated != 0 ? m_record.m_nOldInverse : m_record.m_nOriginalInverse;
    const CString annotation = m_record.m_nAnnotationUpdated != 0 ? m_record.ReadRare().m_strOldAnnotation
                                                                  : m_record.ReadRare().m_strOriginalAnnotation;
    const bool ordinalUpdated =
        m_record.m_pParentSeries != nullptr && m_record.m_pParentSeries->IsOrdinalUpdated() != 0;
    const int ordinal = ordinalUpdated ? m_record.m_nOrdinal : m_record.m_nOriginalOrdinal;
    // The flip is written as 16 and not as 1, because 1 would add a half turn to the rotation on
    // reading. Flip and inverse give 20, and with the hidden flag 276. Hidden and the KO mark come
    // from the current state without a change flag.
    const int flags = (flip != 0 ? 16 : 0) + (inverse != 0 ? 4 : 0) + (m_record.m_nOldHide != 0 ? 256 : 0) +
                      (m_record.m_nKOMarked != 0 ? 8 : 0);
    // The annotation length rides in front of the rotation: 12 characters and 90 degrees give
    // 12090. The readers take the remainder by 1000, so the rotation has to stay below 1000.
    const int rotation = annotation.GetLength() * 1000 + rotate;
    CString info;
    // A KO series sends "_" in place of the ordinal, so the text keeps its three fields.
    if (m_record.m_pParentSeries != nullptr && m_record.m_pParentSeries->IsKOSeries() != 0)
        info.Format(L"_|%d|%d", rotation, flags);
    else
        info.Format(L"%d|%d|%d", ordinal, rotation, flags);
    IXMLDOMNodePtr element = AppendChildElement(seriesElement, L"instance", L"", 0);
    // Without an element nothing was written, so the method leaves before the originals are
    // replaced.
    if (!element)
        return 2;
    AppendChildElement(element, L"instance_key", m_record.m_strInstanceKey, 0);
    AppendChildElement(element, L"annotation_lob", annotation, 0);
    AppendChildElement(element, L"image_info", info, 0);
    // What was just written becomes the new original, so a later write without further changes
    // sends the same values.
    m_record.WriteRare().m_strOriginalAnnotation = annotation;
    m_record.m_nOriginalOrdinal = ordinal;
    m_record.m_nOriginalRotate = rotate;
    m_record.m_nOriginalFlip = flip;
    m_record.m_nOriginalInverse = inverse;
    m_record.m_nOriginalHide = m_record.m_nOldHide;
    return 2;
}
