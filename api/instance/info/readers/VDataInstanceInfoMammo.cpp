// Mammography, tomosynthesis and dental attributes of an instance: view codes and special
// views, the thumbnail's orientation, the radiographic magnification, the mammography type,
// and the tooth codes of a full-mouth template.
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVLoader.h"
#include "api/config/VProperties.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

namespace instanceinfomammo {

// Each tag packs the group into the high 16 bits and the element into the low 16, so 0x00080100 is
// (0008,0100).
constexpr unsigned long kCodeValue = 0x00080100;
constexpr unsigned long kMediaStorageSOPClassUID = 0x00020002;
constexpr unsigned long kPresentationIntentType = 0x00080068;
constexpr unsigned long kManufacturer = 0x00080070;
constexpr unsigned long kAnatomicRegionSequence = 0x00082218;
constexpr unsigned long kAnatomicRegionModifierSequence = 0x00082220;
constexpr unsigned long kPrimaryAnatomicStructureSequence = 0x00082228;
constexpr unsigned long kDistanceSourceToDetector = 0x00181110;
constexpr unsigned long kDistanceSourceToPatient = 0x00181111;
constexpr unsigned long kEstimatedMagnification = 0x00181114;
constexpr unsigned long kImagerPixelSpacing = 0x00181164;
constexpr unsigned long kPatientOrientation = 0x00200020;
constexpr unsigned long kImageLaterality = 0x00200062;
constexpr unsigned long kFrameAnatomySequence = 0x00209071;
constexpr unsigned long kFrameLaterality = 0x00209072;
constexpr unsigned long kPixelSpacing = 0x00280030;
constexpr unsigned long kViewCodeSequence = 0x00540220;
constexpr unsigned long kViewModifierCodeSequence = 0x00540222;
constexpr unsigned long kSharedFunctionalGroups = 0x52009229;
constexpr unsigned long kDentalSlide = 0x00151011;

constexpr const wchar_t* kMammographyClass = L"1.2.840.10008.5.1.4.1.1.1.2";
constexpr const wchar_t* kTomosynthesisClass = L"1.2.840.10008.5.1.4.1.1.13.1.3";
constexpr const wchar_t* kCTClass = L"1.2.840.10008.5.1.4.1.1.2";

CString Trimmed(CString text)
{
    text.Trim();
    return text;
}

CString TrimmedRight(CString text)
{
    text.TrimRight();
    return text;
}

// The FDI tooth code of the two digits after "T-54" of an anatomic structure code; 0 for
// digits outside the table.
int ToothCodeOf(int n)
{
    // The second range below starts again at the first entry: 53 to 59 reach indexes 0 to 6 and 61
    // to 70 indexes 0 to 9, so neither leaves the ten entries.
    static const int deciduousUpper[] = {51, 52, 53, 54, 55, 61, 62, 63, 64, 65};
    // Upper right and lower left count down, the other two permanent quadrants count up: 21 gives
    // 18, 28 gives 11, 29 gives 21, 37 gives 38 and 45 gives 41.
    if (n >= 21 && n <= 28)
        return 18 - (n - 21);
    if (n >= 29 && n <= 36)
        return 21 + (n - 29);
    if (n >= 37 && n <= 44)
        return 38 - (n - 37);
    if (n >= 45 && n <= 52)
        return 41 + (n - 45);
    if (n >= 53 && n <= 59)
        return deciduousUpper[n - 53];
    if (n >= 61 && n <= 70)
        return deciduousUpper[n - 61];
    if (n >= 71 && n <= 75)
        return 81 + (n - 71);
    if (n >= 76 && n <= 80)
        return 71 + (n - 76);
    return 0;
}

// The two digits after "T-54"; -1 when they are not two digits.
int StructureDigits(const CString& code)
{
    // The length test comes first so that indexes 4 and 5 exist. "T-54210" gives 21, which
    // ToothCodeOf turns into 18; the -1 for a shorter code falls through its ranges to 0.
    if (code.GetLength() < 6 || !std::iswdigit(code[4]) || !std::iswdigit(code[5]))
        return -1;
    return (code[4] - L'0') * 10 + (code[5] - L'0');
}

// Compares the whole text, case included, so a list of several codes such as "13:23:" does not
// match the entry "13:". The count must not exceed the length of the array passed in.
bool EqualsAny(const CString& text, const wchar_t* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (text == list[i])
            return true;
    }
    return false;
}

// Whether the text holds one of the codes with its ":".
bool ContainsCode(const CString& text, int first, int last, int skip)
{
    for (int code = first; code <= last; ++code) {
        // A skip of 0 leaves nothing out, because the ranges passed in start at 11 or higher.
        if (code == skip)
            continue;
        CString written;
        written.Format(L"%d:", code);
        if (text.Find(written) >= 0)
            return true;
    }
    return false;
}

} // namespace instanceinfomammo

// Asks the viewer's loader for this instance's header. Null comes back both when there is no
// loader and when it answers with another status than delivered, so callers must test the result
// before use.
CDcmObject* CVInstanceReaders::RequestHeaderFromLoader(int code)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr)
        return nullptr;
    CString caller;
    CString mode;
    CDcmObject* header = nullptr;
    if (loader->Request(code, &m_info, caller, mode, reinterpret_cast<void**>(&header), 0, 0, 1) !=
        corbant::kLoaderHeaderDelivered)
        return nullptr;
    return header;
}

// Fills the mammography attributes from a header; a null header changes nothing. ReadViewCodes has
// to run before OrientThumbnail, which needs the view code and the laterality it stores.
void CVInstanceReaders::UpdateMammoInfo(CDcmObject* header)
{
    if (header == nullptr)
        return;
    ReadViewCodes(header);
    ComputeMagnification(header);
    OrientThumbnail(header);
    m_record.SettleRare();
}

// Texts already in the record win: each is read from the header only while it is still empty. The
// view code is kept in m_strGantryAngle, which the other methods here test to learn whether a view
// is known.
void CVInstanceReaders::ReadViewCodes(CDcmObject* header)
{
    using namespace instanceinfomammo;
    CString text;
    if (m_record.ReadRare().m_strPresentationIntentType.IsEmpty() &&
        header->GetValue(kPresentationIntentType, text) == DCM_SUCCESS)
        m_record.WriteRare().m_strPresentationIntentType = Trimmed(text);
    if (m_record.ReadRare().m_strImageLaterality.IsEmpty()) {
        if (header->GetValue(kImageLaterality, text) == DCM_SUCCESS) {
            m_record.WriteRare().m_strImageLaterality = Trimmed(text);
        } else {
            // Without an image laterality at the top level, it is looked up as the frame
            // laterality inside the frame anatomy item of the shared functional groups. All three
            // reads must succeed, otherwise the laterality stays empty.
            CDcmItem shared(1);
            CDcmItem anatomy(1);
            if (header->GetValue(kSharedFunctionalGroups, &shared) == DCM_SUCCESS &&
                shared.GetValue(kFrameAnatomySequence, &anatomy) == DCM_SUCCESS &&
                anatomy.GetValue(kFrameLaterality, text) == DCM_SUCCESS)
                m_record.WriteRare().m_strImageLaterality = Trimmed(text);
        }
    }
    // The special views below are appended, not replaced. Leaving here once a view code is stored
    // keeps a second pass from adding the same modifiers again.
    if (!m_record.ReadRare().m_strGantryAngle.IsEmpty())
        return;
    CDcmItem view(1);
    if (header->GetValue(kViewCodeSequence, &view) != DCM_SUCCESS || view.GetValue(kCodeValue, text) != DCM_SUCCESS)
        return;
    m_record.WriteRare().m_strGantryAngle = Trimmed(text);
    CDcmItem modifier(1);
    // The modifiers are nested in the view item, not in the header, so both the first and the
    // following reads go through view. A modifier without a code value is passed over and the loop
    // goes on.
    for (DCMRESULT read = view.GetValue(kViewModifierCodeSequence, &modifier); read == DCM_SUCCESS;
         read = view.GetNextValue(kViewModifierCodeSequence, &modifier)) {
        if (modifier.GetValue(kCodeValue, text) == DCM_SUCCESS)
            m_record.m_specialViewTypes.push_back(Trimmed(text));
    }
}

// Sets the magnification factor, with 1.0 meaning none. It is worked out only if the maker's rule
// applies, or if the imager spacing was read and the pixel spacing is missing or zero. An
// estimated factor in the header takes precedence over the ratio of the two distances.
void CVInstanceReaders::ComputeMagnification(CDcmObject* header)
{
    using namespace instanceinfomammo;
    double imager[2] = {0.0, 0.0};
    const bool imagerRead = header->GetValue(kImagerPixelSpacing, &imager[0]) == DCM_SUCCESS &&
                            header->GetNextValue(kImagerPixelSpacing, &imager[1]) == DCM_SUCCESS;
    double spacing[2] = {0.0, 0.0};
    // Starts as true so that an absent pixel spacing counts as zero. If only the first value can
    // be read, the second stays 0.0 and the result is the same.
    bool spacingZero = true;
    if (header->GetValue(kPixelSpacing, &spacing[0]) == DCM_SUCCESS) {
        header->GetNextValue(kPixelSpacing, &spacing[1]);
        spacingZero = spacing[0] == 0.0 || spacing[1] == 0.0;
    }
    const bool spacingCondition = imagerRead && spacingZero;
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    const bool option = server != nullptr && server->GetGEMagnificationOption() != 0;
    // The maker's rule only for a Manufacturer that was read and matches: an unreadable one
    // says nothing about who made the image.
    CString manufacturer;
    const bool geRule =
        option && header->GetValue(kManufacturer, manufacturer) == DCM_SUCCESS && manufacturer == L"GE MEDICAL SYSTEMS";
    if (!geRule && !spacingCondition) {
        m_record.m_dMagFactor = 1.0;
        return;
    }
    // Under the maker's rule, an imager spacing that differs from 0.1 in both directions forces
    // the factor to 1.0. With 0.1 in either direction the header's factor is used: an estimate of
    // 1.8 gives 1.8 at 0.1, but 1.0 at 0.094 in both directions. An imager spacing that was not
    // read is 0.0 and so counts as different.
    const bool writtenAsMeasured = geRule && imager[0] != 0.1 && imager[1] != 0.1;
    double estimated = 0.0;
    double toDetector = 0.0;
    double toPatient = 0.0;
    // The presence of the estimate picks this branch, not its value. An estimate of zero or less
    // leaves the factor as it was and does not lead on to the distances.
    if (header->GetValue(kEstimatedMagnification, &estimated) == DCM_SUCCESS) {
        if (writtenAsMeasured)
            m_record.m_dMagFactor = 1.0;
        else if (estimated > 0.0)
            m_record.m_dMagFactor = estimated;
    } else if (header->GetValue(kDistanceSourceToDetector, &toDetector) == DCM_SUCCESS &&
               header->GetValue(kDistanceSourceToPatient, &toPatient) == DCM_SUCCESS) {
        // Both distances must be positive, which also rules out a division by zero. For example,
        // 660 to the detector and 330 to the patient give 2.0.
        if (toDetector > 0.0 && toPatient > 0.0)
            m_record.m_dMagFactor = toDetector / toPatient;
        if (writtenAsMeasured)
            m_record.m_dMagFactor = 1.0;
    } else {
        m_record.m_dMagFactor = 1.0;
    }
}

// Derives the thumbnail's flip and rotation from the patient orientation and the laterality.
// Without a view code or a laterality the two thumbnail values keep what they held.
void CVInstanceReaders::OrientThumbnail(CDcmObject* header)
{
    using namespace instanceinfomammo;
    CString value;
    if (header->GetValue(kPatientOrientation, value) == DCM_SUCCESS) {
        m_record.WriteRare().m_strPatientOrientation1 = TrimmedRight(value);
        if (header->GetNextValue(kPatientOrientation, value) == DCM_SUCCESS)
            m_record.WriteRare().m_strPatientOrientation2 = TrimmedRight(value);
    }
    const RareTexts& rare = m_record.ReadRare();
    // The laterality of the image itself goes first; m_strLaterality stands in only while that is
    // empty.
    const CString lat = rare.m_strImageLaterality.IsEmpty() ? rare.m_strLaterality : rare.m_strImageLaterality;
    if (!m_record.ReadRare().m_strGantryAngle.IsEmpty() && !lat.IsEmpty()) {
        // Stays 0, meaning no inversion, when the property manager or the "Mammo" properties are
        // not available.
        int option = 0;
        if (auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager)) {
            if (CVProperties* mammo = properties->GetProperties(L"Mammo"))
                mammo->GetProperty(corbant::kPropertyMammoMirror, &option, nullptr);
        }
        const CString& first = m_record.ReadRare().m_strPatientOrientation1;
        const CString& second = m_record.ReadRare().m_strPatientOrientation2;
        // A right image whose rows run towards A, or a left one whose rows run towards P, gets
        // mirrored. The option swaps the outcome for both sides.
        int mirror = (lat == L"R" && first == L"A") || (lat == L"L" && first == L"P") ? 1 : 0;
        if (option != 0)
            mirror = 1 - mirror;
        int rotated = 0;
        // The column direction decides the half turn: a direction starting with H, or one that
        // names the image's own side. For lat L, a second value of "L" rotates and "R" does not.
        if (second == L"HR" || second == L"HL" || second == L"H" ||
            ((second == L"L" || second == L"R") && second == lat)) {
            rotated = 1;
            m_record.m_nThumbRotate = 180;
        }
        // A half turn also reverses left and right, so it cancels a wanted mirror. For lat R with
        // "A" and "H", mirror and rotated are both 1 and the flip is 0 with a rotation of 180;
        // with "F" instead of "H" the flip is 1 without rotation.
        m_record.m_nThumbFlip = rotated ^ mirror;
    }
    if (m_record.m_strSOPClassUID.Get().CompareNoCase(kTomosynthesisClass) == 0) {
        CVDataStudyInfo* study = m_record.m_pParentStudy;
        // For tomosynthesis the thumbnail's orientation also becomes the old and original one,
        // unless a parent study exists and its ignore setting is 0. This happens even when the
        // block above was passed over, and then copies the values already there.
        if (study == nullptr || study->Record().IsIgnoreTomoVerifiedOrientation() != 0) {
            m_record.m_nOldFlip = m_record.m_nOriginalFlip = m_record.m_nThumbFlip;
            m_record.m_nOldRotate = m_record.m_nOriginalRotate = m_record.m_nThumbRotate;
        }
    }
}

// Classifies the instance from texts already in the record: 0 for the mammography class, 1 for
// tomosynthesis, 2 for others. The CT class first keeps its present type, since only the image
// type can tell whether it is a tomosynthesis.
void CVInstanceReaders::UpdateHeaderInfo()
{
    using namespace instanceinfomammo;
    if (m_record.m_strSOPClassUID == kMammographyClass)
        m_record.m_nMammographyType = 0;
    else if (m_record.m_strSOPClassUID == kTomosynthesisClass)
        m_record.m_nMammographyType = 1;
    else if (m_record.m_strSOPClassUID != kCTClass)
        m_record.m_nMammographyType = 2;
    if (m_record.m_strSOPClassUID == kCTClass) {
        std::vector<CString> values;
        // Splits the image type at each slash and keeps empty parts, so that the positions tested
        // below hold. "DERIVED/PRIMARY/TOMO/LEFT" gives four values, with TOMO at index 2 and LEFT
        // at index 3; an empty text gives one empty value.
        for (int start = 0;;) {
            const int slash = m_record.m_strImageType.Get().Find(L'/', start);
            values.push_back(slash < 0 ? m_record.m_strImageType.Get().Mid(start)
                                       : m_record.m_strImageType.Get().Mid(start, slash - start));
            if (slash < 0)
                break;
            start = slash + 1;
        }
        // TOMO alone is not enough: a view code must also be known before a CT instance counts as
        // type 1.
        if (values.size() >= 3 && values[2].CompareNoCase(L"TOMO") == 0 &&
            !m_record.ReadRare().m_strGantryAngle.IsEmpty())
            m_record.m_nMammographyType = 1;
        if (m_record.ReadRare().m_strImageLaterality.IsEmpty() && values.size() >= 4) {
            if (values[3] == L"LEFT")
                m_record.WriteRare().m_strImageLaterality = L"L";
            else if (values[3] == L"RIGHT")
                m_record.WriteRare().m_strImageLaterality = L"R";
        }
    }
    // Placed last because it depends on the type and laterality settled above. The returned header
    // is not used here, so this method itself does not fill in the missing texts.
    if ((m_record.ReadRare().m_strGantryAngle.IsEmpty() || m_record.ReadRare().m_strImageLaterality.IsEmpty()) &&
        (m_record.m_nMammographyType == 0 || m_record.m_nMammographyType == 1))
        RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
}

// Returns the stored type, or works it out once and stores it; -1 marks a type not yet known. The
// image type is not consulted, so a CT class that reaches the comparison becomes 2.
int CVDataInstanceInfo::GetMammoMGType()
{
    using namespace instanceinfomammo;
    if (m_record.m_nMammographyType != -1)
        return m_record.m_nMammographyType;
    CString sopClass = m_record.m_strSOPClassUID;
    if (sopClass.IsEmpty()) {
        // With no class in the record, the UID is taken from the header's file meta information. A
        // failure returns -1 without storing anything, so a later call tries again.
        CDcmObject* header = Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader);
        if (header == nullptr || header->GetValue(kMediaStorageSOPClassUID, sopClass) != DCM_SUCCESS)
            return -1;
        sopClass.Trim();
    }
    m_record.m_nMammographyType = sopClass == kMammographyClass ? 0 : (sopClass == kTomosynthesisClass ? 1 : 2);
    return m_record.m_nMammographyType;
}

// Checks the tooth codes against the template and returns 2 if they fit, 0 if not. Either text may
// name the template, and the 18 template is tested before the 12 one. On 0 both fmxType and
// toothCodes are emptied in the caller; templateType is left alone.
int CVInstanceReaders::CheckValidateImgCommentFMX(CString& fmxType, CString& templateType, CString& toothCodes)
{
    using namespace instanceinfomammo;
    static const wchar_t* const canines[] = {L"13:", L"23:", L"33:", L"43:", L"91:",
                                             L"92:", L"93:", L"95:", L"96:", L"97:"};
    static const wchar_t* const biteWings[] = {L"91:", L"92:", L"93:", L"95:", L"96:", L"97:"};
    bool valid = false;
    if (fmxType == L"FMX18" || fmxType == L"1" || templateType == L"FMX18" || templateType == L"1") {
        // The listed codes count only when they stand alone, while another tooth of a quadrant is
        // enough anywhere in the text. So "13:" is valid, "12:13:" is valid through 12, and
        // "13:23:" is not.
        valid = EqualsAny(toothCodes, canines, 10);
        for (int quadrant = 10; quadrant <= 40 && !valid; quadrant += 10)
            valid = ContainsCode(toothCodes, quadrant + 1, quadrant + 8, quadrant + 3);
    } else if (fmxType == L"FMX12" || fmxType == L"2" || templateType == L"FMX12" || templateType == L"2") {
        valid = EqualsAny(toothCodes, biteWings, 6);
        // Quadrants 50 to 80 cover the deciduous teeth 51 to 55 up to 81 to 85, with no position
        // left out.
        for (int quadrant = 50; quadrant <= 80 && !valid; quadrant += 10)
            valid = ContainsCode(toothCodes, quadrant + 1, quadrant + 5, 0);
    }
    if (valid)
        return 2;
    fmxType.Empty();
    toothCodes.Empty();
    return 0;
}

// Walks the anatomic structure items and appends each tooth as "NN:" to toothCodes, which it does
// not clear first. Returns 2 at the end of the sequence, also when there is none, and 0 when it
// stops at an item that is not a tooth. A null fmxType turns off both the template choice and the
// bite-wing handling.
int CVInstanceReaders::ReadToothCodes(CDcmObject* header, CString& toothCodes, CString* fmxType)
{
    using namespace instanceinfomammo;
    CDcmItem item(1);
    CString code;
    for (DCMRESULT read = header->GetValue(kPrimaryAnatomicStructureSequence, &item); read == DCM_SUCCESS;
         read = header->GetNextValue(kPrimaryAnatomicStructureSequence, &item)) {
        // An item without a readable code gets an empty one, so the previous item's code is not
        // used again; the empty code then ends the walk with 0.
        if (item.GetValue(kCodeValue, code) != DCM_SUCCESS)
            code.Empty();
        code.Trim();
        if (fmxType != nullptr && code.Left(7) == L"T-5100D") {
            CString slide;
            header->GetValue(kDentalSlide, slide);
            m_record.WriteRare().m_strSliceNo = slide;
            const int d = corbant::ToInt(slide);
            // Slides 14 to 17 map to slots 1 to 4, and 10 and 11 to slots 1 and 2. Slide 15 thus
            // marks slot 2; other numbers give 0 and mark nothing.
            const int slot = d >= 14 && d <= 17 ? d - 13 : (d == 10 ? 1 : (d == 11 ? 2 : 0));
            if (slot != 0 && m_record.m_pParentSeries != nullptr)
                m_record.m_pParentSeries->State().MarkBiteWingSlot(slot);
            return 0;
        }
        if (code.Left(4) != L"T-54")
            return 0;
        const int tooth = ToothCodeOf(StructureDigits(code));
        if (tooth == 0)
            continue;
        CString written;
        written.Format(L"%d:", tooth);
        toothCodes += written;
        // Deciduous codes start at 51 and permanent ones end at 48, so the number alone tells the
        // template. With several teeth the last one decides.
        if (fmxType != nullptr)
            *fmxType = tooth > 48 ? L"FMX12" : L"FMX18";
    }
    return 2;
}

int CVDataInstanceInfo::ParsingToothCodeByImageComment(CDcmObject* header, CString& fmxType, CString& toothCodes)
{
    fmxType.Empty();
    if (header == nullptr || Readers().ReadToothCodes(header, toothCodes, &fmxType) == 0)
        return 0;
    // A copy is needed because the check empties fmxType through its reference. When no tooth was
    // found both are empty, no template matches and the result is 0.
    CString templateType = fmxType;
    return Readers().CheckValidateImgCommentFMX(fmxType, templateType, toothCodes);
}

// Finds the tooth codes for a template the caller already knows: from the slide attribute if
// present, otherwise from the anatomic region. The result passes the same check as the image
// comment route. As fmxType is passed by value, emptying it there does not reach the caller.
int CVInstanceReaders::ParsingToothCodeBySlideNumber(CDcmObject* header, CString fmxType, CString& toothCodes)
{
    using namespace instanceinfomammo;
    if (header == nullptr)
        return 0;
    CString slide;
    if (header->GetValue(kDentalSlide, slide) == DCM_SUCCESS) {
        toothCodes = slide;
    } else {
        CString laterality;
        header->GetValue(kImageLaterality, laterality);
        laterality.Trim();
        CString region;
        CString modifier;
        CDcmItem regionItem(1);
        CDcmItem modifierItem(1);
        if (header->GetValue(kAnatomicRegionSequence, &regionItem) == DCM_SUCCESS) {
            regionItem.GetValue(kCodeValue, region);
            if (regionItem.GetValue(kAnatomicRegionModifierSequence, &modifierItem) == DCM_SUCCESS)
                modifierItem.GetValue(kCodeValue, modifier);
        }
        region.Trim();
        modifier.Trim();
        if (region != L"T-D1217") {
            // The null argument keeps the walk from choosing a template, since the caller has
            // supplied one.
            if (ReadToothCodes(header, toothCodes, nullptr) == 0)
                return 0;
        } else {
            static const wchar_t* const modifiers[] = {L"T-5100A", L"T-5100B", L"T-5100C"};
            for (int i = 0; i < 3; ++i) {
                if (modifier != modifiers[i] || (laterality != L"R" && laterality != L"L"))
                    continue;
                // The right side counts from 91 and the left from 95, plus the modifier's
                // position. Laterality L with "T-5100B" gives 95 + 1, written as "96:".
                const int code = (laterality == L"R" ? 91 : 95) + i;
                toothCodes.Format(L"%d:", code);
                // 93 and 97 are the third position of each side, reached only through "T-5100C";
                // they tell the parent series that it has three bite wings.
                if ((code == 93 || code == 97) && m_record.m_pParentSeries != nullptr)
                    m_record.m_pParentSeries->Set3BiteWing(1);
            }
        }
    }
    CString templateType = fmxType;
    return CheckValidateImgCommentFMX(fmxType, templateType, toothCodes);
}
