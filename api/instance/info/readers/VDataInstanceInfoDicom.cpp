// The instance record from DICOM: built from a file's bytes with a pixel record per frame,
// read in full from an object, and refreshed from the header the loader reads without
// erasing what the archive's XML gave.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "dicomkit/McReadingScope.h"
#include "dicomkit/McTransferSyntax.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace instanceinfodicom {

// A tag holds the DICOM group in its high 16 bits and the element in its low 16, so 0x00020010 is
// (0002,0010). The value goes as it stands to the header's GetValue and GetNextValue, and
// OverlayTag builds the same layout for the overlay groups.
constexpr unsigned long kTransferSyntaxUID = 0x00020010;
constexpr unsigned long kMediaStorageSOPClassUID = 0x00020002;
constexpr unsigned long kImplementationVersionName = 0x00020013;
constexpr unsigned long kImageType = 0x00080008;
constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kSOPInstanceUID = 0x00080018;
constexpr unsigned long kAcquisitionDate = 0x00080022;
constexpr unsigned long kContentDate = 0x00080023;
constexpr unsigned long kAcquisitionDateTime = 0x0008002A;
constexpr unsigned long kAcquisitionTime = 0x00080032;
constexpr unsigned long kContentTime = 0x00080033;
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kRecommendedDisplayFrameRate = 0x00082144;
constexpr unsigned long kBodyPartExamined = 0x00180015;
constexpr unsigned long kMagneticFieldStrength = 0x00180087;
constexpr unsigned long kSpacingBetweenSlices = 0x00180088;
constexpr unsigned long kFrameTime = 0x00181063;
constexpr unsigned long kFrameTimeVector = 0x00181065;
constexpr unsigned long kAcquisitionMatrix = 0x00181310;
constexpr unsigned long kInstanceNumber = 0x00200013;
constexpr unsigned long kConcatenationUID = 0x00209161;
constexpr unsigned long kDimensionOrganizationUID = 0x00209164;
constexpr unsigned long kDimensionOrganizationSequence = 0x00209221;
constexpr unsigned long kFrameOfReferenceUID = 0x00200052;
constexpr unsigned long kLaterality = 0x00200060;
constexpr unsigned long kSliceLocation = 0x00201041;
constexpr unsigned long kImageComments = 0x00204000;
constexpr unsigned long kSamplesPerPixel = 0x00280002;
constexpr unsigned long kPhotometric = 0x00280004;
constexpr unsigned long kPlanarConfiguration = 0x00280006;
constexpr unsigned long kNumberOfFrames = 0x00280008;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelAspectRatio = 0x00280034;
constexpr unsigned long kBitsAllocated = 0x00280100;
constexpr unsigned long kBitsStored = 0x00280101;
constexpr unsigned long kHighBit = 0x00280102;
constexpr unsigned long kPixelRepresentation = 0x00280103;
constexpr unsigned long kRedPaletteDescriptor = 0x00281101;
// Curve groups repeat from 0x5000 upward in DICOM; only this first group is asked for, so a curve
// held solely in a later group leaves m_nCurve at 0.
constexpr unsigned long kCurveData = 0x50003000;
constexpr unsigned long kViewPosition = 0x00185101;
constexpr unsigned long kProtocolName = 0x00181030;
// An odd group number marks a private DICOM element. This tag and the two dental ones after it
// have no meaning in the standard, so a file from another writer may use the same numbers for
// something else.
constexpr unsigned long kRetakeReason = 0x00191001;
constexpr unsigned long kDentalTemplate = 0x00151010;
constexpr unsigned long kDentalSlide = 0x00151011;

// Compared as a whole string. The For Processing class, which has a further ".1" at its end,
// therefore does not match and has to qualify through the modality "IO" instead.
constexpr const wchar_t* kIntraOralClass = L"1.2.840.10008.5.1.4.1.1.1.3";
// The video transfer syntaxes, each with its fragmentable form (".1"): MPEG-2 main and high
// level (100, 101), MPEG-4 AVC / H.264 (102 to 106) and HEVC / H.265 (107, 108), the codecs the
// video layer decodes.
constexpr const wchar_t* kVideoSyntaxRoot = L"1.2.840.10008.1.2.4.";
// Both ends of the range are included. IsVideoTransferSyntax accepts exactly three digits after
// the root, so these bounds must stay three-digit numbers, and every number between them counts as
// video.
constexpr int kFirstVideoSyntax = 100;
constexpr int kLastVideoSyntax = 108;
constexpr const wchar_t* kEncapsulatedPDFClass = L"1.2.840.10008.5.1.4.1.1.104.1";

using corbant::ToDouble;
using corbant::ToInt;

// Works on its own copy, so the caller's string stays as read. DICOM pads text of odd length with
// a space, and a value such as "IO " would fail the exact comparisons made here.
CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

// Every value of Image Type, joined with "/"; first tells whether the first value was read.
CString JoinedImageType(CDcmObject* header, bool* first)
{
    // GetValue yields the first value and places the cursor from which GetNextValue goes on, so
    // the two must run in this order on the same tag. ORIGINAL\PRIMARY\AXIAL comes out as
    // "ORIGINAL/PRIMARY/AXIAL". An unread attribute gives an empty string, and first lets a caller
    // tell that from an empty value that was read.
    CString joined;
    CString value;
    const bool read = header->GetValue(kImageType, value) == DCM_SUCCESS;
    if (first != nullptr)
        *first = read;
    if (!read)
        return joined;
    joined = value;
    while (header->GetNextValue(kImageType, value) == DCM_SUCCESS)
        joined += L"/" + value;
    return joined;
}

// Date followed by time; a date without time takes "000000", no date gives nothing.
CString AcquisitionDateTime(CDcmObject* header)
{
    // The combined attribute wins over the separate date and time when it holds text. One that is
    // present but empty does not count, and the pair is tried next.
    CString dateTime;
    if (header->GetValue(kAcquisitionDateTime, dateTime) == DCM_SUCCESS && !dateTime.IsEmpty())
        return dateTime;
    CString date;
    CString time;
    header->GetValue(kAcquisitionDate, date);
    header->GetValue(kAcquisitionTime, time);
    if (date.IsEmpty())
        return CString();
    return date + (time.IsEmpty() ? CString(L"000000") : time);
}

// The two values of Pixel Aspect Ratio: vertical first. A ratio off by more than a factor of
// 20 stands for a broken header and becomes 1:1.
void ReadAspect(CDcmObject* header, double& horizontal, double& vertical, bool factorRule)
{
    // An axis whose value is not read keeps what the caller passed in, which is how a refresh
    // leaves an earlier ratio in place. The standard gives the vertical size first, hence the
    // order of the two reads.
    double value = 0.0;
    if (header->GetValue(kPixelAspectRatio, &value) == DCM_SUCCESS)
        vertical = value;
    if (header->GetNextValue(kPixelAspectRatio, &value) == DCM_SUCCESS)
        horizontal = value;
    // The limit is exclusive: horizontal 1 with vertical 20 stays, while 1 with 21 gives 20 < 21
    // and both become 1. A zero beside a positive value is also reset, but two zeros pass both
    // tests and stay.
    if (factorRule && (horizontal * 20.0 < vertical || horizontal > vertical * 20.0)) {
        horizontal = 1.0;
        vertical = 1.0;
    }
}

// Replaces the field when the attribute was read and differs.
bool RefreshText(CDcmObject* header, unsigned long tag, CString& field)
{
    // The value is read into a local, so a failed read cannot disturb the field. An attribute that
    // is present but empty counts as read and does replace a filled field.
    CString text;
    if (header->GetValue(tag, text) != DCM_SUCCESS || text == field)
        return false;
    field = text;
    return true;
}

// T selects the GetValue overload, so the same code serves int and other numeric fields. Unlike
// RefreshText it returns true whenever the attribute was read, even when the number is the one
// already held.
template <typename T>
bool RefreshNumber(CDcmObject* header, unsigned long tag, T& field)
{
    T value{};
    if (header->GetValue(tag, &value) != DCM_SUCCESS)
        return false;
    field = value;
    return true;
}

// Overlay planes sit in the even groups 0x6000 to 0x601E, so a plane index of 0 to 15 is doubled.
// Plane 1 with element 0x0010 gives 0x6002 in the high half, that is 0x60020010.
unsigned long OverlayTag(int group, unsigned long element)
{
    return (static_cast<unsigned long>(0x6000 + 2 * group) << 16) | element;
}

} // namespace instanceinfodicom

// Pairs a tag with a pointer to a member of RareTexts, not with an address. One static table can
// thus serve any instance: the readers apply the pointer to whatever WriteRare() returns for their
// own record.
struct CVInstanceReaders::TextAttribute {
    unsigned long tag;
    CVRareText RareTexts::*field;
};

// Image Type, the dates, the numbers, Image Comments and the frame of reference have rules of
// their own and are not listed.
const CVInstanceReaders::TextAttribute* CVInstanceReaders::TextAttributes(int* count)
{
    // Static, because the caller receives a bare pointer to it and walks it after this method has
    // returned. ReadTextAttributes and RefreshTextAttributes both go through this table, so a tag
    // added here takes part in the full read and in the refresh.
    static const TextAttribute attributes[] = {
        {0x00180081, &RareTexts::m_strEchoTime},
        {0x00200012, &RareTexts::m_strAcqNo},
        {0x00180020, &RareTexts::m_strScanningSequence},
        {0x00180021, &RareTexts::m_strSequenceVariant},
        {0x00180080, &RareTexts::m_strRepetitionTime},
        {0x00180082, &RareTexts::m_strInversionTime},
        {0x00180025, &RareTexts::m_strAngioFlag},
        {0x00181314, &RareTexts::m_strFlipAngle},
        {0x00180022, &RareTexts::m_strScanOptions},
        {0x00180084, &RareTexts::m_strImagingFrequency},
        {0x00180091, &RareTexts::m_strEchoTrainLength},
        {0x00180093, &RareTexts::m_strPercentSampling},
        {0x00180094, &RareTexts::m_strPercentPhase},
        {0x00181088, &RareTexts::m_strHeartRate},
        {0x00181250, &RareTexts::m_strReceiveCoil},
        {0x00181251, &RareTexts::m_strTransmitCoil},
        {0x00181312, &RareTexts::m_strPhaseEncodingDirection},
        {0x00180010, &RareTexts::m_strContrastBolusAgent},
        {0x00200060, &RareTexts::m_strLaterality},
        {0x00185101, &RareTexts::m_strViewPosition},
        {0x00181030, &RareTexts::m_strProtocolName},
        {0x00180024, &RareTexts::m_strSequenceName},
        {0x00181151, &RareTexts::m_strXRayTubeCurrent},
        {0x00186000, &RareTexts::m_strSensitivity},
        {0x00181152, &RareTexts::m_strExposure},
        {0x00181150, &RareTexts::m_strExposureTime},
        {0x00180083, &RareTexts::m_strNumberOfAverages},
    };
    *count = static_cast<int>(sizeof(attributes) / sizeof(attributes[0]));
    return attributes;
}

// Builds the record in an order that later steps rely on: identity and pixel attributes first,
// then one frame with its pixel record, then LayOutFrames, which adds the frames that the bytes
// hold. Without a header only the indexes, the open type and the closing FinishConstruction apply,
// and the frame list gets nothing here.
CVDataInstanceInfo::CVDataInstanceInfo(int index, CDcmObject* header, unsigned char* fileImage, unsigned long length,
                                       unsigned long headerEnd, CVDataSeriesInfo* series, int openType)
    : m_record(index, series)
{
    using namespace instanceinfodicom;
    ViewState().InitValue();
    m_record.m_nOpenType = openType;
    m_record.m_pImage->SetInstanceIndex(index);
    if (series != nullptr) {
        m_record.m_pImage->SetSeriesIndex(series->GetSeriesIndex(0));
        if (CVDataStudyInfo* study = series->GetParentStudy())
            m_record.m_pImage->SetStudyKey(study->GetStudyKey());
    }
    if (header != nullptr) {
        // The identity comes from the object, so that the pixel records are named for it
        // before the series sets it again.
        CString text;
        header->GetValue(kSOPInstanceUID, text);
        m_record.m_strSOPInstanceUID = Trimmed(text);
        // NewPixelRecord can take EnhanceUID() in place of the SOP Instance UID, so a separate
        // text for enhanced objects is cleared together with setting the new identity.
        m_record.EmptyRare(&RareTexts::m_strSOPInstanceUIDForEnhance);
        header->GetValue(kSOPClassUID, text);
        m_record.m_strSOPClassUID = Trimmed(text);
        if (header->GetValue(kConcatenationUID, text) == DCM_SUCCESS)
            m_record.WriteRare().m_strConcateUID = text;
        // With false, a header without Photometric Interpretation leaves that text empty. There is
        // no earlier source to protect while the record is being built.
        Readers().ReadImagePixelAttributes(header, false);
        ReadAspect(header, m_record.m_dAspectHorizontal, m_record.m_dAspectVertical, true);
        Readers().ReadTransferSyntax(header);
        int number = 0;
        if (header->GetValue(kInstanceNumber, &number) == DCM_SUCCESS)
            m_record.m_nInstanceNo = number;
        // Called once the UIDs and the instance number are in place, and again after the first
        // frame is added, since both steps change what the record is known by.
        m_record.KeysChanged();
        double value = 0.0;
        if (header->GetValue(kSpacingBetweenSlices, &value) == DCM_SUCCESS)
            m_record.m_dSpacingBetweenSlices = value;
        if (header->GetValue(kSliceLocation, &value) == DCM_SUCCESS)
            m_record.m_dSliceLocation = value;
        // Reset before the overlay search, which raises it to 1 when it finds a plane.
        // FinishConstruction may raise it later for mammography, so moving this line down would
        // lose either result.
        m_record.m_nHeaderProcess = 0;
        header->GetValue(kLaterality, m_record.WriteRare().m_strLaterality.Fill());
        header->GetValue(kViewPosition, m_record.WriteRare().m_strViewPosition.Fill());
        header->GetValue(kProtocolName, m_record.WriteRare().m_strProtocolName.Fill());
        if (header->GetValue(kFrameOfReferenceUID, text) == DCM_SUCCESS) {
            m_record.m_strFrameOfReferenceUID = text;
            if (!text.IsEmpty() && series != nullptr)
                series->SetFrameOfReferenceUID(text);
        }
        Readers().ReadFirstOverlay(header, false);
        // The first frame is created whatever the pixel data holds. LayOutFrames only adds to the
        // list, so an instance whose bytes cannot be parsed still has this one frame and its pixel
        // record.
        m_record.m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, 0u, header));
        m_record.KeysChanged();
        m_record.m_pImage->AddFrameData(Identity().NewPixelRecord(0), 0);
        Readers().LayOutFrames(header, fileImage, length, headerEnd);
        Readers().ReadDimensionOrganization(header);
        // Runs after LayOutFrames so that the frames added there get their dimension index too,
        // not just the first one.
        for (const auto& frame : m_record.m_frames)
            frame->ParseDICOMDimensionIndex(header);
    }
    Readers().FinishConstruction();
}

// The numbers keep their old value when unread in either mode; keepUnread matters only for the
// photometric text. ParseDICOMInstanceInfo and the constructor pass false, RefreshPixelAttributes
// passes true so that a sparse header cannot blank it.
void CVInstanceReaders::ReadImagePixelAttributes(CDcmObject* header, bool keepUnread)
{
    using namespace instanceinfodicom;
    const struct {
        unsigned long tag;
        int* field;
    } numbers[] = {
        {kRows, &m_record.m_nRows},
        {kColumns, &m_record.m_nColumns},
        {kSamplesPerPixel, &m_record.m_nSamplesPerPixel},
        {kBitsAllocated, &m_record.m_nBitsAllocated},
        {kBitsStored, &m_record.m_nBitsStored},
        {kHighBit, &m_record.m_nHighBit},
    };
    for (const auto& number : numbers)
        RefreshNumber(header, number.tag, *number.field);
    CString photometric;
    if (header->GetValue(kPhotometric, photometric) == DCM_SUCCESS || !keepUnread)
        m_record.m_strPhotometric = Trimmed(photometric);
    // Tests the field, not the text just read, so a photometric value kept from an earlier source
    // also forces three samples. It has to follow the number loop, or a wrong Samples per Pixel in
    // the header would overwrite the 3.
    if (m_record.m_strPhotometric == L"YBR_FULL")
        m_record.m_nSamplesPerPixel = 3;
    RefreshNumber(header, kPlanarConfiguration, m_record.m_nPlanarConfig);
    RefreshNumber(header, kPixelRepresentation, m_record.m_nPixelRepresentation);
}

// Appends to the list without looking for an existing entry, which suits the constructor, where it
// is called once. The refresh paths replace an entry instead of calling this.
void CVInstanceReaders::ReadTransferSyntax(CDcmObject* header)
{
    CString syntax;
    if (header->GetValue(instanceinfodicom::kTransferSyntaxUID, syntax) != DCM_SUCCESS)
        return;
    m_record.m_strCurrentTransferSyntax = syntax;
    m_record.m_transferSyntaxes.push_back(syntax);
}

// Stops at the first group that has Overlay Rows, so a single plane fills the overlay fields. With
// rowsOnly a positive row count is enough for the plane to count; otherwise columns and bits
// allocated must be positive too.
void CVInstanceReaders::ReadFirstOverlay(CDcmObject* header, bool rowsOnly)
{
    using instanceinfodicom::OverlayTag;
    for (int group = 0; group < 16; ++group) {
        int rows = 0;
        if (header->GetValue(OverlayTag(group, 0x0010), &rows) != DCM_SUCCESS)
            continue;
        m_record.m_nHeaderProcess = 1;
        m_record.m_nOverlayRows = rows;
        header->GetValue(OverlayTag(group, 0x0011), &m_record.m_nOverlayColumns);
        header->GetValue(OverlayTag(group, 0x0040), m_record.WriteRare().m_strOverlayType.Fill());
        CString origin;
        CString value;
        // Overlay Origin has two values, row and column, and is stored in DICOM's own notation: 1
        // and 1 become "1\1". If only the first can be read it stands alone, and an absent
        // attribute empties the stored origin.
        if (header->GetValue(OverlayTag(group, 0x0050), value) == DCM_SUCCESS) {
            origin = value;
            if (header->GetNextValue(OverlayTag(group, 0x0050), value) == DCM_SUCCESS)
                origin += L"\\" + value;
        }
        m_record.WriteRare().m_strOverlayOrigin = origin;
        header->GetValue(OverlayTag(group, 0x0100), &m_record.m_nOverlayBitsAllocated);
        header->GetValue(OverlayTag(group, 0x0102), &m_record.m_nOverlayBitPosition);
        header->GetValue(OverlayTag(group, 0x1301), m_record.WriteRare().m_strOverlayROIArea.Fill());
        header->GetValue(OverlayTag(group, 0x1302), m_record.WriteRare().m_strOverlayROIMean.Fill());
        header->GetValue(OverlayTag(group, 0x1303), m_record.WriteRare().m_strOverlayROISD.Fill());
        header->GetValue(OverlayTag(group, 0x0015), &m_record.m_nOverlayFrames);
        header->GetValue(OverlayTag(group, 0x0051), &m_record.m_nOverlayImageFrameOrigin);
        const bool empty = rowsOnly ? m_record.m_nOverlayRows < 1
                                    : m_record.m_nOverlayRows < 1 || m_record.m_nOverlayColumns < 1 ||
                                          m_record.m_nOverlayBitsAllocated < 1;
        // Kind 0 is no usable plane, 1 a plane at bit position 0, and 2 a plane at another bit
        // position. In DICOM the last case means overlay bits kept in unused bits of the pixel
        // words: bit position 12 beside 12-bit pixels gives 2.
        m_record.m_nOverlayKind = empty ? 0 : (m_record.m_nOverlayBitPosition != 0 ? 2 : 1);
        return;
    }
}

namespace {

// The number's digits, as std::to_wstring gives them, without the wide formatter it goes through.
void AppendDecimal(std::wstring& out, int number)
{
    // Ten digits and a sign are the longest result for a 32-bit int, so 12 places suffice. The
    // digits are written backwards from the end, and first marks where the text begins.
    wchar_t digits[12];
    wchar_t* const end = digits + 12;
    wchar_t* first = end;
    // Negating in unsigned arithmetic also works for the smallest int, whose positive counterpart
    // does not fit an int: -2147483648 becomes 2147483648.
    unsigned value = number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    // The body runs at least once, so frame 0 gives "0" and not an empty text that would leave the
    // key without its frame part.
    do {
        *--first = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (number < 0)
        *--first = L'-';
    out.append(first, end);
}

} // namespace

// Makes the record but leaves adding it to the image store to the caller, who receives ownership.
// The key is fixed at this moment from the UIDs then in the record, so the identity must be set
// before the call. Study 1.2, instance 1.2.3 and frame 4 give "1.2_1.2.3_4"; without a parent
// series the key starts with the underscore.
std::unique_ptr<CLData> CVInstanceIdentity::NewPixelRecord(int frameIndex) const
{
    static const CString kOwner(L"CVDataInstanceInfo");
    auto record = std::make_unique<CLData>(kOwner);
    static const CString kNoStudy;
    // A reference to the series' own text: no copy of it per record.
    const CString& studyUID = m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetStudyUID() : kNoStudy;
    // "<study UID>_<instance UID>_<frame>", joined without a format pass or a copy of the
    // instance UID: one per frame read.
    std::wstring key;
    // 14 covers the two underscores and the at most 11 characters of a frame number. It is only a
    // reservation: a longer UID from EnhanceUID() makes the string grow and does not cut the key.
    key.reserve(static_cast<size_t>(studyUID.GetLength() + m_record.m_strSOPInstanceUID.GetLength()) + 14);
    key.append(studyUID.str()).append(1, L'_');
    if (m_record.m_nFrameSelectionMode == 1)
        key.append(m_record.EnhanceUID().str());
    else
        m_record.m_strSOPInstanceUID.AppendTo(key);
    key.append(1, L'_');
    AppendDecimal(key, frameIndex);
    record->SetDataKey(CString(std::move(key)));
    record->m_nPixelLength = static_cast<DWORD>(CalculateImageSize());
    // A frame index without a frame leaves the file size as the new record had it. The cast is
    // needed because this method is const while GetLocationID is called on a non-const instance.
    if (const CVDataFrameInfo* frame = m_info.GetFrameInfo(frameIndex))
        record->m_nFileFrameSize = frame->GetFrameSize(const_cast<CVDataInstanceInfo&>(m_info).GetLocationID());
    return record;
}

// Brings an existing record into line after the header has changed the image's dimensions. The
// caller holds the frame's lock around this call, and a null record from that lock is accepted.
void CVInstanceReaders::UpdatePixelRecordSizes(CLData* record, int frameIndex)
{
    if (record == nullptr)
        return;
    const DWORD size = static_cast<DWORD>(m_info.Identity().CalculateImageSize());
    // The length changes only while no pixels are attached. Once m_pPixels is set, the length
    // describes that buffer, and a new number would no longer match the memory behind it.
    if (record->m_nPixelLength != size && record->m_pPixels == nullptr)
        record->m_nPixelLength = size;
    if (const CVDataFrameInfo* frame = m_info.GetFrameInfo(frameIndex)) {
        const DWORD fileSize = frame->GetFrameSize(m_info.GetLocationID());
        if (record->m_nFileFrameSize != fileSize)
            record->m_nFileFrameSize = fileSize;
    }
}

void CVInstanceReaders::LayOutFrames(CDcmObject* header, unsigned char* fileImage, unsigned long length,
                                     unsigned long headerEnd)
{
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (app == nullptr)
        return;
    // The parser only reads the header and leaves it the caller's, so it needs no copy of it.
    CxDcmParser parser;
    // A missing file image and a failed Initialize end the same way: the method leaves before
    // touching the frame list, so the frame made by the constructor remains as it was.
    if (fileImage == nullptr ||
        parser.Initialize(app, header, fileImage, static_cast<DWORD>(length), static_cast<DWORD>(headerEnd)) != 0) {
        ZeltoTraceEx(L"[CVDataInstanceInfo] The bytes of %s are no DICOM stream; one frame is kept.\n",
                     m_record.m_strSOPInstanceUID.Get().GetString());
        return;
    }
    const int frames = parser.GetFrameCount();
    // A frame the bytes do not hold ends the list: what lies before it stays usable.
    std::vector<std::pair<DWORD, DWORD>> places;
    // Offsets are collected first and applied later, so the number of usable frames is known
    // before any frame is added. If 10 frames are announced and the sixth does not fit, places
    // holds 5 and the rest are not examined.
    for (int i = 0; i < frames; ++i) {
        DWORD offset = 0;
        DWORD size = 0;
        // The sum is taken in 64 bits because it can wrap in 32: offset 0xFFFFFFF0 plus size 0x20
        // would become 0x10 and pass. A frame ending exactly at length is accepted; offset 900
        // with size 200 in 1000 bytes ends the list.
        if (parser.GetAFrameOffsetSize(i, offset, size) != 0 ||
            static_cast<unsigned long long>(offset) + size > static_cast<unsigned long long>(length))
            break;
        places.emplace_back(offset, size);
    }
    if (static_cast<int>(places.size()) < frames)
        ZeltoTraceEx(L"[CVDataInstanceInfo] %s announces %d frames; its pixel data holds %d.\n",
                     m_record.m_strSOPInstanceUID.Get().GetString(), frames, static_cast<int>(places.size()));
    // Relies on AddFrame4OldDB to lengthen m_frames on each call. Afterwards the list is at least
    // as long as places, which is what lets the next loop index m_frames without a check.
    while (m_record.m_frames.size() < places.size())
        m_info.ViewState().AddFrame4OldDB();
    CLImage* store = m_info.GetImageData();
    const int location = m_info.GetLocationID();
    for (size_t i = 0; i < places.size() && store != nullptr; ++i) {
        m_record.m_frames[i]->SetFrameOffset(places[i].first, location);
        m_record.m_frames[i]->SetFrameSize(places[i].second, location);
        // Each LockFrameData is matched by UnlockFrameData, also when no record came back, so keep
        // the unlock outside the null test. GetImageData and ReleaseImageData bracket the whole
        // loop in the same way.
        CLData* record = store->LockFrameData(static_cast<int>(i));
        if (record != nullptr) {
            record->m_nPixelLength = static_cast<DWORD>(m_info.Identity().CalculateImageSize());
            // Takes the size just found in the bytes. The record of the first frame was made
            // before the parser ran, so its file size is set again here.
            record->m_nFileFrameSize = places[i].second;
        }
        store->UnlockFrameData(static_cast<int>(i));
    }
    m_info.ReleaseImageData();
    if (m_record.m_pParentSeries != nullptr)
        m_record.m_pParentSeries->SetMultiFrameFlag(m_record.m_nFrameCount > 1 ? 1 : 0);
}

// The last step of construction, run with or without a header. It needs the SOP class, the frame
// list and the frame count settled, since it decides on them and then sizes the view state from
// the frames.
void CVInstanceReaders::FinishConstruction()
{
    if (m_record.m_pParentSeries != nullptr) {
        if (m_record.m_pParentSeries->GetModality().Find(L"MG") >= 0)
            m_record.m_nHeaderProcess = 1;
        // Marks the series only when its type is still 0, so a type set earlier is kept. The image
        // comment must hold text as well; an intra-oral image without one leaves the series alone.
        if ((m_record.m_pParentSeries->GetModality() == L"IO" ||
             m_record.m_strSOPClassUID == instanceinfodicom::kIntraOralClass) &&
            !m_record.ReadRare().m_strImageComment.IsEmpty() && m_record.m_pParentSeries->IsFMXType() == 0)
            m_record.m_pParentSeries->SetFMXType(1);
    }
    if (m_record.m_nFrameCount > 1)
        m_info.SetFrameAnnotation(m_record.ReadRare().m_strOldAnnotation);
    ResetViewState();
}

// The view state an instance starts with once read or copied.
void CVInstanceReaders::ResetViewState()
{
    m_record.m_dMagFactor = -1.0;
    m_record.m_nAnnotationUpdated = 0;
    m_record.m_nRotateFlipUpdated = 0;
    m_record.m_nInverseUpdated = 0;
    m_record.m_nActiveGSPSIndex = 0;
    m_record.m_nDeleted = 0;
    m_record.EmptyRare(&RareTexts::m_strFMXTemplateType);
    m_record.EmptyRare(&RareTexts::m_strDispToothKey);
    m_record.m_nTomoSlabFirst = 0;
    // The slab spans the whole frame list, so this must run after the frames are added: 5 frames
    // give 0 to 4. An empty list gives -1, a last index below the first.
    m_record.m_nTomoSlabLast = static_cast<int>(m_record.m_frames.size()) - 1;
    m_record.m_nThumbRotate = 0;
    m_record.m_nThumbFlip = 0;
    m_record.SettleRare();
}

// The full read, for an object that is the authority on its values. Image type, acquisition time
// and image time are assigned outright, so an attribute the object lacks leaves them empty, where
// RefreshTextAttributes would keep the old text.
void CVInstanceReaders::ReadTextAttributes(CDcmObject* header)
{
    using namespace instanceinfodicom;
    int count = 0;
    const TextAttribute* attributes = TextAttributes(&count);
    for (int i = 0; i < count; ++i)
        header->GetValue(attributes[i].tag, (m_record.WriteRare().*attributes[i].field).Fill());
    m_record.m_strImageType = JoinedImageType(header, nullptr);
    m_record.m_strAcqDttm = AcquisitionDateTime(header);
    CString date;
    CString time;
    header->GetValue(kContentDate, date);
    header->GetValue(kContentTime, time);
    m_record.m_strImageTime = date + time;
    CString matrix;
    header->GetValue(kAcquisitionMatrix, matrix);
    m_record.WriteRare().m_strAcquisitionMatrix = matrix;
    header->GetValue(kImageComments, m_record.WriteRare().m_strImageComment.Fill());
    CString number;
    header->GetValue(kSpacingBetweenSlices, number);
    m_record.m_dSpacingBetweenSlices = ToDouble(number);
    header->GetValue(kSliceLocation, number);
    m_record.m_dSliceLocation = ToDouble(number);
}

// Enters the organisation in the study under this instance's SOP Instance UID, so that UID must
// already be set. The record keeps the uid itself even when there is no series or study to tell.
void CVInstanceReaders::RecordDimensionOrganization(const CString& uid)
{
    if (m_record.m_pParentSeries != nullptr) {
        if (CVDataStudyInfo* study = m_record.m_pParentSeries->GetParentStudy())
            study->AddDimensionInfo(uid, m_record.m_strSOPInstanceUID);
    }
    m_record.WriteRare().m_strDimensionUID = uid;
}

// The UID is nested: the sequence item is read first, then the UID from that item. A header
// without either, or with a UID of nothing but blanks, leaves an earlier organisation in place.
void CVInstanceReaders::ReadDimensionOrganization(CDcmObject* header)
{
    using namespace instanceinfodicom;
    CDcmItem organization(1);
    CString uid;
    if (header->GetValue(kDimensionOrganizationSequence, &organization) != DCM_SUCCESS ||
        organization.GetValue(kDimensionOrganizationUID, uid) != DCM_SUCCESS)
        return;
    uid = Trimmed(uid);
    if (!uid.IsEmpty())
        RecordDimensionOrganization(uid);
}

// Reads a complete object into an existing instance. It updates the frames already in the list and
// adds none. The result is 2 in all cases, including a null header, so it tells a caller nothing
// about what was read.
int CVDataInstanceInfo::ParseDICOMInstanceInfo(CDcmObject* header)
{
    using namespace instanceinfodicom;
    if (header == nullptr)
        return 2;
    int frames = 0;
    // A positive m_nFramesHeld caps the announced number: 30 announced with 12 held gives 12. With
    // nothing recorded as held the header's number is taken, and a number below 1 leaves the old
    // count.
    if (header->GetValue(kNumberOfFrames, &frames) == DCM_SUCCESS && frames >= 1)
        m_record.m_nFrameCount = m_record.m_nFramesHeld >= 1 ? std::min(frames, m_record.m_nFramesHeld) : frames;
    m_record.KeysChanged();
    Readers().ReadImagePixelAttributes(header, false);
    ReadAspect(header, m_record.m_dAspectHorizontal, m_record.m_dAspectVertical, true);
    CString syntax;
    if (header->GetValue(kTransferSyntaxUID, syntax) == DCM_SUCCESS) {
        m_record.m_strCurrentTransferSyntax = syntax;
        const int location = GetLocationID();
        // The list is indexed by storage location. A valid location has its own entry changed; any
        // other value, such as a negative one, adds a new entry and cannot index outside the list.
        if (location >= 0 && location < static_cast<int>(m_record.m_transferSyntaxes.size()))
            Locations().ModifyTransferSyntax(location, syntax);
        else
            m_record.m_transferSyntaxes.push_back(syntax);
    }
    Readers().ReadTextAttributes(header);
    CString uid;
    if (header->GetValue(kFrameOfReferenceUID, uid) == DCM_SUCCESS) {
        m_record.m_strFrameOfReferenceUID = uid;
        if (!uid.IsEmpty() && m_record.m_pParentSeries != nullptr)
            m_record.m_pParentSeries->SetFrameOfReferenceUID(uid);
    }
    Readers().ReadFirstOverlay(header, true);
    int descriptor = 0;
    if (header->GetValue(kRedPaletteDescriptor, &descriptor) == DCM_SUCCESS)
        m_record.m_nHeaderProcess = 1;
    // Must follow the transfer syntax above, because the rule looks at m_strCurrentTransferSyntax
    // and not at the header.
    Readers().ApplyColorFlipRule(header);
    Readers().UpdateMammoInfo(header);
    if (m_record.m_pParentSeries != nullptr && m_record.m_nFrameCount > 1)
        m_record.m_pParentSeries->SetMultiFrameFlag(1);
    Readers().ReadDimensionOrganization(header);
    CLImage* store = m_record.m_pImage.get();
    const int records = store != nullptr ? store->GetFrameDataCount() : 0;
    for (size_t i = 0; i < m_record.m_frames.size(); ++i) {
        m_record.m_frames[i]->ParseDICOMFrameInfo(header);
        // The frame is parsed even without a pixel record; only the record update is skipped. This
        // keeps the index passed to LockFrameData below the number of records the store reported.
        if (static_cast<int>(i) >= records)
            continue;
        CLData* record = store->LockFrameData(static_cast<int>(i));
        if (record != nullptr) {
            Readers().UpdatePixelRecordSizes(record, static_cast<int>(i));
            // Set under the lock, after the sizes are brought up to date, so the state returns to
            // 0 for a record that already matches the new header.
            record->m_nState = 0;
        }
        store->UnlockFrameData(static_cast<int>(i));
    }
    m_record.SettleRare();
    return 2;
}

// Sets the flag for JPEG 2000 data written by certain encoder versions. It only ever sets 1 here,
// so a header that does not meet the conditions leaves an earlier flag standing.
void CVInstanceReaders::ApplyColorFlipRule(CDcmObject* header)
{
    CString version;
    header->GetValue(instanceinfodicom::kImplementationVersionName, version);
    if (version.IsEmpty())
        return;
    TRANSFER_SYNTAX syntax{};
    const std::string uid = base::ToNarrow(m_record.m_strCurrentTransferSyntax.Get().GetString(), CP_THREAD_ACP);
    if (MC_Get_Enum_From_Transfer_Syntax(uid.c_str(), &syntax) != MC_NORMAL_COMPLETION ||
        (static_cast<int>(syntax) != JPEG_2000_LOSSLESS_ONLY && static_cast<int>(syntax) != JPEG_2000))
        return;
    if (version.GetLength() < 8 || version.Left(8).CompareNoCase(L"Tessarin") != 0)
        return;
    // The encoder version is what follows the first underscore: a suffix of "_3.5" gives 3.5,
    // below 3.51, and sets the flag, while "_4.0" does not. A name without an underscore counts as
    // 0.0 and so falls among the old versions.
    const int underscore = version.Find(L'_');
    const double encoder = underscore < 0 ? 0.0 : instanceinfodicom::ToDouble(version.Mid(underscore + 1));
    if (encoder < 3.51)
        m_record.m_nColorFlip = 1;
}

// Chooses between two refreshes. When the study reports a burn XML and is not Lumeq, only a few
// header values are taken and the pixel records stay untouched; otherwise the full refresh runs.
// It returns 2 for a null header or when all frames parsed, and 0 when a frame's parsing threw.
int CVDataInstanceInfo::ParseDICOMDIRInfo(CDcmObject* header)
{
    if (header == nullptr)
        return 2;
    // The refresh asks for about a hundred attributes, most of which a header does not hold.
    const dicomkit::ReadingScope reading(header->GetId());
    CVDataStudyInfo* study = m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetParentStudy() : nullptr;
    if (study != nullptr && study->ExistBurnXml() != 0 && study->IsLumeq() == 0) {
        Readers().ShortHeaderRefresh(header);
        // SettleRare follows the refresh in both branches, once the WriteRare() calls of that
        // refresh are finished.
        m_record.SettleRare();
        return Readers().RefreshFrames(header, false) ? 2 : 0;
    }
    Readers().FullHeaderRefresh(header);
    m_record.SettleRare();
    return Readers().RefreshFrames(header, true) ? 2 : 0;
}

void CVInstanceReaders::ShortHeaderRefresh(CDcmObject* header)
{
    using namespace instanceinfodicom;
    RefreshNumber(header, kPlanarConfiguration, m_record.m_nPlanarConfig);
    GetDisplayFrameRate(header);
    GetFrameTime(header);
    CString syntax;
    if (header->GetValue(kTransferSyntaxUID, syntax) == DCM_SUCCESS && syntax != m_record.m_strCurrentTransferSyntax) {
        m_record.m_strCurrentTransferSyntax = syntax;
        // Replaces the first entry of the list whatever the current location is, whereas
        // RefreshPixelAttributes goes by GetLocationID. An empty list has no front, hence the
        // separate case.
        if (m_record.m_transferSyntaxes.empty())
            m_record.m_transferSyntaxes.push_back(syntax);
        else
            m_record.m_transferSyntaxes.front() = syntax;
    }
    UpdateMammoInfo(header);
}

// Updates what describes the pixels from a header that may be incomplete: each value not found
// keeps what the record had. FullHeaderRefresh runs it first, as later steps use the frame count
// and transfer syntax set here.
void CVInstanceReaders::RefreshPixelAttributes(CDcmObject* header)
{
    using namespace instanceinfodicom;
    int frames = 0;
    // Zero serves as "no usable number" from here on, so a missing attribute and a count below 1
    // both skip the update. The cap by m_nFramesHeld is the same as in ParseDICOMInstanceInfo.
    if (header->GetValue(kNumberOfFrames, &frames) != DCM_SUCCESS || frames < 1)
        frames = 0;
    else if (m_record.m_nFramesHeld >= 1)
        frames = std::min(frames, m_record.m_nFramesHeld);
    if (frames >= 1 && frames != m_record.m_nFrameCount) {
        // Mode 0 takes the header's count. In mode 1 the instance stands for a single frame, so a
        // header announcing 30 still gives 1. Other modes keep their count.
        if (m_record.m_nFrameSelectionMode == 0)
            m_record.m_nFrameCount = frames;
        else if (m_record.m_nFrameSelectionMode == 1)
            m_record.m_nFrameCount = 1;
        m_record.KeysChanged();
    }
    // A header without them keeps what the archive's XML gave.
    ReadImagePixelAttributes(header, true);
    ReadAspect(header, m_record.m_dAspectHorizontal, m_record.m_dAspectVertical, true);
    CString syntax;
    if (header->GetValue(kTransferSyntaxUID, syntax) == DCM_SUCCESS && syntax != m_record.m_strCurrentTransferSyntax) {
        m_record.m_strCurrentTransferSyntax = syntax;
        const int location = m_info.GetLocationID();
        if (location >= 0 && location < static_cast<int>(m_record.m_transferSyntaxes.size()))
            m_info.Locations().ModifyTransferSyntax(location, syntax);
        else
            m_record.m_transferSyntaxes.push_back(syntax);
    }
}

// The cautious counterpart of ReadTextAttributes: most values are replaced only after a successful
// read. The image comment is stricter still, since one that already has text is not replaced at
// all.
void CVInstanceReaders::RefreshTextAttributes(CDcmObject* header)
{
    using namespace instanceinfodicom;
    int count = 0;
    const TextAttribute* attributes = TextAttributes(&count);
    for (int i = 0; i < count; ++i)
        RefreshText(header, attributes[i].tag, (m_record.WriteRare().*attributes[i].field).Fill());
    bool first = false;
    const CString imageType = JoinedImageType(header, &first);
    if (first && imageType != m_record.m_strImageType)
        m_record.m_strImageType = imageType;
    CString dateTime = AcquisitionDateTime(header);
    if (!dateTime.IsEmpty() && dateTime != m_record.m_strAcqDttm)
        m_record.m_strAcqDttm = dateTime;
    CString time;
    // Content Time decides for both parts. When it is missing, the stored date and time stay
    // together and a date alone is not mixed in; when it is present without a date, the text holds
    // the time only.
    if (header->GetValue(kContentTime, time) == DCM_SUCCESS) {
        CString date;
        header->GetValue(kContentDate, date);
        m_record.m_strImageTime.Format(L"%s%s", date.GetString(), time.GetString());
    }
    CString number;
    if (header->GetValue(kSpacingBetweenSlices, number) == DCM_SUCCESS && !number.IsEmpty())
        m_record.m_dSpacingBetweenSlices = ToDouble(number);
    if (header->GetValue(kSliceLocation, number) == DCM_SUCCESS)
        m_record.m_dSliceLocation = ToDouble(number);
    RefreshAcquisitionMatrix(header);
    if (m_record.ReadRare().m_strImageComment.IsEmpty())
        header->GetValue(kImageComments, m_record.WriteRare().m_strImageComment.Fill());
    // Tested a second time because the line before may just have filled the comment. The dental
    // text is a last resort, used when neither the record nor Image Comments supplied one.
    if (m_record.ReadRare().m_strImageComment.IsEmpty())
        RefreshDentalTemplate(header);
}

// Reduces the matrix to "frequency x phase". DICOM lists frequency rows, frequency columns, phase
// rows and phase columns, with zeros in the unused places. Once the attribute has at least one
// value the stored text is replaced, even by an empty one.
void CVInstanceReaders::RefreshAcquisitionMatrix(CDcmObject* header)
{
    int count = 0;
    if (header->GetValueCount(instanceinfodicom::kAcquisitionMatrix, &count) != DCM_SUCCESS || count <= 0)
        return;
    std::vector<CString> values;
    CString value;
    for (int i = 0; i < count; ++i) {
        // The first value needs GetValue to start the sequence. Values that fail to read are left
        // out, so the choice below goes by values.size() and not by count.
        const DCMRESULT read = i == 0 ? header->GetValue(instanceinfodicom::kAcquisitionMatrix, value)
                                      : header->GetNextValue(instanceinfodicom::kAcquisitionMatrix, value);
        if (read == DCM_SUCCESS)
            values.push_back(instanceinfodicom::Trimmed(value));
    }
    CString text;
    if (values.size() == 1) {
        if (values[0] != L"0")
            text.Format(L"%s ", values[0].GetString());
    } else if (values.size() == 2) {
        text.Format(L"%s x %s", values[0].GetString(), values[1].GetString());
    } else if (values.size() >= 3) {
        // Takes the non-zero one of each pair: 0\256\192\0 gives "256 x 192", and so does
        // 256\0\0\192. With three values there is no fourth to fall back on, so the third is used
        // even when it is "0".
        const CString& frequency = values[0] != L"0" ? values[0] : values[1];
        const CString& phase = values[2] != L"0" || values.size() < 4 ? values[2] : values[3];
        text.Format(L"%s x %s", frequency.GetString(), phase.GetString());
    }
    m_record.WriteRare().m_strAcquisitionMatrix = text;
}

void CVInstanceReaders::RefreshDentalTemplate(CDcmObject* header)
{
    using namespace instanceinfodicom;
    CString modality;
    CString bodyPart;
    CString templateText;
    CString slide;
    header->GetValue(kModality, modality);
    header->GetValue(kBodyPartExamined, bodyPart);
    header->GetValue(kDentalTemplate, templateText);
    header->GetValue(kDentalSlide, slide);
    const auto isTemplate = [](const CString& text) {
        return text == L"FMX12" || text == L"FMX18" || text == L"FMX22";
    };
    // Three conditions must hold together: an intra-oral image by modality or class, a known
    // template name in the private element, and a known one in Body Part Examined. Ordinary
    // intra-oral images carry an anatomical body part and leave here with nothing changed.
    if ((Trimmed(modality) != L"IO" && m_record.m_strSOPClassUID != kIntraOralClass) ||
        !isTemplate(Trimmed(templateText)) || !isTemplate(Trimmed(bodyPart)))
        return;
    if (m_record.ReadRare().m_strFMXType.IsEmpty())
        m_record.WriteRare().m_strFMXType = Trimmed(bodyPart);
    slide.Trim();
    const int number = ToInt(slide);
    // These two slide numbers set the series' type and its three-bitewing flag together. The rest
    // of the method works without a series, so only this step asks for one.
    if ((number == 93 || number == 97) && m_record.m_pParentSeries != nullptr) {
        m_record.m_pParentSeries->SetFMXType(1);
        m_record.m_pParentSeries->Set3BiteWing(1);
    }
    // A slide "7" is stored as "7:". The comment is tested here as well, so the method keeps an
    // existing text even if called from elsewhere.
    if (m_record.ReadRare().m_strImageComment.IsEmpty() && !slide.IsEmpty() && slide.Right(1) != L":")
        m_record.WriteRare().m_strImageComment = slide + L":";
}

// Goes through all 16 groups, unlike ReadFirstOverlay. Only group 0x6000 fills the record's
// overlay fields; a later group adds its bit position to m_overlayBitPositions when it differs
// from the main one.
void CVInstanceReaders::RefreshOverlays(CDcmObject* header)
{
    using instanceinfodicom::OverlayTag;
    for (int group = 0; group < 16; ++group) {
        int rows = 0;
        if (header->GetValue(OverlayTag(group, 0x0010), &rows) != DCM_SUCCESS)
            continue;
        if (group == 0) {
            // Group 0 is known to have rows at this point, so ReadFirstOverlay stops at that same
            // group. It comes first in the loop, which gives the later groups the main bit
            // position to compare with.
            ReadFirstOverlay(header, true);
        } else {
            unsigned int position = 0;
            if (header->GetValue(OverlayTag(group, 0x0102), &position) == DCM_SUCCESS &&
                position != static_cast<unsigned int>(m_record.m_nOverlayBitPosition))
                m_record.m_overlayBitPositions.push_back(position);
        }
        m_record.m_nOverlayKind = m_record.m_nOverlayRows < 1 ? 0 : (m_record.m_nOverlayBitPosition != 0 ? 2 : 1);
    }
}

void CVInstanceReaders::RefreshCineAttributes(CDcmObject* header)
{
    using namespace instanceinfodicom;
    // 0 means not yet asked. The answer is a rate of at least 1, or -1 for a header without a
    // usable one, so later refreshes do not ask again. An exception also ends as -1 and does not
    // stop the refresh.
    if (m_record.m_nDisplayFrameRate == 0) {
        try {
            int rate = 0;
            m_record.m_nDisplayFrameRate =
                header->GetValue(kRecommendedDisplayFrameRate, &rate) == DCM_SUCCESS && rate >= 1 ? rate : -1;
        } catch (const std::exception&) {
            ZeltoTraceEx(L"[CVDataInstanceInfo::ParseDICOMDIRInfo] Exception during get "
                         L"MC_ATT_RECOMMENDED_DISPLAY_FRAME_RATE\n");
            m_record.m_nDisplayFrameRate = -1;
        }
    }
    CString vector;
    // Only the presence of the vector is noted, not its values, and the flag is set anew on each
    // pass, so it returns to 0 for a header without one.
    m_record.m_nFrameTimeVector = header->GetValue(kFrameTimeVector, vector) == DCM_SUCCESS ? 1 : 0;
    GetFrameTime(header);
    // Taken after GetFrameTime, which may itself write to the rare texts. The table holds
    // addresses inside this object and therefore lives no longer than the method.
    RareTexts& rare = m_record.WriteRare();
    const struct {
        unsigned long tag;
        CVRareText* field;
    } texts[] = {
        {0x00181510, &rare.m_strPrimaryAngle},
        {0x00181511, &rare.m_strSecondaryAngle},
        {0x00082120, &rare.m_strStageName},
        {0x00082122, &rare.m_strStageNumber},
        {0x00082124, &rare.m_strNumberOfStages},
        {0x00082128, &rare.m_strViewNumber},
        {0x0008212A, &rare.m_strNumberOfViewsInStage},
    };
    for (const auto& text : texts)
        RefreshText(header, text.tag, text.field->Fill());
}

// The order counts: RefreshPixelAttributes sets the transfer syntax that ApplyColorFlipRule tests
// and the frame count that decides the multi-frame flag. The flag is only raised here; a count of
// 1 does not clear it.
void CVInstanceReaders::FullHeaderRefresh(CDcmObject* header)
{
    using namespace instanceinfodicom;
    RefreshPixelAttributes(header);
    RefreshTextAttributes(header);
    RefreshOverlays(header);
    int descriptor = 0;
    if (header->GetValue(kRedPaletteDescriptor, &descriptor) == DCM_SUCCESS)
        m_record.m_nHeaderProcess = 1;
    RefreshCineAttributes(header);
    CString text;
    if (header->GetValue(kMagneticFieldStrength, text) == DCM_SUCCESS && m_record.m_pParentSeries != nullptr)
        m_record.m_pParentSeries->SetMagneticFieldStrength(text);
    if (header->GetValue(kFrameOfReferenceUID, text) == DCM_SUCCESS && m_record.m_pParentSeries != nullptr) {
        m_record.m_strFrameOfReferenceUID = text;
        m_record.m_pParentSeries->SetFrameOfReferenceUID(text);
    }
    CString curve;
    m_record.m_nCurve = header->GetValue(kCurveData, curve) == DCM_SUCCESS ? 1 : 0;
    ApplyColorFlipRule(header);
    if (m_record.m_pParentSeries != nullptr && m_record.m_nFrameCount > 1)
        m_record.m_pParentSeries->SetMultiFrameFlag(1);
    UpdateMammoInfo(header);
}

// The result covers the frames' own parsing only. An exception there ends the loop and gives
// false, while trouble with a pixel record is logged and the next frame is tried. With
// pixelRecords false the store's records are not locked at all.
bool CVInstanceReaders::RefreshFrames(CDcmObject* header, bool pixelRecords)
{
    ReadDimensionOrganization(header);
    bool sound = true;
    CLImage* store = m_info.GetImageData();
    const int records = store != nullptr ? store->GetFrameDataCount() : 0;
    for (size_t i = 0; i < m_record.m_frames.size(); ++i) {
        try {
            m_record.m_frames[i]->ParseDICOMDIRFrameInfo(header);
        } catch (const std::exception&) {
            ZeltoTraceEx(L"[CVDataInstanceInfo::ParseDICOMDIRInfo] Exception during parsing frame_information\n");
            sound = false;
            // Leaves the loop but not the method, so ReleaseImageData below still balances
            // GetImageData.
            break;
        }
        if (!pixelRecords || static_cast<int>(i) >= records)
            continue;
        try {
            CLData* record = store->LockFrameData(static_cast<int>(i));
            // The inner try keeps an exception from the size update from skipping UnlockFrameData,
            // which would leave the frame locked. The outer one catches failures of locking or
            // unlocking themselves.
            try {
                UpdatePixelRecordSizes(record, static_cast<int>(i));
            } catch (const std::exception&) {
                ZeltoTraceEx(L"[CVDataInstanceInfo::ParseDICOMDIRInfo] Exception during parsing offset info\n");
            }
            store->UnlockFrameData(static_cast<int>(i));
        } catch (const std::exception&) {
            ZeltoTraceEx(L"[CVDataInstanceInfo::ParseDICOMDIRInfo] Exception during parsing offset info\n");
        }
    }
    m_info.ReleaseImageData();
    return sound;
}

// Follows the same convention as RefreshCineAttributes: 0 is unasked, -1 is asked without a usable
// rate. A rate of 0 in the header therefore becomes -1 and not another "unasked".
void CVInstanceReaders::GetDisplayFrameRate(CDcmObject* header)
{
    if (header == nullptr || m_record.m_nDisplayFrameRate != 0)
        return;
    int rate = 0;
    m_record.m_nDisplayFrameRate =
        header->GetValue(instanceinfodicom::kRecommendedDisplayFrameRate, &rate) == DCM_SUCCESS && rate >= 1 ? rate
                                                                                                             : -1;
}

void CVInstanceReaders::GetFrameTime(CDcmObject* header)
{
    // The time is stored with six decimals, so "33.33" becomes "33.330000". The raw text then
    // differs from the stored one on the next refresh, and the second comparison, made on the
    // formatted text, avoids a needless write.
    CString text;
    if (header == nullptr || header->GetValue(instanceinfodicom::kFrameTime, text) != DCM_SUCCESS ||
        text == m_record.ReadRare().m_strFrameTime)
        return;
    CString formatted;
    formatted.Format(L"%f", instanceinfodicom::ToDouble(text));
    if (formatted != m_record.ReadRare().m_strFrameTime)
        m_record.WriteRare().m_strFrameTime = formatted;
}

// Returns 2 when the attribute was read, even if empty, and 0 otherwise. On 0 the caller's reason
// is left as it was.
int CVInstanceReaders::ParsingRetakeReason(CDcmObject* header, CString& reason)
{
    CString text;
    if (header == nullptr || header->GetValue(instanceinfodicom::kRetakeReason, text) != DCM_SUCCESS)
        return 0;
    reason = text;
    return 2;
}

int CVInstanceReaders::CheckValidateImageInfo() const
{
    // Both sizes positive: their product overflows for sizes a damaged answer can give.
    const bool sized = m_record.m_nColumns > 0 && m_record.m_nRows > 0;
    // Samples and bit depths need only differ from zero, so this is a test for missing values and
    // does not check whether the bit depths fit together.
    return sized && m_record.m_nSamplesPerPixel != 0 && m_record.m_nBitsAllocated != 0 && m_record.m_nBitsStored != 0
               ? 1
               : 0;
}

// Covers the whole video range and not just MPEG-2. It judges by the transfer syntax of the
// current location, so the answer can change with the location.
int CVDataInstanceInfo::IsMPEG2DICOM()
{
    return CVInstanceReaders::IsVideoTransferSyntax(GetTransferSyntax(GetLocationID())) ? 1 : 0;
}

bool CVInstanceReaders::IsVideoTransferSyntax(const CString& syntax)
{
    // The root ends in a dot, so what follows is the syntax number. For "102.1" the suffix is cut
    // and 102 lies in range; "90" has two digits and is refused, and 109 fails the upper bound.
    const CString root = instanceinfodicom::kVideoSyntaxRoot;
    if (syntax.Left(root.GetLength()) != root)
        return false;
    CString rest = syntax.Mid(root.GetLength());
    if (rest.Right(2) == L".1")
        rest = rest.Left(rest.GetLength() - 2);
    // Checked before the conversion, so ToInt sees three plain digits; a sign, a blank or a
    // further dotted part is refused here.
    if (rest.GetLength() != 3 || rest.SpanIncluding(L"0123456789") != rest)
        return false;
    const int number = corbant::ToInt(rest);
    return number >= instanceinfodicom::kFirstVideoSyntax && number <= instanceinfodicom::kLastVideoSyntax;
}

int CVDataInstanceInfo::IsEncapsulatedPDF() const
{
    // An exact match, so other encapsulated document classes, such as CDA, give 0.
    return m_record.m_strSOPClassUID == instanceinfodicom::kEncapsulatedPDFClass ? 1 : 0;
}
