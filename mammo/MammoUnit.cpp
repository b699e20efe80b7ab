#include "mammo/MammoUnit.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "mammo/MammoEntry.h"
#include "mammo/MammoPatientStep.h"

namespace mammounit {

constexpr std::uint64_t kKeyTarget = 5531;

std::uint64_t ImageParam(unsigned int id, int row)
{
    return CVParamIDGen::GenID(L"2D", 0, id, row);
}

} // namespace mammounit

CVMammoUnit::CVMammoUnit(CVFunctionUnit& unit) : m_unit(unit), m_keyTarget(std::make_unique<CVMammoKeyTarget>())
{
    zeltomammo::RegisterUnit(this);
}

CVMammoUnit::~CVMammoUnit()
{
    zeltomammo::UnregisterUnit(this);
}

int CVMammoUnit::GetValue(std::uint64_t id, void* value, void* extra)
{
    // Only for the dedicated keys' module: the unit's other keys are the 2D view's, whose
    // handlers must not run on this target.
    if ((id & 0xFFFF) != mammounit::kKeyTarget)
        return 0;
    const auto* module = static_cast<const CString*>(extra);
    if (value == nullptr || module == nullptr || *module != L"DEDICATED_HOTKEY")
        return 0;
    *static_cast<CVView**>(value) = m_keyTarget.get();
    return 2;
}

int CVMammoUnit::IsShowFU() const
{
    return m_unit.IsShowFU();
}

// The data the relation of the unit's parameter set holds, as the 2D view finds its own.
CVDataUnit* CVMammoUnit::GetShownData() const
{
    IVParameter* set = m_unit.GetParameter(0);
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    const int relation = set != nullptr && relations != nullptr ? relations->GetFirstRelationID(set) : -1;
    return relation >= 0 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
}

int CVMammoUnit::ShownRow()
{
    int row = 0;
    if (IVParameter* set = m_unit.GetParameter(0))
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DFirstImage, 0), &row, nullptr);
    return row;
}

void CVMammoUnit::Redraw()
{
    if (CVView* view = m_unit.GetView(0))
        view->ReDrawView(-1);
}

int CVMammoUnit::ShowRow(int row)
{
    CVDataUnit* data = GetShownData();
    if (data == nullptr || row < 0 || row >= data->GetNumOfInstance())
        return 0;
    EndQuarters();
    m_unit.SetValue(corbant::kUnitMoveToImage, &row, nullptr);
    Redraw();
    return 1;
}

int CVMammoUnit::ShowQuarter(int quarter)
{
    using mammounit::ImageParam;
    IVParameter* set = m_unit.GetParameter(0);
    CVDataUnit* data = GetShownData();
    if (set == nullptr || data == nullptr || quarter < 0 || quarter > 3)
        return 0;
    const int row = ShownRow();
    CVDataInstanceInfo* instance = data->GetInstanceInfo(static_cast<unsigned int>(row));
    if (instance == nullptr)
        return 0;
    if (m_quarterRow != row) {
        EndQuarters();
        set->GetParam(ImageParam(corbant::kImage2DZoom, row), &m_savedZoom, nullptr);
        set->GetParam(ImageParam(corbant::kImage2DPan, row), m_savedPan, nullptr);
        if (m_savedZoom <= 0.0)
            return 0;
        m_quarterRow = row;
    }
    const SIZE size = instance->GetImageSize();
    double zoom = 2.0 * m_savedZoom;
    // The quarter's centre comes to where the image's centre was.
    const int right = quarter % 2 == 1 ? 1 : -1;
    const int lower = quarter >= 2 ? 1 : -1;
    int pan[2] = {m_savedPan[0] - right * static_cast<int>(size.cx * zoom / 4.0),
                  m_savedPan[1] - lower * static_cast<int>(size.cy * zoom / 4.0)};
    set->SetParam(ImageParam(corbant::kImage2DZoomTo, row), &zoom, nullptr);
    set->SetParam(ImageParam(corbant::kImage2DPanTo, row), pan, nullptr);
    Redraw();
    return 1;
}

void CVMammoUnit::EndQuarters()
{
    using mammounit::ImageParam;
    if (m_quarterRow < 0)
        return;
    if (IVParameter* set = m_unit.GetParameter(0)) {
        set->SetParam(ImageParam(corbant::kImage2DZoomTo, m_quarterRow), &m_savedZoom, nullptr);
        set->SetParam(ImageParam(corbant::kImage2DPanTo, m_quarterRow), m_savedPan, nullptr);
    }
    m_quarterRow = -1;
    Redraw();
}
