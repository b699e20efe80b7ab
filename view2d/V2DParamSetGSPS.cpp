// The view's annotations saved as one grayscale softcopy presentation state on the server, or
// kept on this computer with the study where no archive takes it.
#include "view2d/V2DParamSet.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XGSPSObject.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVUlvant.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VKeptPresentationStates.h"
#include "api/study/VNewSeriesNumbers.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTimeMsg.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "api/config/OptionIds.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace v2dparamsetgsps {

constexpr UINT kTextUploadFailed = 1101;
constexpr UINT kTextArchiveOnly = 1302;
constexpr const wchar_t* kTextNothingToSave = L"No image has annotations to save.";
constexpr const wchar_t* kTextKeptHere =
    L"\nNo archive took the presentation state: it is kept on this computer with the study.";

// What the user calls each kind of annotation, for the list of those a state cannot hold.
CString KindName(int kind)
{
    static const struct {
        int kind;
        const wchar_t* name;
    } kNames[] = {
        {1, L"text"},
        {2, L"3D text"},
        {3, L"memo"},
        {4, L"marking"},
        {7, L"arrow"},
        {8, L"3D arrow"},
        {9, L"line"},
        {11, L"distance"},
        {12, L"3D distance"},
        {13, L"angle"},
        {14, L"curve length"},
        {15, L"3D curve length"},
        {16, L"rectangle"},
        {17, L"ellipse"},
        {18, L"freehand region"},
        {19, L"shape"},
        {20, L"text"},
        {21, L"Cobb angle"},
        {22, L"centre line"},
        {23, L"cardiothoracic ratio"},
        {24, L"limb length difference"},
        {25, L"profile"},
        {26, L"table"},
        {28, L"ratio"},
        {29, L"centre-line angle"},
        {30, L"multiple Cobb angle"},
        {31, L"multiple circle"},
        {32, L"curve"},
        {33, L"circle"},
        {34, L"arrow"},
        {35, L"distance"},
        {36, L"spine Cobb angle"},
        {37, L"parallel lines"},
        {38, L"acetabular angle"},
        {39, L"spine balance"},
        {40, L"pelvic incidence"},
        {41, L"cardiothoracic ratio"},
    };
    for (const auto& entry : kNames)
        if (entry.kind == kind)
            return entry.name;
    CString other;
    other.Format(L"annotation of kind %d", kind);
    return other;
}

// "memo on image 3, ratio on image 3" for the kinds a record could not store.
CString UnsavedOf(const CXGSPSInfo& record, int image, const CString& before)
{
    CString list = before;
    for (const int kind : record.m_unsavedKinds) {
        CString entry;
        entry.Format(L"%s on image %d", KindName(kind).GetString(), image);
        list += (list.IsEmpty() ? L"" : L", ") + entry;
    }
    return list;
}

// A record with the annotation objects handed to it, freed together.
using Record = std::unique_ptr<CXGSPSInfo>;

void ShowBox(const CString& text)
{
    CXMsgBox box(text, 2, nullptr);
    box.DoModal();
}

// The study check of server operations: a study from elsewhere than the main database is
// refused with a timed notice.
bool RefusedStudy(CVDataUnit* unit)
{
    const CVDataStudyInfo* study = unit->GetBaseStudy();
    if (study == nullptr || study->IsFromMainDB() != 0)
        return false;
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* option = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    float seconds = 1.0F;
    if (option == nullptr || option->GetProperty(corbant::kOptionMessageDuration, &seconds, nullptr) != 2)
        seconds = 1.0F;
    if (seconds != 0.0F)
        CXTimeMsg::ShowMessage(CV2DMLSupport::GetString(kTextArchiveOnly), static_cast<UINT>(seconds * 1000.0F),
                               CXTimeMsg::TMSG_DEFAULT, nullptr);
    return true;
}

CString FileFor(CVDataInstanceInfo* instance, CDcmObject& state)
{
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CString folder = series != nullptr ? series->GetDICOMSavePath() : CString();
    // "%s%s.dcm" wants the folder with its separator.
    if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\")
        folder += L"/";
    CString uid;
    state.GetValue(0x00080018, uid);
    CString path;
    path.Format(L"%s%s.dcm", folder.GetString(), uid.GetString());
    return path;
}

// Makes the state from the records; null when it could not be made.
std::unique_ptr<CDcmObject> MakeState(CDcmObject* reference, std::vector<Record>& records)
{
    std::vector<CXGSPSInfo*> pointers;
    for (const Record& record : records)
        pointers.push_back(record.get());
    CDcmObject* made = nullptr;
    CXGSPSObject writer;
    const int written = writer.MakeGSPSObject(reference, pointers.data(), static_cast<int>(pointers.size()), made);
    std::unique_ptr<CDcmObject> state(made);
    if (written != 1 || !state) {
        ZeltoTraceEx(L"[CV2DParamSet] the presentation state could not be made (%d)", written);
        return nullptr;
    }
    return state;
}

// Writes the state for the upload; the file's path, empty when it could not be written.
CString WriteState(CDcmObject& state, CVDataInstanceInfo* instance)
{
    auto* app = static_cast<CDcmApp*>(GetHostObject(corbant::kGlobalDcmApp));
    if (app == nullptr)
        return CString();
    const CString path = FileFor(instance, state);
    if (state.RenameFile(path) != DCM_SUCCESS || state.WriteFile(*app) != DCM_SUCCESS) {
        ZeltoTraceEx(L"[CV2DParamSet] the presentation state could not be written to %s", path.GetString());
        return CString();
    }
    ZeltoTraceEx(L"[CV2DParamSet] presentation state written to %s", path.GetString());
    return path;
}

// Where no archive takes the state, it is kept on this computer with its study and added to
// the open study, so that "Apply Presentation State" lists it now and whenever the study opens.
bool KeepState(CDcmObject& state, CVDataUnit& unit)
{
    CVDataStudyInfo* study = unit.GetBaseStudy();
    if (study == nullptr || CVKeptPresentationStates::Keep(state, study->GetStudyUID()).IsEmpty())
        return false;
    CVKeptPresentationStates::LoadInto(*study);
    return true;
}

// "Annotations on image 12 of series 3 (CT Chest)", or "on 4 images": what the state holds,
// within the 64 characters of a Content Description.
CString StateDescription(const std::vector<const CVDataInstanceInfo*>& annotated)
{
    const CVDataInstanceInfo* first = annotated.empty() ? nullptr : annotated.front();
    const CVDataSeriesInfo* series = first != nullptr ? first->GetParentSeries() : nullptr;
    CString text;
    if (annotated.size() == 1 && first != nullptr && first->GetInstanceNo() > 0)
        text.Format(L"Annotations on image %d", first->GetInstanceNo());
    else
        text.Format(L"Annotations on %d images", static_cast<int>(annotated.size()));
    if (series != nullptr) {
        CString seriesNumber = series->GetSeriesNO();
        seriesNumber.Trim();
        CString seriesDescription = series->GetSeriesDescription();
        seriesDescription.Trim();
        if (!seriesNumber.IsEmpty())
            text += L" of series " + seriesNumber;
        if (!seriesDescription.IsEmpty())
            text += L" (" + seriesDescription + L")";
    }
    return text.Left(64);
}

} // namespace v2dparamsetgsps

int CV2DParamSet::SaveAnnotationsAsGSPS(int selectedOnly, bool& refused)
{
    using namespace v2dparamsetgsps;
    refused = false;
    CVDataUnit* unit = GetBoundDataUnit();
    if (unit == nullptr)
        return -1;
    if (RefusedStudy(unit)) {
        refused = true;
        return 0;
    }
    // Each save says whether it, not an earlier one, kept everything.
    m_allAnnotationsSaved = 1;
    m_stateKeptHere = false;
    m_unsavedAnnotations.Empty();
    std::vector<Record> records;
    std::vector<const CVDataInstanceInfo*> annotated;
    CDcmObject* reference = nullptr;
    CVDataInstanceInfo* referenced = nullptr;
    for (int i = 0; i < GetImageCount(); ++i) {
        CV2DParam* image = GetImage(i);
        if (image == nullptr || (selectedOnly != 0 && IsSelectedAt(i) == 0) || image->HasAnnotations() == 0)
            continue;
        Record record = std::make_unique<CXGSPSInfo>();
        if (image->SaveAsGSPS(record.get()) != 2)
            continue;
        m_unsavedAnnotations = UnsavedOf(*record, i + 1, m_unsavedAnnotations);
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        if (CDcmObject* header = instance != nullptr
                                     ? instance->Readers().RequestHeaderFromLoader(corbant::kLoaderRequestHeader)
                                     : nullptr) {
            reference = header;
            referenced = instance;
            // Records of the study list may lack the UIDs the header has.
            for (const auto& [tag, value] : {std::pair{0x00080016UL, &record->m_strReferencedSOPClassUID},
                                             std::pair{0x00080018UL, &record->m_strReferencedSOPInstanceUID},
                                             std::pair{0x0020000EUL, &record->m_strReferencedSeriesInstanceUID}})
                if (value->IsEmpty())
                    header->GetValue(tag, *value);
        }
        records.push_back(std::move(record));
        annotated.push_back(unit->GetInstanceInfo(static_cast<unsigned int>(i)));
    }
    // Nothing to save is no success: the user is told instead.
    if (records.empty()) {
        ShowBox(kTextNothingToSave);
        refused = true;
        return 0;
    }
    if (reference == nullptr)
        ZeltoTraceEx(L"[CV2DParamSet] no image header to make the presentation state from");
    // The state is a new series of the study: its number is one no other new series took. Its
    // label and description tell it from the study's other states in the lists that offer them.
    if (const CVDataStudyInfo* study = unit->GetBaseStudy()) {
        CString number;
        number.Format(L"%d", CVNewSeriesNumbers::Take(*study));
        const CString description = StateDescription(annotated);
        for (const Record& record : records) {
            record->m_strSeriesNumber = number;
            record->m_strLabel = L"STATE " + number;
            record->m_strContentDescription = description;
        }
    }
    const std::unique_ptr<CDcmObject> state = reference != nullptr ? MakeState(reference, records) : nullptr;
    const CString file = state ? WriteState(*state, referenced) : CString();
    auto* agent = static_cast<IVUlvant*>(GetHostViewerObject(corbant::kViewerUploadAgent));
    const bool uploaded = !file.IsEmpty() && agent != nullptr && agent->StoreFiles({file}) != 0;
    std::error_code ignored;
    if (!file.IsEmpty())
        std::filesystem::remove(std::filesystem::path(file.GetString()), ignored);
    // Work that no archive took is kept here rather than lost.
    m_stateKeptHere = !uploaded && state && KeepState(*state, *unit);
    if (!uploaded && !m_stateKeptHere) {
        ShowBox(CV2DMLSupport::GetString(kTextUploadFailed));
        return -1;
    }
    for (const Record& record : records)
        if ((record->m_textObjects.empty() && record->m_graphicObjects.empty()) || record->m_nConversionMark == 0)
            m_allAnnotationsSaved = 0;
    records.clear();
    return m_allAnnotationsSaved != 0 ? 2 : 0;
}

int CV2DParamSet::SaveAnnotationsCommand(const void* value, bool& handled)
{
    const int which = value != nullptr ? *static_cast<const int*>(value) : 0;
    bool refused = false;
    const int result = SaveAnnotationsAsGSPS(which, refused);
    if (refused)
        return 0;
    const CString where = m_stateKeptHere ? CString(v2dparamsetgsps::kTextKeptHere) : CString();
    if (result == 2)
        v2dparamsetgsps::ShowBox(L"Success" + where);
    else if (result == 0)
        v2dparamsetgsps::ShowBox(
            m_unsavedAnnotations.IsEmpty()
                ? L"Success\nAn image's annotations could not be saved in the presentation state." + where
                : L"Success\nNot saved in the presentation state: " + m_unsavedAnnotations + L"." + where);
    else
        handled = false;
    return result;
}

bool CV2DParamSet::IsStudyRefused(CVDataUnit* unit)
{
    return unit != nullptr && v2dparamsetgsps::RefusedStudy(unit);
}
