// The short text that the views print over a frame for one DICOM attribute: taken from the
// frame, instance, series or study record, or from the instance's DICOM header, reformatted
// and labelled.
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"

#include <cmath>
#include <exception>
#include <vector>

namespace dataframeoverlay {

// Each tag packs the group in the high 16 bits and the element in the low 16, so 0x00181508 is
// (0018,1508). The case labels further down use the same packing.
constexpr unsigned long kPositionerType = 0x00181508;
constexpr unsigned long kViewPosition = 0x00185101;
constexpr unsigned long kProtocolName = 0x00181030;
constexpr unsigned long kFrameContentSequence = 0x00209111;
constexpr unsigned long kCardiacSynchronizationSequence = 0x00189118;
constexpr unsigned long kFrameAnatomySequence = 0x00209071;
constexpr unsigned long kFrameLaterality = 0x00209072;
constexpr unsigned long kViewCodeSequence = 0x00540220;
constexpr unsigned long kViewModifierCodeSequence = 0x00540222;
constexpr unsigned long kPartialView = 0x00281350;
constexpr unsigned long kPartialViewCodeSequence = 0x00281352;
constexpr unsigned long kRadiopharmaceuticalSequence = 0x00540016;
constexpr unsigned long kCTExposureSequence = 0x00189321;
// These two are read inside the items of a code sequence: the value is compared with fixed codes,
// while the meaning is text that can be printed as it is.
constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kCodeMeaning = 0x00080104;

// The loader's header of the instance (read once, then kept by its pixel store).
CDcmObject* LoaderHeader(CVDataInstanceInfo* instance)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr)
        return nullptr;
    CString caller;
    CString mode;
    CDcmObject* header = nullptr;
    // Only the delivered answer makes the header pointer usable; any other answer gives nullptr,
    // whatever the loader wrote into it. Callers therefore test for null alone.
    if (loader->Request(corbant::kLoaderRequestHeader, instance, caller, mode, reinterpret_cast<void**>(&header), 0, 0,
                        1) != corbant::kLoaderHeaderDelivered)
        return nullptr;
    return header;
}

// The header the instance's pixel store holds; the store is given back at once.
CDcmObject* StoreHeader(CVDataInstanceInfo* instance)
{
    CLImage* store = instance->GetImageData();
    CDcmObject* header = store != nullptr ? store->GetDcmObject() : nullptr;
    instance->ReleaseImageData();
    return header;
}

// For values held as text. The overload below takes values already held as doubles, so a call site
// picks its conversion by the type it passes.
CString Number(const CString& text, const CString& format)
{
    return CVDataFrameInfo::ConvertStr2NUM(text, format.GetString());
}

CString Number(double value, const CString& format)
{
    return CVDataFrameInfo::ChangeDCMInfoFormat(value, format.GetString());
}

// A null object counts as "not found", which lets callers pass a header or item they have not
// checked. AngleText relies on this when the pixel store has no header.
bool ReadText(CDcmObjectCommon* object, unsigned long tag, CString& text)
{
    return object != nullptr && object->GetValue(tag, text) == DCM_SUCCESS;
}

// The item of a per-frame sequence at the frame's position; false when there are fewer.
bool ItemAt(CDcmObject* header, unsigned long sequence, int position, CDcmItem& item)
{
    // GetValue opens the first item and GetNextValue moves on from there, so the items have to be
    // walked in order to reach a position. With position 2 the loop reads items 0, 1 and 2 and
    // leaves the third one in item. A negative position matches nothing and ends in false.
    DCMRESULT read = header->GetValue(sequence, &item);
    for (int i = 0; read == DCM_SUCCESS; ++i) {
        if (i == position)
            return true;
        read = header->GetNextValue(sequence, &item);
    }
    return false;
}

// The raw bytes of a value as text in the thread's code page, trailing blanks trimmed.
bool RawText(CDcmObject* header, unsigned long tag, CString& text)
{
    // 260 is the size used if the length query leaves the variable as it is.
    unsigned long length = 260;
    header->GetValueLength(tag, 1, &length);
    // The extra byte keeps room for the terminator when the value fills the whole length.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    int read = 0;
    // The reported count is checked against the buffer before it is used as an index for the
    // terminator below.
    if (header->GetValue(tag, static_cast<int>(length), static_cast<void*>(buffer.data()), &read) != DCM_SUCCESS || read < 0 ||
        static_cast<unsigned long>(read) > length) {
        header->GetErrorMessage();
        return false;
    }
    buffer[static_cast<size_t>(read)] = '\0';
    // The conversion takes a plain char pointer, so the text ends at the first zero byte of the
    // value, padding included.
    text.Format(L"%s", base::ToWide(buffer.data(), CP_THREAD_ACP).c_str());
    text.TrimRight();
    return true;
}

// Puts all values of a multi-valued attribute on one line: "A", "B" and "C" give "A/B/C". An
// attribute that cannot be read gives an empty string.
CString JoinedValues(CDcmObject* header, unsigned long tag)
{
    CString joined;
    CString value;
    for (DCMRESULT read = header->GetValue(tag, value); read == DCM_SUCCESS; read = header->GetNextValue(tag, value))
        joined += value + L"/";
    // Each value was added with a slash after it. The trim removes every slash at the end, so
    // empty last values leave no trace, while an empty value in the middle still shows as "A//C".
    joined.TrimRight(L'/');
    return joined;
}

// Shows a force given in newtons in the unit the server is set to, with the newtons in brackets.
// For "100" the kgf value is 10.1971621; with pounds it is multiplied again and becomes about
// 22.48.
CString CompressionForce(const CString& newtons, const CString& format)
{
    double value = 0.0;
    // Text that does not start with a number leaves value at 0.0.
    std::swscanf(newtons.GetString(), L"%lf", &value);
    double converted = value * 0.101971621;
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    // Without a server object the unit falls back to kgf.
    const bool pounds = server != nullptr && server->GetForceUnit() == 1;
    if (pounds)
        converted *= 2.204622;
    CString convertedText;
    // Twelve decimals keep the detour through text from rounding noticeably; the visible rounding
    // is left to Number and the caller's format.
    convertedText.Format(L"%.12lf", converted);
    CString text;
    text.Format(pounds ? L"%s lbs(%s N)" : L"%s kgf(%s N)", Number(convertedText, format).GetString(),
                Number(newtons, format).GetString());
    return text;
}

// Tries two sources in turn: the modifiers of the first view code item, then the partial view
// codes. It returns false, with text untouched, when neither has anything to show.
bool PartialViewText(CDcmObject* header, CString& text)
{
    CDcmItem view(1);
    if (header->GetValue(kViewCodeSequence, &view) == DCM_SUCCESS) {
        CDcmItem modifier(1);
        for (DCMRESULT read = view.GetValue(kViewModifierCodeSequence, &modifier); read == DCM_SUCCESS;
             read = view.GetNextValue(kViewModifierCodeSequence, &modifier)) {
            CString code;
            modifier.GetValue(kCodeValue, code);
            code.Trim();
            // Either of these modifier codes settles the result at once. The attribute's own value
            // is printed, or NO when it is empty, and the partial view code sequence is not
            // consulted.
            if (code.CompareNoCase(L"R-102D6") == 0 || code.CompareNoCase(L"R-102D7") == 0) {
                CString partial;
                header->GetValue(kPartialView, partial);
                text = L"PARTIAL VIEW: " + (partial.IsEmpty() ? CString(L"NO") : partial);
                return true;
            }
        }
    }
    // Replacement wording for items that carry a code but no meaning.
    static const struct {
        const wchar_t* code;
        const wchar_t* meaning;
    } kinds[] = {{L"R-404CC", L"Anterior"}, {L"R-404CE", L"Posterior"}, {L"R-42191", L"Superior"},
                 {L"R-4094A", L"Inferior"}, {L"R-404D5", L"Medial"},    {L"R-A104", L"Lateral"},
                 {L"R-A110", L"Central"}};
    CString joined;
    bool any = false;
    CDcmItem item(1);
    for (DCMRESULT read = header->GetValue(kPartialViewCodeSequence, &item); read == DCM_SUCCESS;
         read = header->GetNextValue(kPartialViewCodeSequence, &item)) {
        // Set for each item, even one that yields no wording, because the presence of an item is
        // what makes the answer YES.
        any = true;
        CString meaning;
        item.GetValue(kCodeMeaning, meaning);
        // The item's own meaning wins; the table is searched only when it is missing. A code that
        // is not in the table leaves the meaning empty and the item is skipped.
        if (meaning.IsEmpty()) {
            CString code;
            item.GetValue(kCodeValue, code);
            code.Trim();
            for (const auto& kind : kinds) {
                if (code.CompareNoCase(kind.code) == 0)
                    meaning = kind.meaning;
            }
        }
        if (meaning.IsEmpty())
            continue;
        // The slash goes in front of every wording but the first. An item with only the code
        // R-404CC followed by one with the meaning "Lateral" gives "PARTIAL VIEW: YES -
        // Anterior/Lateral".
        joined += joined.IsEmpty() ? meaning : L"/" + meaning;
    }
    if (!any)
        return false;
    text = L"PARTIAL VIEW: YES - " + joined;
    return true;
}

} // namespace dataframeoverlay

// Asks the specialised helpers first and reads the header generically only for tags none of them
// claims. A null text returns 0 at once. A null format means that numbers get an empty format
// string.
int CVDataFrameInfo::GetDICOMInfo(unsigned int tag, int fromHeader, CString* text, CString* format)
{
    using namespace dataframeoverlay;
    if (text == nullptr)
        return 0;
    CVDataInstanceInfo* instance = m_pParentInstance;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    // The helpers use the instance, its series and its study without checking them, so this test
    // must stay ahead of the calls below.
    if (tag == 0 || series == nullptr || series->GetParentStudy() == nullptr) {
        text->Empty();
        return 0;
    }
    const CString numberFormat = format != nullptr ? *format : CString();
    // The first helper that returns true ends the search. True means that the tag belongs to that
    // helper, not that it wrote something: for a missing value several branches leave the caller's
    // text as it was.
    if (PlainOverlayText(tag, fromHeader, *text, numberFormat) || LabelledOverlayText(tag, *text, numberFormat) ||
        FrameOverlayText(tag, *text))
        return 1;
    // Must start at 1, because HeaderOverlayText can return true before it sets the result, when
    // the modality rules the tag out.
    int result = 1;
    if (HeaderOverlayText(tag, *text, numberFormat, result))
        return result;
    CDcmObject* header = LoaderHeader(instance);
    if (header == nullptr)
        return 0;
    CString value;
    bool read = false;
    try {
        // An exception here is traced and leaves read false, so the raw read below still gets its
        // turn.
        read = header->GetValue(tag, value) == DCM_SUCCESS;
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[DCMOBJ] Exception - parsing DICOM [%d]\n", static_cast<int>(tag));
    }
    if (read) {
        *text = numberFormat.IsEmpty() ? value : Number(value, numberFormat);
        return 1;
    }
    try {
        // Second attempt, for values that could not be read as text. The bytes are shown as they
        // are, without the number format.
        if (RawText(header, tag, value)) {
            *text = value;
            return 1;
        }
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[DCMOBJ] Exception - get value from DICOM [%d]\n", static_cast<int>(tag));
        return 0;
    }
    return 1;
}

// Handles the tags that are printed without a label. Returning false passes the tag on to the next
// helper. The fromHeader argument matters only for the table at the end; the switch answers from
// the records whatever its value.
bool CVDataFrameInfo::PlainOverlayText(unsigned int tag, int fromHeader, CString& text, const CString& format)
{
    (void)format;
    CVDataInstanceInfo* instance = m_pParentInstance;
    const CVInstanceAttributes attributes = instance->Attributes();
    const CVInstanceIdentity identity = instance->Identity();
    CVDataSeriesInfo* series = instance->GetParentSeries();
    CVDataStudyInfo* study = series->GetParentStudy();
    switch (tag) {
    case 0x00080008: text = attributes.GetImageType(); return true;
    case 0x00081010: text = series->Attributes().GetStationName(); return true;
    case 0x00100020: text = study->GetPatientID(); return true;
    case 0x00100040: text = study->Record().GetPatientSex(); return true;
    case 0x00101000: text = study->Record().GetOtherPatientID(); return true;
    case 0x00101010: text = study->Record().GetPatientAge(); return true;
    case 0x00180010: text = attributes.GetContrastBolusAgent(); return true;
    case 0x00180020: text = attributes.GetScanningSequence(); return true;
    case 0x00180021: text = attributes.GetSequenceVariant(); return true;
    case 0x00180022: text = attributes.GetScanOption(); return true;
    case 0x00180024: text = attributes.GetSequenceName(); return true;
    case 0x00180025: text = attributes.GetAngioFlag(); return true;
    case 0x00180084: text = attributes.GetImageFrequency(); return true;
    case 0x00180091: text = attributes.GetEchoTrainLength(); return true;
    case 0x00180093: text = attributes.GetPercentSampling(); return true;
    case 0x00180094: text = attributes.GetPercentPhase(); return true;
    case 0x00181088: text = attributes.GetHeartRate(); return true;
    case 0x00181151: text = attributes.GetXRayTubeCurrent(); return true;
    case 0x00181251: text = attributes.GetTransmitCoil(); return true;
    case 0x00181312: text = attributes.GetPhaseEncodingDir(); return true;
    case 0x00200012: text = attributes.GetAcqNo(); return true;
    case 0x00200060: text = attributes.GetLaterality(); return true;
    case 0x00204000: text = attributes.GetImageComment(); return true;
    case 0x00082120: text.Format(L"%s", attributes.GetStageName().GetString()); return true;
    case 0x00082122: text.Format(L"%s", attributes.GetStageNo().GetString()); return true;
    case 0x00082124: text.Format(L"%s", attributes.GetNoOfStage().GetString()); return true;
    case 0x00082128: text.Format(L"%s", attributes.GetViewNo().GetString()); return true;
    case 0x0008212A: text.Format(L"%s", attributes.GetNoOfViewInStage().GetString()); return true;
    case 0x00082144: text.Format(L"%d", attributes.GetDisplayFrameRate()); return true;
    case 0x00181063: text.Format(L"%s", attributes.GetFrameTime().GetString()); return true;
    // Rows are the height, cy, and columns the width, cx.
    case 0x00280010: text.Format(L"%d", static_cast<int>(instance->GetImageSize().cy)); return true;
    case 0x00280011: text.Format(L"%d", static_cast<int>(instance->GetImageSize().cx)); return true;
    // One stored date-time serves two tags: the date part is cut from it here and the time part
    // under 0x00080030. The series, acquisition and image times are paired in the same way.
    case 0x00080020: text = ReformDate(study->GetStudyDate(), 0); return true;
    case 0x00080021: text = ReformDate(series->Attributes().GetSeriesDate(), 0); return true;
    case 0x00080022: text = ReformDate(attributes.GetAcqDttm(), 0); return true;
    case 0x00080023: text = ReformDate(identity.GetImageTime(), 0); return true;
    case 0x0008002A:
        text.Format(L"%s %s", ReformDate(attributes.GetAcqDttm(), 0).GetString(),
                    ReformTime(attributes.GetAcqDttm(), 0).GetString());
        return true;
    case 0x00080030: text = ReformTime(study->GetStudyDate(), 0); return true;
    case 0x00080031: text = ReformTime(series->Attributes().GetSeriesDate(), 0); return true;
    case 0x00080032: text = ReformTime(attributes.GetAcqDttm(), 0); return true;
    case 0x00080033: text = ReformTime(identity.GetImageTime(), 0); return true;
    case 0x00100030: text = ReformDate(study->Record().GetPatientBirthDate(), 0); return true;
    default: break;
    }
    // Tags whose value the caller may ask for from either the record or the header. The table is
    // built on each call that gets past the switch, so all its getters run even when the tag is
    // not listed.
    const struct {
        unsigned int tag;
        CString value;
    } either[] = {
        {0x00080060, series->GetRealModality()},      {0x00080070, series->Attributes().GetManufacturer()},
        {0x00080080, study->Record().GetInstitution()},        {0x00080090, series->Attributes().GetReferringPhysician()},
        {0x00081030, study->GetStudyDescription()},   {0x0008103E, series->GetSeriesDescription()},
        {0x00081070, study->Record().GetOperator()},           {0x00081090, series->Attributes().GetModelName()},
        {0x00101030, study->Record().GetPatientWeight()},      {0x00180023, attributes.GetAcquisitionType()},
        {0x00181050, series->Attributes().GetSpatialResolution()}, {0x00185100, series->Attributes().GetPatientPosition()},
        {0x00200010, study->Record().GetStudyID()},
    };
    for (const auto& entry : either) {
        if (entry.tag != tag)
            continue;
        if (fromHeader == 0) {
            text = entry.value;
        } else {
            // With fromHeader set, the header alone counts: if it is missing or the read fails,
            // the text becomes empty and the record's value is not used instead.
            CDcmObject* header = dataframeoverlay::LoaderHeader(instance);
            CString value;
            text = header != nullptr && header->GetValue(tag, value) == DCM_SUCCESS ? value : CString();
        }
        return true;
    }
    return false;
}

// Handles the tags that are shown with a label or in a composed form. It returns false only for
// tags outside the switch.
bool CVDataFrameInfo::LabelledOverlayText(unsigned int tag, CString& text, const CString& format)
{
    using dataframeoverlay::Number;
    CVDataInstanceInfo* instance = m_pParentInstance;
    const CVInstanceAttributes attributes = instance->Attributes();
    const CVInstanceIdentity identity = instance->Identity();
    CVDataSeriesInfo* series = instance->GetParentSeries();
    CVDataStudyInfo* study = series->GetParentStudy();
    // The value decides whether anything is printed and shown is what gets printed, so a formatted
    // number cannot hide that the source was empty. Accession number "A17" gives "Acc:A17"; an
    // empty one leaves text alone. True is returned in both cases to keep the tag from reaching
    // the generic header read.
    const auto labelled = [&text](const wchar_t* label, const CString& value, const CString& shown) {
        if (!value.IsEmpty())
            text = label + shown;
        return true;
    };
    // The same for numbers, with exactly 0.0 standing for "no value": a gantry tilt of 0 prints
    // nothing.
    const auto nonZero = [&text](const wchar_t* label, double value, const CString& shown) {
        if (value != 0.0)
            text = label + shown;
        return true;
    };
    switch (tag) {
    case 0x00080050: return labelled(L"Acc:", study->Record().GetAccessionNo(), study->Record().GetAccessionNo());
    // One frame kind is shown one higher than its stored number: with m_nFrameKind 1, number 4
    // prints "Frm : 5"; with any other kind it prints "Frm : 4".
    case 0x00081160: text.Format(L"Frm : %d", m_nFrameNumber + (m_nFrameKind == 1 ? 1 : 0)); return true;
    case 0x00100010:
        // The component name takes precedence when the record has one.
        text = study->Record().GetCompName().IsEmpty() ? study->GetPatientName() : study->Record().GetCompName();
        return true;
    case 0x00180050: return nonZero(L"SL : ", m_dSliceThickness, Number(m_dSliceThickness, format));
    // The voltage as the file writes it unless a format is asked for; none, no label.
    case 0x00180060: {
        CString kvp = m_strKVP;
        kvp.Trim();
        return labelled(L"kV:", kvp, format.IsEmpty() ? kvp : Number(kvp, format));
    }
    case 0x00180080:
        return labelled(L"TR ", attributes.GetRepetitionTime(), Number(attributes.GetRepetitionTime(), format));
    case 0x00180081: return labelled(L"TE ", identity.GetEchoTime(), Number(identity.GetEchoTime(), format));
    case 0x00180082: text = Number(attributes.GetInversionTime(), format); return true;
    case 0x00180083:
        return labelled(L"AC ", attributes.GetNumOfAverage(), Number(attributes.GetNumOfAverage(), format));
    case 0x00180087: text.Format(L"%s", Number(series->Attributes().GetMagneticFieldStrength(), format).GetString()); return true;
    case 0x00180088:
        return nonZero(L"sp", attributes.GetSpaceBetween(), Number(attributes.GetSpaceBetween(), format));
    case 0x00181100: {
        double diameter = 0.0;
        std::swscanf(m_strReconstructionDiameter.GetString(), L"%lf", &diameter);
        // Without a format the stored text is shown unchanged, so its original digits survive; the
        // parsed number is used only when a format is given.
        text = format.IsEmpty() ? m_strReconstructionDiameter : Number(diameter, format);
        return true;
    }
    case 0x00181120: return nonZero(L"GT : ", m_dGantryTilt, Number(m_dGantryTilt, format));
    // The empty label is deliberate use of nonZero for its zero check alone: the height appears
    // bare, or not at all when it is 0.
    case 0x00181130: return nonZero(L"", m_dTableHeight, Number(m_dTableHeight, format));
    case 0x00181150:
        return labelled(L"TI ", attributes.GetExposureTime(), Number(attributes.GetExposureTime(), format) + L" ms");
    case 0x00181152: return labelled(L"mAs:", attributes.GetExposure(), attributes.GetExposure());
    case 0x00181250: return labelled(L"RC ", attributes.GetReceivingCoil(), attributes.GetReceivingCoil());
    case 0x00181310: return labelled(L"Mat ", attributes.GetAcquisitionMatrix(), attributes.GetAcquisitionMatrix());
    case 0x00181314: return labelled(L"FA ", attributes.GetFlipAngle(), attributes.GetFlipAngle());
    case 0x00186000:
        return labelled(L"Sens:", attributes.GetSensitivityf(), Number(attributes.GetSensitivityf(), format));
    case 0x00200011: text = L"Srs:" + series->GetSeriesNO(); return true;
    case 0x00200013: text.Format(L"Img:%d", instance->GetInstanceNo()); return true;
    case 0x00200032:
        text.Format(L"%s X %s X %s", Number(m_position.x, format).GetString(), Number(m_position.y, format).GetString(),
                    Number(m_position.z, format).GetString());
        return true;
    case 0x00201041:
        return nonZero(L"SP : ", attributes.GetSliceLocation(), Number(attributes.GetSliceLocation(), format));
    case 0x00209056: text.Format(L"Stack ID : %d", m_nStackID); return true;
    case 0x00209057: text.Format(L"In Stack Position : %d", m_nInStackPositionNumber); return true;
    case 0x00209128: text.Format(L"Temporal Position : %d", m_nTemporalPositionIndex); return true;
    // Always two decimals; the caller's format has no effect here.
    case 0x00280030: text.Format(L"Pixel spacing(%.2f,%.2f)", m_pixelSpace.x, m_pixelSpace.y); return true;
    default: return false;
    }
}

// Builds the text for one positioner angle: the instance's angle, or the header's if the instance
// has none, plus this frame's increment. An empty result means that no angle was found, and
// FrameOverlayText then leaves the caller's text alone.
CString CVDataFrameInfo::AngleText(bool primary)
{
    using namespace dataframeoverlay;
    CVDataInstanceInfo* instance = m_pParentInstance;
    // The image data stays held until the end of the method because the header taken from it is
    // read in two places below.
    CLImage* store = instance->GetImageData();
    CDcmObject* header = store != nullptr ? store->GetDcmObject() : nullptr;
    const CVInstanceAttributes attributes = instance->Attributes();
    CString angleText = primary ? attributes.GetPositionPriAngle() : attributes.GetPositionSecAngle();
    if (angleText.IsEmpty() && header != nullptr)
        ReadText(header, primary ? 0x00181510 : 0x00181511, angleText);
    CString text;
    if (!angleText.IsEmpty()) {
        const CString& increment = primary ? m_strPrimaryAngleIncrement : m_strSecondaryAngleIncrement;
        // The base angle is common to the instance and the increment belongs to the frame. A
        // primary angle of -30 with an increment of 4.5 gives -25.5, which prints as "RAO 25.5".
        const double angle = corbant::ToDouble(angleText) + corbant::ToDouble(increment);
        CString positioner;
        // For mammography the angle is printed in whole degrees with its sign. For other
        // positioners the sign turns into the direction label, hence the absolute value; zero
        // counts as LAO or CRA.
        if (ReadText(header, kPositionerType, positioner) && positioner.Trim() == L"MAMMOGRAPHIC")
            text.Format(L"%.0lf%s", angle, L" deg");
        else if (primary)
            text.Format(angle < 0.0 ? L"RAO %2.1f" : L"LAO %2.1f", std::fabs(angle));
        else
            text.Format(angle < 0.0 ? L"CAU %2.1f" : L"CRA %2.1f", std::fabs(angle));
    }
    // The single exit after GetImageData, so the release is reached whether or not an angle was
    // found.
    instance->ReleaseImageData();
    return text;
}

// Handles the tags that need the frame's own data or a search through the header. Returning true
// claims the tag even if nothing was found and text is unchanged.
bool CVDataFrameInfo::FrameOverlayText(unsigned int tag, CString& text)
{
    using namespace dataframeoverlay;
    CVDataInstanceInfo* instance = m_pParentInstance;
    CVDataSeriesInfo* series = instance->GetParentSeries();
    switch (tag) {
    case 0x00181030: {
        if (!instance->Attributes().GetProtocolName().IsEmpty()) {
            text = instance->Attributes().GetProtocolName();
            return true;
        }
        CString value;
        // The header is loaded only if the series has a protocol name; otherwise the answer is an
        // empty text without a load.
        CDcmObject* header = series->GetSeriesProtocolName().IsEmpty() ? nullptr : LoaderHeader(instance);
        if (header != nullptr && ReadText(header, kProtocolName, value))
            instance->Attributes().SetProtocolName(value);
        text = header != nullptr ? value : CString();
        return true;
    }
    case 0x00185101: {
        CLImage* store = instance->GetImageData();
        CDcmObject* header = store != nullptr ? store->GetDcmObject() : nullptr;
        CString positioner;
        CString view;
        if (header != nullptr) {
            // The header's view position is used for mammography only. For other positioners, or
            // when that read yields nothing, the instance's own view position is shown.
            if (ReadText(header, kPositionerType, positioner) && positioner.Trim() == L"MAMMOGRAPHIC")
                ReadText(header, kViewPosition, view);
            text = view.IsEmpty() ? instance->Attributes().GetViewPos() : view;
        }
        instance->ReleaseImageData();
        return true;
    }
    case 0x00181510:
    case 0x00181511: {
        const CString angle = AngleText(tag == 0x00181510);
        if (!angle.IsEmpty())
            text = angle;
        return true;
    }
    case 0xFFFEFFFE: {
        // Pixel spacing times pixel count gives the extent on each axis: 0.5 with 512 columns and
        // 512 rows prints "FoV 256 x 256". Missing spacing makes the product 0 and empties the
        // text.
        const float width = static_cast<float>(m_pixelSpace.x) * static_cast<float>(instance->GetImageSize().cx);
        const float height = static_cast<float>(m_pixelSpace.y) * static_cast<float>(instance->GetImageSize().cy);
        if (width * height > 0.0f)
            text.Format(L"FoV %.0f x %.0f", width, height);
        else
            text.Empty();
        return true;
    }
    case 0x00209157: {
        const CString current = instance->Identity().GetCurDimUID();
        for (const _DIMENSION_SORT& sort : m_dimensionSorts) {
            // With no current dimension UID the first entry is taken; otherwise only the entry
            // with that UID qualifies.
            if (!current.IsEmpty() && sort.strDimensionUID != current)
                continue;
            text = L"DIV : ";
            for (const int value : sort.values) {
                CString part;
                // Every value is followed by a slash, the last one too: 1 and 2 print as "DIV :
                // 1/2/".
                part.Format(L"%d/", value);
                text += part;
            }
            break;
        }
        return true;
    }
    default: break;
    }
    // Below this point only these four tags remain, and the label choice further down depends on
    // that.
    if (tag != 0x00189151 && tag != 0x00209153 && tag != 0x00541300 && tag != 0x00200062)
        return false;
    // The header already held by the pixel store is preferred; the loader is asked only when there
    // is none.
    CDcmObject* header = StoreHeader(instance);
    if (header == nullptr)
        header = LoaderHeader(instance);
    if (tag == 0x00200062) {
        // The laterality is kept in the frame once found, so later calls skip the search. The
        // plain attribute is tried first and the frame anatomy item second. If both fail the
        // member stays empty and the next call searches again.
        if (m_strLaterality.IsEmpty() && header != nullptr) {
            CString value;
            CDcmItem anatomy(1);
            if (header->GetValue(0x00200062, value) == DCM_SUCCESS)
                m_strLaterality = value;
            else if (GetEnhancedSequenceValue(header, kFrameAnatomySequence, &anatomy) == DCM_SUCCESS &&
                     ReadText(&anatomy, kFrameLaterality, value) && value != m_strLaterality)
                m_strLaterality = value;
        }
        text = m_strLaterality;
        return true;
    }
    const wchar_t* label = tag == 0x00189151 ? L"Frame Reference DateTime : "
                                             : (tag == 0x00209153 ? L"Trigger Delay Time : " : L"Frame Reference Time : ");
    if (header == nullptr) {
        ZeltoTraceEx(L"[ CVDataFrameInfo ] Error - Header is NULL!\n");
        text = CString(label) + L"Error";
        return true;
    }
    CString value;
    CDcmItem item(1);
    // Read as a double, unlike the two tags below, first from the top level of the header and then
    // from the cardiac synchronization item. A delay of 12.5 prints as 12.500000.
    if (tag == 0x00209153) {
        double delay = 0.0;
        bool found = header->GetValue(tag, &delay) == DCM_SUCCESS;
        if (!found && GetEnhancedSequenceValue(header, kCardiacSynchronizationSequence, &item) == DCM_SUCCESS)
            found = item.GetValue(tag, &delay) == DCM_SUCCESS;
        if (found)
            text.Format(L"Trigger Delay Time : %f", delay);
        return true;
    }
    // For 0x00189151 the first eight characters are the date and the rest the time:
    // "20240131101530" splits into "20240131" and "101530".
    if (ReadText(header, tag, value)) {
        text = tag == 0x00189151 ? CString(label) + ReformDate(value.Left(8), 1) + L"," + ReformTime(value.Mid(8), 1)
                                 : CString(label) + ReformTime(value.Left(8), 1);
    } else if (GetEnhancedSequenceValue(header, kFrameContentSequence, &item) == DCM_SUCCESS &&
               ReadText(&item, tag, value)) {
        text = CString(label) + value;
    }
    return true;
}

// Handles tags that are answered from the loader's header and need a unit, a conversion or a
// sequence. It returns whether the tag is one of them; result receives what GetDICOMInfo is to
// return, 0 when the attribute could not be read.
bool CVDataFrameInfo::HeaderOverlayText(unsigned int tag, CString& text, const CString& format, int& result)
{
    using namespace dataframeoverlay;
    static const unsigned int plain[] = {0x00080081, 0x00181000, 0x00181008, 0x00181160, 0x00181191,
                                         0x0018700A, 0x0018700C, 0x00187050};
    // The number flag tells whether the value goes through the caller's format before the unit is
    // added; without it the text from the header is kept as it is.
    static const struct {
        unsigned int tag;
        const wchar_t* unit;
        bool number;
    } units[] = {{0x00181153, L" uAs", false}, {0x001811A0, L" mm", true}, {0x00181405, L" exp", true},
                 {0x00408302, L" mGy", true}};
    bool known = tag == 0x00181020 || tag == 0x001811A2 || tag == 0x00281350 || tag == 0x00400316 ||
                 tag == 0x00180031 || tag == 0x00181074 || tag == 0x00181078 || tag == 0x00189332;
    for (const unsigned int entry : plain)
        known = known || entry == tag;
    for (const auto& entry : units)
        known = known || entry.tag == tag;
    // Unlisted tags must leave here with false, since that is what sends them to the generic read
    // in GetDICOMInfo.
    if (!known)
        return false;
    CVDataInstanceInfo* instance = m_pParentInstance;
    const CString modality = instance->GetParentSeries()->GetRealModality();
    const bool radiopharmaceutical = tag == 0x00180031 || tag == 0x00181074 || tag == 0x00181078;
    // The modality tests come before the header is requested, so a tag that does not apply costs
    // no load. The text is emptied, so nothing from an earlier call stays on screen.
    if (radiopharmaceutical && modality != L"NM" && modality != L"PT") {
        text.Empty();
        return true;
    }
    if (tag == 0x00189332 && modality != L"CT") {
        text.Empty();
        return true;
    }
    CDcmObject* header = LoaderHeader(instance);
    result = 1;
    if (header == nullptr)
        return true;
    CString value;
    if (radiopharmaceutical || tag == 0x00189332) {
        CDcmItem item(1);
        if (ItemAt(header, tag == 0x00189332 ? kCTExposureSequence : kRadiopharmaceuticalSequence, m_nFrameIndex, item) &&
            ReadText(&item, tag, value))
            text = value;
        return true;
    }
    if (tag == 0x00281350) {
        PartialViewText(header, text);
        return true;
    }
    if (tag == 0x00181020) {
        CString first;
        // This read only establishes whether the attribute exists. JoinedValues starts again from
        // the first value, so none is lost.
        const bool read = header->GetValue(tag, first) == DCM_SUCCESS;
        value = JoinedValues(header, tag);
        result = read ? 1 : 0;
        if (read)
            text = value;
        return true;
    }
    // The raw read is a second chance for this one tag; for the others a failed text read is
    // final.
    const bool read = ReadText(header, tag, value) || (tag == 0x00181008 && RawText(header, tag, value));
    result = read ? 1 : 0;
    if (!read)
        return true;
    if (tag == 0x001811A2) {
        text = CompressionForce(value, format);
    } else if (tag == 0x00400316) {
        double dose = 0.0;
        std::swscanf(value.GetString(), L"%lf", &dose);
        CString scaled;
        // The stored dose is multiplied by 100 to give mGy: "0.015" becomes "1.500000", which
        // Number then shapes with the caller's format.
        scaled.Format(L"%lf", dose * 100.0);
        text = Number(scaled, format) + L" mGy";
    } else {
        text = value;
        // Tags from the plain list match no entry here and keep the bare value assigned above.
        for (const auto& entry : units) {
            if (entry.tag == tag)
                text = (entry.number ? Number(value, format) : value) + entry.unit;
        }
    }
    return true;
}
