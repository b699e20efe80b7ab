// The parameter set of the MPR unit: the camera parameter of every 3D unit, which also holds
// what the MPR tools exchange with the unit that renders curved images: the axial cell's
// matrix from normalised volume coordinates to view pixels and its depth extent, the stored
// path and its owner, and the path's samples and depth axis, from which the unit makes the
// curved image, which it hands back to the path drawn on that image. What the tools write is
// traced for a run under test.
#pragma once

#include "units3d/common/V3DUnitParam.h"

#include "api/framework/VDib.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"

#include <functional>
#include <vector>

class CV3DUnitMPRParam : public CV3DUnitParam {
public:
    CV3DUnitMPRParam();
    ~CV3DUnitMPRParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;

    // The cell's geometry as the tools read it.
    void SetViewGeometry(const CVMatrix4D& nvsToView, double z0, double z1);
    // Called on the user-interface thread after the samples changed.
    void SetSamplesChanged(std::function<void()> changed) { m_samplesChanged = std::move(changed); }
    // Where a unit that shows no curved image itself (MIP) sends what its tools address to the
    // unit that makes curved images: the shown MPR unit's parameter, null while none is shown.
    void SetCurvedSink(std::function<IVParameter*()> sink) { m_curvedSink = std::move(sink); }
    // Whether the samples came from a tool of another unit's view.
    bool SamplesFromElsewhere() const { return m_samplesFromElsewhere; }
    // The samples of the curved image and its depth axis, both in voxel indexes; false when
    // there are none.
    bool GetCurve(std::vector<CVPoint3D<double>>& samples, CVPoint3D<double>& start, CVPoint3D<double>& end) const;
    // The curved image as shown, for the path drawn on it: the picture and the zoom and pan
    // that take it from centred in the view to where it is drawn.
    void SetCurvedPicture(const CVDib& picture, double zoom, CPoint pan);

private:
    bool KeepSamples(const void* value);
    bool KeepAxis(const void* value);
    // Whether the id names the unit that shows the curved image.
    static bool ForCurvedImage(std::uint64_t id);
    int GetCurvedParam(unsigned int param, void* value);
    // The parameter a curved-image id goes to instead of this one, null for this one.
    IVParameter* CurvedSink(std::uint64_t id) const;

    CVMatrix4D m_nvsToView;
    double m_extent[2] = {0.0, 1.0};
    bool m_placed = false;
    CVFreehandLine m_path;
    CString m_owner;
    double m_slab = 0.0;
    std::vector<CVPoint3D<double>> m_samples;
    CVPoint3D<double> m_axis[2];
    bool m_hasAxis = false;
    CVDib m_curvedPicture;
    double m_curvedZoom = 1.0;
    CPoint m_curvedPan{0, 0};
    std::function<void()> m_samplesChanged;
    std::function<IVParameter*()> m_curvedSink;
    bool m_samplesFromElsewhere = false;
    bool m_taking = false; // a write another unit's parameter hands over
};
