// The viewer module's requests: an input and an output pointer.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CString.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/workflow/VZeltoDSBroker.h"

namespace quenrr_adarov_request {

// A current study that has not reached the states 2 to 4 (closed, being saved, saved).
bool IsCurrentStudyOpen(CVDataManager& data)
{
    const CVDataStudyInfo* study = data.GetCurrentStudy();
    if (study == nullptr)
        return false;
    const int state = study->Record().GetStudyStatusCode();
    return state < 2 || state > 4;
}

// The record gets a new saved job of the current study: its key, its server data object and
// the shown layout under "savejob". 2, or 0 without an open current study or a record.
int FillJobSaveRecord(CVViewerObjectSet& objects, void* in)
{
    auto* record = static_cast<CVSaveJobXml*>(in);
    CVDataStudyInfo* study = objects.DataManager().GetCurrentStudy();
    if (record == nullptr || !IsCurrentStudyOpen(objects.DataManager()))
        return 0;
    CVSaveJobXml job;
    job.m_strStudyKey = study->GetStudyKey();
    job.m_pServerDataObject = study->GetWDataObject();
    objects.LayoutManager().SaveLayoutToXML(job.m_pDocument ? job.m_pDocument->GetdocumentElement() : IXMLDOMNodePtr());
    record->m_strStudyKey = job.m_strStudyKey;
    record->m_pServerDataObject = job.m_pServerDataObject;
    record->m_pDocument = job.m_pDocument;
    return 2;
}

} // namespace quenrr_adarov_request

int CXQuenrrAdarov::Request(UINT id, IXCommonModule* sender, void* in, void* out)
{
    using namespace corbant;
    CVViewerObjectSet& objects = CVViewerObjectSet::Get();
    switch (id) {
    case kRequestIsNormalDisplayMode:
        if (out != nullptr)
            *static_cast<int*>(out) = objects.LayoutManager().GetDisplayMode() == 0 ? 1 : 0;
        return 0;
    case kRequestDisplayMode:
        if (in != nullptr)
            *static_cast<int*>(in) = objects.LayoutManager().GetDisplayMode();
        return 0;
    case kRequestLoadSettingNames: return GetLoadSettingNames(in, out);
    case kRequestOutside3DInstalled:
        // Whether the outside 3D workstation is installed.
        if (out != nullptr)
            *static_cast<int*>(out) = CVZeltoDSBroker::FindWorkstation().IsEmpty() ? 0 : 1;
        return 0;
    case kRequestFunctionStart:
    case kRequestFunctionEnd:
        if (auto* studyList = static_cast<IXCommonModule*>(GetGlobalObject(corbant::kGlobalStudyListModule)))
            return studyList->Request(id, nullptr, in, out);
        return 0;
    case kRequestMammoHPSequenceStep:
        if (in != nullptr && *static_cast<int*>(in) != 0)
            objects.HotKeyActions().ActionMammoHPSeqNext(0, 0);
        else if (in != nullptr)
            objects.HotKeyActions().ActionMammoHPSeqPrev(0, 0);
        return 0;
    case kRequestSetMammoController:
        halvex::SetViewerObjectSlot(corbant::kViewerMammoController, in);
        return 0;
    case kRequestCurrentStudyOpen:
        if (out != nullptr)
            *static_cast<int*>(out) = quenrr_adarov_request::IsCurrentStudyOpen(objects.DataManager()) ? 1 : 0;
        return 0;
    case kRequestJobSaveRecord:
        return quenrr_adarov_request::FillJobSaveRecord(objects, in);
    default:
        return 0;
    }
}

int CXQuenrrAdarov::GetLoadSettingNames(void* in, void* out)
{
    auto* settings = static_cast<IXSettingManager*>(GetGlobalObject(corbant::kGlobalSettingManager));
    if (settings == nullptr)
        return -1;
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Load_Setting");
    IXMLDOMNodePtr loadSetting = settings->GetSettingNode(xpath);
    if (!loadSetting)
        return -1;
    CString names;
    if (IXMLDOMNodeListPtr children = SelectNodes(loadSetting, L"*")) {
        for (long i = 0; i < children->Getlength(); ++i) {
            CString name;
            GetAttribute(children->Getitem(i), L"Name", name);
            names += name + L"/";
        }
    }
    if (in != nullptr)
        *static_cast<CString*>(in) = names;
    CString type;
    if (out != nullptr && GetAttribute(loadSetting, L"Type", type))
        *static_cast<CString*>(out) = type;
    return 2;
}
