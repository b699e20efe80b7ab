// The rectangle's texts (area, statistics, length), its CSV export and its link to the
// time-intensity-curve manager.
#include "Fendrix/VUIMeasureAreaRectangle.h"

#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VDlgROIHistogram.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/VTICManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VMeasureCalculator.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"

#include <memory>

namespace vuimeasurearearectanglestats {

bool IsFlatUnitName(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

// The frame's stored pixels lent by the view parameter (10441) and given back (10442).
class LentPixels {
public:
    LentPixels(IVParameter* params, int index) : m_params(params), m_index(index)
    {
        struct {
            int bytesPerPixel;
            const void* data;
            int width;
            int height;
        } raw{0, nullptr, 0, 0};
        m_params->GetParam(CVParamIDGen::GenID(CString(), 0, 10441, index), &raw, nullptr);
        pixels.bytesPerPixel = raw.bytesPerPixel;
        pixels.data = raw.data;
        pixels.width = raw.width;
        pixels.height = raw.height;
        m_params->GetParam(CVParamIDGen::GenID(CString(), 0, 10704, index), &table.size, &table.start);
        m_params->GetParam(CVParamIDGen::GenID(CString(), 0, 10710, index), &table.levels, nullptr);
    }
    ~LentPixels() { m_params->SetParam(CVParamIDGen::GenID(CString(), 0, 10442, m_index), nullptr, nullptr); }
    LentPixels(const LentPixels&) = delete;
    LentPixels& operator=(const LentPixels&) = delete;

    CVROIStatistics::Pixels pixels;
    CVROIStatistics::Table table;

private:
    IVParameter* m_params;
    int m_index;
};

class WaitCursor {
public:
    WaitCursor() { BEGINWAITCURSOR(); }
    ~WaitCursor() { ENDWAITCURSOR(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether the view's 16-bit samples are read signed. The loader keeps a frame's computed values
// (rescaled through its modality table) as signed samples; a frame left as stored (rescaled at
// display, or of the identity rescale) keeps the signedness of its Pixel Representation, so
// unsigned values above 32767 stay what they are.
int SamplesSigned(CVView* root, int index, CVDataInstanceInfo* instance)
{
    if (instance == nullptr || instance->GetPixelRepresentation() != 0)
        return 1;
    if (instance->GetPostProcessMLUTImage() != 0)
        return 0;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* data = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    const CVDataFrameInfo* frame = data != nullptr ? data->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    if (frame == nullptr)
        return 1;
    return frame->GetRescaleSlope() == 1.0 && frame->GetRescaleIntercept() == 0.0 ? 0 : 1;
}

} // namespace vuimeasurearearectanglestats

CVDataInstanceInfo* CVUIMeasureAreaRectangle::CellInstance(int* index)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    if (relations == nullptr || root == nullptr || m_manager == nullptr)
        return nullptr;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    const int at = m_manager->ImageIndex();
    if (index != nullptr)
        *index = at;
    if (unit == nullptr || at < 0)
        return nullptr;
    if (CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(at)))
        if (CVDataInstanceInfo* instance = frame->GetParentInstance())
            return instance;
    return unit->GetInstanceInfo(static_cast<unsigned int>(at));
}

CVROIStatistics::Box CVUIMeasureAreaRectangle::PixelBox() const
{
    const Point a = m_manager->IP2VP(Point(m_corner.left, m_corner.top, 0));
    const Point b = m_manager->IP2VP(Point(m_corner.right, m_corner.bottom, 0));
    return CVROIStatistics::RectangleBox(CVROIStatistics::BoundsOf(a, b));
}

CString CVUIMeasureAreaRectangle::GetAnalyzeValue()
{
    using namespace vuimeasurearearectanglestats;
    CVView* root = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (root == nullptr || params == nullptr)
        return CString();
    CString unit;
    root->GetFUName(unit);
    // Volume views come with the 3D plug-ins; they count nothing here.
    if (!IsFlatUnitName(unit))
        return CString();
    WaitCursor wait;
    const CVROIStatistics::Box box = PixelBox();
    int index = 0;
    CVDataInstanceInfo* instance = CellInstance(&index);
    CVROIStatistics stats;
    bool inside = false;
    {
        LentPixels lent(params, index);
        if (!CVROIStatistics::HasValues(lent.pixels))
            return CString();
        lent.pixels.isSigned = SamplesSigned(root, index, instance);
        inside = CVROIStatistics::InsideImage(box, lent.pixels.width, lent.pixels.height);
        stats.Count(lent.pixels, box, lent.table, nullptr, nullptr, true);
    }
    if (inside && stats.GetCount() == 0)
        return L"error";
    if (instance == nullptr || stats.GetCount() == 0)
        return CString();
    if (instance->GetPostProcessMLUTImage() != 0) {
        auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
        auto* data = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
        const CVDataFrameInfo* frame = data != nullptr ? data->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
        if (frame != nullptr)
            stats.Rescale(frame->GetRescaleSlope(), frame->GetRescaleIntercept());
    }
    m_stats = std::move(stats);
    return m_stats.Text();
}

int CVUIMeasureAreaRectangle::MeasureAreaAndLength(CString& areaLine, CString& lengthLine)
{
    auto* calculator =
        static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr)
        return 0;
    const unsigned int relation = static_cast<unsigned int>(root->GetRelationID());
    const int image = GetParent()->GetComponentID();
    const Point a = m_manager->IP2VP(Point(m_corner.left, m_corner.top, 0));
    const Point b = m_manager->IP2VP(Point(m_corner.right, m_corner.bottom, 0));
    CVVect4D corners[2] = {CVVect4D(a.x, a.y, a.z), CVVect4D(b.x, b.y, b.z)};
    double area = 0.0;
    double length = 0.0;
    const int flag = m_caliFlag;
    const int areaResult = calculator->MeasureRectangleArea(relation, image, corners, &area, flag);
    const int lengthResult = calculator->MeasureRectangleLength(relation, image, corners, &length, flag);
    if (areaResult == 0 || lengthResult == 0)
        return 0;
    if (flag == 0) {
        m_manager->ApplyMagFactor(&length);
        if (lengthResult == 1) {
            areaLine = L"Area : " + m_manager->GetCobbangleMeasureUnit(area, 0);
            lengthLine = L"Length : " + m_manager->GetCobbangleMeasureUnit(length, 1);
        } else {
            areaLine.Format(L"Area : %.2fpt2", area);
            lengthLine.Format(L"Length : %.2fpt", length);
        }
    } else if (m_unitX == L"Cm" && m_unitY.IsEmpty()) {
        const double f = m_scaleX;
        areaLine = m_manager->GetCobbangleMeasureUnit(f * area * f * 100, 0);
        lengthLine = m_manager->GetCobbangleMeasureUnit(f * length * 10, 1);
    } else {
        areaLine.Format(L"Area : %.2fpt2", area);
        lengthLine.Format(L"Length : %.2fpt", length);
    }
    m_area = area;
    m_length = length;
    return 1;
}

CString CVUIMeasureAreaRectangle::GetMeasureValue(int flag)
{
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr)
        return CString();
    if (flag == 0 && MeasureAreaAndLength(m_areaText, m_lengthText) == 0) {
        m_areaText.Empty();
        m_lengthText.Empty();
        return CString();
    }
    const CString block = GetAnalyzeValue();
    if (block == L"error")
        return block;
    if (block.IsEmpty())
        return m_areaText + L"\n" + m_lengthText;
    return m_areaText + L"\n" + block + L"\n" + m_lengthText;
}

int CVUIMeasureAreaRectangle::ExportCSV()
{
    using namespace vuimeasurearearectanglestats;
    CVView* root = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    CString unit;
    if (root != nullptr)
        root->GetFUName(unit);
    CString text;
    if (root != nullptr && params != nullptr && GetParent() != nullptr && IsFlatUnitName(unit)) {
        const CVROIStatistics::Box box = PixelBox();
        int index = 0;
        CVDataInstanceInfo* instance = CellInstance(&index);
        LentPixels lent(params, index);
        lent.pixels.isSigned = SamplesSigned(root, index, instance);
        // A region inside the image that holds no pixel has nothing to export.
        if (box.x1 >= box.x0 && box.y1 >= box.y0)
            text = CVROIStatistics::CSVText(m_text, lent.pixels, box, nullptr, nullptr);
    }
    return CVROIStatistics::SaveCSV(text, L"CVUIMeasureAreaRectangle");
}

// ---- the curve link ----

CString CVUIMeasureAreaRectangle::GetInstKey()
{
    CVDataInstanceInfo* instance = CellInstance();
    return instance != nullptr ? instance->GetInstanceKey() : CString();
}

CString CVUIMeasureAreaRectangle::GetStudyKey()
{
    CVDataInstanceInfo* instance = CellInstance();
    const CVDataStudyInfo* study = instance != nullptr ? instance->GetParentStudy() : nullptr;
    return study != nullptr ? study->GetStudyKey() : CString();
}

CString CVUIMeasureAreaRectangle::GetSeriesKey()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                         : nullptr;
    if (unit != nullptr && unit->GetVolumeSeriesInfo() != nullptr)
        return unit->GetVolumeSeriesInfo()->GetSeriesKey();
    CVDataInstanceInfo* instance = CellInstance();
    const CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetSeriesKey() : CString();
}

int CVUIMeasureAreaRectangle::IsCombine()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                         : nullptr;
    return unit != nullptr && unit->GetVolumeSeriesInfo() == nullptr ? 1 : 0;
}

int CVUIMeasureAreaRectangle::IsSelectedCombine()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                         : nullptr;
    return unit != nullptr && unit->IsCombinedSelectedSeries() != 0 ? 1 : 0;
}

CString CVUIMeasureAreaRectangle::GetTICKey()
{
    if (IsCombine() == 0)
        return GetSeriesKey();
    if (IsSelectedCombine() != 0) {
        auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
        CVView* root = RootView();
        auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0))
                                                             : nullptr;
        return unit != nullptr ? unit->GenerateSelecteCombineUID() : CString();
    }
    return GetStudyKey();
}

int CVUIMeasureAreaRectangle::SetTICInfo()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return 1;
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = m_type;
    entry->regionNumber = m_id;
    entry->studyKey = GetStudyKey();
    entry->seriesKey = GetSeriesKey();
    entry->instanceKey = GetInstKey();
    entry->firstCorner = {m_image[0].x, m_image[0].y, m_image[0].z, 1.0};
    entry->secondCorner = {m_image[1].x, m_image[1].y, m_image[1].z, 1.0};
    entry->ticKey = GetTICKey();
    curves->AddTICInfo(std::move(entry), 1);
    return 1;
}

void CVUIMeasureAreaRectangle::SetSelectedFlag()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return;
    const bool combined = IsCombine() != 0;
    const int index = curves->GetCurIndexforTICInfo(m_id, combined ? GetStudyKey() : CString(),
                                                    combined ? CString() : GetSeriesKey(), GetInstKey());
    curves->SetSelectedIndex(index);
}

int CVUIMeasureAreaRectangle::DrawHistogram()
{
    if ((m_stats.GetMinimum() == CVROIStatistics::kNoMinimum && m_stats.GetMaximum() == CVROIStatistics::kNoMaximum) ||
        m_stats.GetHistogram().empty())
        return 0;
    const std::vector<measuregraph::Sample> samples = measuregraph::SamplesOf(m_stats.GetHistogram());
    std::vector<const measuregraph::Sample*> items;
    items.reserve(samples.size());
    for (const measuregraph::Sample& sample : samples)
        items.push_back(&sample);
    CVDlgROIHistogram dialog(nullptr);
    dialog.SetHistogramData(items, m_stats.GetMinimum(), m_stats.GetMaximum(), m_area, m_stats.GetMean(),
                            m_stats.GetStdDev(), m_stats.GetSum(), m_length);
    dialog.DoModal();
    return 2;
}
