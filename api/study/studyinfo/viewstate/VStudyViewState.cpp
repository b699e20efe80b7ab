/*
 * Ties a study's view state to the data manager, which issues the data UID and stores the
 * bookmarks. The manager is looked up anew for each use and may be absent: the UID then stays 0
 * and the bookmark lives in the local field alone. The scout image is a plain local pair of UIDs.
 */
#include "api/study/studyinfo/viewstate/VStudyViewState.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/studyinfo/record/VStudyRecord.h"

namespace studyviewstate {

IVDataManager* DataManager()
{
    return GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
}

} // namespace studyviewstate

CVStudyViewState::CVStudyViewState(const CVStudyRecord& record) : m_record(record)
{
    if (IVDataManager* manager = studyviewstate::DataManager())
        m_nDataUID = manager->GetNewDataUID();
}

void CVStudyViewState::SetBookmark(int bookmark)
{
    if (IVDataManager* manager = studyviewstate::DataManager())
        manager->SetStudyBookmark(m_record.GetStudyGroupID(), m_record.GetStudyUID(), bookmark);
    m_nLocalBookmark = bookmark;
}

int CVStudyViewState::GetBookmark() const
{
    IVDataManager* manager = studyviewstate::DataManager();
    // The store is asked first, so a study bookmarked there answers 1 even while the local
    // bookmark is 0, as after Reset.
    if (manager != nullptr && manager->IsStudyBookmarked(m_record.GetStudyGroupID(), m_record.GetStudyUID()))
        return 1;
    return m_nLocalBookmark != 0 ? 1 : 0;
}

void CVStudyViewState::SetScoutImage(CString sopInstanceUID, CString seriesUID)
{
    m_strScoutSOPInstanceUID = sopInstanceUID;
    m_strScoutSeriesUID = seriesUID;
}

void CVStudyViewState::GetScoutImage(CString& sopInstanceUID, CString& seriesUID) const
{
    sopInstanceUID = m_strScoutSOPInstanceUID;
    seriesUID = m_strScoutSeriesUID;
}

void CVStudyViewState::Reset()
{
    // The reference count, data UID, external open type, display word and state keep their values.
    m_nSelected = 0;
    m_nLocalBookmark = 0;
    m_nCurrent3DSeriesIndex = -1;
    m_strScoutSOPInstanceUID.Empty();
    m_strScoutSeriesUID.Empty();
    m_nDemoOrdinal = 0;
    m_nDemoOrdinalCount = 0;
    m_nHSMStatus = 0;
}
