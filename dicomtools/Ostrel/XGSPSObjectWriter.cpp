// Writing a grayscale softcopy presentation state from presentation records.
#include "Ostrel/XGSPSObject.h"

#include "Ostrel/DcmTags.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/xDcmMaker.h"
#include "Ostrel/xDcmWrites.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"

#include <cmath>

namespace {

namespace tag = ostrel::tag;

// Both the annotation items and the one Graphic Layer Sequence item use this name. An annotation
// finds its layer by name alone, so the two must stay equal.
constexpr wchar_t kLayer[] = L"LAYER1";

// A type 2 text: present, and empty when there is nothing to say.
void SetType2(CxDcmWrites& writes, CDcmObjectCommon& object, unsigned long t, const CString& value)
{
    // Each helper adds its status to the caller's CxDcmWrites, and the caller judges the whole
    // group through Ok(), so a helper returns nothing itself.
    writes += value.IsEmpty() ? object.SetNullValue(t) : object.SetValue(t, value);
}

// The argument order is the order of the values in the attribute, and it differs by caller:
// corners of the displayed area go in as column, row, while the centre of the circular shutter
// goes in as row, column.
void SetPair(CxDcmWrites& writes, CDcmObjectCommon& object, unsigned long t, int first, int second)
{
    writes += object.SetValue(t, first);
    writes += object.SetNextValue(t, second);
}

// Chosen when both values are double, as annotation coordinates are. They are narrowed to float
// here. A call mixing int and double would be ambiguous and not compile.
void SetPair(CxDcmWrites& writes, CDcmObjectCommon& object, unsigned long t, double first, double second)
{
    writes += object.SetValue(t, static_cast<float>(first));
    writes += object.SetNextValue(t, static_cast<float>(second));
}

// Ten significant digits without trailing zeros: 0.148 gives "0.148" and a third gives
// "0.3333333333". The result goes into a DS attribute, whose values may hold at most 16
// characters, so more digits could overrun it.
CString DecimalText(double value)
{
    CString text;
    text.Format(L"%.10g", value);
    return text;
}

// Any value other than the pixel constant counts as DISPLAY, where coordinates are fractions of
// the displayed area rather than image pixels.
const wchar_t* Units(int units)
{
    return units == GSPS_UNITS_PIXEL ? L"PIXEL" : L"DISPLAY";
}

// Any non-zero flag, not just 1, gives Y.
const wchar_t* YesNo(int flag)
{
    return flag != 0 ? L"Y" : L"N";
}

// An unlisted mode falls back to SCALE TO FIT, which needs no further attribute. A mode added here
// that does need one also needs a branch in SetDisplayedAreaModule, as MAGNIFY has.
const wchar_t* SizeModeName(int mode)
{
    switch (mode) {
    case GSPS_SIZE_TRUE_SIZE:
        return L"TRUE SIZE";
    case GSPS_SIZE_MAGNIFY:
        return L"MAGNIFY";
    case GSPS_SIZE_FIT_100:
        return L"FIT 100";
    case GSPS_SIZE_BREAST_FIT:
        return L"BREAST FIT SIZE";
    default:
        return L"SCALE TO FIT";
    }
}

// A type that is not listed is written as ELLIPSE, so a new graphic constant needs its own case
// before records may use it.
const wchar_t* GraphicTypeName(int type)
{
    switch (type) {
    case GSPS_GRAPHIC_POINT:
        return L"POINT";
    case GSPS_GRAPHIC_POLYLINE:
        return L"POLYLINE";
    case GSPS_GRAPHIC_INTERPOLATED:
        return L"INTERPOLATED";
    case GSPS_GRAPHIC_CIRCLE:
        return L"CIRCLE";
    default:
        return L"ELLIPSE";
    }
}

// Centred text is the fallback for a value that is neither left nor right.
const wchar_t* JustificationName(int justification)
{
    switch (justification) {
    case GSPS_JUSTIFY_LEFT:
        return L"LEFT";
    case GSPS_JUSTIFY_RIGHT:
        return L"RIGHT";
    default:
        return L"CENTER";
    }
}

// One Referenced Image Sequence item for the record's image (and frame).
void AppendReference(CxDcmWrites& writes, CDcmObjectCommon& parent, const CXGSPSInfo& record)
{
    CDcmItem item(1);
    // The item is created in its parent before it is filled. If that fails, nothing more is
    // written to it and the failure stays in writes for the caller.
    writes += parent.CreateNextItem(tag::ReferencedImageSequence, CString(), &item);
    if (!writes.Ok())
        return;
    writes += item.SetValue(tag::ReferencedSOPClassUID, record.m_strReferencedSOPClassUID);
    writes += item.SetValue(tag::ReferencedSOPInstanceUID, record.m_strReferencedSOPInstanceUID);
    // -1 stands for the image as a whole. Leaving the frame number out then makes the reference
    // cover every frame of a multi-frame image.
    if (record.m_nReferencedFrame != -1) {
        CString frame;
        frame.Format(L"%d", record.m_nReferencedFrame);
        writes += item.SetValue(tag::ReferencedFrameNumber, frame);
    }
}

// An item of the sequence that applies to the record's image alone.
bool CreateItemFor(CxDcmWrites& writes, CDcmObjectCommon& parent, unsigned long sequence, const CXGSPSInfo& record,
                   CDcmItem& item)
{
    // The new item gets a Referenced Image Sequence of its own, which is what limits it to one
    // image. On false the caller must leave the item alone and stop its loop.
    writes += parent.CreateNextItem(sequence, CString(), &item);
    if (writes.Ok())
        AppendReference(writes, item, record);
    return writes.Ok();
}

// LUT Descriptor and LUT Data of one table; 65536 entries are written as 0.
void WriteLUT(CxDcmWrites& writes, CDcmObjectCommon& item, const std::vector<WORD>& data, int entries, WORD firstMapped,
              int bits)
{
    // The descriptor is read by position: number of entries, first mapped value, bits per entry. A
    // table of 256 entries starting at 0 with 8 bits becomes 256, 0, 8. An entry count of 65536
    // does not fit a 16-bit value, which is why 0 stands for it.
    writes += item.SetValue(tag::LUTDescriptor, entries >= 65536 ? 0 : entries);
    writes += item.SetNextValue(tag::LUTDescriptor, static_cast<int>(firstMapped));
    writes += item.SetNextValue(tag::LUTDescriptor, bits);
    // The number of values written follows data.size(), not entries, so the record must keep the
    // two in step. The first value starts the attribute and the rest are appended; the loop ends
    // at the first failed write, and an empty table writes no LUT Data.
    for (size_t i = 0; i < data.size() && writes.Ok(); ++i)
        writes += i == 0 ? item.SetValue(tag::LUTData, static_cast<int>(data[i]))
                         : item.SetNextValue(tag::LUTData, static_cast<int>(data[i]));
}

// Integer values of the same ratio (the attribute is IS).
void AspectRatioValues(double vertical, double horizontal, int& first, int& second)
{
    // A ratio with a zero or negative side has no meaning, so square pixels (1 to 1) are assumed.
    if (vertical <= 0.0 || horizontal <= 0.0) {
        first = second = 1;
        return;
    }
    // Whole numbers are kept as they are, so 4 to 3 stays 4 and 3. Otherwise both sides are
    // multiplied by 1000 and rounded, which keeps three decimals: 1.2 to 1 becomes 1200 and 1000.
    // Both sides must share one scale or the ratio would change.
    const bool whole = vertical == std::floor(vertical) && horizontal == std::floor(horizontal);
    const double scale = whole ? 1.0 : 1000.0;
    first = static_cast<int>(std::lround(vertical * scale));
    second = static_cast<int>(std::lround(horizontal * scale));
}

} // namespace

// The first record speaks for the state as a whole (label, series, shutter, presentation LUT,
// rotation), while displayed area, annotations and VOI are written per record. The modality LUT
// and mask come from the source image instead.
int CXGSPSObject::MakeGSPSObject(CDcmObject* source, CXGSPSInfo** records, int count, CDcmObject*& result)
{
    if (source == nullptr || records == nullptr || count <= 0)
        return 0;
    // Every record is checked before anything is created, because the module steps dereference the
    // pointers without testing them.
    for (int i = 0; i < count; ++i) {
        if (records[i] == nullptr)
            return 0;
    }
    // From here on result holds an object, so a 0 returned further down still leaves the caller
    // something to delete. The returns above leave result untouched, so the caller should set it
    // to null beforehand.
    result = new CDcmObject;
    if (result->Open(L"test.dcm") != DCM_SUCCESS)
        return 0;
    CxDcmMaker maker;
    // The skeleton and the user settings go in before the modules, which then add their attributes
    // to the same object.
    if (maker.MakeDcmSkeleton(source, result) != DTM_SUCCESS || maker.UpdateUserSettingInfo(*records[0], result) != 1)
        return 0;
    // Each step returns 0 or 1, so the bitwise & gives 1 only when all succeeded. Unlike &&, it
    // does not stop at the first failure: the remaining modules are still written.
    const int written = SetPresentationStateModule(source, records, count, result) &
                        SetDisplayedAreaModule(records, count, result) &
                        SetSoftcopyPresentationLUTModule(records[0], result) & SetMaskModule(source, result) &
                        SetDisplayShutterModule(records[0], result) & SetBitmapDisplayShutterModule() &
                        SetOverlayPlaneModule() & SetOverlayCurveActivationModule() &
                        SetGraphicAnnotationModule(records, count, result) & SetGraphicLayerModule(result) &
                        SetSpatialTransformationModule(records[0], result) & SetModalityLUTModule(source, result) &
                        SetSoftcopyVOILUTModule(records, count, result);
    return written;
}

int CXGSPSObject::SetPresentationStateModule(CDcmObject* source, CXGSPSInfo** records, int count, CDcmObject* result)
{
    // Only the first record's label, description, creator and series are used; the other records
    // contribute just their image references.
    const CXGSPSInfo& first = *records[0];
    CxDcmWrites writes;
    // A state without a label of its own is labelled by its series number.
    writes +=
        result->SetValue(tag::ContentLabel, first.m_strLabel.IsEmpty() ? first.m_strSeriesNumber : first.m_strLabel);
    SetType2(writes, *result, tag::ContentDescription, first.m_strContentDescription);
    writes += result->SetValue(tag::PresentationCreationDate, CxDcmMaker::GetDate());
    writes += result->SetValue(tag::PresentationCreationTime, CxDcmMaker::GetTime());
    SetType2(writes, *result, tag::ContentCreatorName, first.m_strContentCreatorName);
    CDcmItem series(1);
    // There is a single series item, carrying the first record's series UID, and all images are
    // listed beneath it. The records are therefore expected to belong to one series.
    writes += result->CreateItem(tag::ReferencedSeriesSequence, CString(), &series);
    if (writes.Ok()) {
        writes += series.SetValue(tag::SeriesInstanceUID, first.m_strReferencedSeriesInstanceUID);
        for (int i = 0; i < count && writes.Ok(); ++i)
            AppendReference(writes, series, *records[i]);
    }
    writes.CopyText(*source, *result, tag::ShutterPresentationValue);
    return writes.Ok() ? 1 : 0;
}

// Writes one Displayed Area Selection item per record, so that images under the same state can
// each have their own area, size mode and spacing.
int CXGSPSObject::SetDisplayedAreaModule(CXGSPSInfo** records, int count, CDcmObject* result)
{
    CxDcmWrites writes;
    for (int i = 0; i < count && writes.Ok(); ++i) {
        const CXGSPSInfo& record = *records[i];
        CDcmItem item(1);
        if (!CreateItemFor(writes, *result, tag::DisplayedAreaSelectionSequence, record, item))
            break;
        // Corners are column first, then row, the reverse of the row-first order used for pixel
        // spacing. A whole image of 512 columns and 256 rows runs from 1, 1 to 512, 256.
        SetPair(writes, item, tag::DisplayedAreaTopLeftHandCorner, record.m_nDisplayedTLHCColumn,
                record.m_nDisplayedTLHCRow);
        SetPair(writes, item, tag::DisplayedAreaBottomRightHandCorner, record.m_nDisplayedBRHCColumn,
                record.m_nDisplayedBRHCRow);
        writes += item.SetValue(tag::PresentationSizeMode, SizeModeName(record.m_nSizeMode));
        // The aspect ratio is only for images without a known spacing.
        if (record.m_dRowSpacing > 0.0 && record.m_dColumnSpacing > 0.0) {
            // The distance between rows comes first, then the distance between columns. Both must
            // be positive; if just one is known, the aspect ratio is written instead.
            writes += item.SetValue(tag::PresentationPixelSpacing, DecimalText(record.m_dRowSpacing));
            writes += item.SetNextValue(tag::PresentationPixelSpacing, DecimalText(record.m_dColumnSpacing));
        } else {
            // Vertical precedes horizontal in this attribute. The helper sets both values in every
            // case, including when the record has no usable ratio.
            int vertical = 1;
            int horizontal = 1;
            AspectRatioValues(record.m_dAspectVertical, record.m_dAspectHorizontal, vertical, horizontal);
            SetPair(writes, item, tag::PresentationPixelAspectRatio, vertical, horizontal);
        }
        // The magnification belongs to MAGNIFY alone.
        if (record.m_nSizeMode == GSPS_SIZE_MAGNIFY)
            writes += item.SetValue(tag::PresentationPixelMagnificationRatio,
                                    static_cast<float>(record.m_dMagnification > 0.0 ? record.m_dMagnification : 1.0));
    }
    return writes.Ok() ? 1 : 0;
}

int CXGSPSObject::SetSoftcopyPresentationLUTModule(CXGSPSInfo* record, CDcmObject* result)
{
    CxDcmWrites writes;
    // A table and a shape are alternatives in a presentation state, so exactly one of the two
    // branches writes. The table wins when the record has one, whatever its shape field says.
    if (record->HasPresentationLUT()) {
        CDcmItem item(1);
        writes += result->CreateItem(tag::PresentationLUTSequence, CString(), &item);
        if (writes.Ok())
            WriteLUT(writes, item, record->m_presentationLUT, record->m_nPresentationLUTEntries,
                     record->m_nPresentationLUTFirstMapped, record->m_nPresentationLUTBits);
    } else {
        // A presentation state can only say IDENTITY or INVERSE; any other shape shows the
        // values as they are.
        writes += result->SetValue(tag::PresentationLUTShape,
                                   record->m_nPresentationShape == GSPS_SHAPE_INVERSE ? L"INVERSE" : L"IDENTITY");
    }
    return writes.Ok() ? 1 : 0;
}

// Mask data is carried over from the source image. No record is passed in, so a mask that GetMask
// read into a record does not reach the new state through this step.
int CXGSPSObject::SetMaskModule(CDcmObject* source, CDcmObject* result)
{
    CxDcmWrites writes;
    writes.CopySequence(*source, *result, tag::MaskSubtractionSequence);
    writes.CopyText(*source, *result, tag::RecommendedViewingMode);
    return writes.Ok() ? 1 : 0;
}

int CXGSPSObject::SetDisplayShutterModule(CXGSPSInfo* record, CDcmObject* result)
{
    CxDcmWrites writes;
    // Stays null until a kind is chosen; the default case returns before it could be written.
    const wchar_t* shape = nullptr;
    switch (record->m_nShutterKind) {
    case GSPS_SHUTTER_RECTANGULAR:
        writes += result->SetValue(tag::ShutterLeftVerticalEdge, record->m_nShutterLeft);
        writes += result->SetValue(tag::ShutterRightVerticalEdge, record->m_nShutterRight);
        writes += result->SetValue(tag::ShutterUpperHorizontalEdge, record->m_nShutterUpper);
        writes += result->SetValue(tag::ShutterLowerHorizontalEdge, record->m_nShutterLower);
        shape = L"RECTANGULAR";
        break;
    case GSPS_SHUTTER_CIRCULAR:
        // Row first, then column, as the shutter attributes demand.
        SetPair(writes, *result, tag::CenterOfCircularShutter, record->m_nCircleCenterRow,
                record->m_nCircleCenterColumn);
        writes += result->SetValue(tag::RadiusOfCircularShutter, record->m_nCircleRadius);
        shape = L"CIRCULAR";
        break;
    case GSPS_SHUTTER_POLYGONAL:
        // Each vertex takes two values, row before column, so y goes before x: vertices (10, 20)
        // and (30, 40) in x, y give 20, 10, 40, 30. Only the very first value uses SetValue; all
        // later ones are appended.
        for (size_t i = 0; i < record->m_polygon.size() && writes.Ok(); ++i) {
            const POINT& vertex = record->m_polygon[i];
            writes += i == 0 ? result->SetValue(tag::VerticesOfThePolygonalShutter, static_cast<int>(vertex.y))
                             : result->SetNextValue(tag::VerticesOfThePolygonalShutter, static_cast<int>(vertex.y));
            writes += result->SetNextValue(tag::VerticesOfThePolygonalShutter, static_cast<int>(vertex.x));
        }
        shape = L"POLYGONAL";
        break;
    // No shutter is a valid state, so this counts as success and neither shape nor presentation
    // value is written by this step.
    default:
        return 1;
    }
    writes += result->SetValue(tag::ShutterShape, shape);
    writes += result->SetValue(tag::ShutterPresentationValue, static_cast<int>(record->m_nShutterPresentationValue));
    return writes.Ok() ? 1 : 0;
}

namespace {

void WriteTextObject(CxDcmWrites& writes, CDcmItem& annotation, const GSPS_TEXT_OBJECT& text)
{
    CDcmItem item(1);
    writes += annotation.CreateNextItem(tag::TextObjectSequence, CString(), &item);
    if (!writes.Ok())
        return;
    // Anchor and bounding box are independent of each other, and each is written only when its
    // flag is set. The units go with the coordinates, since the same numbers mean pixels or
    // fractions depending on them.
    if (text.bAnchorPoint != 0) {
        writes += item.SetValue(tag::AnchorPointAnnotationUnits, Units(text.nAnchorPointUnits));
        SetPair(writes, item, tag::AnchorPoint, text.anchor.x, text.anchor.y);
        writes += item.SetValue(tag::AnchorPointVisibility, YesNo(text.bAnchorVisible));
    }
    if (text.bBoundingBox != 0) {
        writes += item.SetValue(tag::BoundingBoxAnnotationUnits, Units(text.nBoundingBoxUnits));
        SetPair(writes, item, tag::BoundingBoxTopLeftHandCorner, text.boxTopLeft.x, text.boxTopLeft.y);
        SetPair(writes, item, tag::BoundingBoxBottomRightHandCorner, text.boxBottomRight.x, text.boxBottomRight.y);
        writes += item.SetValue(tag::BoundingBoxTextHorizontalJustification, JustificationName(text.nJustification));
    }
    writes += item.SetValue(tag::UnformattedTextValue, text.strText);
}

void WriteGraphicObject(CxDcmWrites& writes, CDcmItem& annotation, const GSPS_GRAPHIC_OBJECT& graphic)
{
    CDcmItem item(1);
    writes += annotation.CreateNextItem(tag::GraphicObjectSequence, CString(), &item);
    if (!writes.Ok())
        return;
    writes += item.SetValue(tag::GraphicAnnotationUnits, Units(graphic.nUnits));
    // Two dimensions mean that each point is an x, y pair, so Graphic Data holds twice as many
    // values as Number of Graphic Points: three points give six values.
    writes += item.SetValue(tag::GraphicDimensions, 2);
    // The count is that of the points written, so that the two always agree.
    writes += item.SetValue(tag::NumberOfGraphicPoints, static_cast<int>(graphic.points.size()));
    for (size_t i = 0; i < graphic.points.size() && writes.Ok(); ++i) {
        const GSPSDoublePoint& point = graphic.points[i];
        writes += i == 0 ? item.SetValue(tag::GraphicData, static_cast<float>(point.x))
                         : item.SetNextValue(tag::GraphicData, static_cast<float>(point.x));
        writes += item.SetNextValue(tag::GraphicData, static_cast<float>(point.y));
    }
    writes += item.SetValue(tag::GraphicType, GraphicTypeName(graphic.nGraphicType));
    writes += item.SetValue(tag::GraphicFilled, YesNo(graphic.bFilled));
}

} // namespace

int CXGSPSObject::SetGraphicAnnotationModule(CXGSPSInfo** records, int count, CDcmObject* result)
{
    CxDcmWrites writes;
    for (int i = 0; i < count && writes.Ok(); ++i) {
        const CXGSPSInfo& record = *records[i];
        // A record without annotations gets no item at all, rather than an empty one that refers
        // to an image.
        if (record.m_textObjects.empty() && record.m_graphicObjects.empty())
            continue;
        CDcmItem item(1);
        if (!CreateItemFor(writes, *result, tag::GraphicAnnotationSequence, record, item))
            break;
        writes += item.SetValue(tag::GraphicLayer, kLayer);
        // Null entries in either list are passed over, so a caller may leave gaps in them.
        for (const GSPS_TEXT_OBJECT* text : record.m_textObjects) {
            if (text != nullptr)
                WriteTextObject(writes, item, *text);
        }
        for (const GSPS_GRAPHIC_OBJECT* graphic : record.m_graphicObjects) {
            if (graphic != nullptr)
                WriteGraphicObject(writes, item, *graphic);
        }
    }
    return writes.Ok() ? 1 : 0;
}

// The layer is declared even if no record has an annotation. With a single layer, its order of 1
// has nothing to compete with.
int CXGSPSObject::SetGraphicLayerModule(CDcmObject* result)
{
    CxDcmWrites writes;
    CDcmItem item(1);
    writes += result->CreateItem(tag::GraphicLayerSequence, CString(), &item);
    if (writes.Ok()) {
        writes += item.SetValue(tag::GraphicLayer, kLayer);
        writes += item.SetValue(tag::GraphicLayerOrder, 1);
    }
    return writes.Ok() ? 1 : 0;
}

// Rotation and flip hold for the whole state, hence the single record. A viewer applies the
// rotation first and the flip after it, and the rotation is written unchanged, so the record must
// already hold 0, 90, 180 or 270.
int CXGSPSObject::SetSpatialTransformationModule(CXGSPSInfo* record, CDcmObject* result)
{
    CxDcmWrites writes;
    writes += result->SetValue(tag::ImageRotation, record->m_nRotation);
    writes += result->SetValue(tag::ImageHorizontalFlip, YesNo(record->m_nHorizontalFlip));
    return writes.Ok() ? 1 : 0;
}

int CXGSPSObject::SetModalityLUTModule(CDcmObject* source, CDcmObject* result)
{
    CxDcmWrites writes;
    MC_VR vr{};
    int values = 0;
    // A successful query means the source has the sequence. A table and a linear rescale are
    // alternatives, so with a table present the rescale attributes are not copied.
    if (source->GetAttributeInfo(tag::ModalityLUTSequence, &vr, &values) == DCM_SUCCESS) {
        writes.CopySequence(*source, *result, tag::ModalityLUTSequence);
        return writes.Ok() ? 1 : 0;
    }
    // The linear form: with slope 1 and intercept -1024 a stored 100 means -924. The state needs
    // the source's own values, because its windows apply to the rescaled numbers.
    for (const unsigned long t : {tag::RescaleIntercept, tag::RescaleSlope, tag::RescaleType})
        writes.CopyText(*source, *result, t);
    // Rescale Type is required beside a rescale in a presentation state; images often lack
    // it, and "US" (unspecified) is what it then means.
    if (source->GetAttributeInfo(tag::RescaleIntercept, &vr, &values) == DCM_SUCCESS &&
        source->GetAttributeInfo(tag::RescaleType, &vr, &values) != DCM_SUCCESS)
        writes += result->SetValue(tag::RescaleType, L"US");
    return writes.Ok() ? 1 : 0;
}

// Writes at most one item per record, each tied to its image. Images whose records are skipped are
// simply not named in this sequence.
int CXGSPSObject::SetSoftcopyVOILUTModule(CXGSPSInfo** records, int count, CDcmObject* result)
{
    CxDcmWrites writes;
    for (int i = 0; i < count && writes.Ok(); ++i) {
        const CXGSPSInfo& record = *records[i];
        // An item says a window, a table or both; a record with neither has nothing to say.
        if (!record.HasVOILUT() && record.m_nWindowWidth <= 0)
            continue;
        CDcmItem item(1);
        if (!CreateItemFor(writes, *result, tag::SoftcopyVOILUTSequence, record, item))
            break;
        if (record.HasVOILUT()) {
            // The table sits one level deeper, in a VOI LUT Sequence inside the item that names
            // the image.
            CDcmItem lut(1);
            writes += item.CreateItem(tag::VOILUTSequence, CString(), &lut);
            if (writes.Ok()) {
                WriteLUT(writes, lut, record.m_voiLUT, record.m_nVOILUTEntries, record.m_nVOILUTFirstMapped,
                         record.m_nVOILUTBits);
                // The explanation is optional and is left out when empty.
                if (!record.m_strVOILUTExplanation.IsEmpty())
                    writes += lut.SetValue(tag::LUTExplanation, record.m_strVOILUTExplanation);
            }
        }
        // A width of zero or less means that the record has no window. Centre and width are
        // written together, as neither means anything alone.
        if (record.m_nWindowWidth > 0) {
            writes += item.SetValue(tag::WindowCenter, record.m_nWindowCenter);
            writes += item.SetValue(tag::WindowWidth, record.m_nWindowWidth);
        }
    }
    return writes.Ok() ? 1 : 0;
}
