// What a freehand or polyline MPR tool keeps to hand its path to the unit from one mouse move
// to the next: the kept inverses of the view's and the volume's matrices and the workspace of
// the samples.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "base/CString.h"

#include <cstdint>
#include <memory>

class CVView;
class IVParameter;

namespace mpr {

class KeptInverses;
class SampleWorkspace;
struct PathSamples;

class PathSampler {
public:
    PathSampler();
    ~PathSampler();
    PathSampler(const PathSampler&) = delete;
    PathSampler& operator=(const PathSampler&) = delete;

    // The path to 32011 and the owner to 32016 (see StorePath); 2 when written.
    int Store(IVParameter* params, const CVFreehandLine& path, int fuIndex, int component, const CString& owner);
    // The path in view pixels of the view's unit (fuIndex), moved by shift, sampled and written
    // with its depth axis under the ids; false when nothing was written (fewer than 2 points,
    // no volume, a singular matrix, a value that is not finite).
    bool Write(CVView* view, const CVFreehandLine& path, int fuIndex, int component, const CVPoint3D<double>& shift,
               std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId);

private:
    std::unique_ptr<KeptInverses> m_inverses;
    std::unique_ptr<SampleWorkspace> m_workspace;
    // The samples kept with their room; a unit that samples again when told of a write gets
    // fresh ones.
    std::unique_ptr<PathSamples> m_samples;
    bool m_samplesBusy = false;
};

} // namespace mpr
