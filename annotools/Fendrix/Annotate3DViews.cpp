/*
 * Answers two questions about 3D annotations for one view, from its unit name, the view parameters
 * and the manager's owner id. Both single out "MPR", where the plane centre and the unit index
 * tell one view from another. Neither keeps state of its own.
 */
#include "Fendrix/Annotate3DViews.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VView.h"

#include <cmath>
#include <cstdint>

namespace annotate3d {

int IsShownHere(CVUIAnnotateManager& manager, CVView* view, double drawnDepth, const CVPoint3D<double>& stored)
{
    if (view == nullptr)
        return 0;
    CString unit;
    view->GetFUName(unit);
    if (unit == L"MPR") {
        IVParameter* params = manager.ViewParameter();
        if (params == nullptr)
            return 0;
        int base = 0;
        // The plane centre is keyed by image: with first image 4 and component id 2 it is read
        // under 6.
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &base, nullptr);
        double plane[3] = {0, 0, 0};
        params->GetParam(
            CVParamIDGen::GenID(L"MPR", view->GetFUIndex(), corbant::kMPRPlaneCentre, base + manager.GetComponentID()),
            plane, nullptr);
        // VP2IP converts the centre first, so drawnDepth must be in that converted space. The
        // limit is strict: for a plane at 12.0, a depth of 12.25 shows and 12.5 does not.
        const CVPoint3D<double> shown = manager.VP2IP(CVPoint3D<double>(plane[0], plane[1], plane[2]));
        return std::fabs(shown.z - drawnDepth) < 0.5 ? 1 : 0;
    }
    if (unit == L"Endo")
        return manager.IsVisibleVoxel(stored);
    return 1;
}

bool OwnedByOtherView(CVUIAnnotateManager& manager, CVView* view, const ANNOTATE_INFO& info)
{
    int low = 0;
    int high = 0;
    manager.OwnerId(low, high);
    if (info.ownerIdHigh == high && info.ownerIdLow == low)
        return false;
    CString unit;
    if (view != nullptr)
        view->GetFUName(unit);
    // The unit's code and index live in the high word; only MPR views tell indexes apart.
    const std::uint64_t theirs = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(info.ownerIdHigh)) << 32);
    // The low word stays zero, so a record differing only in ownerIdLow still counts as this
    // view's own.
    const std::uint64_t mine = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32);
    if (CVParamIDGen::FetchFUName(theirs) != CVParamIDGen::FetchFUName(mine))
        return true;
    return unit == L"MPR" && CVParamIDGen::FetchFUIndex(theirs) != CVParamIDGen::FetchFUIndex(mine);
}

} // namespace annotate3d
