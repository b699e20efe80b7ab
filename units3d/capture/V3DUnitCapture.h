// The capture of a 3D unit's view: the MPR unit's raw image of the pressed cell (the loader's
// Hounsfield values resliced along the cell's plane, bottom row first as a renderer gives it)
// and the geometry the capture reads of that cell; and the press that captures, when the
// toolbox's capture button has set the unit's tool group (the rendered and projected views take
// the button as a capture as shown).
#pragma once

#include "api/render3d/VRenderer.h"
#include "units3d/mpr/VolumeReslicer.h"

#include <cstdint>
#include <vector>

class CV3DUnitView;
class CVVolumeData;

class CV3DUnitRawImage : public CVRenderer {
public:
    explicit CV3DUnitRawImage(CV3DUnitView* view);

    int Render() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // The pressed cell's reslice, width x height signed 16-bit values; null without a volume.
    short* GetRawImage(CSize* size) override;

    // The cell the next capture takes.
    void SetCell(int cell) { m_cell = cell; }
    // The capture's parameters of the MPR view (orientation, plane, centre, spacing, zoom,
    // window); 0 for any other.
    int Answer(std::uint64_t id, void* value);

private:
    bool Plane(PICTURE_PLANE& plane) const;

    CV3DUnitView* m_view;
    int m_cell = 0;
    std::vector<short> m_raw;
};

namespace units3d {

// The view's capture component.
void AddCapture(CV3DUnitView& view);
// A press offered to the capture first; 2 when it captured.
int CaptureAt(CV3DUnitView& view, CV3DUnitRawImage* raw, unsigned int flags, POINT* point);

} // namespace units3d
