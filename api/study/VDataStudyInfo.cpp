/*
 * Connects a study to the relation framework and passes worklist refreshes and text copies on to
 * its record part. Observers come and go through relation events. An image delivered for this
 * study becomes a parameter change in the caller's relation, filed under an id built from the
 * image index and the view. Cleaning up empties the study's entries in the relation manager. The
 * parts hold references to one another, so their declaration order in the class matters to the
 * constructor.
 */
#include "api/study/VDataStudyInfo.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVObserver.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"

namespace datastudyinfo {

constexpr unsigned int kParamImage = 10412;
constexpr unsigned int kParamNoImage = 10424;

IVRelationManager* RelationManager()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

} // namespace datastudyinfo

// The presentation states and the dimension records keep a reference to the series part, which
// is built after them (it goes first); they reach it only once the study stands.
CVDataStudyInfo::CVDataStudyInfo()
    : m_viewState(m_record), m_presentationStates(Series(), m_record), m_jobs(m_record), m_dimensions(Series()),
      m_relatedExams(m_record), m_series(*this)
{
}

CVDataStudyInfo::CVDataStudyInfo(IXMLDOMNodePtr studyNode, int openType) : CVDataStudyInfo()
{
    // Set before the elements are read, so that the open type is already in the record while they
    // are.
    m_record.SetOpenType(openType);
    m_record.ReadStudyElements(studyNode, false);
    m_viewState.Reset();
}

CVDataStudyInfo::~CVDataStudyInfo() = default;

int CVDataStudyInfo::ProcessRelation(unsigned int type, void* member)
{
    // A cast from void* adjusts no base offset, so the sender must have passed an IVObserver
    // pointer, not a pointer to the derived object.
    auto* observer = static_cast<IVObserver*>(member);
    if (type == 1)
        Attach(observer);
    else if (type == 2)
        Detach(observer);
    return 1;
}

int CVDataStudyInfo::CleanUp()
{
    IVRelationManager* relations = datastudyinfo::RelationManager();
    if (relations == nullptr)
        return 2;
    IVData* self = this;
    // Collected first: clearing an entry must not disturb the manager's search.
    std::vector<int> ids;
    for (int id = relations->GetFirstRelationID(self); id != -1; id = relations->GetNextRelationID(self))
        ids.push_back(id);
    for (int id : ids)
        relations->SetData(id, nullptr, 0);
    return 2;
}

int CVDataStudyInfo::TransferData(const _CALLERID& caller, void* data, unsigned int length, int reserved, int value)
{
    // A delivery for another volume is refused with 0. From here on the answer is 2, even when no
    // parameter set is found.
    if (caller.volumeId != m_viewState.GetDataUID())
        return 0;
    IVRelationManager* relations = datastudyinfo::RelationManager();
    IVParameter* parameter = relations != nullptr ? relations->GetParamSet(caller.relationId, 0) : nullptr;
    // The id differs for a delivery with data and one without, so the two never share a parameter
    // for the same image and view.
    std::uint64_t id = CVParamIDGen::GenID(CString(), 0,
                                           data != nullptr ? datastudyinfo::kParamImage : datastudyinfo::kParamNoImage,
                                           caller.imageIndex);
    CVParamIDGen::SetViewID(id, caller.viewId);
    if (parameter != nullptr) {
        // The value counts only with a length of 1: image 7 with value 3 gives {7, 3} for length 1
        // and {7, 0} for length 2.
        int extra[2] = {caller.imageIndex, length == 1 ? value : 0};
        parameter->SetParam(id, data, extra);
    }
    return 2;
}

void CVDataStudyInfo::RefreshStudyInfo(IXMLDOMNodePtr studyNode)
{
    if (!studyNode)
        return;
    m_record.ReadStudyElements(studyNode, true);
    m_record.SetStudyStatus();
}

void CVDataStudyInfo::CopyStringData(CVDataStudyInfo* target) const
{
    if (target != nullptr)
        m_record.CopyStringData(target->m_record);
}

void CVDataStudyInfo::ReflashSequenceData(CVDataSeriesInfo* series)
{
    series->ReflashSequenceData();
}

CString CVDataStudyInfo::GetDICOMSavePath() const
{
    // Stays empty when there is no system info object, so callers must expect an empty path.
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoTempFolder, &folder, 0);
    return folder;
}

int LateralityCodeFromText(CString text)
{
    // Only the right end is trimmed: "l " gives 0, but " L" gives 255, as does an empty text.
    text.TrimRight();
    if (text.CompareNoCase(L"L") == 0)
        return 0;
    if (text.CompareNoCase(L"R") == 0)
        return 1;
    if (text.CompareNoCase(L"B") == 0)
        return 2;
    return 255;
}
