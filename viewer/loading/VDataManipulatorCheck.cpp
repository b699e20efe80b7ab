// The state of the loaded studies that the exam-information refresh reports to the user.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"

int CVDataManipulator::CheckStudies()
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr || data->GetLoadedStudyCount() == 0)
        return 0;
    for (int i = 0; i < data->GetLoadedStudyCount(); ++i) {
        const CVDataStudyInfo* study = data->GetLoadedStudy(i);
        if (study == nullptr)
            continue;
        // A series listed without an instance is one whose images have not reached the archive.
        for (int s = 0; s < study->GetSeriesCount(); ++s) {
            const CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s);
            if (series != nullptr && series->GetInstanceCount() == 0)
                return 2;
        }
    }
    return 1;
}
