// What the view's cell tools ask of the cell: its image, that image's frame and the view's data.
#include "view2d/V2DView.h"

#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

// The data unit is looked for in steps: by the root view at the host's relation manager, then by
// that root's first relation, and at last as the unit bound to the parameter set. The cell's image
// index comes from the set's paging, or is the bare instance index when there is no set. The frame
// lookup needs both unit and set and answers null when either is missing or the index is negative.
CVDataUnit* CV2DViewGeometry::GetRelatedDataUnit()
{
    auto* relations = static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
    auto* root = dynamic_cast<CVView*>(View().GetRoot());
    if (relations != nullptr && root != nullptr) {
        if (auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)))
            return unit;
        const int relation = relations->GetFirstRelationID(dynamic_cast<IVRelationEntity*>(root));
        if (relation >= 0)
            if (auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(relation, 0)))
                return unit;
    }
    CV2DParamSet* set = GetRelatedParamSet();
    return set != nullptr ? set->GetBoundDataUnit() : nullptr;
}

int CV2DViewGeometry::GetCellImageIndex()
{
    CV2DParamSet* set = GetRelatedParamSet();
    return set != nullptr ? View().Geometry().CellImageIndex(set) : View().GetInstanceIndex();
}

CVDataFrameInfo* CV2DViewGeometry::GetImageFrame(int index)
{
    CVDataUnit* unit = GetRelatedDataUnit();
    CV2DParamSet* set = GetRelatedParamSet();
    if (unit == nullptr || set == nullptr || index < 0)
        return nullptr;
    int frameMode = 0;
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DFrameMode, index), &frameMode, nullptr);
    // Mode 0, which is also what stays when the parameter writes nothing, takes the index as the
    // number of the frame record itself; another mode takes it as an image and reads the frame
    // within that image from a second parameter.
    if (frameMode == 0)
        return unit->GetFrameInfo(static_cast<unsigned int>(index));
    int frame = 0;
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DFrameIndex, index), &frame, nullptr);
    return unit->GetFrameInfo(index, frame);
}
