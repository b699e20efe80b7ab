// The planes of every image set on the monitors, rebuilt per layout change, and the OPT frame
// locations that fundus images draw their lines from.
#include "viewer/viewmodel/VScoutManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "viewer/layout/ScoutDataInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace vscoutmanagerplanes {

constexpr const wchar_t* kOPTStorage = L"1.2.840.10008.5.1.4.1.1.77.1.5.4";

CVLayoutManager* LayoutManager()
{
    return dynamic_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

CVDataInstanceInfo* FirstExistingInstance(CVDataSeriesInfo* series)
{
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
        if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
            return instance;
    return nullptr;
}

bool IsOPTSeries(CVDataSeriesInfo* series)
{
    const CVDataInstanceInfo* first = FirstExistingInstance(series);
    return first != nullptr && first->Identity().GetSOPClassUID() == kOPTStorage;
}

// 0 for a series number above 0, else the number itself.
int SeriesValue(const CString& number)
{
    const long value = std::wcstol(number.GetString(), nullptr, 10);
    return value > 0 ? 0 : static_cast<int>(std::max(value, -2147483647L));
}

// A plane only from finite numbers: a frame whose geometry holds NaN or infinity has none.
bool IsFinite(const CVVect4D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace vscoutmanagerplanes

int CVScoutManager::ClassifyNormal(const CVVect4D& normal)
{
    const double n[3] = {normal.x, normal.y, normal.z};
    int k = 0;
    if (std::fabs(n[1]) < std::fabs(n[0]))
        k = n[0] * n[1] > 0 ? 1 : 0;
    else
        k = n[0] * n[1] > 0 ? 0 : 1;
    if (std::fabs(n[2]) >= std::fabs(n[k]) && n[k] * n[2] <= 0)
        k = 2;
    return k;
}

void CVScoutManager::ClearScoutInfo()
{
    m_scoutInfos.clear();
    m_layoutOPT.RemoveAll();
    m_frameSelections.clear();
}

void CVScoutManager::SetGroupCurrentIndex(int monitorIndex, CString seriesUID, int value)
{
    for (const auto& set : m_scoutInfos)
        if (set->monitorIndex == monitorIndex)
            set->imageValue = set->seriesUID == seriesUID ? value : -1;
}

void CVScoutManager::AddOPTInstance(CVOPTScoutInfoRepository& target, CVDataInstanceInfo* instance)
{
    for (int f = 0; f < instance->GetFrameCount(); ++f)
        if (const CVDataFrameInfo* frame = instance->GetFrameInfo(f))
            if (frame->GetOphthalmicFrameLocation() != nullptr)
                target.Set(instance->ViewState().GetFrameOfReferenceUID(), instance->GetSOPInstanceUID().GetString(),
                           f + 1, frame->GetOphthalmicFrameLocation());
}

void CVScoutManager::AddPlanes(_SCOUT_INFO_ARR& set, CVDataSeriesInfo* series)
{
    using namespace vscoutmanagerplanes;
    const bool opt = set.crosslink != 0 && IsOPTSeries(series);
    const CString frameOfReference = series->GetFrameOfReferenceUID();
    const int seriesValue = SeriesValue(series->GetSeriesNO());
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        const CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        if (frame == nullptr)
            continue;
        _SCOUT_INFO info;
        double x = 0, y = 0, z = 0;
        frame->GetPosition(&x, &y, &z);
        info.position = CVVect4D(x, y, z, 0);
        const CVVect4D normal = frame->GetCrossProduct();
        info.normal = CVVect4D(normal.x, normal.y, normal.z, 0);
        if (!IsFinite(info.position) || !IsFinite(info.normal))
            continue;
        info.orientation = ClassifyNormal(info.normal);
        info.instanceNo = instance->GetInstanceNo();
        info.seriesValue = seriesValue;
        info.frameOfReferenceUID = frameOfReference;
        set.infos.push_back(info);
        if (opt)
            AddOPTInstance(m_layoutOPT, instance);
    }
}

void CVScoutManager::UpdateScoutInfo()
{
    using namespace vscoutmanagerplanes;
    ClearScoutInfo();
    CVLayoutManager* layout = LayoutManager();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return;
    std::vector<_SCOUT_DATAINFO>* answer = nullptr;
    layout->GetValue(corbant::kQueryScoutData, nullptr, &answer);
    const std::unique_ptr<std::vector<_SCOUT_DATAINFO>> records(answer);
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    for (size_t i = 0; records != nullptr && data != nullptr && i < records->size(); ++i) {
        const _SCOUT_DATAINFO& record = (*records)[i];
        int index = static_cast<int>(i);
        int crosslink = 0;
        parameters->GetParam(CVParamLayout::kVirtualMonitorValue, &index, &crosslink);
        CVDataStudyInfo* study = data->FindStudyByUID(record.Keys[0]);
        if (study == nullptr)
            continue;
        std::vector<CVDataSeriesInfo*> chosen;
        const bool wholeStudy = record.Keys[0] == record.Keys[1];
        const bool listed = !wholeStudy && record.SeriesUIDs != nullptr && record.SeriesUIDs->GetCount() >= 2;
        for (int s = 0; wholeStudy && s < study->GetNumOfSeries(); ++s)
            chosen.push_back(study->GetSeriesInfo(s));
        for (POSITION p = listed ? record.SeriesUIDs->GetHeadPosition() : nullptr; p != nullptr;)
            chosen.push_back(study->GetSeriesInfo(record.SeriesUIDs->GetNext(p), 1));
        if (!wholeStudy && !listed)
            chosen.push_back(study->GetSeriesInfo(record.Keys[1], 1));
        // A series the data manager does not know leaves out its image set only.
        if (chosen.empty() || std::find(chosen.begin(), chosen.end(), nullptr) != chosen.end())
            continue;
        auto set = std::make_unique<_SCOUT_INFO_ARR>();
        set->studyUID = record.Keys[0];
        set->seriesUID = wholeStudy || listed ? chosen.front()->GetSeriesUID(0, -1) : record.Keys[1];
        set->frameOfReferenceUID = chosen.front()->GetFrameOfReferenceUID();
        set->crosslink = crosslink;
        set->combined = wholeStudy || listed ? 1 : 0;
        set->imageValue = record.MonitorID;
        set->monitorIndex = index;
        if (crosslink != 0)
            m_frameSelections[index] = _VM_SCOUT_FRAME_SEL_INFO{index, record.SOPInstanceUID, record.FrameNumber};
        for (CVDataSeriesInfo* series : chosen)
            AddPlanes(*set, series);
        m_scoutInfos.push_back(std::move(set));
    }
}

void CVScoutManager::BuildOPTScoutInfo(CVDataUnit* unit)
{
    using namespace vscoutmanagerplanes;
    m_currentOPT.RemoveAll();
    if (unit == nullptr)
        return;
    std::vector<CVDataSeriesInfo*> taken;
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo()) {
        CVDataInstanceInfo* first = series->GetInstanceCount() > 0 ? series->GetInstanceInfo(0) : nullptr;
        if (first != nullptr && first->Identity().GetSOPClassUID() == kOPTStorage)
            taken.push_back(series);
    } else if (CVDataStudyInfo* study = unit->GetBaseStudy()) {
        // Without a series of its own the unit shows its study's series.
        for (int s = 0; s < study->GetNumOfSeries(); ++s)
            if (IsOPTSeries(study->GetSeriesInfo(s)))
                taken.push_back(study->GetSeriesInfo(s));
    }
    for (CVDataSeriesInfo* series : taken)
        for (int i = 0; i < series->GetInstanceCount(); ++i)
            if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
                AddOPTInstance(m_currentOPT, instance);
}
