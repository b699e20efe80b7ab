// The 2D view parameter's local-coordinate converter and field of view, from the data unit
// its relation shows.
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVRelationEntity.h"
#include "api/framework/NumberText.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VParam2D.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"

#include <cmath>

namespace param2dconverter {

// The data unit of the relation that holds the parameter set; null when there is none.
CVDataUnit* DataUnitOf(CVComposite* root)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr)
        return nullptr;
    // The relation holds the root as its parameter: name it by its whole object, not this base.
    const int relation = root != nullptr ? relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root)) : -1;
    return relation != -1 ? dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)) : nullptr;
}

} // namespace param2dconverter

CVDataUnit* CVParam2D::GetDataUnit()
{
    // A duplicate standing alone is the copy a renderer takes to its own thread: no relation
    // holds it, and the walk over the relations, which the user-interface thread rewires as
    // panes open, must not run there. It answers from what was copied into it.
    if (m_duplicate != 0 && GetParent() == nullptr)
        return nullptr;
    return param2dconverter::DataUnitOf(GetRoot());
}

void CVParam2D::SetConverterInfo()
{
    CVDataUnit* unit = GetDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (volume == nullptr)
        return;
    const int index = GetComponentID();
    int above = 0;
    if (const CVDataFrameInfo* own = index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr) {
        const double z = own->Get3DPosition().z;
        for (int row = 0; row < unit->GetNumOfInstance(); ++row) {
            const CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(row));
            above += frame != nullptr && frame->Get3DPosition().z > z ? 1 : 0;
        }
    }
    CV2DLCConverter& converter = GetConverter();
    converter.SetSliceNumber(above, volume->GetSliceNum());
    const RECT view = GetViewRect();
    converter.SetSizeInfo(SIZE{view.right - view.left, view.bottom - view.top}, SIZE{m_width, m_height});
    converter.SetViewOrigin(POINT{view.left, view.top});
    converter.SetParamInfo(m_zoom, POINT{m_panX, m_panY}, m_rotation, m_mirror);
}

CV2DLCConverter& CVParam2D::GetConverter()
{
    if (!m_converter)
        m_converter = std::make_unique<CV2DLCConverter>();
    return *m_converter;
}

double CVParam2D::GetDiagonalFOV()
{
    double phase = 100.0;
    CVDataUnit* unit = param2dconverter::DataUnitOf(GetRoot());
    const int index = GetComponentID();
    CVDataInstanceInfo* instance =
        unit != nullptr && index >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
    if (instance != nullptr && !instance->Attributes().GetPercentPhase().IsEmpty())
        phase = corbant::ToInt(instance->Attributes().GetPercentPhase());
    const double width = m_width * m_spacingX * phase / 100.0;
    const double height = m_height * m_spacingY;
    return std::sqrt(width * width + height * height);
}
