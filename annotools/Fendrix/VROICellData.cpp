/*
 * Gathers from a view what a region measurement needs: pixels and window table, the instance
 * behind the displayed frame, its rescale, and the keys to file results under. The data unit comes
 * from the viewer's relation manager; the parameter set and image index come from the annotation
 * manager when one was given. Lent brackets a lock and its release, so its pixels may be used only
 * while it lives. TakeStoredRescale and RescaleAsShown act on opposite values of the same instance
 * flag, so a frame gets one of them at most.
 */
#include "Fendrix/VROICellData.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

namespace vroicelldata {

CVDataUnit* UnitOf(CVView* root)
{
    // Looked up afresh on each call; null when the manager or the view is missing, or when the
    // view's data is not a CVDataUnit.
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    return relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
}

} // namespace vroicelldata

CVROICellData::Lent::Lent(IVParameter* params, int index) : m_params(params), m_index(index)
{
    // The lock call fills this through an untyped pointer, so field order and types are a contract
    // with whoever answers it. Starting from zeros, a call that writes nothing leaves pixels that
    // HasValues refuses.
    struct {
        int bytesPerPixel;
        const void* data;
        int width;
        int height;
    } raw{0, nullptr, 0, 0};
    if (m_params == nullptr)
        return;
    m_params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DPixelsLock, index), &raw, nullptr);
    pixels.bytesPerPixel = raw.bytesPerPixel;
    pixels.data = raw.data;
    pixels.width = raw.width;
    pixels.height = raw.height;
    m_params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kWindowTableSize, index), &table.size, &table.start);
    m_params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kWindowTableAddress, index), &table.levels, nullptr);
}

CVROICellData::Lent::~Lent()
{
    // Uses the index of the lock. Copying is deleted because a second object would release the
    // same frame again.
    if (m_params != nullptr)
        m_params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DPixelsRelease, m_index), nullptr,
                           nullptr);
}

CVROICellData::WaitCursor::WaitCursor()
{
    BEGINWAITCURSOR();
}
CVROICellData::WaitCursor::~WaitCursor()
{
    ENDWAITCURSOR();
}

CVROICellData::CVROICellData(CVView* root, CVUIAnnotateManager* manager) : m_root(root), m_manager(manager) {}

CVROICellData::CVROICellData(CVView* root, int imageIndex) : m_root(root), m_manager(nullptr), m_imageIndex(imageIndex)
{
}

int CVROICellData::ImageIndex() const
{
    // With a manager the index is asked for each time and can change between calls; otherwise it
    // is the one given at construction.
    return m_manager != nullptr ? m_manager->ImageIndex() : m_imageIndex;
}

bool CVROICellData::IsFlatUnitName(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

CString CVROICellData::UnitName() const
{
    CString unit;
    if (m_root != nullptr)
        m_root->GetFUName(unit);
    return unit;
}

IVParameter* CVROICellData::Parameters() const
{
    if (m_manager != nullptr)
        return m_manager->ViewParameter();
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    return relations != nullptr && m_root != nullptr ? relations->GetParamSet(m_root, 0) : nullptr;
}

CVDataInstanceInfo* CVROICellData::Instance(int* index) const
{
    // This return leaves *index unwritten, while the failures further down have already set it.
    if (m_manager == nullptr && m_imageIndex < 0)
        return nullptr;
    CVDataUnit* unit = vroicelldata::UnitOf(m_root);
    const int at = ImageIndex();
    if (index != nullptr)
        *index = at;
    if (unit == nullptr || at < 0)
        return nullptr;
    // Several frames can share one instance, so the frame's parent is asked first; the image index
    // serves as an instance index only when that gives nothing.
    if (CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(at)))
        if (CVDataInstanceInfo* instance = frame->GetParentInstance())
            return instance;
    return unit->GetInstanceInfo(static_cast<unsigned int>(at));
}

// The loader keeps a frame's computed values (rescaled through its modality table) as signed
// samples; a frame left as stored (rescaled at display, or of the identity rescale) keeps the
// signedness of its Pixel Representation, so unsigned values above 32767 stay what they are.
int CVROICellData::SamplesSigned(int index, CVDataInstanceInfo* instance) const
{
    if (instance == nullptr || instance->Attributes().GetPixelRepresentation() != 0)
        return 1;
    if (instance->GetPostProcessMLUTImage() != 0)
        return 0;
    CVDataUnit* data = vroicelldata::UnitOf(m_root);
    const CVDataFrameInfo* frame = data != nullptr ? data->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    if (frame == nullptr)
        return 1;
    // An identity rescale leaves unsigned words as they were: 0x9C40 is 40000, which a signed read
    // would turn into -25536.
    return frame->GetRescaleSlope() == 1.0 && frame->GetRescaleIntercept() == 0.0 ? 0 : 1;
}

void CVROICellData::TakeStoredRescale(CVROIStatistics::Pixels& pixels, int index, CVDataInstanceInfo* instance) const
{
    // A nonzero flag means the samples are still the stored ones, so there is no rescale to undo.
    if (instance == nullptr || instance->GetPostProcessMLUTImage() != 0)
        return;
    CVDataUnit* data = vroicelldata::UnitOf(m_root);
    const CVDataFrameInfo* frame = data != nullptr ? data->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    // FileValue divides by this slope, so a zero is not passed on.
    if (frame == nullptr || frame->GetRescaleSlope() == 0.0)
        return;
    pixels.storedSlope = frame->GetRescaleSlope();
    pixels.storedIntercept = frame->GetRescaleIntercept();
}

void CVROICellData::RescaleAsShown(CVROIStatistics& stats, int index, CVDataInstanceInfo* instance) const
{
    // The reverse of the test in TakeStoredRescale: here the samples are raw, and a count over
    // them needs the rescale. With slope 1 and intercept -1024, a raw 1000 is reported as -24.
    if (instance == nullptr || instance->GetPostProcessMLUTImage() == 0)
        return;
    CVDataUnit* data = vroicelldata::UnitOf(m_root);
    const CVDataFrameInfo* frame = data != nullptr ? data->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    if (frame != nullptr)
        stats.Rescale(frame->GetRescaleSlope(), frame->GetRescaleIntercept());
}

CString CVROICellData::InstanceKey() const
{
    CVDataInstanceInfo* instance = Instance();
    return instance != nullptr ? instance->GetInstanceKey() : CString();
}

CString CVROICellData::StudyKey() const
{
    CVDataInstanceInfo* instance = Instance();
    const CVDataStudyInfo* study = instance != nullptr ? instance->Identity().GetParentStudy() : nullptr;
    return study != nullptr ? study->GetStudyKey() : CString();
}

CString CVROICellData::SeriesKey() const
{
    CVDataUnit* unit = vroicelldata::UnitOf(m_root);
    // A volume's own series takes precedence over the parent series of the displayed instance.
    if (unit != nullptr && unit->GetVolumeSeriesInfo() != nullptr)
        return unit->GetVolumeSeriesInfo()->GetSeriesKey();
    CVDataInstanceInfo* instance = Instance();
    const CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetSeriesKey() : CString();
}

int CVROICellData::IsCombine() const
{
    CVDataUnit* unit = vroicelldata::UnitOf(m_root);
    // A unit without a volume series counts as combined; having no unit at all does not.
    return unit != nullptr && unit->GetVolumeSeriesInfo() == nullptr ? 1 : 0;
}

int CVROICellData::IsSelectedCombine() const
{
    CVDataUnit* unit = vroicelldata::UnitOf(m_root);
    return unit != nullptr && unit->IsCombinedSelectedSeries() != 0 ? 1 : 0;
}

CString CVROICellData::TICKey() const
{
    // A combined unit has no single series, so it files under a generated key when built from
    // selected series and under the study otherwise. Without a unit IsCombine gives 0, and
    // SeriesKey then returns an empty key.
    if (IsCombine() == 0)
        return SeriesKey();
    if (IsSelectedCombine() != 0) {
        CVDataUnit* unit = vroicelldata::UnitOf(m_root);
        return unit != nullptr ? unit->GenerateSelecteCombineUID() : CString();
    }
    return StudyKey();
}
