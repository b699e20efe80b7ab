// The data manager as factory and owner of the data units the monitors show.
#include "viewer/loading/VDataManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXLogManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"

namespace vdatamanagerunits {

void Log(LPCWSTR title, const CString& text)
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(3, 2, L"CVDataManager::CreateDataUnit", title, text);
}

} // namespace vdatamanagerunits

CVDataUnit* CVDataManager::CreateDataUnit(CString studyUID, CString seriesUID, CString sequenceUID, int mode,
                                          int parameter)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    if (study == nullptr)
        return nullptr;
    vdatamanagerunits::Log(L"Start", CString());
    CVDataUnit* unit = m_dataUnits.Add(
        std::make_unique<CVDataUnit>(study, seriesUID, sequenceUID, GetNewDataUID(), mode, parameter));
    CString text;
    text.Format(L"[Acc#:%s][Series:%s]",
                unit->GetBaseStudy() != nullptr ? unit->GetBaseStudy()->GetAccessionNo().GetString() : L"InvalidStudy",
                seriesUID.GetString());
    vdatamanagerunits::Log(L"End", text);
    return unit;
}

CVDataUnit* CVDataManager::CreateDataUnitFromPS(CString studyUID, CString seriesUID, CVPresentationStateAgent* agent)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    return study != nullptr ? m_dataUnits.Add(std::make_unique<CVDataUnit>(study, seriesUID, GetNewDataUID(), agent))
                            : nullptr;
}

CVDataUnit* CVDataManager::CreateDataUnitFromXML(CString studyUID, CString seriesUID, CString sequenceUID,
                                                 IXMLDOMNodePtr node)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    return study != nullptr ? m_dataUnits.Add(std::make_unique<CVDataUnit>(study, seriesUID, sequenceUID,
                                                                           GetNewDataUID(), &node))
                            : nullptr;
}

int CVDataManager::RemoveDataUnit(CVDataUnit* unit)
{
    return m_dataUnits.Remove(unit) ? 2 : 0;
}

CVDataUnit* CVDataManager::CreateDataUnitForKeys(CString studyUID, CStringList* keys)
{
    (void)studyUID;
    (void)keys;
    return nullptr;
}

CVDataUnit* CVDataManager::CreateDataUnitForDimension(CString studyUID, CString dimensionUID, CString first,
                                                      CString second, int number)
{
    (void)studyUID;
    (void)dimensionUID;
    (void)first;
    (void)second;
    (void)number;
    return nullptr;
}
