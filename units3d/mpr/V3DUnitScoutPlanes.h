// The reslice planes of an MPR view, published as its monitor's image set in the scout
// manager, so that the 2D panes of the same frame of reference draw them as scout lines.
#pragma once

#include "units3d/mpr/VolumeReslicer.h"

#include <cstdint>
#include <vector>

class CV3DUnitView;
class CVDataUnit;
class CVSubject;

class CV3DUnitScoutPlanes {
public:
    // After a drawing of the view: its planes go to the scout manager when they changed.
    void Publish(CV3DUnitView& view, CVDataUnit* unit);
    // The scout manager rebuilt its sets (a new source, the cross-link switched): the planes are
    // published again on the next drawing. True when the view should draw again.
    bool Update(CVSubject* subject, std::uint64_t packedId);

    // The patient-space record of a reslice plane: a point on it and its normal.
    static void PlaneRecord(const PICTURE_PLANE& plane, CVVect4D& position, CVVect4D& normal);

private:
    std::vector<PICTURE_PLANE> m_published;
    bool m_stale = true;
};
