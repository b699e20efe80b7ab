/*
 * Reads the view's extent and matrix, samples the path with them and writes the result to the
 * unit. Storing and writing share the kept inverses, so a matrix inverted for one can be found by
 * the other.
 */
#include "mpr/MPRPathSampler.h"

#include "mpr/MPRFreehandPath.h"
#include "mpr/MPRKeptInverses.h"
#include "mpr/MPRSampleWorkspace.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/Viewing3DParamIds.h"

namespace mpr {

PathSampler::PathSampler()
    : m_inverses(std::make_unique<KeptInverses>()), m_samples(std::make_unique<PathSamples>())
{
}

PathSampler::~PathSampler() = default;

int PathSampler::Store(IVParameter* params, const CVFreehandLine& path, int fuIndex, int component,
                       const CString& owner)
{
    return StorePath(params, path, fuIndex, component, owner, *m_inverses);
}

bool PathSampler::Write(CVView* view, const CVFreehandLine& path, int fuIndex, int component,
                        const CVPoint3D<double>& shift, std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId)
{
    IVParameter* params = ParamsOf(view);
    CVCoordinateConverter* converter = ConverterOf(view);
    if (params == nullptr || converter == nullptr || path.GetNumPoint() < 2)
        return false;
    // Read at each write under the unit's index and component, so the samples follow the view as
    // it is now.
    double extent[2] = {0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DExtentW, component), extent, nullptr);
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), fuIndex, corbant::kViewing3DMatrix, component), &toView, nullptr);
    SampleWorkspace::Lease work(m_workspace);
    // The kept samples, or fresh ones while another sampling holds them.
    std::unique_ptr<PathSamples> fresh;
    PathSamples* samples = m_samples.get();
    // Writing notifies the unit, which may sample again before this call returns; that inner call
    // must not overwrite the samples still being handed over.
    if (m_samplesBusy || samples == nullptr) {
        fresh = std::make_unique<PathSamples>();
        samples = fresh.get();
    }
    const bool kept = fresh == nullptr;
    m_samplesBusy = m_samplesBusy || kept;
    const bool made = SamplePath(PointsOf(path), shift, toView, extent, *converter, *m_inverses, *samples);
    if (made)
        WritePathSamples(params, *work, *samples, axisId, axisExtra, samplesId);
    // Only the call that took the kept samples gives them back. An inner call with fresh ones
    // leaves the flag set for the outer call.
    if (kept)
        m_samplesBusy = false;
    return made;
}

} // namespace mpr
