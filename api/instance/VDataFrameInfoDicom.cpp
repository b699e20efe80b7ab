// The frame record read from a DICOM object: a header, a DICOMDIR record or an enhanced
// multi-frame object with its shared and per-frame functional groups.
#include "Ambrel/DcmItem.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"

#include <cmath>
#include <cwchar>

namespace dataframeinfodicom {

constexpr unsigned long kLaterality = 0x00200062;
constexpr unsigned long kSliceThickness = 0x00180050;
constexpr unsigned long kKVP = 0x00180060;
constexpr unsigned long kReconstructionDiameter = 0x00181100;
constexpr unsigned long kGantryTilt = 0x00181120;
constexpr unsigned long kTableHeight = 0x00181130;
constexpr unsigned long kFieldOfViewShape = 0x00181147;
constexpr unsigned long kFieldOfViewDimensions = 0x00181149;
constexpr unsigned long kImagerPixelSpacing = 0x00181164;
constexpr unsigned long kPrimaryAngle = 0x00181510;
constexpr unsigned long kPrimaryAngleIncrement = 0x00181520;
constexpr unsigned long kSecondaryAngleIncrement = 0x00181521;
constexpr unsigned long kImagePosition = 0x00200032;
constexpr unsigned long kImageOrientation = 0x00200037;
constexpr unsigned long kFrameLaterality = 0x00209072;
constexpr unsigned long kPlanePositionSequence = 0x00209113;
constexpr unsigned long kPlaneOrientationSequence = 0x00209116;
constexpr unsigned long kFrameAnatomySequence = 0x00209071;
constexpr unsigned long kReferencedSOPClassUID = 0x00081150;
constexpr unsigned long kReferencedSOPInstanceUID = 0x00081155;
constexpr unsigned long kReferencedFrameNumber = 0x00081160;
constexpr unsigned long kOphthalmicFrameLocationSequence = 0x00220031;
constexpr unsigned long kReferenceCoordinates = 0x00220032;
constexpr unsigned long kOphthalmicImageOrientation = 0x00220039;
constexpr unsigned long kDepthOfTransverseImage = 0x00220041;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelSpacing = 0x00280030;
constexpr unsigned long kWindowCenter = 0x00281050;
constexpr unsigned long kWindowWidth = 0x00281051;
constexpr unsigned long kRescaleIntercept = 0x00281052;
constexpr unsigned long kRescaleSlope = 0x00281053;
constexpr unsigned long kRescaleType = 0x00281054;
constexpr unsigned long kPixelMeasuresSequence = 0x00289110;
constexpr unsigned long kFrameVOILUTSequence = 0x00289132;
constexpr unsigned long kPixelValueTransformationSequence = 0x00289145;
constexpr unsigned long kDimensionIndexValues = 0x00209157;
constexpr unsigned long kDimensionOrganizationUID = 0x00209164;
constexpr unsigned long kDimensionIndexPointer = 0x00209165;
constexpr unsigned long kFrameContentSequence = 0x00209111;
constexpr unsigned long kDimensionIndexSequence = 0x00209222;
// More index values than any real organisation has: a longer list is not trusted.
constexpr int kMostDimensionIndices = 64;
constexpr unsigned long kSharedFunctionalGroups = 0x52009229;
constexpr unsigned long kPerFrameFunctionalGroups = 0x52009230;
constexpr unsigned long kReferencedSegmentNumber = 0x0062000B;

constexpr const wchar_t* kOphthalmicTomographyClass = L"1.2.840.10008.5.1.4.1.1.77.1.5.4";
constexpr const wchar_t* kXRayAngiographyClass = L"1.2.840.10008.5.1.4.1.1.12.1";

// Assigns the text only when it was read.
bool ReadText(CDcmObjectCommon* object, unsigned long tag, CString& target)
{
    CString text;
    if (object->GetValue(tag, text) != DCM_SUCCESS)
        return false;
    target = text;
    return true;
}

// The values of a multi-valued attribute, each followed by a backslash; empty when absent.
CString JoinedValues(CDcmObjectCommon* object, unsigned long tag)
{
    CString joined;
    CString value;
    for (DCMRESULT read = object->GetValue(tag, value); read == DCM_SUCCESS; read = object->GetNextValue(tag, value))
        joined += value + L"\\";
    return joined;
}

// First value into y (row spacing), second into x; true when the second was read.
bool ReadSpacingPair(CDcmObjectCommon* object, unsigned long tag, double& y, double& x)
{
    double value = 0.0;
    if (object->GetValue(tag, &value) != DCM_SUCCESS)
        return false;
    y = value;
    if (object->GetNextValue(tag, &value) != DCM_SUCCESS)
        return false;
    x = value;
    return true;
}

double ScanDouble(const CString& text)
{
    double value = 0.0;
    std::swscanf(text.GetString(), L"%lf", &value);
    return value;
}

bool IsClass(const CVDataInstanceInfo* parent, const wchar_t* uid)
{
    return parent != nullptr && parent->Identity().GetSOPClassUID().CompareNoCase(uid) == 0;
}

} // namespace dataframeinfodicom

CVDataFrameInfo::CVDataFrameInfo(CVDataInstanceInfo* parent, unsigned int frameIndex, CDcmObjectCommon* object)
    : m_pParentInstance(parent), m_nFrameIndex(static_cast<int>(frameIndex)), m_nFrameNumber(0)
{
    InitKind();
    if (object == nullptr)
        return;
    m_nFrameNumber = m_nFrameIndex + 1;
    ReadSpacing(object, false);
    ReadRescale(object);
    ReadWindowing(object);
    ReadSliceThickness(object);
    ReadTableAndTilt(object);
    ReadGeometry(object);
    if (dataframeinfodicom::IsClass(parent, dataframeinfodicom::kOphthalmicTomographyClass))
        ReadOphthalmicFrameLocation(object, false, L"CVDataFrameInfo::CVDataFrameInfo");
    CalcMainAxis();
}

void CVDataFrameInfo::InitKind()
{
    m_nEnhanced = m_pParentInstance != nullptr ? m_pParentInstance->Identity().IsEnhancedCTMR() : 0;
    m_nFrameKind = m_nEnhanced != 0 ? 1 : 0;
}

DCMRESULT CVDataFrameInfo::GetEnhancedSequenceValue(CDcmObjectCommon* object, unsigned long tag, CDcmItem* item) const
{
    using namespace dataframeinfodicom;
    if (object == nullptr || item == nullptr)
        return DCM_FAILURE;
    CDcmItem shared(1);
    if (object->GetValue(kSharedFunctionalGroups, &shared) == DCM_SUCCESS && shared.GetValue(tag, item) == DCM_SUCCESS)
        return DCM_SUCCESS;
    CDcmItem perFrame(1);
    int position = 0;
    for (DCMRESULT read = object->GetValue(kPerFrameFunctionalGroups, &perFrame); read == DCM_SUCCESS;
         read = object->GetNextValue(kPerFrameFunctionalGroups, &perFrame), ++position) {
        if (position == m_nFrameIndex)
            return perFrame.GetValue(tag, item);
    }
    return DCM_FAILURE;
}

void CVDataFrameInfo::CheckSpacingRatio()
{
    if (m_pixelSpace.x * 20.0 < m_pixelSpace.y || m_pixelSpace.x > m_pixelSpace.y * 20.0)
        m_pixelSpace = CVPoint2D<double>{0.0, 0.0};
}

void CVDataFrameInfo::ReadSpacing(CDcmObjectCommon* object, bool dicomdirOrder)
{
    using namespace dataframeinfodicom;
    double y = m_pixelSpace.y;
    double x = m_pixelSpace.x;
    bool read = false;
    if (dicomdirOrder) {
        // The second value comes from the tag that gave the first.
        double value = 0.0;
        unsigned long tag = kPixelSpacing;
        DCMRESULT first = object->GetValue(tag, &value);
        if (first != DCM_SUCCESS) {
            tag = kImagerPixelSpacing;
            first = object->GetValue(tag, &value);
        }
        if (first == DCM_SUCCESS) {
            y = value;
            if (object->GetNextValue(tag, &value) == DCM_SUCCESS) {
                x = value;
                read = true;
            }
        }
    } else {
        read = ReadSpacingPair(object, kPixelSpacing, y, x) || ReadSpacingPair(object, kImagerPixelSpacing, y, x);
    }
    if (!read) {
        CDcmItem measures(1);
        if (GetEnhancedSequenceValue(object, kPixelMeasuresSequence, &measures) == DCM_SUCCESS &&
            !ReadSpacingPair(&measures, kPixelSpacing, y, x))
            ReadSpacingPair(&measures, kImagerPixelSpacing, y, x);
    }
    m_pixelSpace = CVPoint2D<double>{x, y};
    CheckSpacingRatio();
    ReadFieldOfView(object);
    m_originalPixelSpace = m_pixelSpace;
}

void CVDataFrameInfo::ReadFieldOfView(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    CString shape;
    if (!ReadText(object, kFieldOfViewShape, shape))
        return;
    shape.Trim();
    const bool rectangle = shape == L"RECTANGLE";
    if (!rectangle && shape != L"ROUND" && shape != L"HEXAGONAL")
        return;
    int rows = 0;
    int columns = 0;
    object->GetValue(kRows, &rows);
    object->GetValue(kColumns, &columns);
    // A rectangle gives the row extent first, a round or hexagonal field one extent for both.
    int first = 0;
    object->GetValue(kFieldOfViewDimensions, &first);
    int second = first;
    if (rectangle && object->GetNextValue(kFieldOfViewDimensions, &second) != DCM_SUCCESS)
        second = 0;
    if (m_pixelSpace.y == 0.0 && first > 0 && rows > 0)
        m_pixelSpace.y = static_cast<double>(first) / rows;
    if (m_pixelSpace.x == 0.0 && second > 0 && columns > 0)
        m_pixelSpace.x = static_cast<double>(second) / columns;
}

void CVDataFrameInfo::ReadRescale(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    CDcmObjectCommon* source = object;
    CDcmItem transformation(1);
    double slope = 0.0;
    if (object->GetValue(kRescaleSlope, &slope) != DCM_SUCCESS) {
        if (GetEnhancedSequenceValue(object, kPixelValueTransformationSequence, &transformation) != DCM_SUCCESS)
            return;
        source = &transformation;
        if (source->GetValue(kRescaleSlope, &slope) != DCM_SUCCESS)
            slope = m_dRescaleSlope;
    }
    m_dRescaleSlope = slope;
    source->GetValue(kRescaleIntercept, &m_dRescaleIntercept);
    ReadText(source, kRescaleType, m_strRescaleType.Fill());
}

void CVDataFrameInfo::ReadWindowing(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    CDcmObjectCommon* source = object;
    CDcmItem voi(1);
    int center = 0;
    if (object->GetValue(kWindowCenter, &center) != DCM_SUCCESS) {
        if (GetEnhancedSequenceValue(object, kFrameVOILUTSequence, &voi) != DCM_SUCCESS ||
            voi.GetValue(kWindowCenter, &center) != DCM_SUCCESS)
            return;
        source = &voi;
    }
    m_nWindowCenter = m_nOriginalWindowCenter = center;
    int width = 0;
    if (source->GetValue(kWindowWidth, &width) == DCM_SUCCESS)
        m_nWindowWidth = m_nOriginalWindowWidth = width;
}

void CVDataFrameInfo::ReadDICOMDIRWindowing(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    int value = 0;
    if (object->GetValue(kWindowCenter, &value) == DCM_SUCCESS)
        m_nWindowCenter = m_nOriginalWindowCenter = value;
    if (object->GetValue(kWindowWidth, &value) == DCM_SUCCESS) {
        m_nWindowWidth = m_nOriginalWindowWidth = value;
        return;
    }
    CDcmItem voi(1);
    if (GetEnhancedSequenceValue(object, kFrameVOILUTSequence, &voi) != DCM_SUCCESS ||
        voi.GetValue(kWindowCenter, &value) != DCM_SUCCESS)
        return;
    m_nWindowCenter = m_nOriginalWindowCenter = value;
    if (voi.GetValue(kWindowWidth, &value) == DCM_SUCCESS)
        m_nWindowWidth = m_nOriginalWindowWidth = value;
}

void CVDataFrameInfo::ReadSliceThickness(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    if (object->GetValue(kSliceThickness, &m_dSliceThickness) == DCM_SUCCESS)
        return;
    CDcmItem measures(1);
    if (GetEnhancedSequenceValue(object, kPixelMeasuresSequence, &measures) == DCM_SUCCESS)
        measures.GetValue(kSliceThickness, &m_dSliceThickness);
}

void CVDataFrameInfo::ReadTableAndTilt(CDcmObjectCommon* object)
{
    object->GetValue(dataframeinfodicom::kTableHeight, &m_dTableHeight);
    object->GetValue(dataframeinfodicom::kGantryTilt, &m_dGantryTilt);
}

void CVDataFrameInfo::ReadGeometry(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    CString orientation = JoinedValues(object, kImageOrientation);
    if (orientation.IsEmpty()) {
        CDcmItem plane(1);
        if (GetEnhancedSequenceValue(object, kPlaneOrientationSequence, &plane) == DCM_SUCCESS)
            orientation = JoinedValues(&plane, kImageOrientation);
    }
    FillImageOrientation(orientation);
    CString position = JoinedValues(object, kImagePosition);
    if (position.IsEmpty()) {
        CDcmItem plane(1);
        if (GetEnhancedSequenceValue(object, kPlanePositionSequence, &plane) == DCM_SUCCESS)
            position = JoinedValues(&plane, kImagePosition);
    }
    FillImagePosition(position);
}

void CVDataFrameInfo::ReadDICOMDIRGeometry(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    const struct {
        unsigned long sequence;
        unsigned long tag;
        bool orientation;
        const wchar_t* trace;
    } parts[] = {
        {kPlaneOrientationSequence, kImageOrientation, true,
         L"[CVDataFrameInfo::ParseDICOMDIRFrameInfo] Exception during parsing ImageOrientation!\n"},
        {kPlanePositionSequence, kImagePosition, false,
         L"[CVDataFrameInfo::ParseDICOMDIRFrameInfo] Exception during parsing ImagePosition!\n"},
    };
    for (const auto& part : parts) {
        try {
            CString text;
            CDcmItem plane(1);
            if (GetEnhancedSequenceValue(object, part.sequence, &plane) == DCM_SUCCESS)
                text = JoinedValues(&plane, part.tag);
            if (text.IsEmpty())
                text = JoinedValues(object, part.tag);
            if (text.IsEmpty())
                continue;
            if (part.orientation)
                FillImageOrientation(text);
            else
                FillImagePosition(text);
        } catch (...) {
            ZeltoTraceEx(L"%s", part.trace);
        }
    }
}

void CVDataFrameInfo::ReadOphthalmicFrameLocation(CDcmObjectCommon* object, bool withSegment, LPCWSTR reader)
{
    using namespace dataframeinfodicom;
    try {
        CDcmItem item(1);
        if (GetEnhancedSequenceValue(object, kOphthalmicFrameLocationSequence, &item) != DCM_SUCCESS)
            return;
        CVImageSOPInstanceReference image;
        CString text;
        if (ReadText(&item, kReferencedSOPClassUID, text))
            image.GetSOPInstanceReference().SetReferencedSOPClassUID(text.GetString());
        if (ReadText(&item, kReferencedSOPInstanceUID, text))
            image.GetSOPInstanceReference().SetReferencedSOPInstanceUID(text.GetString());
        int number = 0;
        for (DCMRESULT read = item.GetValue(kReferencedFrameNumber, &number); read == DCM_SUCCESS;
             read = item.GetNextValue(kReferencedFrameNumber, &number))
            image.AddReferencedFrameNumber(number);
        if (image.GetReferencedFrameNumberCount() == 0)
            image.AddReferencedFrameNumber(1);
        if (withSegment && item.GetValue(kReferencedSegmentNumber, &number) == DCM_SUCCESS)
            image.SetReferencedSegmentNumber(number);
        auto location = std::make_unique<CVOphthalmicFrameLocation>();
        location->SetImageSOPInstanceReference(image);
        CString first;
        CString second;
        for (DCMRESULT read = item.GetValue(kReferenceCoordinates, first); read == DCM_SUCCESS;
             read = item.GetNextValue(kReferenceCoordinates, first)) {
            if (item.GetNextValue(kReferenceCoordinates, second) != DCM_SUCCESS)
                break;
            if (first.IsEmpty() || second.IsEmpty())
                continue;
            // DICOM gives each point as row, then column; the location keeps (column, row).
            const auto rounded = [](const CString& value) { return static_cast<int>(ScanDouble(value) + 0.5); };
            location->AddReferenceCoordinate(POINT{rounded(second), rounded(first)});
        }
        if (ReadText(&item, kDepthOfTransverseImage, text))
            location->SetDepthOfTransverseImage(static_cast<float>(ScanDouble(text)));
        if (ReadText(&item, kOphthalmicImageOrientation, text)) {
            text.Trim();
            location->SetImageOrientation(text == L"LINEAR" ? 1 : text == L"NONLINEAR" ? 2 : text == L"TRANSVERSE" ? 3 : 0);
        }
        m_pOphthalmicLocation = std::move(location);
    } catch (...) {
        ZeltoTraceEx(L"[%s] Exception during parsing Ophthmalic Frame Location!\n", reader);
    }
}

void CVDataFrameInfo::ReadAngleIncrements(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    CString primaryAngle;
    if (!IsClass(m_pParentInstance, kXRayAngiographyClass) || !ReadText(object, kPrimaryAngle, primaryAngle) ||
        primaryAngle.IsEmpty())
        return;
    const auto read = [this, object](unsigned long tag, CString& target) {
        CString value;
        if (object->GetValue(tag, value) != DCM_SUCCESS)
            return;
        for (int i = 0; i < m_nFrameIndex && !value.IsEmpty(); ++i)
            object->GetNextValue(tag, value);
        target = value;
    };
    read(kPrimaryAngleIncrement, m_strPrimaryAngleIncrement.Fill());
    read(kSecondaryAngleIncrement, m_strSecondaryAngleIncrement.Fill());
}

bool CVDataFrameInfo::ReadDimensionIndex(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    const CString uid = m_pParentInstance != nullptr ? m_pParentInstance->ViewState().GetDimensionUID() : CString();
    CDcmItem content(1);
    if (uid.IsEmpty() || GetEnhancedSequenceValue(object, kFrameContentSequence, &content) != DCM_SUCCESS)
        return false;
    CString values;
    int count = 0;
    unsigned long value = 0;
    for (DCMRESULT read = content.GetValue(kDimensionIndexValues, &value); read == DCM_SUCCESS;
         read = content.GetNextValue(kDimensionIndexValues, &value)) {
        if (++count > kMostDimensionIndices)
            return false;
        values.AppendFormat(count == 1 ? L"%lu" : L"\\%lu", value);
    }
    // The pointers of this frame's organisation; an item without a UID belongs to the only one.
    CString pointers;
    int pointerCount = 0;
    CDcmItem index(1);
    for (DCMRESULT read = object->GetValue(kDimensionIndexSequence, &index); read == DCM_SUCCESS;
         read = object->GetNextValue(kDimensionIndexSequence, &index)) {
        CString owner;
        unsigned long pointer = 0;
        if ((index.GetValue(kDimensionOrganizationUID, owner) == DCM_SUCCESS && !owner.Trim().IsEmpty() &&
             owner != uid) ||
            index.GetValue(kDimensionIndexPointer, &pointer) != DCM_SUCCESS)
            continue;
        if (++pointerCount > kMostDimensionIndices)
            return false;
        pointers.AppendFormat(pointerCount == 1 ? L"%lu" : L"\\%lu", pointer);
    }
    // Values that the pointers do not name one by one cannot be sorted.
    if (count == 0 || count != pointerCount)
        return false;
    if (values == m_strDimensionIndexValues && pointers == m_strDimensionIndexPointers)
        return false;
    m_strDimensionIndexPointers = pointers;
    m_strDimensionIndexValues = values;
    return true;
}

void CVDataFrameInfo::ParseDICOMDimensionIndex(CDcmObjectCommon* object)
{
    // Registered once per new text, so a header read again adds no second sort entry.
    if (object != nullptr && ReadDimensionIndex(object))
        PrepareDimension();
}

int CVDataFrameInfo::ParseDICOMFrameInfo(CDcmObjectCommon* object)
{
    if (object != nullptr) {
        ReadRescale(object);
        if (m_pixelSpace.x == 0.0 || m_pixelSpace.y == 0.0)
            ReadSpacing(object, false);
        if (m_nWindowWidth == 0) {
            m_nWindowCenter = 0;
            ReadWindowing(object);
        }
        ReadSliceThickness(object);
        ReadGeometry(object);
        ParseDICOMDimensionIndex(object);
        if (dataframeinfodicom::IsClass(m_pParentInstance, dataframeinfodicom::kOphthalmicTomographyClass))
            ReadOphthalmicFrameLocation(object, true, L"CVDataFrameInfo::ParseDICOMFrameInfo");
        ReadAngleIncrements(object);
    }
    CalcMainAxis();
    return 2;
}

int CVDataFrameInfo::ParseDICOMDIRFrameInfo(CDcmObjectCommon* object)
{
    using namespace dataframeinfodicom;
    if (object != nullptr) {
        ReadRescale(object);
        if (m_pixelSpace.x == 0.0 || m_pixelSpace.y == 0.0)
            ReadSpacing(object, true);
        if (m_nWindowWidth == 0)
            ReadDICOMDIRWindowing(object);
        ReadSliceThickness(object);
        ReadTableAndTilt(object);
        ReadText(object, kKVP, m_strKVP.Fill());
        ReadText(object, kReconstructionDiameter, m_strReconstructionDiameter.Fill());
        if (!ReadText(object, kLaterality, m_strLaterality.Fill())) {
            CDcmItem anatomy(1);
            if (GetEnhancedSequenceValue(object, kFrameAnatomySequence, &anatomy) == DCM_SUCCESS)
                ReadText(&anatomy, kFrameLaterality, m_strLaterality.Fill());
        }
        ReadDICOMDIRGeometry(object);
        ParseDICOMDimensionIndex(object);
        if (IsClass(m_pParentInstance, kOphthalmicTomographyClass))
            ReadOphthalmicFrameLocation(object, false, L"CVDataFrameInfo::ParseDICOMDIRFrameInfo");
        ReadAngleIncrements(object);
    }
    CalcMainAxis();
    return 2;
}
