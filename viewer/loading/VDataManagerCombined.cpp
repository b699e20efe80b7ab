// Data units that are not one series: several series shown as one, and one group of an
// enhanced multi-frame study's frames in dimension index order.
#include "viewer/loading/VDataManager.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"

#include <memory>
#include <vector>

// Every registered unit draws its own number: the loader's caller ids and the volume
// notifications name a unit by it.
CVDataUnit* CVDataManager::CreateCombinedDataUnit(CString studyUID, const std::vector<CString>& seriesUIDs)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    // An unknown study or an empty series list ends here, before a unit is made or a number drawn.
    if (study == nullptr || seriesUIDs.empty())
        return nullptr;
    auto unit = std::make_unique<CVDataUnit>();
    // A result other than 2, or a unit without instances, counts as failure; the unique_ptr then
    // deletes the unit.
    if (unit->MakeCombineSelectedSeries(study, &seriesUIDs) != 2 || unit->GetNumOfInstance() == 0) {
        ZeltoTraceEx(L"CVDataManager::CreateCombinedDataUnit: none of %d series in %s\n",
                     static_cast<int>(seriesUIDs.size()), studyUID.GetString());
        return nullptr;
    }
    // The number is set before the unit joins m_dataUnits, where the volume notifications look it
    // up by that number. Add takes over ownership.
    unit->SetVolumeID(GetNewDataUID());
    return m_dataUnits.Add(std::move(unit));
}

// Sorts the study's frames by the dimension, picks the frames of one group and builds a unit from
// them.
CVDataUnit* CVDataManager::CreateDimensionDataUnit(CString studyUID, CString dimensionUID, CString first,
                                                   CString second, int group, int registered)
{
    CVDataStudyInfo* study = FindLoaded(studyUID);
    if (study == nullptr || dimensionUID.IsEmpty())
        return nullptr;
    // The joined path serves both calls below, so that sorting and picking address the same
    // dimension.
    const CString fullPath = first + second;
    // The number of groups is handed on to the unit; zero or less means there is nothing to pick
    // from.
    const int groups = study->SortDimension(dimensionUID, fullPath, first);
    if (groups <= 0) {
        ZeltoTraceEx(L"CVDataManager::CreateDimensionDataUnit: no dimension %s [%s]\n", dimensionUID.GetString(),
                     fullPath.GetString());
        return nullptr;
    }
    std::vector<CVDataFrameInfo*> frames;
    study->GetFrameInfoInDimension(dimensionUID, fullPath, first, group, &frames);
    auto unit = std::make_unique<CVDataUnit>();
    if (unit->CreateDimension(study, &frames, dimensionUID, groups, group) != 2 || registered == 0)
        return nullptr;
    unit->SetVolumeID(GetNewDataUID());
    return m_dataUnits.Add(std::move(unit));
}

// Empty keys are dropped. A null list, or one with nothing but empty keys, gives an empty vector,
// for which CreateCombinedDataUnit returns null.
CVDataUnit* CVDataManager::CreateDataUnitForKeys(CString studyUID, CStringList* keys)
{
    std::vector<CString> listed;
    // GetNext returns the current key and moves the position on; it becomes null after the last
    // key, which ends the loop.
    for (POSITION position = keys != nullptr ? keys->GetHeadPosition() : nullptr; position != nullptr;) {
        const CString key = keys->GetNext(position);
        if (!key.IsEmpty())
            listed.push_back(key);
    }
    return CreateCombinedDataUnit(studyUID, listed);
}

// The same as CreateDimensionDataUnit with registration on, so a unit that comes back is owned by
// m_dataUnits.
CVDataUnit* CVDataManager::CreateDataUnitForDimension(CString studyUID, CString dimensionUID, CString first,
                                                      CString second, int number)
{
    return CreateDimensionDataUnit(studyUID, dimensionUID, first, second, number, 1);
}
